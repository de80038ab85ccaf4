#pragma once
// Messages between the configuration program and the background executive, and the frame that
// carries each one on the local socket. A frame is, back to back and little-endian:
//
//   offset 0  2 bytes  marker "#_"
//   offset 2  4 bytes  signed message type, 1 to 5 (IPCMessageType)
//   offset 6  4 bytes  unsigned length: the payload length for types 2 and 3, the length of
//                      the device id for type 5, 0 for types 1 and 4
//   offset 10          the payload
//
// Every message kind writes its whole frame (toBytes) and reads one frame (fromBytes). A
// reader first checks the header; it reads its payload only when the header names its own
// type, so it answers true for a good header of another kind without reading anything.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class IPCMessageType : std::int32_t {
    RequestConnectedDevices = 1,
    ResponseConnectedDevices = 2,
    PrefsUpdate = 3,
    SettingsUpdate = 4,
    DevFirmwareCommand = 5,
};

constexpr std::size_t kIPCHeaderSize = 10;
constexpr std::uint8_t kIPCMarker0 = '#';
constexpr std::uint8_t kIPCMarker1 = '_';

// The little-endian 32-bit fields of a frame.
void ipcStoreU32(std::uint8_t* at, std::uint32_t value);
std::uint32_t ipcLoadU32(const std::uint8_t* at);

// Type 1 (asks for the connected devices) as it is, and the base of every other kind.
class IPCMessage {
public:
    explicit IPCMessage(std::int32_t type = 0);
    explicit IPCMessage(IPCMessageType type);
    virtual ~IPCMessage() = default;

    // The header check: at least a header, a type of 1 to 5 and a declared length that the
    // frame holds (bytes after the declared payload are allowed). Stores the type on success.
    virtual bool fromBytes(const std::uint8_t* data, std::size_t size);
    // The whole frame.
    virtual std::vector<std::uint8_t> toBytes() const;
    // Whether the message may be sent.
    virtual bool isValid() const;
    // Writes marker, type and, for a non-empty payload, the length and the payload into a
    // zero-filled buffer of at least a header's size. A payload that does not fit is left
    // out with a log line.
    virtual void writeHeader(std::vector<std::uint8_t>& buffer, const std::uint8_t* payload, std::size_t length) const;

    void setType(std::int32_t type) { type_ = type; }
    std::int32_t type() const { return type_; }

protected:
    bool hasKnownType() const;
    bool isOfType(IPCMessageType type) const { return type_ == static_cast<std::int32_t>(type); }
    // The frame of a text payload sent with its terminating zero (types 2 and 3).
    std::vector<std::uint8_t> textFrame(const std::string& text) const;
    // The text of a frame that passed the header check: its declared payload up to the first
    // zero byte.
    static std::string_view payloadText(const std::uint8_t* data);

private:
    std::int32_t type_;
};
