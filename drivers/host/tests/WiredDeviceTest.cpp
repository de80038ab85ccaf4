// The simulated wired/receiver raw device's session, handle by handle: which handle owns it, whose
// reads take its records, and what a close leaves behind.

#include "drivers/channel/ControlCodes.h"
#include "drivers/channel/NtStatus.h"
#include "drivers/host/WiredDevice.h"
#include "drivers/tests/support/DriverHarness.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace driverhost;

namespace {

// The identifier each simulated device here is built with; every "identify" step expects
// IOCTL_GET_DEVICE_ID to answer with exactly these four bytes, whoever asks.
constexpr std::uint32_t kReceiver = 34;

// Driver default with action slot 0 set to report and a wheel speed of 5, so the state check can
// tell it from driverDefault(); "x" and every "configure" step send this same value, so one
// expected configuration covers them all.
DEVICE_CONFIGURATION customConfiguration()
{
    DEVICE_CONFIGURATION config = DEVICE_CONFIGURATION::driverDefault();
    config.actionCodes[0] = DEVICE_CONFIGURATION::kCodeReport;
    config.wheelSpeed = 5;
    return config;
}

// What another program would send: every button taken out of the report.
DEVICE_CONFIGURATION otherConfiguration()
{
    DEVICE_CONFIGURATION config = DEVICE_CONFIGURATION::driverDefault();
    config.actionCodes.fill(0);
    return config;
}

// What became of one request.
struct Outcome {
    // Set only inside the completion callback, so a read still parked after the steps shows as
    // "waiting" rather than as a default completion.
    bool done = false;
    platform::BusCompletion completion;
};

// The callback holds its own shared_ptr copy, so the Outcome stays alive for whichever of the test
// and the session's callback needs it last, even when the session completes the request long after
// this returns.
std::shared_ptr<Outcome> start(platform::BusSession& session, platform::BusRequest request)
{
    auto outcome = std::make_shared<Outcome>();
    session.start(std::move(request), [outcome](platform::BusCompletion completion) {
        outcome->completion = std::move(completion);
        outcome->done = true;
    });
    return outcome;
}

// Control requests are read back as soon as this returns, so these tests rely on the device
// completing them inside session.start(); reads, by contrast, may stay pending.
std::shared_ptr<Outcome> control(platform::BusSession& session, std::uint32_t code, std::vector<std::uint8_t> input,
                                 std::uint32_t outputLength)
{
    platform::BusRequest request;
    request.kind = platform::BusRequest::Kind::Control;
    request.code = code;
    request.input = std::move(input);
    request.outputLength = outputLength;
    return start(session, std::move(request));
}

} // namespace

