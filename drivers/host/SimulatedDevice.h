#pragma once
// One simulated device of the driver host. A device of a filter driver is a HID collection with
// the driver loaded on it: plugging it adds and starts the filter device, publishes its raw
// child on the device bus, and (for the keyboard class filter) connects the host, as the
// keyboard class driver, above it. Input is made into the reports or keyboard packets the
// device would send, in the layout the driver currently reads, and handed up through the
// filter; what reaches the system is given back. A wired device is the maker's wired/receiver
// raw device, which gets its records directly; a paired device has no channel of its own and
// posts its records through its receiver, which names it as their sender. A device with a HID
// interface publishes it too and keeps the device commands sent to it.
//
// Not thread-safe: the host runs one command at a time (DriverHost::commandMutex).

#include "drivers/channel/DeviceEvent.h"
#include "drivers/framework/DeviceNode.h"
#include "drivers/framework/KeyboardClass.h"
#include "drivers/framework/SimulatedHidCollection.h"
#include "drivers/host/DeviceFile.h"
#include "drivers/host/HidInterface.h"
#include "drivers/host/WiredDevice.h"

#include <memory>
#include <string>
#include <vector>

namespace driverhost {

class DriverHost;

// What a piece of input did: an error (empty when it went through) and lines telling what the
// system received ("system 01 02 00 ...", "system make:0x1e", "record posted").
struct InputOutcome {
    std::string error;
    std::vector<std::string> lines;
};

// The fields of a status report; those not given stay 0.
struct StatusFields {
    std::uint8_t battery = 0;
    std::uint8_t firmwareMajor = 0;
    std::uint8_t firmwareMinor = 0;
    std::uint8_t dpi = 0;
    std::uint8_t announce = 0;             // byte 2 of report 5: the model a device announces
    std::optional<std::uint32_t> model;    // wired: the sender's model code (a receiver's device)
};

class SimulatedDevice {
public:
    SimulatedDevice(DriverHost& host, DeviceEntry entry, std::uint32_t number);
    ~SimulatedDevice();
    SimulatedDevice(const SimulatedDevice&) = delete;
    SimulatedDevice& operator=(const SimulatedDevice&) = delete;

    const DeviceEntry& entry() const { return entry_; }
    bool plugged() const { return plugged_; }
    // The raw device's interface path while plugged; empty when the driver made no raw child.
    const std::string& channelPath() const { return channelPath_; }
    const std::string& hidPath() const { return hidPath_; }

    // Empty, or why the device could not be plugged in (it is then not plugged).
    std::string plug();
    void unplug();

    // Button (action slot) pressed or released.
    InputOutcome press(unsigned slot, bool down);
    InputOutcome wheel(int steps);
    // -1 left, 0 back to the middle, +1 right.
    InputOutcome tilt(int direction);
    InputOutcome move(int dx, int dy);
    InputOutcome status(const StatusFields& fields);
    // A raw input report, its report ID first.
    InputOutcome report(const std::vector<std::uint8_t>& bytes);
    // Raw keyboard packets from the port driver (keyboard class filter only).
    InputOutcome keys(std::vector<KEYBOARD_INPUT_DATA> packets);
    // A raw record (wired devices only).
    InputOutcome record(const DEVICE_EVENT& record);

    // The configuration the driver holds (nothing while unplugged).
    std::optional<DEVICE_CONFIGURATION> configuration() const;
    // That configuration and the channel's state, one fact a line.
    std::vector<std::string> describeConfiguration() const;
    std::vector<DeviceCommand> commands() const;

private:
    static void classService(PDEVICE_OBJECT deviceObject, KEYBOARD_INPUT_DATA* start, KEYBOARD_INPUT_DATA* end,
                             std::uint32_t* consumed);

    std::string plugFilter();
    std::string plugWired();
    // A paired device is switched on: its receiver announces it.
    std::string plugPaired();
    // Wired and paired devices post records (a paired one through its receiver, as its sender).
    bool postsRecords() const { return entry_.driver == DriverKind::Wired || entry_.driver == DriverKind::Paired; }
    std::string publish(const std::string& interfaceClass, const std::string& path,
                        std::shared_ptr<platform::BusEndpoint> endpoint);
    // Hands a report up through the filter device; the report the system received.
    InputOutcome deliver(const std::vector<std::uint8_t>& report);
    InputOutcome post(const DEVICE_EVENT& record);
    std::int32_t modelCode() const;
    bool extendedLayout() const;
    InputOutcome pointerReport(int dx, int dy, int wheel);

    DriverHost& host_;
    const DeviceEntry entry_;
    const std::uint32_t number_;
    bool plugged_ = false;
    std::string channelPath_;
    std::string hidPath_;
    std::vector<std::uint64_t> published_;

    // Filter drivers.
    std::unique_ptr<wdf::SimulatedHidCollection> lower_;
    std::unique_ptr<wdf::DeviceNode> node_;
    CONNECT_DATA port_{};                        // keyboard class filter: whom the port side calls
    std::vector<KEYBOARD_INPUT_DATA> classReceived_;
    // Wired.
    std::shared_ptr<WiredDevice> wired_;
    std::shared_ptr<HidInterface> hid_;

    // Input state: held buttons (bit = slot) and the tilt.
    std::uint32_t buttons_ = 0;
    int tilt_ = 0;
};

} // namespace driverhost
