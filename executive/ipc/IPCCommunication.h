#pragma once
// The executive's IPC server: it carries out what each message of a configuration program asks
// (type 1: the device list to every client; 3: reload the preferences; 4: reload the settings;
// 5: a command for a device) and sends the connected-device list to every client whenever the
// executive's devices change.

#include "executive/ipc/IPCServer.h"
#include "executive/registry/ConnectedDevicesBroadcaster.h"

namespace VelmoraGeneric {
class VLExecutive;
} // namespace VelmoraGeneric

class IPCCommunication final : public IPCServer, public VelmoraGeneric::ConnectedDevicesBroadcaster {
public:
    // `executive` may be null: then messages 3 to 5 do nothing and the list is never sent.
    explicit IPCCommunication(VelmoraGeneric::VLExecutive* executive, IPCServerServices services = {});
    ~IPCCommunication() override;

    // The list of VLExecutive::connectedDevices, the records that are valid, as one type-2
    // frame to every client ({"ConnectedDevices":[]} when there is none).
    void broadcastConnectedDevices() override;

protected:
    void onMessage(const std::uint8_t* frame, std::size_t size) override;

private:
    VelmoraGeneric::VLExecutive* executive_;
};
