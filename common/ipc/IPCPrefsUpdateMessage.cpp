/*
 * Reads and writes the type-3 preferences text. The base header check runs first, then the text is
 * taken from the payload up to its first zero; writing always appends the zero.
 */
#include "common/ipc/IPCPrefsUpdateMessage.h"

IPCPrefsUpdateMessage::IPCPrefsUpdateMessage()
    : IPCMessage(IPCMessageType::PrefsUpdate)
{
}

bool IPCPrefsUpdateMessage::fromBytes(const std::uint8_t* data, std::size_t size)
{
    if (!IPCMessage::fromBytes(data, size))
        return false;
    // A frame without payload leaves the text as it was.
    if (isOfType(IPCMessageType::PrefsUpdate) && ipcLoadU32(data + 6) > 0)
        text_ = payloadText(data);
    return true;
}

std::vector<std::uint8_t> IPCPrefsUpdateMessage::toBytes() const
{
    return textFrame(text_);
}

bool IPCPrefsUpdateMessage::isValid() const
{
    return isOfType(IPCMessageType::PrefsUpdate);
}
