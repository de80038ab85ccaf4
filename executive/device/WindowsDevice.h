#pragma once
// One channel to a device: the raw device a filter driver made for it, opened through the
// driver channel, or, for a device reached through a receiver, no channel of its own (its
// receiver reads for it and carries its requests). The device learns its driver model code, gets
// the proxy of its kind (mouse, keyboard, receiver), and links itself with the channels that
// belong to the same physical device: the collections of a Bluetooth device, a receiver and the
// devices it serves.
//
// Control requests go to the device's partners first (a main Bluetooth collection's to its
// secondary collection, a receiver child's to its receiver), then to its own channel. Each
// request completes on its own and never shares a completion with the pending read. A query
// (a request with output, such as the model code) is answered by one channel only: the device's
// own, or a receiver child's receiver.
//
// The session of a channel belongs to the first handle that identifies itself on it (the model
// code query at opening, made with the device's first read already waiting, so that no other
// program's identification takes the session from it afterwards). When another program got there
// first and reads, the driver refuses the device's configuration: the device notes that the
// session is held elsewhere (one warning in the log), keeps its reads waiting, and asks again
// every 500 ms (retrySession) until the session is its own; then it says so in the log and sends
// its configurations. Should that program let go before the device configures, the driver gives
// the session to the device with its configuration.
//
// Threads: the reader thread reads; any thread may send control requests and configurations;
// close() may come from any thread (the registry calls it under its lock): it cancels the pending
// read, waits for it to complete and only then closes the channel.

#include "drivers/channel/DeviceEvent.h"
#include "executive/actions/WheelAction.h"
#include "executive/actions/WindowsAction.h"
#include "executive/device/DeviceServices.h"
#include "executive/registry/Device.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace VelmoraGeneric {

class WindowsDeviceProxy;

class WindowsDevice : public Device {
public:
    // Longest wait for a cancelled read to complete before its channel is closed anyway.
    static constexpr std::chrono::milliseconds kCancelGuard{1000};
    // A receiver child that has not been heard of for longer is silent (reapChildren).
    static constexpr std::chrono::seconds kSilenceLimit{30};
    // Reads the reader keeps in flight while it waits for a record on a channel whose model code
    // is fixed (see reads_); one on every other channel.
    static constexpr std::size_t kReadsInFlight = 2;

    // Opens and identifies the device of the channel at `path` (or, with `parent`, the device
    // that receiver serves). `driverModelCode` comes in as the caller's code (0: ask the driver)
    // and goes out as the code used. Throws std::filesystem::filesystem_error when the channel
    // fails, std::runtime_error for a model code without a proxy ("Unknown device id: %u") and
    // std::out_of_range for a path whose instance id is cut short.
    WindowsDevice(const std::string& path, std::uint32_t& driverModelCode, WindowsDevice* parent,
                  DeviceServices& services);
    ~WindowsDevice() override;

    // --- Device --------------------------------------------------------------------------------

    // Cancels the pending read and waits for it, closes the channel, drops pending actions.
    void close() override;
    // Removes the registry entries of the linked devices (path "_" model code).
    void removeLinkedChildren() override;
    // The registry's reader hands it the report of every read; only a report parsed from an
    // input record of the device's kind counts (processParsedReport), so a status record, a
    // record that left the device inactive or an empty read releases nothing.
    void processReport(const DeviceReport& report) override;
    // Takes the actions and settings the store gives this device's family and model for the
    // program `programPath` with the window `windowTitle`: a prototype per slot, the wheel
    // action and the setting; then sends the driver the configuration and, when the device is
    // the active one, sets the system's mouse acceleration from its setting.
    void applyContext(PreferencesManager& store, const std::string& windowTitle, const std::string& programPath) override;
    void cancelPendingRead() override;
    // The proxy's readAndParse(report, read); false without a proxy or when nothing was parsed.
    bool readNextReport(DeviceReport& report) override;
    // A command for the device's HID interface (or its receiver's); failures are ignored.
    void sendDeviceCommand(std::vector<std::uint8_t> command) override;
    std::string devicePath() const override { return path_; }
    bool sessionHeldElsewhere() const override { return sessionHeldElsewhere_.load(); }
    // Identifies the device again, which takes the session when none runs (or when its holder
    // never read), and asks for the mode: refused, the session is still another program's.
    // Taken, the device says so in the log and sends its configuration and those of the devices
    // it reads for (a receiver's children, a Bluetooth device's main collections).
    void retrySession() override;

