/*
 * Allocates the buffer behind a memory object and hands its address and size to drivers.
 * WdfMemoryCreate places the object under the parent its attributes name, so the buffer is freed
 * with that parent.
 */
#include "drivers/framework/Memory.h"

#include "drivers/framework/System.h"

#include <cstring>

namespace wdf {

// A zero size still allocates one byte, although WdfMemoryCreate refuses zero itself.
Memory::Memory(System& system, std::size_t size)
    : Object(system), buffer_(new std::uint8_t[size == 0 ? 1 : size]), size_(size)
{
    std::memset(buffer_.get(), 0xCD, size);
}

} // namespace wdf

NTSTATUS WdfMemoryCreate(const WDF_OBJECT_ATTRIBUTES* attributes, POOL_TYPE, std::uint32_t, std::size_t bufferSize,
                         WDFMEMORY* memory, void** buffer)
{
    if (buffer)
        *buffer = nullptr;
    if (bufferSize == 0) {
        *memory = nullptr;
        return STATUS_INVALID_PARAMETER;
    }
    const NTSTATUS status = wdf::createChildObject(attributes, wdf::FaultPoint::MemoryCreate, memory, bufferSize);
    if (NT_SUCCESS(status) && buffer)
        *buffer = (*memory)->buffer();
    return status;
}

void* WdfMemoryGetBuffer(WDFMEMORY memory, std::size_t* bufferSize)
{
    if (bufferSize)
        *bufferSize = memory->size();
    return memory->buffer();
}
