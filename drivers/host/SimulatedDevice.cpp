/*
 * One simulated device and the commands that drive it. plug() builds the device by kind: a filter
 * device node over a simulated HID collection, whose raw child is published as the channel; or a
 * WiredDevice published directly as the channel; or, for a paired device, only a pairing flag on
 * its receiver. An optional HidInterface is published as well. unplug() undoes this, taking bus
 * entries down before the node. Pointer and status commands go one of two ways. When
 * postsRecords() holds, they post DEVICE_EVENT records through a wired channel. Otherwise they
 * build HID input reports and deliver them below the filter, reading what it passes up. keys()
 * calls the class service hook the keyboard filter connected. buttons_ and tilt_ carry state
 * between commands.
 */
#include "drivers/host/SimulatedDevice.h"

#include "drivers/channel/ChannelIds.h"
#include "drivers/core/FilterDevice.h"
#include "drivers/core/RawChild.h"
#include "drivers/framework/Device.h"
#include "drivers/framework/IoOperation.h"
#include "drivers/host/DriverHost.h"
#include "drivers/host/HostText.h"
#include "drivers/translators/ModelFamilies.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace driverhost {
namespace {

constexpr std::size_t kPointerReportSize = 16;
constexpr std::size_t kStatusReportSize = 16;
// deliver() accepts reports of 1 to 64 bytes and reads back up to this many.
constexpr std::size_t kMaxReport = 64;
// The tilt value a sideways push of the wheel reports (beyond the translator's threshold).
constexpr std::int16_t kTiltValue = 16;

// "01 00 ff": two lower-case digits a byte, one space between. Built without a formatting call
// per byte: it answers every simulated press.
std::string hex(const std::uint8_t* bytes, std::size_t size)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    // Three characters per byte less the final space: 3 bytes give 8 characters. Zero bytes give
    // an empty string instead of wrapping the size around.
    std::string text(size == 0 ? 0 : size * 3 - 1, ' ');
    for (std::size_t i = 0; i < size; ++i) {
        // The high nibble comes first, then the low nibble.
        text[i * 3] = kDigits[bytes[i] >> 4];
        text[i * 3 + 1] = kDigits[bytes[i] & 0x0F];
    }
    return text;
}

void put16(std::uint8_t* out, int value)
{
    // The value is clamped to the int16 range, then stored low byte first. For example, -1 gives
    // ff ff and 40000 gives ff 7f.
    const auto clamped = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(value, -32768, 32767)));
    out[0] = static_cast<std::uint8_t>(clamped);
    out[1] = static_cast<std::uint8_t>(clamped >> 8);
}

std::string packetText(const KEYBOARD_INPUT_DATA& packet)
{
    char text[32];
    // For example, a packet with KEY_BREAK and KEY_E0 set and make code 0x1c prints as
    // "break:e0:0x1c".
    std::snprintf(text, sizeof text, "%s:%s0x%02x", (packet.Flags & KEY_BREAK) ? "break" : "make",
                  (packet.Flags & KEY_E0) ? "e0:" : "", packet.MakeCode);
    return text;
}

InputOutcome failure(std::string error)
{
    return InputOutcome{std::move(error), {}};
}

WDFDEVICE rawChildOf(const wdf::DeviceNode* node)
{
    // Returns null when there is no node, the node has no device, or the filter has no raw child.
    return node && node->device() ? FilterGetData(node->device())->rawChild.load() : nullptr;
}

} // namespace

SimulatedDevice::SimulatedDevice(DriverHost& host, DeviceEntry entry, std::uint32_t number)
    : host_(host), entry_(std::move(entry)), number_(number)
{
}

SimulatedDevice::~SimulatedDevice()
{
    unplug();
}