    // Receivers: drops the linked children that fell silent (see kSilenceLimit); a child: false
    // once it has fallen silent. Nothing calls it: every receiver child counts as heard of only
    // at its construction (it never reads its own channel), so it would be dropped 30 s after
    // it appeared.
    bool reapChildren();

    // --- The channel ----------------------------------------------------------------------------

    // Sends one control request: to every partner that is not stopped first (commands only),
    // then to the device's own channel (a receiver child has none and sends nothing itself; its
    // queries go to its receiver). `output` receives the answer; `bytesReturned` its length.
    // Throws a channel error on failure.
    void ioControl(std::uint32_t code, std::span<const std::uint8_t> input, std::span<std::uint8_t> output = {},
                   std::uint64_t* bytesReturned = nullptr);
    // Reads one record into `record`: the bytes read, or 0 when the device was stopped or closed
    // while the read waited (the read is then cancelled and its completion awaited). Throws a
    // channel error on failure. Keeps readsKeptInFlight() reads in flight while it waits.
    std::int32_t readReport(std::span<std::uint8_t, DEVICE_EVENT::kSize> record);
    // IOCTL_GET_DEVICE_ID: the driver model code (missing bytes of a short answer are 0).
    std::uint32_t queryDeviceId();
    // The driver model code the channel's driver gives now: asked of it (queryDeviceId), except
    // on a channel of the Bluetooth mouse filter, whose code is fixed once the device is
    // identified: there the answer at opening serves without a request.
    std::uint32_t currentModelCode();
    // The reads readReport keeps in flight: kReadsInFlight where the model code is fixed, else 1.
    // Where the driver is asked for the sender of each record, its answer names the sender of
    // the record it delivered last: a second read in flight could already have taken the next
    // record (of another paired device) before the question about this one is asked.
    std::size_t readsKeptInFlight() const { return readsInFlight_; }
    // Reads one record into eventRecord and handles it: a status record updates the device's
    // (or a new receiver child's) firmware, battery and DPI and may make the device the active
    // one; a mouse record makes the device its driver names for it (the model code query) the
    // active one. Every record read is then handed on to the linked devices. True when the record
    // is an input record to parse; false for a status record, a mouse record while another
    // device is active, and an empty read (the device was stopped), which returns at once.
    bool readAndDispatch();
    // Hands the record just read to the linked devices: a status record of a linked device's own
    // model updates its status; an input record is processed by the receiver child its driver
    // named for it, with that child's action slots, and by no other linked device.
    void forwardToLinkedDevices();

    // --- The report road ------------------------------------------------------------------------

    // Turns a parsed report into actions and runs them: each slot newly pressed gets a copy of
    // its prototype (in slot order, every one of them); each slot let go gets the release copy of
    // the very action its press copied, whatever profile has been applied since. Then the wheel
    // action takes the report's wheel steps, and the report's tilt bits start or stop the cursor
    // drift. The reader thread of the device (or of the device that forwards to it) calls it.
    void processParsedReport(const DeviceReport& report);
    // Moves the pointer by (dx, dy) scaled by the device's sensitivity; when the move's success
    // differs from the pointer-injection flag, the flag follows it and the configuration is sent
    // again.
    void movePointer(std::int32_t dx, std::int32_t dy);
    // Sets the system's mouse acceleration from the device's setting (MouseAcceleration::apply).
    bool applyMouseAcceleration();
    // The device's action slot for a button (by family and model); nothing when it has none.
    std::optional<std::size_t> actionSlotForButton(DeviceButton button) const;

    WindowsDeviceProxy* proxy() const { return proxy_.get(); }
    DeviceServices& services() const { return services_; }
    bool isClosed() const { return closed_.load(); }

    // --- The profile the device carries (guarded by the device lock) ------------------------

