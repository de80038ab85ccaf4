/*
 * Builds and sends each device kind's driver configuration, parses its input records, and picks
 * the kind for a driver model code. createDeviceProxy looks the code up in a static table, gives
 * the device its type and model, and constructs a mouse, keyboard or receiver proxy. The mouse
 * constructor sends a first base configuration at once, and the receiver constructor reads the
 * firmware version. Later, mice and keyboards build their record under the device lock in
 * buildConfiguration and send mode and configuration after the lock is released, while a receiver
 * is sent only the mode. readAndParse has the owning device read and dispatch a record, then hands
 * its eventRecord to the kind's parseRecord.
 */
#include "executive/device/WindowsDeviceProxy.h"

#include "common/catalogue/DeviceCatalogue.h"
#include "drivers/channel/ByteOrder.h"
#include "drivers/channel/ControlCodes.h"
#include "executive/device/DeviceCommands.h"
#include "executive/device/DeviceConfigurations.h"
#include "executive/device/WindowsDevice.h"

#include <cstdio>
#include <cstring>

namespace VelmoraGeneric {
namespace {

// HID product ids for opening a receiver's interface; createDeviceProxy picks one by the row's
// model.
constexpr std::uint16_t kReceiverProductId = 0x2000;
constexpr std::uint16_t kReceiverUsbCProductId = 0x2001;
constexpr std::size_t kVendorBytesOffset = 24;

// The slots' native codes; 0 for an empty slot. Device lock held.
void fillActionCodes(const WindowsDevice& device, DEVICE_CONFIGURATION& out)
{
    for (std::size_t slot = 0; slot < kActionSlotCount; ++slot) {
        // applyContext swaps actionSlots under the same lock, so the pointer stays valid while
        // nativeCode runs.
        const WindowsAction* action = device.actionSlots[slot].get();
        out.actionCodes[slot] = action != nullptr ? action->nativeCode(device) : 0;
    }
}

} // namespace

bool parseInputRecord(const std::array<std::uint8_t, DEVICE_EVENT::kSize>& record, std::uint8_t kind, DeviceReport& out)
{
    // A record of another kind yields a zeroed report, so a caller never acts on fields left over
    // from an earlier parse.
    if (record[DEVICE_EVENT::kOffsetKind] != kind) {
        out = DeviceReport{};
        return false;
    }
    // Every field is written below.
    out.dx = byteorder::loadI32(&record[DEVICE_EVENT::kOffsetX]);
    out.dy = byteorder::loadI32(&record[DEVICE_EVENT::kOffsetY]);
    std::memcpy(out.vendorBytes.data(), &record[kVendorBytesOffset], out.vendorBytes.size());
    // The wheel byte is signed: 0xFF reads as -1, one step in the negative direction.
    out.wheelSteps = static_cast<std::int8_t>(record[DEVICE_EVENT::kOffsetWheel]);
    // The whole tilt word is kept here; processParsedReport masks it down to the two drift bits.
    out.driftBits = byteorder::loadU32(&record[DEVICE_EVENT::kOffsetTilt]);
    out.buttons = byteorder::loadU32(&record[DEVICE_EVENT::kOffsetBits]);
    return true;
}

void WindowsDeviceProxy::sendModeAndConfiguration(const DEVICE_CONFIGURATION& config)
{
    std::uint8_t mode[4];
    // The mode goes first; if that request throws, the configuration is never sent.
    byteorder::storeU32(mode, kReportMode);
    owner_.ioControl(IOCTL_SET_MODE, mode);
    owner_.ioControl(IOCTL_SET_CONFIGURATION, encodeConfiguration(config));
}

void WindowsDeviceProxy::sendBuiltConfiguration()
{
    DEVICE_CONFIGURATION config{};
    buildConfiguration(config);
    try {
        // Only std::exception is caught here; the record was already built, and its lock released,
        // by buildConfiguration.
        sendModeAndConfiguration(config);
    } catch (const std::exception&) {
        // The device keeps its last configuration; a failing channel ends its reader anyway.
    }
}

bool WindowsDeviceProxy::readAndParse(DeviceReport& out, bool noRead)
{
    // With noRead set, the record already in eventRecord is parsed again. A false result from
    // readAndDispatch (an empty read, a status record, or a pointer record while another device is
    // active) skips parsing.
    if (!noRead && !owner_.readAndDispatch())
        return false;
    return parseRecord(owner_.eventRecord, out);
}

// --- Mice and the touchpad --------------------------------------------------------------------

GenericVelmoraMouse::GenericVelmoraMouse(WindowsDevice& owner) : WindowsDeviceProxy(owner)
{
    try {
        // No action codes yet, only the base record from the current setting and injection state;
        // a rethrown failure propagates out of createDeviceProxy, so no proxy is made.
        sendModeAndConfiguration(mouseBaseConfiguration(owner_.setting(), owner_.pointerInjection));
    } catch (const std::exception&) {
        // Refused because another program holds the session: the device is there all the same
        // and is configured once the session is its own.
        if (!owner_.sessionHeldElsewhere())
            throw;
    }
}

void GenericVelmoraMouse::sendConfiguration()
{
    sendBuiltConfiguration();
}

bool GenericVelmoraMouse::parseRecord(const std::array<std::uint8_t, DEVICE_EVENT::kSize>& record, DeviceReport& out)
{
    return parseInputRecord(record, DEVICE_EVENT::kKindPointer, out);
}

void GenericVelmoraMouse::buildConfiguration(DEVICE_CONFIGURATION& out)
{
    // The lock covers the wheel action too: applyContext swaps wheelAction under it, and
    // initFromSettings reads the setting.
    const auto lock = owner_.lockDevice();
    out = mouseBaseConfiguration(owner_.setting(), owner_.pointerInjection);
    fillActionCodes(owner_, out);
    if (owner_.wheelAction) {
        owner_.wheelAction->initFromSettings(owner_);
        // The wheel's bits are OR'd onto the base flags rather than replacing them.
        out.flags |= owner_.wheelAction->driverFlags();
    }
}

// --- Keyboards --------------------------------------------------------------------------------

void KeyboardDevice::sendConfiguration()
{
    sendBuiltConfiguration();
}

bool KeyboardDevice::parseRecord(const std::array<std::uint8_t, DEVICE_EVENT::kSize>& record, DeviceReport& out)
{
    return parseInputRecord(record, DEVICE_EVENT::kKindSpecialKeys, out);
}

void KeyboardDevice::buildConfiguration(DEVICE_CONFIGURATION& out)
{
    const auto lock = owner_.lockDevice();
    // Keyboards take no wheel flags and ignore the setting.
    out = keyboardBaseConfiguration();
    fillActionCodes(owner_, out);
}

// --- Receivers --------------------------------------------------------------------------------

std::int32_t receiverFirmwareVersion(std::uint16_t versionNumber)
{
    char hex[8];
    // An unsigned 16-bit value needs at most four hex digits plus the terminator, so 8 bytes
    // always fit.
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(versionNumber));
    std::int32_t v = 0;
    for (const char* c = hex; *c >= '0' && *c <= '9'; ++c)
        v = v * 10 + (*c - '0');
    // Example: 0x0123 gives "123", so v = 123, major 12, minor 3, and the result is 12 * 256 + 3 =
    // 3075. For 0x01A5 the digits stop at 'a', so v = 1 and the result is 1.
    return (v / 10) * 256 + v % 10;
}

