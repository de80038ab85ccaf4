#pragma once
// The device layer on fake raw devices and HID interfaces, with a real registry over it, and
// readers of the fixture tables in tests/data.

#include "RegistryTestSupport.h"

#include "common/preferences/PreferencesManager.h"
#include "common/system/ApplicationSettings.h"
#include "drivers/channel/ControlCodes.h"
#include "executive/actions/ActionScheduler.h"
#include "executive/device/DeviceServices.h"
#include "executive/device/WindowsDevice.h"
#include "executive/device/WindowsOSCallbacks.h"
#include "executive/registry/VLExecutive.h"
#include "platform/errors/Win32Error.h"
#include "platform/time/fakes/FakeClock.h"
#include "platform/devices/fakes/FakeDeviceInterfaceEnumerator.h"
#include "platform/devices/fakes/FakeDriverChannel.h"
#include "platform/desktop/fakes/FakeForegroundInfo.h"
#include "platform/devices/fakes/FakeHidBus.h"
#include "platform/input/fakes/FakeInputSink.h"
#include "platform/input/fakes/FakeMouseParameters.h"
#include "platform/input/fakes/FakeScreen.h"
#include "platform/time/fakes/FakeSleeper.h"

#include "TempDir.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <mutex>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace devicetest {

inline const std::string kChannelClass = "{940db7b1-7470-4f79-acc2-38e2698b9d5e}";

// Interface paths as the drivers make them.
inline std::string channelPath(const std::string& driverId, const std::string& instanceId)
{
    return "\\\\?\\{716f58a6-f57c-48d2-86b7-d27a268a8d62}#" + driverId + "#" + instanceId + "#" + kChannelClass;
}
inline std::string bluetoothPath(const std::string& driverId, const std::string& address, std::uint32_t code,
                                 char letter, const std::string& collection)
{
    return channelPath(driverId, "btser_" + address + "_" + std::to_string(code) + "_" + letter + "_" + collection);
}

