#include "executive/device/WindowsDevice.h"

#include "common/system/LogManager.h"
#include "drivers/channel/ByteOrder.h"
#include "drivers/channel/ControlCodes.h"
#include "executive/actions/ActionScheduler.h"
#include "executive/device/ChannelError.h"
#include "executive/device/DeviceCommands.h"
#include "executive/device/DevicePath.h"
#include "executive/device/WindowsDeviceProxy.h"
#include "executive/registry/VLExecutive.h"
#include "platform/errors/Win32Error.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace VelmoraGeneric {
namespace {

constexpr char kKeyboardCollectionDigit = '4';
constexpr char kMouseCollectionDigit = '3';

// An instance id that is cut short: the device cannot be built.
[[noreturn]] void throwMalformed(const std::string& path)
{
    throw std::out_of_range("The instance id of " + path + " is cut short");
}

std::string registryKey(const Device& device)
{
    return device.devicePath() + "_" + std::to_string(device.driverModelCode.load());
}

// A lower-case hexadecimal token of a channel (FNV-1a of its path): every device object on the
// channel has the same one, so a receiver's children keep their registry keys when a resume
// replaces the receiver's object, and with them their identifiers.
std::string channelToken(const std::string& path)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : path) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    char token[24];
    std::snprintf(token, sizeof token, "%llx", static_cast<unsigned long long>(hash));
    return token;
}

} // namespace

WindowsDevice::WindowsDevice(const std::string& path, std::uint32_t& callerCode, WindowsDevice* parent,
                             DeviceServices& services)
    : services_(services), path_(path), childPath_(path + "_" + channelToken(path))
{
    // The first device of the process starts the action runner.
    services_.scheduler.startRunner();
    markHeard();
    driverModelCode = callerCode;
    if (parent != nullptr) {
        setParent(parent);
        addPartner(parent);
    }

    // A device that cannot be made has its first read cancelled and completed before its channel
    // closes.
    struct CloseUnlessMade {
        WindowsDevice* device = nullptr;
        ~CloseUnlessMade()
        {
            if (device != nullptr)
                device->close();
        }
    } unlessMade;

    PathClass driver;
    if (parent == nullptr) {
        std::uint32_t error = 0;
        handle_ = services_.channel.open(path, error);
        if (!handle_)
            throwChannelError("Cannot open device file!", path, error);
        // The reads and one query request for the device's life, started again and again.
        for (auto& read : reads_)
            read = handle_->newRequest();
        query_ = handle_->newRequest();
        // The first read waits before the device is identified: a handle with a read waiting keeps
        // the session its identification gives it, so no other program that identifies itself
        // between this one's identification and its reader's first read takes the session away.
        // The reader takes this read over (readReport).
        {
            std::lock_guard lock(readMutex_);
            if (const std::uint32_t error = handle_->issueRead(*reads_[0], DEVICE_EVENT::kSize); error != 0)
                throwChannelError("Failed to read from device device!", path_, error);
            readStarted_[0] = true;
        }
        unlessMade.device = this;
        driver = classifyPath(path_);
        hidBluetooth = driver.hidBluetooth;
        secondary = driver.secondary;
        bluetooth = driver.bluetooth;
        wired = !driver.bluetooth;
    }

    std::uint32_t code = callerCode;
    if (code != 0) {
        ownStatusSeen = true;
        othersStatusSeen = true;
        wired = false;
    } else {
        code = queryDeviceId();
        // The Bluetooth mouse filter identifies its device once, before it makes the raw device,
        // and never changes the code afterwards: its answer now is its answer for good.
        if (driver.driver == ChannelDriver::MouseInternalBt) {
            fixedModelCode_ = code;
            readsInFlight_ = kReadsInFlight;
        }
    }
    driverModelCode = code;
    callerCode = code;

    proxy_ = createDeviceProxy(*this, code);
    if (!proxy_) {
        char message[256];
        std::snprintf(message, sizeof message, "Unknown device id: %u", static_cast<unsigned>(code));
        throw std::runtime_error(message);
    }

    if (bluetooth) {
        BluetoothInstance instance;
        const InstanceParse parse = parseBluetoothInstance(path_, instance);
        if (parse == InstanceParse::Malformed)
            throwMalformed(path_);
        if (parse == InstanceParse::Parsed) {
            secondary = instance.secondary;
            serial = instance.serial;
            primaryCollection = instance.collectionDigit ==
                                (proxy_->isKeyboard() ? kKeyboardCollectionDigit : kMouseCollectionDigit);
            linkCollections(instance.keyText(code));
        }
    } else {
        ReceiverInstance instance;
        const InstanceParse parse = parseReceiverInstance(path_, instance);
        if (parse == InstanceParse::Malformed)
            throwMalformed(path_);
        if (parse == InstanceParse::Parsed) {
            serial = instance.serial;
            collectionNumber = instance.collection;
            linkReceiver(instance.keyText);
        }
    }

    if (!proxy_->isKeyboard() && services_.startCursorDrift)
        services_.startCursorDrift();
    unlessMade.device = nullptr;
}