WirelessDongle::WirelessDongle(WindowsDevice& owner, std::uint16_t productId) : WindowsDeviceProxy(owner)
{
    const std::unique_ptr<platform::HidHandle> hid = openHidInterface(owner_.services(), productId);
    platform::HidAttributes attributes;
    // With no interface or no attributes, firmwareVersion keeps whatever value it had.
    if (hid && hid->getAttributes(attributes))
        owner_.firmwareVersion = receiverFirmwareVersion(attributes.versionNumber);
}

void WirelessDongle::sendConfiguration()
{
    std::uint8_t mode[4];
    byteorder::storeU32(mode, kReportMode);
    try {
        owner_.ioControl(IOCTL_SET_MODE, mode);
    } catch (const std::exception&) {
        // Held elsewhere (the device notes it), or a failing channel, which ends its reader.
    }
}

bool WirelessDongle::parseRecord(const std::array<std::uint8_t, DEVICE_EVENT::kSize>&, DeviceReport& out)
{
    // Always empty, so readAndParse on a receiver reads and dispatches but never yields a report.
    out = DeviceReport{};
    return false;
}

void WirelessDongle::buildConfiguration(DEVICE_CONFIGURATION& out)
{
    out = receiverConfiguration();
}

// --- The factory ------------------------------------------------------------------------------

