#pragma once
// Framework memory: a buffer that lives as long as its memory object.

#include "drivers/framework/Object.h"

#include <memory>

namespace wdf {

class Memory final : public Object {
public:
    // The contents start undefined, as pool memory does; this build fills them with 0xCD so that
    // code relying on zeroed memory shows.
    Memory(System& system, std::size_t size);

    void* buffer() const { return buffer_.get(); }
    std::size_t size() const { return size_; }

private:
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t size_;
};

} // namespace wdf

// The attributes must name a parent. `buffer` (may be null) receives the memory's address.
NTSTATUS WdfMemoryCreate(const WDF_OBJECT_ATTRIBUTES* attributes, POOL_TYPE poolType, std::uint32_t poolTag,
                         std::size_t bufferSize, WDFMEMORY* memory, void** buffer);
void* WdfMemoryGetBuffer(WDFMEMORY memory, std::size_t* bufferSize);
