#pragma once
// Type 3: the configuration program's preferences changed. The payload is the whole
// preferences document as compact JSON text with its terminating zero.

#include "common/ipc/IPCMessage.h"

#include <string>

class IPCPrefsUpdateMessage : public IPCMessage {
public:
    IPCPrefsUpdateMessage();

    bool fromBytes(const std::uint8_t* data, std::size_t size) override;
    std::vector<std::uint8_t> toBytes() const override;
    bool isValid() const override;

    void setMessageText(const std::string& text) { text_ = text; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};