// Plugging resets buttons_ and tilt_ so that nothing starts pressed or tilted. A paired device
// returns early, so its "hid" entry is never published.
std::string SimulatedDevice::plug()
{
    if (plugged_)
        return "it is plugged in already";
    buttons_ = 0;
    tilt_ = 0;
    if (entry_.driver == DriverKind::Paired)
        return plugPaired();
    std::string error = entry_.driver == DriverKind::Wired ? plugWired() : plugFilter();
    if (error.empty() && entry_.hid) {
        hid_ = std::make_shared<HidInterface>(*entry_.hid, host_.sessionUser());
        hidPath_ = HidInterface::interfacePath(*entry_.hid, number_);
        error = publish(platform::kHidInterfaceClass, hidPath_, hid_);
    }
    // plugged_ is set even on failure so that unplug() runs instead of returning early. It removes
    // whatever part was already published or added.
    plugged_ = true;
    if (!error.empty())
        unplug();
    return error;
}

std::string SimulatedDevice::plugFilter()
{
    lower_ = std::make_unique<wdf::SimulatedHidCollection>();
    node_ = std::make_unique<wdf::DeviceNode>(host_.driver(entry_.driver), *lower_, widen(entry_.instanceId));
    NTSTATUS status = node_->add();
    if (NT_SUCCESS(status))
        status = node_->start();
    // On failure node_ and lower_ stay set. plug() then calls unplug(), which removes and resets
    // them.
    if (!NT_SUCCESS(status)) {
        char text[64];
        std::snprintf(text, sizeof text, "the driver did not start the device (status 0x%08x)",
                      static_cast<unsigned>(status));
        return text;
    }
    if (entry_.driver == DriverKind::KeyboardInternalBt) {
        // The host is the keyboard class driver above the filter; what the filter hooks in its
        // place reaches the port side below, which the host plays as well.
        CONNECT_DATA connect{reinterpret_cast<PDEVICE_OBJECT>(this), classService};
        // The CONNECT_DATA carries this object as the device and classService as the callback. The
        // connect must complete synchronously and succeed. The last control input that lower_ saw
        // must be exactly the size of port_, and it becomes port_ for keys().
        std::vector<std::uint8_t> bytes(sizeof connect);
        std::memcpy(bytes.data(), &connect, sizeof connect);
        const auto operation = node_->internalDeviceControl(IOCTL_INTERNAL_KEYBOARD_CONNECT, bytes, 0);
        const auto inputs = lower_->controlInputs();
        if (!operation->done() || !NT_SUCCESS(operation->status()) || inputs.empty() ||
            inputs.back().size() != sizeof port_)
            return "the keyboard filter did not connect";
        std::memcpy(&port_, inputs.back().data(), sizeof port_);
    }
    const WDFDEVICE child = rawChildOf(node_.get());
    // Only a raw child with an interface is published, under the first interface's path. The
    // published name is narrowed to ASCII, while the endpoint keeps the UTF-16 path for the
    // framework bus. Without such a child, plugging still succeeds.
    if (child && !child->descriptor().interfaces.empty()) {
        const std::u16string& path = child->descriptor().interfaces.front().path;
        channelPath_ = narrow(path);
        return publish(narrow(guidToString(GUID_DEVINTERFACE_MOUSE_FILTER_CHANNEL)), channelPath_,
                       std::make_shared<RawChildEndpoint>(host_.system().bus(), path, host_.sessionUser()));
    }
    return {};
}

std::string SimulatedDevice::plugWired()
{
    wired_ = std::make_shared<WiredDevice>(entry_.model, host_.sessionUser());
    // The paired devices that are on stay paired with the receiver that comes back.
    for (const auto& device : host_.devices())
        if (device->entry().driver == DriverKind::Paired && device->entry().receiver == entry_.name && device->plugged())
            wired_->setPaired(device->entry().model, true);
    // The channel path is built from the serial, model, collection and host number.
    channelPath_ = WiredDevice::interfacePath(WiredDevice::instanceId(entry_.serial, entry_.model, entry_.collection, number_));
    return publish(narrow(guidToString(GUID_DEVINTERFACE_MOUSE_FILTER_CHANNEL)), channelPath_, wired_);
}

std::string SimulatedDevice::plugPaired()
{
    // plug() returns before it sets plugged_ for paired devices, so this function sets it. When
    // the receiver is absent or unplugged, the pairing is set later by the receiver's plugWired().
    plugged_ = true;
    if (SimulatedDevice* receiver = host_.find(entry_.receiver); receiver != nullptr && receiver->wired_)
        receiver->wired_->setPaired(entry_.model, true);
    return {};
}

