/*
 * Keeps up to `capacity` fixed-size elements in `capacity + 1` slots of one buffer, so that equal
 * read and write indices always mean empty and never full. Creation allocates the context object
 * and its buffer, and removes the object again if the buffer cannot be had. Both write entry
 * points share one routine that zero-pads short elements; the keep-newest variant moves the read
 * index past the oldest element first. Reads copy out one whole element, and Clear only moves the
 * read index, wiping no bytes.
 */
#include "drivers/core/RingBuffer.h"

#include <cstring>

namespace {

constexpr std::uint32_t kPoolTag = 0x676E6952; // "Ring"

WDFRINGBUFFER_CONTEXT& contextOf(WDFOBJECT ring)
{
    return *WdfObjectGetTypedContext<WDFRINGBUFFER_CONTEXT>(ring);
}

// Wraps to slot 0 after the last slot: with capacity 32 there are 33 slots, and index 32 advances
// to 0.
std::uint32_t advance(const WDFRINGBUFFER_CONTEXT& ring, std::uint32_t index)
{
    return index + 1 == ring.slotCount ? 0 : index + 1;
}

// Full one step early on purpose: filling the last slot would make the write index equal the read
// index, which is how an empty ring looks.
bool isFull(const WDFRINGBUFFER_CONTEXT& ring)
{
    return advance(ring, ring.writeIndex) == ring.readIndex;
}

NTSTATUS write(WDFRINGBUFFER_CONTEXT& ring, const void* data, std::size_t length, bool dropOldestWhenFull)
{
    // The size is checked before anything moves, so an oversized element leaves the ring untouched
    // even when it is full.
    if (length > ring.elementSize)
        return STATUS_BUFFER_OVERFLOW;
    if (isFull(ring)) {
        if (!dropOldestWhenFull)
            return STATUS_NO_MORE_ENTRIES;
        // Example with capacity 2 (3 slots), read 0 and write 2: the ring is full, the read index
        // moves to 1, slot 2 is written and the write index wraps to 0, leaving slots 1 and 2.
        ring.readIndex = advance(ring, ring.readIndex);
    }
    std::uint8_t* slot = ring.slots + static_cast<std::size_t>(ring.writeIndex) * ring.elementSize;
    std::memcpy(slot, data, length);
    std::memset(slot + length, 0, ring.elementSize - length); // no stale bytes of an older element
    ring.writeIndex = advance(ring, ring.writeIndex);
    return STATUS_SUCCESS;
}

} // namespace

NTSTATUS RingBufferCreate(const WDF_OBJECT_ATTRIBUTES* attributes, std::uint32_t capacity, std::uint32_t elementSize,
                          WDFOBJECT* ring)
{
    *ring = nullptr;
    // The 0xFFFF caps keep `capacity + 1` from wrapping and the buffer size at no more than 65536
    // × 65535 bytes.
    if (!attributes || capacity == 0 || elementSize == 0 || capacity > 0xFFFF || elementSize > 0xFFFF)
        return STATUS_INVALID_PARAMETER;

    WDF_OBJECT_ATTRIBUTES ringAttributes = WDF_OBJECT_ATTRIBUTES_INIT_CONTEXT_TYPE<WDFRINGBUFFER_CONTEXT>();
    ringAttributes.ParentObject = attributes->ParentObject;
    WDFOBJECT object;
    NTSTATUS status = WdfObjectCreate(&ringAttributes, &object);
    if (!NT_SUCCESS(status))
        return status;

    WDFRINGBUFFER_CONTEXT& context = contextOf(object);
    context.slotCount = capacity + 1;
    context.elementSize = elementSize;
    WDF_OBJECT_ATTRIBUTES memoryAttributes;
    memoryAttributes.ParentObject = object;
    void* buffer;
    status = WdfMemoryCreate(&memoryAttributes, NonPagedPoolNx, kPoolTag,
                             static_cast<std::size_t>(context.slotCount) * elementSize, &context.memory, &buffer);
    if (!NT_SUCCESS(status)) {
        // Deleting the context object drops the half-made ring; `*ring` stays null.
        WdfObjectDelete(object);
        return status;
    }
    context.slots = static_cast<std::uint8_t*>(buffer);
    *ring = object;
    return STATUS_SUCCESS;
}

NTSTATUS RingBufferWrite(WDFOBJECT ring, const void* data, std::size_t length)
{
    return write(contextOf(ring), data, length, false);
}

NTSTATUS RingBufferWriteKeepingNewest(WDFOBJECT ring, const void* data, std::size_t length)
{
    return write(contextOf(ring), data, length, true);
}

NTSTATUS RingBufferRead(WDFOBJECT ring, void* destination, std::size_t length)
{
    WDFRINGBUFFER_CONTEXT& context = contextOf(ring);
    // A whole slot is always copied out, padding included, so the destination must hold a full
    // element even when a shorter one was written.
    if (length < context.elementSize)
        return STATUS_BUFFER_TOO_SMALL;
    if (context.readIndex == context.writeIndex)
        return STATUS_NO_MORE_ENTRIES;
    std::memcpy(destination, context.slots + static_cast<std::size_t>(context.readIndex) * context.elementSize,
                context.elementSize);
    context.readIndex = advance(context, context.readIndex);
    return STATUS_SUCCESS;
}

bool RingBufferIsEmpty(WDFOBJECT ring)
{
    const WDFRINGBUFFER_CONTEXT& context = contextOf(ring);
    return context.readIndex == context.writeIndex;
}

void RingBufferClear(WDFOBJECT ring)
{
    WDFRINGBUFFER_CONTEXT& context = contextOf(ring);
    // No bytes are cleared; later writes overwrite the slots and pad them again.
    context.readIndex = context.writeIndex;
}
