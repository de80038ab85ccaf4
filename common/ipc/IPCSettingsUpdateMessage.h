#pragma once
// Type 4: an application setting that the executive uses has changed. No payload.

#include "common/ipc/IPCMessage.h"

class IPCSettingsUpdateMessage : public IPCMessage {
public:
    IPCSettingsUpdateMessage()
        : IPCMessage(IPCMessageType::SettingsUpdate)
    {
    }

    bool isValid() const override { return isOfType(IPCMessageType::SettingsUpdate); }
};