std::string SimulatedDevice::publish(const std::string& interfaceClass, const std::string& path,
                                     std::shared_ptr<platform::BusEndpoint> endpoint)
{
    std::uint64_t id = 0;
    if (const int error = host_.publisher().publish(interfaceClass, path, std::move(endpoint), id); error != 0)
        return "cannot publish " + path + ": " + std::strerror(error);
    // Each id is kept so that unplug() can take it off the bus. A failure's errno becomes text
    // through strerror.
    published_.push_back(id);
    return {};
}

void SimulatedDevice::unplug()
{
    if (!plugged_)
        return;
    plugged_ = false;
    if (entry_.driver == DriverKind::Paired) {
        if (SimulatedDevice* receiver = host_.find(entry_.receiver); receiver != nullptr && receiver->wired_)
            receiver->wired_->setPaired(entry_.model, false);
        return;
    }
    // Off the bus first: the clients' handles close (the drivers restore their defaults) while
    // the devices are still there.
    for (const std::uint64_t id : published_)
        host_.publisher().unpublish(id);
    published_.clear();
    // node_ is built over *lower_, so it is removed and reset before lower_.
    if (node_)
        node_->remove();
    node_.reset();
    lower_.reset();
    // Clearing port_ makes keys() refuse until the keyboard filter connects again.
    port_ = {};
    wired_.reset();
    hid_.reset();
    channelPath_.clear();
    hidPath_.clear();
}

void SimulatedDevice::classService(PDEVICE_OBJECT deviceObject, KEYBOARD_INPUT_DATA* start, KEYBOARD_INPUT_DATA* end,
                                   std::uint32_t* consumed)
{
    // The device object pointer is this SimulatedDevice, as passed in CONNECT_DATA. Every packet
    // offered is stored and counted as consumed.
    auto* self = reinterpret_cast<SimulatedDevice*>(deviceObject);
    self->classReceived_.insert(self->classReceived_.end(), start, end);
    *consumed += static_cast<std::uint32_t>(end - start);
}

std::int32_t SimulatedDevice::modelCode() const
{
    if (postsRecords())
        return static_cast<std::int32_t>(entry_.model);
    // Returns the filter's detected model code, or 0 when no device is present.
    return node_ && node_->device() ? FilterGetData(node_->device())->modelCode.load() : 0;
}

bool SimulatedDevice::extendedLayout() const
{
    // Returns false when unplugged, since node_ is then reset.
    return node_ && node_->device() && FilterGetData(node_->device())->mouse.reportMode() == REPORT_MODE_EXTENDED;
}

InputOutcome SimulatedDevice::deliver(const std::vector<std::uint8_t>& report)
{
    if (!plugged_)
        return failure("it is not plugged in");
    if (entry_.driver != DriverKind::MouseInternalBt && entry_.driver != DriverKind::MouseHidBt)
        return failure("its driver reads no input reports (send keyboard packets with \"keys\")");
    if (report.empty() || report.size() > kMaxReport)
        return failure("a report is 1 to 64 bytes");
    // The read is issued before the report so that the filter has a pending read to complete with
    // it. A read not done afterwards counts as the report not being taken.
    const auto read = node_->read(kMaxReport);
    if (!lower_->deliver(report) || !read->done())
        return failure("the driver did not take the report");
    if (!NT_SUCCESS(read->status()))
        return failure("the driver failed the report");
    const std::vector<std::uint8_t> seen = read->output();
    // For example, "system 01 00 ..." shows the bytes the filter passed up.
    return InputOutcome{{}, {"system " + hex(seen.data(), seen.size())}};
}

