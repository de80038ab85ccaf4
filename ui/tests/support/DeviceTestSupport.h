#pragma once
// The device model's tests: an application manager on the test services, its IPC client
// connected to the scripted peer, and helpers for the frames the program sends and for the
// executive's device reports.

#include "common/ipc/IPCManager.h"
#include "ui/devices/DevicesManager.h"

#include "UiTestSupport.h"

#include <QCoreApplication>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace uitest {

// A device as the executive lists it; the numbers are set by the caller.
inline ConnectedDeviceInfo reported(const std::string& uuid, int type, int model, int driverCode = 0,
                                    int firmware = 0, bool wired = true)
{
    ConnectedDeviceInfo info(type, model, wired, uuid, "dummy", "dummy");
    info.driverDeviceId = driverCode;
    info.firmwareVersion = firmware;
    return info;
}

inline std::string hex(const std::vector<std::uint8_t>& bytes)
{
    std::string out;
    char buf[4];
    for (const std::uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, out.empty() ? "%02X" : " %02X", b);
        out += buf;
    }
    return out;
}

// Deletes what deleteLater scheduled so far.
inline void deleteScheduledObjects()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Starts the manager's IPC client and waits for its first two frames (type 1, then the
// preferences).
inline bool connectIpc(Services& services, ApplicationManager& app)
{
    app.ipcManager()->start();
    return services.sockets.waitUntil([](const auto& r) { return r.sends.size() == 2; });
}
// The frames sent after the connection's first two, in hexadecimal.
inline std::vector<std::string> framesSent(const Services& services)
{
    std::vector<std::string> out;
    const auto sends = services.sockets.record().sends;
    for (std::size_t i = 2; i < sends.size(); ++i)
        out.push_back(hex(sends[i].second));
    return out;
}
// How many of those are of a message type.
inline int framesOfType(const Services& services, int type)
{
    const std::string prefix = "23 5F 0" + std::to_string(type) + " 00 00 00";
    int n = 0;
    for (const std::string& frame : framesSent(services))
        n += frame.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

struct DeviceFixture {
    Services services;
    ApplicationManager app {services.managerServices()};

    ~DeviceFixture()
    {
        app.cleanup();
        deleteScheduledObjects();
    }

    // Starts the IPC client and waits for its first two frames (type 1, then the preferences).
    bool connectIpc() { return uitest::connectIpc(services, app); }
    // The frames sent after the connection's first two, in hexadecimal.
    std::vector<std::string> framesSent() const { return uitest::framesSent(services); }
    // Loads a fixture of tests/data into the store and tells its subscribers.
    void loadPreferences(const std::string& fixtureName)
    {
        services.store->loadFiles({fixture(fixtureName).string()});
    }
    DevicesManager& devices() { return *app.devicesManager(); }
    // The cloud offers firmware 1.10 in "/cache/FIRMWARE" for product 3021, as the firmware
    // procedure reports a finished check; the devices take it on the interface thread.
    void offerFirmware3021()
    {
        DeviceFirmwareInfo offer;
        offer.pid = 0x3021;
        offer.version = "1.10";
        offer.localPath = "/cache/FIRMWARE";
        services.firmwareUpdates.firmware = {offer};
        services.firmwareUpdates.reportFirmwareState(6);
    }
    // The catalogue descriptor of a model (start the devices manager first).
    std::shared_ptr<DeviceDescriptor> catalogueOf(int model)
    {
        for (const auto& d : devices().configurationDevices())
            if (d->deviceModel() == model)
                return d;
        return nullptr;
    }
};

} // namespace uitest