WindowsDevice::~WindowsDevice()
{
    close();
    proxy_.reset();
}

// --- Links ------------------------------------------------------------------------------------

void WindowsDevice::linkCollections(const std::string& keyText)
{
    if (services_.registry == nullptr)
        return;
    // The secondary collection that is the primary one of its kind passes its records to the
    // main collections, and every request for a main collection goes to it first.
    for (Device* other : services_.registry->devicesMatchingKey({keyText}, driverModelCode)) {
        if (other == this)
            continue;
        if (secondary && primaryCollection) {
            if (!other->secondary) {
                addLinked(other);
                other->addPartner(this);
            }
        } else if (other->secondary && other->primaryCollection) {
            other->addLinked(this);
            addPartner(other);
        }
    }
}

void WindowsDevice::linkReceiver(const std::string& keyText)
{
    if (services_.registry == nullptr)
        return;
    for (Device* other : services_.registry->devicesMatchingKey({keyText}, driverModelCode)) {
        if (other == this)
            continue;
        if (!hasParent() && other->hasParent()) {
            // A receiver that comes back takes over its registered children.
            addLinked(other);
            other->setParent(this);
            other->addPartner(this);
        } else if (hasParent() && !other->hasParent()) {
            // A new child joins its receiver.
            setParent(other);
            addPartner(other);
            other->addLinked(this);
        }
    }
}

void WindowsDevice::removeLinkedChildren()
{
    if (services_.registry == nullptr)
        return;
    for (Device* linked : linkedDevices())
        services_.registry->removeDevice(registryKey(*linked));
}

std::chrono::steady_clock::time_point WindowsDevice::lastHeard() const
{
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(lastHeard_.load()));
}

void WindowsDevice::markHeard()
{
    lastHeard_ = services_.clock.steadyNow().time_since_epoch().count();
}

bool WindowsDevice::reapChildren()
{
    if (!hasParent()) {
        for (Device* linked : linkedDevices()) {
            auto* child = dynamic_cast<WindowsDevice*>(linked);
            if (child == nullptr || child->reapChildren())
                continue;
            if (services_.registry != nullptr)
                services_.registry->removeDevice(registryKey(*child));
            removeLinked(child);
        }
        return true;
    }
    return !(ownStatusSeen && services_.clock.steadyNow() - lastHeard() > kSilenceLimit);
}

// --- The channel ----------------------------------------------------------------------------------

void WindowsDevice::ioControl(std::uint32_t code, std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                              std::uint64_t* bytesReturned)
{
    const bool query = !output.empty();
    if (!query) {
        for (Device* partner : partners()) {
            auto* device = dynamic_cast<WindowsDevice*>(partner);
            if (device != nullptr && !device->stopFlag)
                device->ioControl(code, input, {}, nullptr);
        }
    }
    if (handle_) {
        issue(code, input, output, bytesReturned);
        return;
    }
    if (!query)
        return; // a receiver child sends nothing itself: its receiver carried the request
    for (Device* parent : parent()) {
        auto* receiver = dynamic_cast<WindowsDevice*>(parent);
        if (receiver != nullptr && !receiver->stopFlag) {
            receiver->ioControl(code, input, output, bytesReturned);
            return;
        }
    }
    throwChannelError("Device handle is missing for for device!", path_, platform::ERROR_INVALID_HANDLE);
}

void WindowsDevice::issue(std::uint32_t code, std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                          std::uint64_t* bytesReturned)
{
    const auto fail = [&](const char* message, std::uint32_t error) {
        throwChannelError(message, path_, error);
    };
    const auto finish = [&](platform::ChannelRequest& request) {
        request.wait(platform::kWaitWithoutLimit);
        const platform::ChannelStatus result = request.resultInto(output);
        if (output.empty() && result.error == platform::ERROR_SHARING_VIOLATION)
            noteSessionHeldElsewhere();
        if (result.error != platform::ERROR_SUCCESS)
            fail(output.empty() ? "Failed to send an IO command to a device."
                                : "Failed to get the response of an IO command to a device.",
                 result.error);
        if (bytesReturned != nullptr)
            *bytesReturned = result.bytes;
    };
    const auto outputLength = static_cast<std::uint32_t>(output.size());
    if (!output.empty()) {
        // A query (the model code with every mouse record of some drivers): the kept request.
        std::lock_guard lock(queryMutex_);
        if (const std::uint32_t error = handle_->issueIoControl(*query_, code, input, outputLength); error != 0)
            fail("Failed to send an IO command to a device.", error);
        finish(*query_);
        return;
    }
    // Commands (configurations) may come from several threads at once: each its own request.
    std::uint32_t error = 0;
    const std::unique_ptr<platform::ChannelRequest> request = handle_->startIoControl(code, input, 0, error);
    if (!request)
        fail("Failed to send an IO command to a device.", error);
    finish(*request);
}