InputOutcome SimulatedDevice::post(const DEVICE_EVENT& record)
{
    if (!plugged_)
        return failure(entry_.driver == DriverKind::Paired ? "it is switched off" : "it is not plugged in");
    // A wired device posts on its own channel with sender 0. A paired device uses its receiver's
    // channel and names its own model as the sender. Filter devices have no wired_ and are
    // refused.
    std::shared_ptr<WiredDevice> channel = wired_;
    std::uint32_t sender = 0;
    if (entry_.driver == DriverKind::Paired) {
        SimulatedDevice* receiver = host_.find(entry_.receiver);
        if (receiver == nullptr || !receiver->plugged_ || !receiver->wired_)
            return failure("its receiver \"" + entry_.receiver + "\" is not plugged in");
        channel = receiver->wired_;
        sender = entry_.model;
    }
    if (!channel)
        return failure("only a wired or paired device takes records directly");
    return InputOutcome{{}, {channel->post(record, sender) ? "record posted" : "record lost: no client is active"}};
}

// Report ID 1. In the extended layout, byte 1 holds button bit 8 and bytes 2-3 hold tilt_ times
// 16; for example, tilt -1 gives f0 ff. Byte 9 holds the low 8 buttons, bytes 10-13 hold dx and
// dy, and byte 14 holds the wheel. In the plain layout, byte 1 holds the buttons, bytes 2-5 hold
// dx and dy, and byte 6 holds the wheel. A wheel of 300 becomes 127, and -1 becomes ff.
InputOutcome SimulatedDevice::pointerReport(int dx, int dy, int wheel)
{
    std::vector<std::uint8_t> report(kPointerReportSize, 0);
    report[0] = 1;
    const auto wheelByte = static_cast<std::uint8_t>(static_cast<std::int8_t>(std::clamp(wheel, -127, 127)));
    if (extendedLayout()) {
        report[1] = (buttons_ & 0x100) ? 1 : 0;
        put16(&report[2], tilt_ * kTiltValue);
        report[9] = static_cast<std::uint8_t>(buttons_);
        put16(&report[10], dx);
        put16(&report[12], dy);
        report[14] = wheelByte;
    } else {
        report[1] = static_cast<std::uint8_t>(buttons_);
        put16(&report[2], dx);
        put16(&report[4], dy);
        report[6] = wheelByte;
    }
    return deliver(report);
}

InputOutcome SimulatedDevice::press(unsigned slot, bool down)
{
    if (!plugged_)
        return failure(entry_.driver == DriverKind::Paired ? "it is switched off" : "it is not plugged in");
    if (postsRecords()) {
        if (slot >= 32)
            return failure("a slot is 0 to 31");
        const std::uint32_t before = buttons_;
        // 1u << slot stays defined because slot was checked to be below 32. If posting fails, the
        // previous buttons are restored.
        buttons_ = down ? (buttons_ | 1u << slot) : (buttons_ & ~(1u << slot));
        DEVICE_EVENT record{};
        record.kind = DEVICE_EVENT::kKindPointer;
        record.bits = buttons_;
        InputOutcome outcome = post(record);
        if (!outcome.error.empty())
            buttons_ = before;
        return outcome;
    }
    if (entry_.driver != DriverKind::MouseInternalBt)
        return failure("press is for pointing devices: send a keyboard's keys with \"report\" or \"keys\"");
    if (isKeyReportingMouse(modelCode())) {
        // One key at a time in byte 1 of report 1: 8 for slot 1, 16 for slot 2.
        if (slot != 1 && slot != 2)
            return failure("this mouse has keys in slots 1 and 2 only");
        std::vector<std::uint8_t> report(8, 0);
        report[0] = 1;
        report[1] = down ? static_cast<std::uint8_t>(slot == 1 ? 8 : 16) : 0;
        // Only one key is held at a time, so buttons_ is replaced rather than combined. For
        // example, slot 2 down sends 16 and leaves buttons_ = 4.
        buttons_ = down ? 1u << slot : 0;
        return deliver(report);
    }
    // The extended layout has a ninth slot because byte 1 carries bit 8.
    const unsigned slots = extendedLayout() ? 9 : 8;
    if (slot >= slots)
        return failure("this layout has buttons in slots 0 to " + std::to_string(slots - 1));
    const std::uint32_t before = buttons_;
    buttons_ = down ? (buttons_ | 1u << slot) : (buttons_ & ~(1u << slot));
    InputOutcome outcome = pointerReport(0, 0, 0);
    if (!outcome.error.empty())
        buttons_ = before;
    return outcome;
}

