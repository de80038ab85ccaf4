/*
 * Implements the configuration program's IPC client. Connection callbacks set the executive's
 * reachability on the devices manager; on each connect they also ask for the device list and send
 * the preferences. Incoming type-2 frames become a device list for that manager, and other
 * incoming types are ignored. Each sender builds one message and passes it to the inherited
 * sendMessage. The devices manager is locked from its weak pointer for each use, so once it is
 * gone those steps are skipped.
 */
#include "common/ipc/IPCManager.h"

#include "common/catalogue/DeviceCatalogue.h"
#include "common/ipc/IPCDevFirmwareCommand.h"
#include "common/ipc/IPCPrefsUpdateMessage.h"
#include "common/ipc/IPCResponseConnectedDevices.h"
#include "common/ipc/IPCSettingsUpdateMessage.h"

#include <utility>

namespace {

// Every device command is ten bytes; bytes not set stay zero.
constexpr std::size_t kCommandSize = 10;

} // namespace

IPCManager::IPCManager(std::weak_ptr<ConnectedDevicesReceiver> devices, PreferencesTextSource* preferences,
                       IPCClientServices services, QObject* parent)
    : QObject(parent)
    , IPCClient(std::move(services))
    , devices_(std::move(devices))
    , preferences_(preferences)
{
}

IPCManager::~IPCManager()
{
    stop();
}

void IPCManager::requestConnectedDevices()
{
    sendMessage(IPCMessage(IPCMessageType::RequestConnectedDevices));
}

void IPCManager::sendPreferences()
{
    // With no preferences source nothing is sent, not even an empty document.
    if (preferences_ == nullptr)
        return;
    IPCPrefsUpdateMessage message;
    message.setMessageText(preferences_->toJsonText());
    sendMessage(message);
}

void IPCManager::sendSettingsUpdate()
{
    sendMessage(IPCSettingsUpdateMessage());
}

std::vector<std::uint8_t> IPCManager::dfuCommandBytes(bool fixedCommand, std::uint32_t productId)
{
    std::vector<std::uint8_t> command(kCommandSize, 0);
    // Only the first four bytes are written; the other six stay zero in every case.
    auto put = [&](std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
        command[0] = b0;
        command[1] = b1;
        command[2] = b2;
        command[3] = b3;
    };
    if (fixedCommand) {
        // The fixed command does not depend on productId or the catalogue.
        put(0x04, 0x10, 0x01, 0x00);
        return command;
    }
    // Example: for a product whose tool is Nrfutil or Mcumgr, bytes 1 to 3 are 'D','F','U'; byte 0
    // is 0x08 for products 0x1101 and 0x1102 and 0x04 for any other.
    switch (flashToolForProduct(static_cast<std::int32_t>(productId))) {
    case FlashTool::Nrfutil:
    case FlashTool::Mcumgr:
        put(productId == 0x1101 || productId == 0x1102 ? 0x08 : 0x04, 'D', 'F', 'U');
        break;
    case FlashTool::DfuSe:
        put(0x04, 0x7F, 0x55, 0xAA);
        break;
    case FlashTool::None:
        break; // no tool for the product: ten zero bytes
    }
    return command;
}

void IPCManager::sendDfuCommand(const std::string& deviceId, bool fixedCommand, std::uint32_t productId)
{
    sendDeviceCommand(deviceId, dfuCommandBytes(fixedCommand, productId));
}

void IPCManager::sendDpiLevel(const std::string& deviceId, std::int32_t level)
{
    // The level travels in one byte: a larger one would reach the device as another level.
    if (level < 0 || level > 0xFF)
        return;
    std::vector<std::uint8_t> command(kCommandSize, 0);
    command[0] = 0x04;
    command[1] = 0x01;
    command[2] = static_cast<std::uint8_t>(level);
    sendDeviceCommand(deviceId, command);
}

void IPCManager::sendDeviceCommand(const std::string& deviceId, const std::vector<std::uint8_t>& command)
{
    // An empty id sends nothing, so no type-5 message goes out without a target.
    if (deviceId.empty())
        return;
    IPCDevFirmwareCommand message;
    message.setMessageText(deviceId);
    message.setCommand(command);
    sendMessage(message);
}

void IPCManager::onConnected()
{
    // When the devices manager is gone, lock() gives null and only the two sends below happen.
    if (const std::shared_ptr<ConnectedDevicesReceiver> devices = devices_.lock())
        devices->setExecutiveReachable(true);
    requestConnectedDevices();
    sendPreferences();
}

void IPCManager::onServerUnreachable()
{
    if (const std::shared_ptr<ConnectedDevicesReceiver> devices = devices_.lock())
        devices->setExecutiveReachable(false);
}

void IPCManager::onMessage(const std::uint8_t* frame, std::size_t size)
{
    if (frame == nullptr || size == 0)
        return;
    IPCMessage header;
    // A bad header or any type other than 2 returns silently before the payload is parsed.
    if (!header.fromBytes(frame, size) || header.type() != static_cast<std::int32_t>(IPCMessageType::ResponseConnectedDevices))
        return;
    IPCResponseConnectedDevices response;
    // JSON that is unreadable leaves the devices manager untouched. A type-2 frame of exactly ten
    // bytes passes with an empty list, which is handed on as such.
    if (!response.fromBytes(frame, size))
        return;
    if (const std::shared_ptr<ConnectedDevicesReceiver> devices = devices_.lock())
        devices->updateConnectedDevices(response.getDevices());
}
