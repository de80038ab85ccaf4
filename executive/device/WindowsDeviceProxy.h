#pragma once
// What differs between the kinds of device behind a channel: the configuration each kind builds
// and sends, and how its records are parsed. Mice and the touchpad send every button to the
// executive until a profile is applied; keyboards only report their special keys; a receiver is
// sent the mode but never configured, and never reports on its own (it reads for the devices it
// serves).
//
// The proxy factory chooses the kind by the driver model code and gives the device its family
// and model.

#include "drivers/channel/DeviceConfiguration.h"
#include "drivers/channel/DeviceEvent.h"
#include "executive/registry/DeviceReport.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>

namespace VelmoraGeneric {

class WindowsDevice;

class WindowsDeviceProxy {
public:
    // The mode sent before every configuration.
    static constexpr std::uint32_t kReportMode = 1;

    explicit WindowsDeviceProxy(WindowsDevice& owner) : owner_(owner) {}
    virtual ~WindowsDeviceProxy() = default;
    WindowsDeviceProxy(const WindowsDeviceProxy&) = delete;
    WindowsDeviceProxy& operator=(const WindowsDeviceProxy&) = delete;

    // Builds the device's configuration and sends it (IOCTL_SET_MODE 1, then
    // IOCTL_SET_CONFIGURATION); failures are dropped. Not under the device lock: the record is
    // built under it, the requests go out after.
    virtual void sendConfiguration() = 0;
    virtual bool isKeyboard() const { return false; }
    // Unless `noRead`, reads the next record (WindowsDevice::readAndDispatch) first; false when
    // that gave nothing to parse (an empty read, a status record, another device's mouse
    // record). Then parses the device's record into `out` (parseRecord). A receiver reads,
    // parses nothing and answers false.
    bool readAndParse(DeviceReport& out, bool noRead);
    // Parses `record` into `out`: an input record of the proxy's kind fills it (true), any other
    // kind leaves it all zero (false).
    virtual bool parseRecord(const std::array<std::uint8_t, DEVICE_EVENT::kSize>& record, DeviceReport& out) = 0;
    // The record sendConfiguration sends, built under the device lock.
    virtual void buildConfiguration(DEVICE_CONFIGURATION& out) = 0;

protected:
    // IOCTL_SET_MODE 1, then IOCTL_SET_CONFIGURATION with `config`; throws what they throw.
    void sendModeAndConfiguration(const DEVICE_CONFIGURATION& config);
    // The same with the record built now; failures are dropped.
    void sendBuiltConfiguration();

    WindowsDevice& owner_;
};

// Mice and the touchpad. Built, it sends the device its first configuration: every action code
// 24, so that every button reaches the executive until a profile is applied (a failure makes
// the device fail, unless another program holds the device's session: the device is then built
// and waits for its session, WindowsDevice::retrySession).
class GenericVelmoraMouse final : public WindowsDeviceProxy {
public:
    explicit GenericVelmoraMouse(WindowsDevice& owner);
    void sendConfiguration() override;
    bool parseRecord(const std::array<std::uint8_t, DEVICE_EVENT::kSize>& record, DeviceReport& out) override;
    // The base record from the setting, the slots' native codes (0 for an empty slot), and the
    // wheel action's flags after it took its speed and inversion from the setting.
    void buildConfiguration(DEVICE_CONFIGURATION& out) override;
};

class KeyboardDevice final : public WindowsDeviceProxy {
public:
    using WindowsDeviceProxy::WindowsDeviceProxy;
    void sendConfiguration() override;
    bool isKeyboard() const override { return true; }
    bool parseRecord(const std::array<std::uint8_t, DEVICE_EVENT::kSize>& record, DeviceReport& out) override;
    // Flags 0x100, no wheel, no pointer scale, the slots' native codes.
    void buildConfiguration(DEVICE_CONFIGURATION& out) override;
};

// Receivers. Built, it reads the receiver's firmware version from its HID interface.
class WirelessDongle final : public WindowsDeviceProxy {
public:
    WirelessDongle(WindowsDevice& owner, std::uint16_t productId);
    // A receiver takes no configuration of its own (its devices' go through it), only the mode,
    // which its driver refuses while another program holds the session: so the receiver learns
    // that its devices' records go elsewhere. Failures are dropped.
    void sendConfiguration() override;
    bool parseRecord(const std::array<std::uint8_t, DEVICE_EVENT::kSize>& record, DeviceReport& out) override;
    // Size 45, everything else 0.
    void buildConfiguration(DEVICE_CONFIGURATION& out) override;
};

enum class ProxyKind { Mouse, Keyboard, Receiver };

struct ProxyRow {
    ProxyKind kind;
    std::int32_t type;  // DeviceType
    std::int32_t model; // DeviceModel
};

// Driver model code -> kind, family and model.
const std::map<std::uint32_t, ProxyRow>& proxyTable();

// The proxy for the driver model code, after giving the device its family and model; null for
// a code without a row (the device then keeps family and model 0).
std::unique_ptr<WindowsDeviceProxy> createDeviceProxy(WindowsDevice& device, std::uint32_t driverModelCode);

// The receivers' firmware version from their HID interface's version number: its lower-case
// hexadecimal text read as a decimal number v (its leading digits; none gives 0), then
// major v / 10 and minor v % 10, as major * 256 + minor.
std::int32_t receiverFirmwareVersion(std::uint16_t versionNumber);

// Fills `out` from an input record of kind `kind` (0 mouse, 10 keyboard): true. Any other kind:
// `out` all zero, false.
bool parseInputRecord(const std::array<std::uint8_t, DEVICE_EVENT::kSize>& record, std::uint8_t kind, DeviceReport& out);

} // namespace VelmoraGeneric