void WindowsDevice::noteSessionHeldElsewhere()
{
    if (!sessionHeldElsewhere_.exchange(true))
        logMessage('W', "Another program holds the session of %s (%s): its bindings do nothing until that program "
                        "lets go of the device\n",
                   displayName().c_str(), path_.c_str());
}

void WindowsDevice::retrySession()
{
    if (!sessionHeldElsewhere_ || !handle_ || closed_ || stopFlag)
        return;
    std::uint8_t mode[4];
    byteorder::storeU32(mode, WindowsDeviceProxy::kReportMode);
    try {
        // Identifying takes the session when none runs (or when its holder never read); the mode
        // is refused while another program's session runs. The mode is taken while no session
        // runs as well, so when the holder let go between the two, identifying once more makes
        // the session this device's.
        queryDeviceId();
        issue(IOCTL_SET_MODE, mode, {}, nullptr);
        queryDeviceId();
    } catch (const std::exception&) {
        return; // still held elsewhere; or a failing channel, which ends the reader
    }
    if (!sessionHeldElsewhere_.exchange(false))
        return;
    logMessage('I', "%s (%s) is this executive's again: its bindings act\n", displayName().c_str(), path_.c_str());
    if (proxy_)
        proxy_->sendConfiguration();
    for (Device* linked : linkedDevices())
        if (auto* device = dynamic_cast<WindowsDevice*>(linked); device != nullptr && device->proxy_)
            device->proxy_->sendConfiguration();
}

std::uint32_t WindowsDevice::queryDeviceId()
{
    std::uint8_t answer[4] = {0, 0, 0, 0};
    ioControl(IOCTL_GET_DEVICE_ID, {}, answer);
    return byteorder::loadU32(answer);
}

std::uint32_t WindowsDevice::currentModelCode()
{
    return fixedModelCode_ != 0 ? fixedModelCode_ : queryDeviceId();
}

std::int32_t WindowsDevice::readReport(std::span<std::uint8_t, DEVICE_EVENT::kSize> record)
{
    if (!handle_ || closed_)
        throwChannelError("Device handle is missing for for device!", path_, platform::ERROR_INVALID_HANDLE);
    platform::ChannelRequest& read = *reads_[nextRead_];
    {
        // Started under the lock that a cancel or close takes after setting its flag: either the
        // flag is seen here, or the reads are in flight when they cancel them. The one waited on
        // first, then the others in turn: the driver completes them in the order they came.
        std::lock_guard lock(readMutex_);
        if (stopFlag || closed_)
            return 0;
        for (std::size_t n = 0; n < readsInFlight_; ++n) {
            const std::size_t i = (nextRead_ + n) % readsInFlight_;
            if (readStarted_[i])
                continue;
            if (const std::uint32_t error = handle_->issueRead(*reads_[i], DEVICE_EVENT::kSize); error != 0)
                throwChannelError("Failed to read from device device!", path_, error);
            readStarted_[i] = true;
        }
    }
    // No timer: a removal or a close cancels the reads, which then complete.
    read.wait(platform::kWaitWithoutLimit);
    const platform::ChannelStatus result = read.resultInto(record);
    {
        std::lock_guard lock(readMutex_);
        readStarted_[nextRead_] = false;
    }
    nextRead_ = (nextRead_ + 1) % readsInFlight_;
    if (result.error == platform::ERROR_OPERATION_ABORTED && (stopFlag || closed_))
        return 0;
    if (result.error != platform::ERROR_SUCCESS)
        throwChannelError("Failed to read overlapped data from device device!", path_, result.error);
    return static_cast<std::int32_t>(result.bytes);
}

void WindowsDevice::cancelPendingRead()
{
    std::lock_guard lock(readMutex_);
    for (std::size_t i = 0; i < readsInFlight_; ++i)
        if (reads_[i])
            reads_[i]->cancel();
}

bool WindowsDevice::readNextReport(DeviceReport& report)
{
    lastReadParsed_ = proxy_ ? proxy_->readAndParse(report, false) : false;
    return lastReadParsed_;
}

void WindowsDevice::close()
{
    closed_ = true;
    cancelPendingRead();
    // The reads complete before their channel goes.
    for (std::size_t i = 0; i < readsInFlight_; ++i)
        if (reads_[i])
            reads_[i]->wait(kCancelGuard);
    if (handle_)
        handle_->close();
    services_.scheduler.cancelActionsForDevice(*this);
}

void WindowsDevice::sendDeviceCommand(std::vector<std::uint8_t> command)
{
    sendDeviceCommandTo(services_, driverModelCode, bluetooth, command);
}

} // namespace VelmoraGeneric
