/*
 * Helpers that build and print the byte sequences the IPC tests compare: hex text to bytes and
 * back, byte runs joined in order, and whole frames built through the real message classes, so the
 * tests and the code share one encoding.
 */
#pragma once
// Byte helpers of the IPC tests.

#include "common/ipc/IPCDevFirmwareCommand.h"
#include "common/ipc/IPCPrefsUpdateMessage.h"
#include "common/ipc/IPCResponseConnectedDevices.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ipctest {

using Bytes = std::vector<std::uint8_t>;

// "23 5F 01" -> {0x23, 0x5F, 0x01}
inline Bytes hex(const std::string& text)
{
    Bytes out;
    unsigned value = 0;
    int digits = 0;
    // Digits pair up regardless of spacing, because every other character is skipped: "1 23"
    // yields {0x12}, and the lone trailing 3 is dropped.
    for (const char c : text) {
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0)
            continue;
        value = value * 16 + static_cast<unsigned>(d);
        if (++digits == 2) {
            out.push_back(static_cast<std::uint8_t>(value));
            value = 0;
            digits = 0;
        }
    }
    return out;
}

inline std::string toHex(const Bytes& bytes)
{
    std::string out;
    // Four bytes hold two digits, the space and the terminating zero; the last space is removed
    // below, so {0x01, 0xAB} prints as "01 AB".
    char buf[4];
    for (const std::uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", b);
        out += buf;
    }
    if (!out.empty())
        out.pop_back();
    return out;
}

inline Bytes text(const std::string& s)
{
    // Raw characters only, with no terminating zero.
    return Bytes(s.begin(), s.end());
}

inline Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A type-3 frame with `text`.
inline Bytes prefsFrame(const std::string& text)
{
    IPCPrefsUpdateMessage message;
    message.setMessageText(text);
    return message.toBytes();
}

// A type-5 frame for device `id`.
inline Bytes commandFrame(const std::string& id, const Bytes& command)
{
    IPCDevFirmwareCommand message;
    message.setMessageText(id);
    message.setCommand(command);
    return message.toBytes();
}

// A type-2 frame with `devices`.
inline Bytes deviceListFrame(const std::vector<ConnectedDeviceInfo>& devices)
{
    IPCResponseConnectedDevices list;
    for (const auto& d : devices)
        list.addDevice(d);
    return list.toBytes();
}

} // namespace ipctest
