/*
 * Encodes and checks the ten-byte frame header that every message kind shares. Little-endian
 * 32-bit helpers read and write its fields. The base fromBytes is the header check each reader
 * runs first, and writeHeader fills marker, type, length and payload into a buffer the caller has
 * sized. Subclasses build text frames with textFrame and read text back with payloadText once the
 * check has passed.
 */
#include "common/ipc/IPCMessage.h"

#include "common/system/LogManager.h"

#include <cstring>

void ipcStoreU32(std::uint8_t* at, std::uint32_t value)
{
    // Bytes are laid out one by one, so the wire order is little-endian on any host; memcpy also
    // allows an unaligned target.
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(value),
        static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16),
        static_cast<std::uint8_t>(value >> 24),
    };
    std::memcpy(at, bytes, sizeof bytes);
}

std::uint32_t ipcLoadU32(const std::uint8_t* at)
{
    // Example: bytes 05 00 00 00 give 5.
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8
        | static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

IPCMessage::IPCMessage(std::int32_t type)
    : type_(type)
{
}

IPCMessage::IPCMessage(IPCMessageType type)
    : type_(static_cast<std::int32_t>(type))
{
}

bool IPCMessage::hasKnownType() const
{
    // This relies on the enum values 1 to 5 being contiguous.
    return type_ >= static_cast<std::int32_t>(IPCMessageType::RequestConnectedDevices)
        && type_ <= static_cast<std::int32_t>(IPCMessageType::DevFirmwareCommand);
}

bool IPCMessage::isValid() const
{
    return hasKnownType();
}

bool IPCMessage::fromBytes(const std::uint8_t* data, std::size_t size)
{
    if (data == nullptr || size < kIPCHeaderSize)
        return false;
    const auto type = static_cast<std::int32_t>(ipcLoadU32(data + 2));
    if (type < static_cast<std::int32_t>(IPCMessageType::RequestConnectedDevices)
        || type > static_cast<std::int32_t>(IPCMessageType::DevFirmwareCommand))
        return false;
    // size is at least a header here, so the subtraction cannot wrap. In a 14-byte frame a length
    // of 4 passes and 5 fails.
    if (ipcLoadU32(data + 6) > size - kIPCHeaderSize)
        return false;
    // type_ changes only on success, so a failed read leaves the message as it was.
    type_ = type;
    return true;
}

void IPCMessage::writeHeader(std::vector<std::uint8_t>& buffer, const std::uint8_t* payload, std::size_t length) const
{
    if (buffer.size() < kIPCHeaderSize)
        return;
    buffer[0] = kIPCMarker0;
    buffer[1] = kIPCMarker1;
    ipcStoreU32(buffer.data() + 2, static_cast<std::uint32_t>(type_));
    // Without a payload the length field keeps the buffer's zero, as types 1 and 4 need.
    if (payload == nullptr || length == 0)
        return;
    ipcStoreU32(buffer.data() + 6, static_cast<std::uint32_t>(length));
    if (buffer.size() - kIPCHeaderSize < length) {
        logMessage('E', "Unable to store buffer\n");
        return;
    }
    std::memcpy(buffer.data() + kIPCHeaderSize, payload, length);
}

std::vector<std::uint8_t> IPCMessage::toBytes() const
{
    std::vector<std::uint8_t> frame(kIPCHeaderSize, 0);
    writeHeader(frame, nullptr, 0);
    return frame;
}

std::vector<std::uint8_t> IPCMessage::textFrame(const std::string& text) const
{
    // The payload is the text with its terminating zero, which a string always holds.
    std::vector<std::uint8_t> frame(kIPCHeaderSize + text.size() + 1, 0);
    // c_str() provides the terminating zero, so size()+1 bytes are copied. Example: "ab" gives a
    // 13-byte frame with length 3.
    writeHeader(frame, reinterpret_cast<const std::uint8_t*>(text.c_str()), text.size() + 1);
    return frame;
}

std::string_view IPCMessage::payloadText(const std::uint8_t* data)
{
    const auto* text = reinterpret_cast<const char*>(data + kIPCHeaderSize);
    const std::size_t length = ipcLoadU32(data + 6);
    // The search stays within the declared length, so a payload without a zero ends at that
    // length. Only the earlier header check ties that length to the bytes actually held.
    const void* zero = std::memchr(text, '\0', length);
    return {text, zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - text) : length};
}
