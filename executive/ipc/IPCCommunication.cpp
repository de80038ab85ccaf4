#include "executive/ipc/IPCCommunication.h"

#include "common/ipc/IPCDevFirmwareCommand.h"
#include "common/ipc/IPCResponseConnectedDevices.h"
#include "executive/registry/VLExecutive.h"

#include <utility>

IPCCommunication::IPCCommunication(VelmoraGeneric::VLExecutive* executive, IPCServerServices services)
    : IPCServer(std::move(services))
    , executive_(executive)
{
}

IPCCommunication::~IPCCommunication()
{
    // No handler may run once this object is half gone.
    stop();
}

void IPCCommunication::onMessage(const std::uint8_t* frame, std::size_t size)
{
    if (frame == nullptr || size == 0)
        return;
    IPCMessage header;
    if (!header.fromBytes(frame, size))
        return;
    switch (static_cast<IPCMessageType>(header.type())) {
    case IPCMessageType::RequestConnectedDevices:
        // The answer goes to every client, not only to the one that asked.
        listAsked_ = true;
        break;
    case IPCMessageType::PrefsUpdate:
        // The payload is not read: the preferences come from the files just saved.
        preferencesAsked_ = executive_ != nullptr;
        break;
    case IPCMessageType::SettingsUpdate:
        settingsAsked_ = executive_ != nullptr;
        break;
    case IPCMessageType::DevFirmwareCommand:
        if (executive_ != nullptr) {
            IPCDevFirmwareCommand command;
            if (command.fromBytes(frame, size))
                executive_->sendFirmwareCommand(command.deviceId(), command.command());
        }
        break;
    case IPCMessageType::ResponseConnectedDevices:
        break;
    }
}

void IPCCommunication::onFramesHandled()
{
    if (std::exchange(listAsked_, false))
        broadcastConnectedDevices();
    if (std::exchange(preferencesAsked_, false))
        executive_->reloadPreferences();
    if (std::exchange(settingsAsked_, false))
        executive_->reloadSettings();
}

void IPCCommunication::broadcastConnectedDevices()
{
    if (executive_ == nullptr)
        return;
    IPCResponseConnectedDevices list;
    for (const ConnectedDeviceInfo& device : executive_->connectedDevices())
        if (device.isValid())
            list.addDevice(device);
    // Each list is the whole state: a newer one replaces one that still waits for a slow client.
    if (list.isValid())
        sendLatestToAll(list.toBytes());
}