InputOutcome SimulatedDevice::wheel(int steps)
{
    if (postsRecords()) {
        DEVICE_EVENT record{};
        record.kind = DEVICE_EVENT::kKindPointer;
        record.bits = buttons_;
        record.wheel = std::clamp(steps, -127, 127);
        return post(record);
    }
    if (entry_.driver != DriverKind::MouseInternalBt || isKeyReportingMouse(modelCode()))
        return failure("this device has no wheel");
    return pointerReport(0, 0, steps);
}

InputOutcome SimulatedDevice::tilt(int direction)
{
    if (postsRecords()) {
        DEVICE_EVENT record{};
        record.kind = DEVICE_EVENT::kKindPointer;
        record.bits = buttons_;
        record.tilt = direction < 0 ? DEVICE_EVENT::kTiltLeft : direction > 0 ? DEVICE_EVENT::kTiltRight : 0;
        return post(record);
    }
    if (entry_.driver != DriverKind::MouseInternalBt || isKeyReportingMouse(modelCode()))
        return failure("this device cannot tilt");
    // plugged_ is checked so that an unplugged mouse gets deliver()'s "not plugged in" message.
    // extendedLayout() is false whenever the mouse is unplugged, so the layout message would
    // otherwise be wrong.
    if (plugged_ && !extendedLayout())
        return failure("a tilt needs the extended report layout, which the mode request 1 selects");
    const int before = tilt_;
    // tilt_ keeps the direction as given, not just its sign. For example, 2 reports 32.
    tilt_ = direction;
    InputOutcome outcome = pointerReport(0, 0, 0);
    if (!outcome.error.empty())
        tilt_ = before;
    return outcome;
}

InputOutcome SimulatedDevice::move(int dx, int dy)
{
    if (postsRecords()) {
        DEVICE_EVENT record{};
        record.kind = DEVICE_EVENT::kKindPointer;
        record.bits = buttons_;
        record.x = dx;
        record.y = dy;
        return post(record);
    }
    if (entry_.driver != DriverKind::MouseInternalBt || isKeyReportingMouse(modelCode()))
        return failure("this device has no pointer");
    return pointerReport(dx, dy, 0);
}

InputOutcome SimulatedDevice::status(const StatusFields& fields)
{
    // The vendor status report: ID, announced model, firmware minor and major, battery, DPI.
    std::uint8_t report[kStatusReportSize] = {};
    report[2] = fields.announce;
    report[3] = fields.firmwareMinor;
    report[4] = fields.firmwareMajor;
    report[5] = fields.battery;
    report[7] = fields.dpi;
    // A record carries report ID 5, and bits holds the model: the one given, or the device's own.
    // Bytes 1 and 6 stay zero in both paths.
    if (postsRecords()) {
        if (entry_.driver == DriverKind::Paired && fields.model)
            return failure("a paired device reports its own status (model=N is for a receiver)");
        report[0] = 5;
        DEVICE_EVENT record{};
        record.kind = DEVICE_EVENT::kKindVendorStatus;
        record.bits = fields.model.value_or(entry_.model);
        std::copy(std::begin(report), std::end(report), record.report.begin());
        return post(record);
    }
    if (fields.model)
        return failure("only a wired device reports for another model");
    // The HID mouse sends ID 5 and a key-reporting internal mouse sends ID 9.
    if (entry_.driver == DriverKind::MouseHidBt) {
        report[0] = 5;
    } else if (entry_.driver == DriverKind::MouseInternalBt && isKeyReportingMouse(modelCode())) {
        report[0] = 9;
    } else {
        return failure("its driver passes on no status reports");
    }
    return deliver(std::vector<std::uint8_t>(std::begin(report), std::end(report)));
}

InputOutcome SimulatedDevice::report(const std::vector<std::uint8_t>& bytes)
{
    // Raw bytes pass through deliver()'s driver, plug and length checks unchanged.
    return deliver(bytes);
}