    // The prototype action of each slot (slot i = button bit i = action code i); null: empty.
    // Shared with the held buttons that pressed it: a new profile replaces it here while the
    // release of a held button still copies the prototype its press copied. Never changed once
    // it is in a slot.
    std::array<std::shared_ptr<const WindowsAction>, kActionSlotCount> actionSlots;
    // The action of the wheel; null: the wheel stays the device's own.
    std::unique_ptr<WindowsWheelAction> wheelAction;
    // Per slot: when it was pressed (milliseconds), 0 while not pressed.
    std::array<std::uint64_t, kActionSlotCount> pressTimes{};

    // --- Report state ----------------------------------------------------------------------------

    // The last record read (reader thread).
    std::array<std::uint8_t, DEVICE_EVENT::kSize> eventRecord{};
    // Bit i: slot i is held (device lock).
    std::uint32_t pressedBits = 0;
    // Drift bits (the record's tilt bits 0 and 1) of the previous report (device lock).
    std::uint32_t lastDriftBits = 0;
    // The last injected pointer move succeeded (flag 2 of the mouse configuration).
    std::atomic<bool> pointerInjection{true};
    // A status record of another model code arrived (the device is a receiver).
    std::atomic<bool> othersStatusSeen{false};
    // A status record of the device's own model code arrived.
    std::atomic<bool> ownStatusSeen{false};

    // Construction time, then the time of the last own status record.
    std::chrono::steady_clock::time_point lastHeard() const;
    void markHeard();

    // The path of the children this device reads for: its path, "_" and a token of its channel.
    const std::string& childPath() const { return childPath_; }

private:
    // A status record (kind 9) of `code`.
    void dispatchStatus(std::uint32_t code);
    // Makes the device the active one; sends its configuration again when that changed it.
    void becomeActive();
    // The driver refused a command of the device's: another program holds the session.
    void noteSessionHeldElsewhere();
    // Sends one request on the device's own channel and waits for it.
    void issue(std::uint32_t code, std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
               std::uint64_t* bytesReturned);
    void linkCollections(const std::string& keyText);
    void linkReceiver(const std::string& keyText);

    DeviceServices& services_;
    const std::string path_;
    std::unique_ptr<platform::ChannelHandle> handle_; // none for a receiver child
    std::atomic<bool> closed_{false};
    // Another program holds the channel's session (set by a refused command, cleared by
    // retrySession).
    std::atomic<bool> sessionHeldElsewhere_{false};
    std::unique_ptr<WindowsDeviceProxy> proxy_;
    std::atomic<std::chrono::steady_clock::rep> lastHeard_{0};
    // The model code the channel's driver answers for good (see currentModelCode); 0: ask.
    std::uint32_t fixedModelCode_ = 0;
    const std::string childPath_;
    // The last read gave a report to process (reader thread).
    bool lastReadParsed_ = false;
    // The driver model code of the device that sent the last record read: the code the driver
    // names for an input record read for others, else this device's own (reader thread).
    std::uint32_t recordOwner_ = 0;
    // Per slot: the prototype whose press copy ran, for the release (device lock).
    std::array<std::shared_ptr<const WindowsAction>, kActionSlotCount> heldActions_;

    // The read requests, each started again for every record it brings (reader thread), so
    // that while the reader handles one record the driver holds a read for the next: a press
    // that closely follows a release is not kept waiting until the release's read is started
    // again (only where the model code is fixed: readsKeptInFlight). The driver completes its
    // reads in the order they came; the reader waits on them in
    // turn (nextRead_). cancelPendingRead and close cancel them on other threads; a start and
    // their cancel take readMutex_.
    std::mutex readMutex_;
    std::array<std::unique_ptr<platform::ChannelRequest>, kReadsInFlight> reads_;
    std::array<bool, kReadsInFlight> readStarted_{}; // in flight, or completed and not yet taken
    std::size_t nextRead_ = 0;
    std::size_t readsInFlight_ = 1; // how many of reads_ are used
    // The query request (output wanted), one query at a time.
    std::mutex queryMutex_;
    std::unique_ptr<platform::ChannelRequest> query_;
};

} // namespace VelmoraGeneric
