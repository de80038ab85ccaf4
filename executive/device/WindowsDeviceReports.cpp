// The report road of a device: reading and dispatching records, handing them to linked devices,
// turning parsed reports into actions, the wheel, the cursor drift, the pointer and the mouse
// acceleration.

#include "executive/device/WindowsDevice.h"

#include "drivers/channel/ByteOrder.h"
#include "executive/actions/ActionScheduler.h"
#include "executive/device/DeviceConfigurations.h"
#include "executive/device/WindowsDeviceProxy.h"
#include "executive/registry/VLExecutive.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <memory>
#include <utility>

namespace VelmoraGeneric {
namespace {

// Status fields of a vendor status report copied into a status record.
constexpr std::size_t kOffsetReportId = 24;
constexpr std::size_t kOffsetFirmwareMinor = 27;
constexpr std::size_t kOffsetFirmwareMajor = 28;
constexpr std::size_t kOffsetBattery = 29;
constexpr std::size_t kOffsetDpi = 31;
// Report identifiers that carry the status.
constexpr std::uint8_t kStatusReport = 5;
constexpr std::uint8_t kLongStatusReport = 9;
// The executive reads the record's tilt bits 0 and 1 as its drift bits (bit 0 leftward, bit 1
// rightward); the keyboard marker (bit 6) is not its business.
constexpr std::uint32_t kDriftBits = 0x3;
// The button bits of the action slots.
constexpr std::uint32_t kSlotBits = kActionSlotCount >= 32 ? 0xFFFFFFFFU : (1U << kActionSlotCount) - 1;

struct Status {
    std::int32_t firmware;
    std::int32_t battery;
    std::int32_t dpi;
};

Status statusOf(const std::array<std::uint8_t, DEVICE_EVENT::kSize>& record)
{
    return {record[kOffsetFirmwareMajor] * 256 + record[kOffsetFirmwareMinor], record[kOffsetBattery], record[kOffsetDpi]};
}

bool isReceiverCode(std::uint32_t code)
{
    return code == 34 || code == 56;
}

// Stores the status in `device`; true when any of the three changed.
bool storeStatus(Device& device, const Status& status)
{
    if (device.firmwareVersion == status.firmware && device.batteryLevel == status.battery && device.dpiLevel == status.dpi)
        return false;
    device.firmwareVersion = status.firmware;
    device.batteryLevel = status.battery;
    device.dpiLevel = status.dpi;
    return true;
}

// The copies one report makes, at most one per slot, until each is handed to the scheduler.
// Only the places in use are touched, so a report that makes one copy pays for one.
class ActionBatch {
public:
    ActionBatch() = default;
    ~ActionBatch()
    {
        for (std::size_t i = 0; i < count_; ++i)
            delete actions_[i];
    }
    ActionBatch(const ActionBatch&) = delete;
    ActionBatch& operator=(const ActionBatch&) = delete;

    void add(std::unique_ptr<Action> action) { actions_[count_++] = action.release(); }
    std::size_t size() const { return count_; }
    std::unique_ptr<Action> take(std::size_t i) { return std::unique_ptr<Action>(std::exchange(actions_[i], nullptr)); }

private:
    Action* actions_[kActionSlotCount];
    std::size_t count_ = 0;
};

std::int32_t clampToInt32(double value)
{
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, low, high));
}

} // namespace

// --- Reading and dispatching --------------------------------------------------------------------