const std::map<std::uint32_t, ProxyRow>& proxyTable()
{
    using enum ProxyKind;
    constexpr auto row = [](ProxyKind kind, DeviceType type, DeviceModel model) {
        return ProxyRow{kind, static_cast<std::int32_t>(type), static_cast<std::int32_t>(model)};
    };
    // A function-local static is built once, thread-safely, on the first call; emplace keeps the
    // first row if a code were repeated.
    static const std::map<std::uint32_t, ProxyRow> table = [&] {
        std::map<std::uint32_t, ProxyRow> rows;
        const auto add = [&](std::initializer_list<std::uint32_t> codes, ProxyRow value) {
            for (const std::uint32_t code : codes)
                rows.emplace(code, value);
        };
        add({19, 35, 36, 46, 47}, row(Mouse, DeviceType::QUARNEL, DeviceModel::None));
        add({26, 31, 55}, row(Mouse, DeviceType::Drevano, DeviceModel::DrevanoVesker));
        add({27, 32}, row(Mouse, DeviceType::Drevano, DeviceModel::DrevanoTarnel3));
        add({28, 33}, row(Mouse, DeviceType::Drevano, DeviceModel::DrevanoKelvo3));
        add({38, 39}, row(Mouse, DeviceType::Drevano, DeviceModel::DrevanoLyrane));
        add({40, 41}, row(Mouse, DeviceType::Drevano, DeviceModel::DrevanoKelvo));
        add({44}, row(Mouse, DeviceType::Drevano, DeviceModel::DrevanoSolvane));
        add({45}, row(Mouse, DeviceType::Drevano, DeviceModel::DrevanoZippel));
        add({42, 43}, row(Mouse, DeviceType::Drevano, DeviceModel::SkelvanoKelvo));
        add({29, 49, 50, 51, 52, 53, 54}, row(Mouse, DeviceType::Ferrando, DeviceModel::None));
        add({60, 61, 62}, row(Mouse, DeviceType::TouchPad, DeviceModel::OstrelTouchpadMouse));
        // Codes 34 and 56 are the ones the report code treats as receivers.
        add({34}, row(Receiver, DeviceType::Dongle, DeviceModel::Receiver));
        add({56}, row(Receiver, DeviceType::Dongle, DeviceModel::ReceiverUSBC));
        add({57, 58, 64, 65}, row(Keyboard, DeviceType::Keyboard, DeviceModel::TobrennaKeyboardMidLayout));
        add({59, 63}, row(Keyboard, DeviceType::Keyboard, DeviceModel::TobrennaKeyboardFullLayout));
        return rows;
    }();
    return table;
}

std::unique_ptr<WindowsDeviceProxy> createDeviceProxy(WindowsDevice& device, std::uint32_t driverModelCode)
{
    const auto found = proxyTable().find(driverModelCode);
    if (found == proxyTable().end())
        return nullptr;
    const ProxyRow& row = found->second;
    // Type and model are set before the proxy is built, and they stay set even if its constructor
    // throws.
    device.type = row.type;
    device.model = row.model;
    switch (row.kind) {
    case ProxyKind::Mouse:
        return std::make_unique<GenericVelmoraMouse>(device);
    case ProxyKind::Keyboard:
        return std::make_unique<KeyboardDevice>(device);
    case ProxyKind::Receiver:
        // The Receiver model opens product 0x2000; any other receiver row (ReceiverUSBC) opens
        // 0x2001.
        return std::make_unique<WirelessDongle>(
            device, row.model == static_cast<std::int32_t>(DeviceModel::Receiver) ? kReceiverProductId : kReceiverUsbCProductId);
    }
    // Reached only for a kind value outside the three enumerators.
    return nullptr;
}

} // namespace VelmoraGeneric
