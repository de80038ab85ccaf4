#include "executive/ipc/IPCCommunication.h"

#include "common/ipc/IPCDevFirmwareCommand.h"
#include "common/ipc/IPCResponseConnectedDevices.h"
#include "executive/registry/VLExecutive.h"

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
        broadcastConnectedDevices();
        break;
    case IPCMessageType::PrefsUpdate:
        // The payload is not read: the preferences come from the files just saved.
        if (executive_ != nullptr)
            executive_->reloadPreferences();
        break;
    case IPCMessageType::SettingsUpdate:
        if (executive_ != nullptr)
            executive_->reloadSettings();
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

void IPCCommunication::broadcastConnectedDevices()
{
    if (executive_ == nullptr)
        return;
    IPCResponseConnectedDevices list;
    for (const ConnectedDeviceInfo& device : executive_->connectedDevices())
        if (device.isValid())
            list.addDevice(device);
    if (list.isValid())
        sendToAll(list.toBytes());
}