// As the filter drivers' raw children: "x" is the handle the executive opened, identified on and
// configured (it reads once it parks a read: "park x"). Steps: "open H", "identify H",
// "configure H" (taken), "refuse H" (another configuration and mode 1, each refused:
// STATUS_SHARING_VIOLATION), "park H" (a read), "post N" (a record of bits N), "pair N" (a
// paired device of model N switched on: its announcement carries N), "close H". After the steps,
// whether the client is active, whether the custom configuration is in force (and the mode
// untouched), and each parked read's fate in the order parked: "H N" (the record of bits N),
// "H cancelled" or "H waiting". "g" opened the device while no session ran, "e" is the
// executive's new handle.
TEST(WiredDevice, TheSessionBelongsToTheHandleThatIdentifiedFirst)
{
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        bool active;
        bool configured;
        std::vector<std::string> reads;
    };
    // Trace of the fourth case: "a" parks two reads and "x" one; "post 1" fills the read of "x",
    // the session owner, and "post 2" waits until "x" parks again and then yields 2, while both
    // reads of "a" stay empty until its close cancels them.
    const Case cases[] = {
        {"another program opens and closes", {"open a", "park a", "close a"}, true, true, {"a cancelled"}},
        {"another program identifies and closes", {"park x", "open a", "identify a", "close a"}, true, true,
         {"x waiting"}},
        {"the client closes while a handle that identified later stays", {"park x", "open a", "identify a", "close x"},
         false, false, {"x cancelled"}},
        {"another program's parked reads take no record",
         {"open a", "park a", "park a", "park x", "post 1", "post 2", "park x", "close a"}, true, true,
         {"a cancelled", "a cancelled", "x 1", "x 2"}},
        {"a handle that never identified restores the default at its close",
         {"close x", "open a", "configure a", "close a"}, false, false, {}},
        {"... and does so only while no client is active", {"open a", "refuse a", "close a"}, true, true, {}},
        {"another program's configuration leaves the client's in force",
         {"park x", "open a", "identify a", "refuse a", "post 1"}, true, true, {"x 1"}},
        {"a waiting handle that identifies once the client is gone takes the announcements",
         {"open a", "park a", "close x", "post 4", "pair 27", "identify a"}, true, false, {"a 27"}},
        {"a program that identified in a gap and reads nothing gives way to the executive",
         {"close x", "open g", "identify g", "post 7", "pair 27", "open e", "identify e", "configure e", "park e",
          "park e", "close g", "post 1"},
         true, true, {"e 27", "e 1"}},
        {"a program that reads after it identified in a gap keeps the session until it closes",
         {"close x", "open g", "identify g", "park g", "open e", "identify e", "refuse e", "park e", "post 1",
          "close g", "identify e", "configure e", "post 2"},
         true, true, {"g 1", "e 2"}},
        {"after a resume the executive's new handle takes the session beside one that identified and reads",
         {"park x", "open a", "identify a", "park a", "close x", "open e", "identify e", "configure e", "park e",
          "post 1"},
         true, true, {"x cancelled", "a waiting", "e 1"}},
        {"a read the executive parked before it identified counts as reading",
         {"close x", "open e", "park e", "identify e", "configure e", "open g", "identify g", "post 3"}, true, true,
         {"e 3"}},
        {"... so a program that identifies after the executive configured, then closes, leaves its session alone",
         {"close x", "open e", "park e", "identify e", "configure e", "open g", "identify g", "close g", "post 4"},
         true, true, {"e 4"}},
        {"a program that held the session lets go after the executive identified: its configuration starts its "
         "session, with the announcements",
         {"close x", "open g", "identify g", "park g", "pair 27", "open e", "park e", "park e", "identify e", "close g",
          "configure e", "post 5"},
         true, true, {"g 27", "e 27", "e 5"}},
        {"a handle that never identified starts no session with its configuration",
         {"close x", "open a", "park a", "configure a", "post 6"}, false, true, {"a waiting"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh device per case, so no session, configuration or queued record carries over; the
        // device and every open() get the test process's effective user ID.
        WiredDevice device(kReceiver, ::geteuid());
        // Steps address handles by name; erasing a name destroys its session.
        std::map<std::string, std::unique_ptr<platform::BusSession>> handles;
        const auto open = [&](const std::string& name) {
            // Starting from -1 makes an open() that never writes the status fail the assertion
            // instead of passing as STATUS_SUCCESS.
            std::int32_t status = -1;
            handles[name] = device.open(::geteuid(), 0, status);
            ASSERT_EQ(status, STATUS_SUCCESS);
        };
        // Every case starts with "x" opened, identified and given the custom configuration, so "x"
        // owns the session and that configuration is in force before the first step.
        open("x");
        ASSERT_EQ(control(*handles["x"], IOCTL_GET_DEVICE_ID, {}, 4)->completion.status, STATUS_SUCCESS);
        ASSERT_EQ(control(*handles["x"], IOCTL_SET_CONFIGURATION, drivertest::configurationBytes(customConfiguration()), 0)
                      ->completion.status,
                  STATUS_SUCCESS);

        // Kept in parking order, the order the expected "reads" list uses.
        std::vector<std::pair<std::string, std::shared_ptr<Outcome>>> parked;
        std::uint32_t nextId = 1;
        for (const std::string& step : c.steps) {
            // A step is a verb, one space and one word; the word is a handle name or, for post and
            // pair, a decimal number parsed with std::stoul.
            const std::string verb = step.substr(0, step.find(' '));
            const std::string name = step.substr(step.find(' ') + 1);
            if (verb == "open") {
                open(name);
            } else if (verb == "identify") {
                const auto answer = control(*handles[name], IOCTL_GET_DEVICE_ID, {}, 4);
                ASSERT_EQ(answer->completion.status, STATUS_SUCCESS);
                EXPECT_EQ(answer->completion.output, drivertest::u32Bytes(kReceiver)) << "no record came before";
            } else if (verb == "configure") {
                ASSERT_EQ(control(*handles[name], IOCTL_SET_CONFIGURATION,
                                  drivertest::configurationBytes(customConfiguration()), 0)
                              ->completion.status,
                          STATUS_SUCCESS);
            } else if (verb == "refuse") {
                // Both refusals hit the same handle, and the state check later requires mode 0, so
                // a refused IOCTL_SET_MODE must leave the mode untouched too.
                EXPECT_EQ(control(*handles[name], IOCTL_SET_CONFIGURATION,
                                  drivertest::configurationBytes(otherConfiguration()), 0)
                              ->completion.status,
                          STATUS_SHARING_VIOLATION);
                EXPECT_EQ(control(*handles[name], IOCTL_SET_MODE, drivertest::u32Bytes(1), 0)->completion.status,
                          STATUS_SHARING_VIOLATION);
            } else if (verb == "park") {
                platform::BusRequest read;
                read.id = nextId++;
                read.outputLength = DEVICE_EVENT::kSize;
                parked.emplace_back(name, start(*handles[name], std::move(read)));
            } else if (verb == "post") {
                // Zero-initialised, so the record differs only in its bits and a read completed
                // with it decodes back to the step's number.
                DEVICE_EVENT record{};
                record.bits = static_cast<std::uint32_t>(std::stoul(name));
                device.post(record);
            } else if (verb == "pair") {
                // The cases expect the session owner's next read to carry the model number as its
                // bits, e.g. "pair 27" completes a parked read as 27.
                device.setPaired(static_cast<std::uint32_t>(std::stoul(name)), true);
            } else {
                // Any other verb is "close": destroying the session cancels that handle's parked
                // reads in the cases that show it.
                handles.erase(name);
            }
        }

        std::vector<std::string> reads;
        for (const auto& [name, read] : parked) {
            const platform::BusCompletion& completion = read->completion;
            // A read not yet completed is "waiting", a cancelled one "cancelled", a successful one
            // with exactly one record's bytes is named by its decoded bits, and anything else is
            // "failed", which no case expects.
            if (!read->done)
                reads.push_back(name + " waiting");
            else if (completion.status == STATUS_CANCELLED)
                reads.push_back(name + " cancelled");
            else if (completion.status == STATUS_SUCCESS && completion.output.size() == DEVICE_EVENT::kSize)
                reads.push_back(name + " " +
                                std::to_string(DEVICE_EVENT::decode(std::span<const std::uint8_t, DEVICE_EVENT::kSize>(
                                                                        completion.output.data(), DEVICE_EVENT::kSize))
                                                   .bits));
            else
                reads.push_back(name + " failed");
        }
        EXPECT_EQ(reads, c.reads);
        const WiredDevice::State state = device.state();
        EXPECT_EQ(state.clientActive, c.active);
        // Only two outcomes exist: the custom configuration set through "x" or "configure", or the
        // driver default that a close leaves when no client remains active.
        EXPECT_EQ(state.configuration, c.configured ? customConfiguration() : DEVICE_CONFIGURATION::driverDefault());
        EXPECT_EQ(state.mode, 0u);
        handles.clear(); // the sessions end before their device
    }
}

// The configuration record is checked as the filter drivers' raw children check theirs: the
// receiver's driver would otherwise hold a pointer scale that turns every movement into garbage.
TEST(WiredDevice, RefusesTheConfigurationsTheRawChildrenRefuse)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> input;
        NTSTATUS status;
    };
    // Encodes the custom configuration with only the pointer scale changed, so each case isolates
    // the scale check.
    const auto withScale = [](float scale) {
        DEVICE_CONFIGURATION config = customConfiguration();
        config.pointerScale = scale;
        return drivertest::configurationBytes(config);
    };
    // Raises the record's own size field, least significant byte first, to 60 while the encoded
    // bytes stay as they are, so the field claims more than the input holds.
    std::vector<std::uint8_t> sizeBeyondInput = drivertest::configurationBytes(customConfiguration());
    sizeBeyondInput[0] = 60;
    // 100 is accepted and 1000 refused, so the bound lies between them; a negative scale is
    // accepted, and a 44-byte input is refused as too small rather than as invalid.
    const Case cases[] = {
        {"not a number", withScale(std::numeric_limits<float>::quiet_NaN()), STATUS_INVALID_PARAMETER},
        {"infinite", withScale(std::numeric_limits<float>::infinity()), STATUS_INVALID_PARAMETER},
        {"huge", withScale(1000.0f), STATUS_INVALID_PARAMETER},
        {"size field beyond the input", sizeBeyondInput, STATUS_INVALID_PARAMETER},
        {"44 bytes", std::vector<std::uint8_t>(44, 0), STATUS_BUFFER_TOO_SMALL},
        {"the largest scale", withScale(100.0f), STATUS_SUCCESS},
        {"no scaling", withScale(-2.0f), STATUS_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses a fresh device and a handle that configures without identifying first,
        // which the session test shows is accepted while no client is active.
        WiredDevice device(kReceiver, ::geteuid());
        std::int32_t status = -1;
        const auto handle = device.open(::geteuid(), 0, status);
        ASSERT_EQ(status, STATUS_SUCCESS);
        EXPECT_EQ(control(*handle, IOCTL_SET_CONFIGURATION, c.input, 0)->completion.status, c.status);
        // An accepted record must be stored byte for byte as sent; a refused one must leave the
        // driver default in place.
        if (c.status == STATUS_SUCCESS)
            EXPECT_EQ(drivertest::configurationBytes(device.state().configuration), c.input);
        else
            EXPECT_EQ(device.state().configuration, DEVICE_CONFIGURATION::driverDefault());
    }
}