bool WindowsDevice::readAndDispatch()
{
    eventRecord.fill(0);
    // A stopped read: nothing to dispatch, nothing to hand on.
    if (readReport(eventRecord) <= 0)
        return false;

    bool result = true;
    // Until the driver names another, the record is this device's own.
    recordOwner_ = driverModelCode;
    switch (eventRecord[DEVICE_EVENT::kOffsetKind]) {
    case DEVICE_EVENT::kKindVendorStatus:
        dispatchStatus(byteorder::loadU32(&eventRecord[DEVICE_EVENT::kOffsetBits]));
        result = false;
        break;
    case DEVICE_EVENT::kKindSpecialKeys:
        // Keys through a device that reads for others: its driver names the keyboard that sent them.
        if (othersStatusSeen)
            recordOwner_ = queryDeviceId();
        break;
    case DEVICE_EVENT::kKindPointer: {
        if (services_.registry == nullptr)
            break;
        recordOwner_ = currentModelCode();
        const bool changed = services_.registry->setActiveDevice(recordOwner_);
        if (changed && proxy_)
            proxy_->sendConfiguration();
        if (services_.registry->activeDevice() != driverModelCode)
            result = false;
        else if (changed || (services_.acceleration != nullptr && services_.acceleration->pending()))
            applyMouseAcceleration();
        break;
    }
    default:
        break;
    }
    forwardToLinkedDevices();
    return result;
}

void WindowsDevice::dispatchStatus(std::uint32_t code)
{
    const std::uint32_t own = driverModelCode;
    if (code == own) {
        ownStatusSeen = true;
        markHeard();
    } else {
        othersStatusSeen = true;
    }
    const std::uint8_t reportId = eventRecord[kOffsetReportId];
    const bool carriesStatus = reportId == kStatusReport || reportId == kLongStatusReport;

    // A device that reports through this one: both are reached through a receiver. Code 0 names
    // no device, and a receiver is never served by another: neither is a child. The child is set
    // up while the registry still holds it; once added, another thread may remove and reap it.
    bool newChild = false;
    if (code != own && code != 0 && !isReceiverCode(code) && services_.registry != nullptr) {
        const Status status = statusOf(eventRecord);
        newChild = services_.registry->addDevice(childPath_, code, this, [&](Device& child) {
            child.wired = false;
            if (carriesStatus)
                storeStatus(child, status);
        }) != nullptr;
    }
    if (newChild) {
        wired = false;
        services_.registry->broadcastConnectedDevices();
    } else if (carriesStatus && !isReceiverCode(own)) {
        if (storeStatus(*this, statusOf(eventRecord)) && services_.registry != nullptr)
            services_.registry->broadcastConnectedDevices();
    }

    if (code == own) {
        if (ownStatusSeen && othersStatusSeen) {
            wired = false;
            becomeActive();
        } else if (services_.registry != nullptr && services_.registry->activeDevice() == 0) {
            becomeActive();
        }
    }
}

void WindowsDevice::becomeActive()
{
    if (services_.registry != nullptr && services_.registry->setActiveDevice(driverModelCode) && proxy_)
        proxy_->sendConfiguration();
}

void WindowsDevice::forwardToLinkedDevices()
{
    if (!hasLinkedDevices())
        return;
    const DeviceList linked = linkedDevices();
    if (linked.empty() || hasParent())
        return;
    const std::uint32_t recordCode = byteorder::loadU32(&eventRecord[DEVICE_EVENT::kOffsetBits]);
    bool changed = false;
    for (Device* device : linked) {
        auto* other = dynamic_cast<WindowsDevice*>(device);
        if (other == nullptr)
            continue;
        if (eventRecord[kOffsetReportId] == kStatusReport && recordCode == other->driverModelCode) {
            if (!isReceiverCode(other->driverModelCode))
                changed = storeStatus(*other, statusOf(eventRecord)) || changed;
            continue;
        }
        // One press, one action. The collection whose driver posted a record acts for it, with
        // its own slots and its own held buttons (it read it, so it has already acted): the main
        // collections it is linked to take only their status from it. A receiver's record acts
        // on the one device its driver named for it (recordOwner_), never on the others it serves.
        if (!other->hasParent() || other->driverModelCode != recordOwner_)
            continue;
        // Parsed from this device's record: the linked device's own record belongs to its own
        // reader, when it has one.
        DeviceReport report{};
        if (other->proxy() != nullptr && other->proxy()->parseRecord(eventRecord, report))
            other->processParsedReport(report);
    }
    if (changed && services_.registry != nullptr)
        services_.registry->broadcastConnectedDevices();
}

