#pragma once
// Type 5: command bytes for one device. The header's length field is the length L of the
// device id; the payload is the id's bytes (no terminator), the command length C as an
// unsigned 32-bit number, then the C command bytes: 14 + L + C bytes in all.

#include "common/ipc/IPCMessage.h"

#include <string>

class IPCDevFirmwareCommand : public IPCMessage {
public:
    IPCDevFirmwareCommand();

    // Reads whatever of id and command the frame holds: a short or partial payload leaves
    // the id or the command empty and still answers true. Bytes after the command are ignored.
    bool fromBytes(const std::uint8_t* data, std::size_t size) override;
    std::vector<std::uint8_t> toBytes() const override;
    // Needs a device id and a command.
    bool isValid() const override;

    void setMessageText(const std::string& deviceId) { deviceId_ = deviceId; }
    void setCommand(const std::vector<std::uint8_t>& command) { command_ = command; }
    const std::string& deviceId() const { return deviceId_; }
    const std::vector<std::uint8_t>& command() const { return command_; }

private:
    std::string deviceId_;
    std::vector<std::uint8_t> command_;
};