InputOutcome SimulatedDevice::keys(std::vector<KEYBOARD_INPUT_DATA> packets)
{
    if (!plugged_)
        return failure("it is not plugged in");
    if (entry_.driver != DriverKind::KeyboardInternalBt || !port_.ClassService)
        return failure("only a device of the keyboard class filter takes keyboard packets");
    if (packets.empty())
        return failure("no packets");
    // The list is cleared first, so the reply names only the packets that reached classService
    // during this call.
    classReceived_.clear();
    std::uint32_t consumed = 0;
    port_.ClassService(port_.ClassDeviceObject, packets.data(), packets.data() + packets.size(), &consumed);
    std::string line = "system";
    for (const KEYBOARD_INPUT_DATA& packet : classReceived_)
        line += " " + packetText(packet);
    return InputOutcome{{}, {line}};
}

InputOutcome SimulatedDevice::record(const DEVICE_EVENT& record)
{
    return post(record);
}

std::optional<DEVICE_CONFIGURATION> SimulatedDevice::configuration() const
{
    // Returns nothing when the device is unplugged or paired. Otherwise the configuration comes
    // from the wired state or from the filter's extension.
    if (!plugged_ || entry_.driver == DriverKind::Paired)
        return std::nullopt;
    if (wired_)
        return wired_->state().configuration;
    return FilterGetData(node_->device())->configuration.load();
}

std::vector<std::string> SimulatedDevice::describeConfiguration() const
{
    // A paired device is described whether or not it is switched on.
    if (entry_.driver == DriverKind::Paired)
        return {std::string(plugged_ ? "switched on" : "switched off") + ", paired with " + entry_.receiver,
                "model " + std::to_string(entry_.model), "no configuration of its own (its receiver carries none)"};
    if (!plugged_)
        return {"not plugged in"};
    // The dereference relies on the checks above: the device is plugged and not paired, so
    // configuration() has a value.
    const DEVICE_CONFIGURATION config = *configuration();
    std::vector<std::string> lines;
    char line[96];
    if (wired_) {
        const WiredDevice::State state = wired_->state();
        lines.push_back(std::string("client ") + (state.clientActive ? "active" : "inactive"));
        std::snprintf(line, sizeof line, "mode %u", static_cast<unsigned>(state.mode));
        lines.push_back(line);
    } else {
        const DEVICE_EXTENSION& extension = *FilterGetData(node_->device());
        const WDFDEVICE child = rawChildOf(node_.get());
        lines.push_back(!child ? "no raw child"
                               : std::string("client ") + (ChildGetData(child)->clientActive.load() ? "active" : "inactive"));
        std::snprintf(line, sizeof line, "model %d", static_cast<int>(extension.modelCode.load()));
        lines.push_back(line);
        if (entry_.driver == DriverKind::MouseInternalBt) {
            const bool extended = extension.mouse.reportMode() == REPORT_MODE_EXTENDED;
            const std::int32_t tilt = extension.mouse.tiltState();
            lines.push_back(std::string("layout ") + (extended ? "extended" : "plain") + ", tilt " +
                            (tilt == TILT_STATE_OFF ? "off" : tilt == TILT_STATE_ARMED ? "armed" : "in progress"));
        }
    }
    std::snprintf(line, sizeof line, "size %u", static_cast<unsigned>(config.size));
    lines.push_back(line);
    std::snprintf(line, sizeof line, "wheel speed %d", static_cast<int>(config.wheelSpeed));
    lines.push_back(line);
    std::string codes = "action codes";
    for (const std::uint8_t code : config.actionCodes)
        codes += " " + std::to_string(code);
    lines.push_back(codes);
    std::snprintf(line, sizeof line, "flags 0x%08x", static_cast<unsigned>(config.flags));
    lines.push_back(line);
    std::snprintf(line, sizeof line, "pointer scale %g", static_cast<double>(config.pointerScale));
    lines.push_back(line);
    return lines;
}

std::vector<DeviceCommand> SimulatedDevice::commands() const
{
    // Returns empty when no HID interface exists, either because the device is unplugged or
    // because its entry has no "hid".
    return hid_ ? hid_->commands() : std::vector<DeviceCommand>{};
}

} // namespace driverhost
