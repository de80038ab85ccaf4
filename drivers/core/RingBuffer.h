#pragma once
// A fixed ring of equal-sized elements in framework memory of its own object, freed with its
// parent. One slot always stays free: it holds at most `capacity` elements. The ring takes no
// lock; every caller holds the lock of the raw child that owns it.

#include "drivers/framework/Wdf.h"

#include <cstddef>
#include <cstdint>

struct WDFRINGBUFFER_CONTEXT {
    std::uint32_t elementSize;
    std::uint32_t slotCount; // capacity + 1
    std::uint32_t readIndex; // next slot to read
    std::uint32_t writeIndex; // next slot to write; equal to readIndex when empty
    WDFMEMORY memory;        // slotCount * elementSize bytes, parented to the ring
    std::uint8_t* slots;
};

// `attributes` names the ring's parent.
NTSTATUS RingBufferCreate(const WDF_OBJECT_ATTRIBUTES* attributes, std::uint32_t capacity, std::uint32_t elementSize,
                          WDFOBJECT* ring);
// Stores one element; a shorter element is padded with zeros. STATUS_BUFFER_OVERFLOW when
// `length` exceeds the element size, STATUS_NO_MORE_ENTRIES when the ring is full.
NTSTATUS RingBufferWrite(WDFOBJECT ring, const void* data, std::size_t length);
// As RingBufferWrite, but when the ring is full its oldest element gives way to this one.
NTSTATUS RingBufferWriteKeepingNewest(WDFOBJECT ring, const void* data, std::size_t length);
// Takes out the oldest element. STATUS_BUFFER_TOO_SMALL when the destination is shorter than an
// element, STATUS_NO_MORE_ENTRIES when the ring is empty.
NTSTATUS RingBufferRead(WDFOBJECT ring, void* destination, std::size_t length);
bool RingBufferIsEmpty(WDFOBJECT ring);
// Drops every element.
void RingBufferClear(WDFOBJECT ring);