inline std::vector<std::uint8_t> u32Bytes(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// A channel that notes every control request as "<name> <request>" in the order they are
// issued, across all devices (<name> given per path, <request> "id", "mode <n>", "config" or
// the code in hexadecimal).
class RecordingChannel final : public platform::DriverChannel {
public:
    explicit RecordingChannel(platform::DriverChannel& inner) : inner_(inner) {}

    void name(const std::string& path, const std::string& name)
    {
        std::lock_guard lock(mutex_);
        names_[path] = name;
    }
    std::vector<std::string> requests()
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    void clear()
    {
        std::lock_guard lock(mutex_);
        requests_.clear();
    }

    std::unique_ptr<platform::ChannelHandle> open(const std::string& path, std::uint32_t& error) override
    {
        std::unique_ptr<platform::ChannelHandle> handle = inner_.open(path, error);
        if (!handle)
            return nullptr;
        std::lock_guard lock(mutex_);
        const auto named = names_.find(path);
        return std::make_unique<Handle>(*this, std::move(handle), named == names_.end() ? path : named->second);
    }

private:
    class Handle final : public platform::ChannelHandle {
    public:
        Handle(RecordingChannel& owner, std::unique_ptr<platform::ChannelHandle> inner, std::string name)
            : owner_(owner), inner_(std::move(inner)), name_(std::move(name))
        {
        }
        std::unique_ptr<platform::ChannelRequest> newRequest() override { return inner_->newRequest(); }
        std::uint32_t issueIoControl(platform::ChannelRequest& request, std::uint32_t code,
                                     std::span<const std::uint8_t> input, std::uint32_t outputLength) override
        {
            std::string name;
            if (code == IOCTL_GET_DEVICE_ID)
                name = "id";
            else if (code == IOCTL_SET_MODE && input.size() == 4)
                name = "mode " + std::to_string(input[0]);
            else if (code == IOCTL_SET_CONFIGURATION)
                name = "config";
            else
                name = std::to_string(code);
            {
                std::lock_guard lock(owner_.mutex_);
                owner_.requests_.push_back(name_ + " " + name);
            }
            return inner_->issueIoControl(request, code, input, outputLength);
        }
        std::uint32_t issueRead(platform::ChannelRequest& request, std::uint32_t length) override
        {
            return inner_->issueRead(request, length);
        }
        void close() override { inner_->close(); }

    private:
        RecordingChannel& owner_;
        std::unique_ptr<platform::ChannelHandle> inner_;
        std::string name_;
    };

    platform::DriverChannel& inner_;
    std::mutex mutex_;
    std::map<std::string, std::string> names_;
    std::vector<std::string> requests_;
};

// A sleeper that lets the fake clock's time pass instead of waiting.
class ClockSleeper final : public platform::Sleeper {
public:
    explicit ClockSleeper(platform::FakeClock& clock) : clock_(clock) {}
    void sleepFor(std::chrono::milliseconds duration) override { clock_.advance(duration); }
    void wake() override {}

private:
    platform::FakeClock& clock_;
};

// The registry over the device layer over fake raw devices. Injected input goes through a fake screen (one
// 1920 x 1080 monitor) to the recording sink; the system's mouse acceleration is a fake; the
// cursor drift has no thread of its own: a test runs its passes (drift.runOnce()), each step
// pause letting 1 ms of the fake clock pass.
struct DeviceRig {
    platform::FakeDriverChannel channel;
    RecordingChannel recorder {channel};
    platform::FakeHidBus hid;
    platform::FakeDeviceInterfaceEnumerator interfaces;
    platform::FakeClock clock;
    platform::FakeInputSink input;
    platform::FakeScreen screen {input};
    platform::FakeForegroundInfo foreground;
    platform::FakeSleeper pause;
    platform::SystemSleeper runnerSleeper;
    VelmoraGeneric::ActionScheduler scheduler {{screen, pause, clock, nullptr, nullptr, &foreground}, runnerSleeper};
    platform::FakeMouseParameters mouseParameters;
    VelmoraGeneric::MouseAcceleration acceleration {mouseParameters};
    platform::FakeSleeper driftIdle;
    ClockSleeper driftStep {clock};
    VelmoraGeneric::CursorDrift drift {{screen, screen, clock, driftIdle, driftStep}};
    int cursorDriftStarts = 0;
    VelmoraGeneric::DeviceServices services {recorder, hid, interfaces, clock, scheduler, nullptr,
                                             [this] { ++cursorDriftStarts; }, &drift, &acceleration};
    VelmoraGeneric::OSCallbacks callbacks;
    registrytest::ScriptedIds ids;
    PreferencesManager store;
    ApplicationSettings settings;
    registrytest::RecordingCloud cloud;
    VelmoraGeneric::VLExecutive executive {VelmoraGeneric::ExecutiveServices {
        &store, &settings, &callbacks, &cloud, &clock, &ids, [] {}, [] { return std::string(); }}};

    DeviceRig()
    {
        driftIdle.release();
        services.registry = &executive;
        VelmoraGeneric::installWindowsDeviceCallbacks(callbacks, services);
    }

    // A raw device on the fake bus that answers `code` to the model code query; `name` names it
    // in the recorded requests.
    platform::FakeDriverChannel::Device& plug(const std::string& path, std::uint32_t code, const std::string& name = {})
    {
        if (!name.empty())
            recorder.name(path, name);
        auto& device = channel.addDevice(path);
        device.answer(IOCTL_GET_DEVICE_ID, platform::ERROR_SUCCESS, u32Bytes(code));
        return device;
    }
    // Plugs and registers it as a scan would; returns once its reader has given it its first
    // profile (a read waits from its opening on, so a waiting read tells nothing of that).
    VelmoraGeneric::WindowsDevice* add(const std::string& path, std::uint32_t code, const std::string& name = {})
    {
        plug(path, code, name);
        const std::uint64_t profiles = executive.contextResets();
        auto* device = static_cast<VelmoraGeneric::WindowsDevice*>(executive.addDevice(path, 0, nullptr));
        if (device != nullptr) {
            EXPECT_TRUE(registrytest::eventually([&] { return executive.contextResets() > profiles; }));
        }
        return device;
    }
};

// The lines of a fixture table that are neither blank nor comments, split at " => ".
struct FixtureLine {
    int number = 0;
    std::string left;
    std::string right;
};

inline std::vector<FixtureLine> readFixture(const std::string& name)
{
    std::ifstream in(testsupport::testDataDir() / name);
    EXPECT_TRUE(in.is_open()) << name;
    std::vector<FixtureLine> lines;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#')
            continue;
        const std::size_t arrow = line.find(" => ");
        EXPECT_NE(arrow, std::string::npos) << name << ":" << number;
        if (arrow == std::string::npos)
            continue;
        std::string left = line.substr(0, arrow);
        left.erase(left.find_last_not_of(' ') + 1);
        lines.push_back({number, left, line.substr(arrow + 4)});
    }
    return lines;
}

inline std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

// Hexadecimal bytes; blanks are ignored and "xx*n" repeats a byte n times.
inline std::vector<std::uint8_t> hexBytes(const std::string& text)
{
    std::vector<std::uint8_t> bytes;
    for (const std::string& word : words(text)) {
        const std::size_t star = word.find('*');
        if (star != std::string::npos) {
            const auto byte = static_cast<std::uint8_t>(std::stoul(word.substr(0, star), nullptr, 16));
            bytes.insert(bytes.end(), std::stoul(word.substr(star + 1)), byte);
            continue;
        }
        for (std::size_t i = 0; i + 1 < word.size(); i += 2)
            bytes.push_back(static_cast<std::uint8_t>(std::stoul(word.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

} // namespace devicetest