// --- Reports into actions -----------------------------------------------------------------------

void WindowsDevice::processReport(const DeviceReport& report)
{
    if (!std::exchange(lastReadParsed_, false))
        return;
    processParsedReport(report);
}

void WindowsDevice::processParsedReport(const DeviceReport& report)
{
    ActionServices& actionServices = services_.scheduler.services();
    // At most a press or a release per slot.
    ActionBatch actions;
    {
        const auto lock = lockDevice();
        // Only the slots whose bit changed: a new press or a release, in slot order.
        std::uint32_t changed = (report.buttons ^ pressedBits) & kSlotBits;
        std::uint64_t now = 0;
        while (changed != 0) {
            const auto slot = static_cast<std::size_t>(std::countr_zero(changed));
            const std::uint32_t bit = 1U << slot;
            changed &= ~bit;
            if ((report.buttons & bit) != 0) {
                if (now == 0)
                    now = actionTimeMs(actionServices.clock);
                pressedBits |= bit;
                pressTimes[slot] = now;
                if (actionSlots[slot]) {
                    heldActions_[slot] = actionSlots[slot];
                    actions.add(heldActions_[slot]->pressCopy());
                }
            } else {
                if (heldActions_[slot]) {
                    actions.add(heldActions_[slot]->releaseCopy());
                    heldActions_[slot].reset();
                }
                pressedBits &= ~bit;
                pressTimes[slot] = 0;
            }
        }

        if (report.wheelSteps != 0 && wheelAction) {
            // Widened and held within 32 bits: a huge scroll speed never wraps the direction.
            std::int64_t amount = report.wheelSteps;
            if (wheelAction->invert())
                amount = -amount;
            if (wheelAction->speed() > 1)
                amount *= wheelAction->speed();
            constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
            amount = std::clamp(amount, -limit, limit);
            if (amount > 0)
                wheelAction->wheelUp(*this, static_cast<std::int32_t>(amount), actionServices);
            else
                wheelAction->wheelDown(*this, static_cast<std::int32_t>(-amount), actionServices);
        }

        const std::uint32_t driftBits = report.driftBits & kDriftBits;
        if (services_.cursorDrift != nullptr) {
            const std::uint32_t changed = lastDriftBits ^ driftBits;
            if (changed != 0 && type == static_cast<std::int32_t>(DeviceType::Drevano)) {
                const CursorDriftMode mode = setting().getCursorDrift();
                if (mode != CursorDriftOff) {
                    services_.cursorDrift->setCursorDrift((changed & 1) != 0 ? -1 : 1, CursorDrift::speedFor(mode));
                    services_.cursorDrift->wake();
                }
            }
            services_.cursorDrift->stopAgainst(report.dx);
        }
        lastDriftBits = driftBits;
    }

    // Outside the device lock: a run may block (a macro's pause, a program start).
    for (std::size_t i = 0; i < actions.size(); ++i)
        services_.scheduler.runActionForDevice(*this, actions.take(i));
}

// --- The pointer ----------------------------------------------------------------------------------

void WindowsDevice::movePointer(std::int32_t dx, std::int32_t dy)
{
    const double scale = pointerScale(setting().getSensitivity());
    const platform::InjectedInput move =
        platform::InjectedInput::mouse(platform::mouseevent::Move, 0, clampToInt32(dx * scale), clampToInt32(dy * scale));
    const bool injected = services_.scheduler.services().input.send({&move, 1}) == 1;
    const auto lock = lockDevice();
    if (injected != pointerInjection.load()) {
        pointerInjection = injected;
        if (proxy_)
            proxy_->sendConfiguration();
    }
}

bool WindowsDevice::applyMouseAcceleration()
{
    if (services_.acceleration == nullptr)
        return true;
    return services_.acceleration->apply(setting().getAcceleration());
}

} // namespace VelmoraGeneric
