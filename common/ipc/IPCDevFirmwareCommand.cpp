/*
 * Reads and writes type-5 frames. A frame is the shared header, whose length field holds the id
 * length L, then the id bytes, a 32-bit command length C, and C command bytes. Parsing always
 * returns the header's verdict, and payload trouble only leaves the id or the command empty.
 * Building sizes the frame from the id and command lengths, and a message is valid only with both
 * present.
 */
#include "common/ipc/IPCDevFirmwareCommand.h"

#include <cstring>

IPCDevFirmwareCommand::IPCDevFirmwareCommand()
    : IPCMessage(IPCMessageType::DevFirmwareCommand)
{
}

bool IPCDevFirmwareCommand::fromBytes(const std::uint8_t* data, std::size_t size)
{
    const bool headerOk = IPCMessage::fromBytes(data, size);
    // Both fields are cleared before parsing so that a short frame cannot leave values from an
    // earlier parse behind.
    deviceId_.clear();
    command_.clear();
    // A payload of 4 bytes or fewer leaves both fields empty.
    if (!headerOk || !isOfType(IPCMessageType::DevFirmwareCommand) || size <= kIPCHeaderSize + 4)
        return headerOk;
    // The id length is read from the header's length field. A value with its top bit set turns
    // negative after the cast and is rejected.
    const auto idLength = static_cast<std::int32_t>(ipcLoadU32(data + 6));
    if (idLength < 0)
        return headerOk;
    // The header check has made sure the id's bytes are present.
    const auto L = static_cast<std::size_t>(idLength);
    deviceId_.assign(reinterpret_cast<const char*>(data + kIPCHeaderSize), L);
    // `rest` counts the bytes after the id. For example, with L = 3 and C = 2, a whole frame
    // leaves rest = 6, and 6 - 4 = 2 covers C. Checking rest < 4 first keeps rest - 4 from
    // wrapping around.
    const std::size_t rest = size - kIPCHeaderSize - L;
    if (rest < 4)
        return headerOk;
    const std::uint32_t C = ipcLoadU32(data + kIPCHeaderSize + L);
    // A count of 0, or more command bytes than the frame holds, leaves the command empty while the
    // id stays set.
    if (C == 0 || rest - 4 < C)
        return headerOk;
    const std::uint8_t* command = data + kIPCHeaderSize + L + 4;
    command_.assign(command, command + C);
    return headerOk;
}

std::vector<std::uint8_t> IPCDevFirmwareCommand::toBytes() const
{
    const std::size_t L = deviceId_.size();
    const std::size_t C = command_.size();
    // The frame is sized for header, id, count and command. writeHeader fills the header and
    // copies in the id bytes.
    std::vector<std::uint8_t> frame(kIPCHeaderSize + L + 4 + C, 0);
    writeHeader(frame, reinterpret_cast<const std::uint8_t*>(deviceId_.data()), L);
    ipcStoreU32(frame.data() + kIPCHeaderSize + L, static_cast<std::uint32_t>(C));
    // memcpy is skipped for an empty command.
    if (C > 0)
        std::memcpy(frame.data() + kIPCHeaderSize + L + 4, command_.data(), C);
    return frame;
}

bool IPCDevFirmwareCommand::isValid() const
{
    return isOfType(IPCMessageType::DevFirmwareCommand) && !deviceId_.empty() && !command_.empty();
}
