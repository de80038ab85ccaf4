#pragma once
// The configuration program's IPC client: on every connection it asks for the connected
// devices and sends the whole preferences document; it hands the executive's device list to
// the devices manager, and tells it whether the executive can be reached; and it offers one
// sender per message kind, callable from any thread.

#include "common/ipc/ConnectedDevicesReceiver.h"
#include "common/ipc/IPCClient.h"
#include "common/ipc/PreferencesTextSource.h"

#include <QObject>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

Q_DECLARE_INTERFACE(IPCClient, "IPCClient")

class IPCManager : public QObject, public IPCClient {
    Q_OBJECT
    Q_INTERFACES(IPCClient)

public:
    // The devices manager is held weakly and kept alive only for the length of one update;
    // the preferences store outlives the manager.
    IPCManager(std::weak_ptr<ConnectedDevicesReceiver> devices, PreferencesTextSource* preferences,
               IPCClientServices services = {}, QObject* parent = nullptr);
    // Stops the reader before this object's parts are gone.
    ~IPCManager() override;

    // Type 1: asks for the connected devices; the answer comes later as type 2.
    void requestConnectedDevices();
    // Type 3 with the whole preferences document.
    void sendPreferences();
    // Type 4.
    void sendSettingsUpdate();
    // Type 5 that switches a device into firmware-update mode; nothing for an empty id.
    void sendDfuCommand(const std::string& deviceId, bool fixedCommand, std::uint32_t productId);
    // Type 5 that sets a device's DPI level; nothing for an empty id or a level outside 0 to 255.
    void sendDpiLevel(const std::string& deviceId, std::int32_t level);

    // The 10 command bytes of the firmware-update switch for a product.
    static std::vector<std::uint8_t> dfuCommandBytes(bool fixedCommand, std::uint32_t productId);

protected:
    void onMessage(const std::uint8_t* frame, std::size_t size) override;
    void onConnected() override;
    void onServerUnreachable() override;

private:
    void sendDeviceCommand(const std::string& deviceId, const std::vector<std::uint8_t>& command);

    std::weak_ptr<ConnectedDevicesReceiver> devices_;
    PreferencesTextSource* preferences_;
};
