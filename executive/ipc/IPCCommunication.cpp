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

IPCCommunication::NumberedList IPCCommunication::takeConnectedDevices()
{
    NumberedList taken;
    const auto registry = executive_->lockRegistry();
    taken.devices = executive_->connectedDevices();
    taken.number = ++listsTaken_;
    return taken;
}

void IPCCommunication::broadcastConnectedDevices()
{
    if (executive_ == nullptr)
        return;
    const NumberedList taken = takeConnectedDevices();
    IPCResponseConnectedDevices list;
    for (const ConnectedDeviceInfo& device : taken.devices)
        if (device.isValid())
            list.addDevice(device);
    if (!list.isValid())
        return;
    const std::vector<std::uint8_t> bytes = list.toBytes();
    std::lock_guard order(sendOrderMutex_);
    // Another thread sent a later state while this one was made into a frame.
    if (taken.number < lastListSent_)
        return;
    lastListSent_ = taken.number;
    // Each list is the whole state: a newer one replaces one that still waits for a slow client.
    sendLatestToAll(bytes);
}
