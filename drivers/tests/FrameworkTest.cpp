/*
 * Exercises the simulated driver framework that the driver tests run on: security-descriptor
 * parsing and access checks, the thread-backed timer, the removal of a device node whose driver
 * holds a read, and the completion callbacks of an I/O operation. Each test builds its own
 * objects. The only state shared across code is heldRead, which the holding device's read callback
 * sets.
 */
#include "drivers/framework/DeviceNode.h"
#include "drivers/framework/FakeTimerService.h"
#include "drivers/framework/IoOperation.h"
#include "drivers/framework/SecurityDescriptor.h"
#include "drivers/framework/SimulatedHidCollection.h"
#include "drivers/framework/Timer.h"
#include "drivers/framework/Wdf.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

using wdf::AccessToken;
using wdf::SecurityDescriptor;

TEST(SecurityDescriptor, AccessChecks)
{
    // Two descriptors shared by the table: one that grants every right to everyone, and the one a
    // raw child carries, which grants the signed-in user read and write only.
    const std::u16string open = u"D:P(A;;GA;;;SY)(A;;GA;;;BA)(A;;GA;;;WD)";
    const std::u16string channel = u"D:P(A;;GA;;;SY)(A;;GA;;;BA)(A;;GRGW;;;IU)";
    const AccessToken system{.system = true};
    const AccessToken administrator{.administrator = true};
    const AccessToken user{.interactive = true};
    // No flag is set, so this token matches none of the three kinds above and stands for a service
    // account.
    const AccessToken service{};
    constexpr std::uint32_t readWrite = wdf::GENERIC_READ | wdf::GENERIC_WRITE;

    struct Case {
        const char* name;
        std::u16string sddl;
        AccessToken token;
        std::uint32_t desired;
        bool granted;
    };
    // Each case pairs a descriptor text with a token and the rights asked for, and says whether
    // all of them must be granted.
    const Case cases[] = {
        {"everyone may open an open device", open, service, readWrite, true},
        {"system", channel, system, readWrite | wdf::GENERIC_EXECUTE, true},
        {"administrator", channel, administrator, readWrite, true},
        {"signed-in user reads and writes", channel, user, readWrite, true},
        {"signed-in user gets no more", channel, user, readWrite | wdf::GENERIC_EXECUTE, false},
        {"service account", channel, service, wdf::GENERIC_READ, false},
        {"deny before allow", u"D:(D;;GW;;;IU)(A;;GA;;;WD)", user, readWrite, false},
        {"deny of another right", u"D:(D;;GX;;;IU)(A;;GA;;;WD)", user, readWrite, true},
        {"rights add up over entries", u"D:(A;;GR;;;WD)(A;;GW;;;AU)", service, readWrite, true},
        {"empty list", u"D:P", system, wdf::GENERIC_READ, false},
    };
    // Each case parses into a fresh descriptor. A failed parse stops the test, because an access
    // check on a half-filled descriptor would prove nothing.
    for (const Case& c : cases) {
        SecurityDescriptor descriptor;
        ASSERT_TRUE(SecurityDescriptor::parse(c.sddl, descriptor)) << c.name;
        EXPECT_EQ(descriptor.grants(c.token, c.desired), c.granted) << c.name;
    }
}

TEST(SecurityDescriptor, RefusesWhatItCannotEnforce)
{
    // Each text must be refused by parse. Some are malformed, and some are well formed but use a
    // part of the format that the descriptor does not accept.
    for (const std::u16string text : {u"", u"O:SYD:(A;;GA;;;SY)", u"D:(A;;GA;;;SY", u"D:(X;;GA;;;SY)",
                                      u"D:(A;;FA;;;SY)", u"D:(A;;GA;;;S-1-5-18)", u"D:(A;CI;GA;;;SY)",
                                      u"D:(A;;GA;;;SY;extra)", u"D:Q(A;;GA;;;SY)", u"D:(A;;;;;SY)"}) {
        SecurityDescriptor descriptor;
        EXPECT_FALSE(SecurityDescriptor::parse(text, descriptor))
            << std::string(text.begin(), text.end());
    }
}

TEST(ThreadTimerService, FiresOnceArmedAndNotAfterStop)
{
    wdf::ThreadTimerService service;
    std::promise<void> fired;
    int expiries = 0;
    auto timer = service.create([&] {
        if (++expiries == 1)
            fired.set_value();
    });

    // start answers false here because the timer was not armed before the call.
    EXPECT_FALSE(timer->start(std::chrono::hours(1)));
    EXPECT_TRUE(timer->stop(true)); // was armed; stopped long before it was due
    // The timer is already stopped, so there is nothing left to cancel.
    EXPECT_FALSE(timer->stop(true));

    // A zero delay makes the timer due at once, so the callback runs on the service's thread and
    // fulfils the promise.
    EXPECT_FALSE(timer->start(std::chrono::nanoseconds(0)));
    fired.get_future().wait();
    timer->stop(true);
    timer.reset(); // joins its thread
    // Reading expiries is only race-free after the reset has joined the timer thread. A count of
    // one also shows that the hour-long arming never fired after it was stopped.
    EXPECT_EQ(expiries, 1);
}

namespace {

// The read callback stores its request here without completing it, so the test can see that the
// driver took the read.
WDFREQUEST heldRead = nullptr;

// A device whose driver keeps every read it is handed until the framework stops it.
NTSTATUS addHoldingDevice(WDFDRIVER, PWDFDEVICE_INIT deviceInit)
{
    WDFDEVICE device;
    const NTSTATUS status = WdfDeviceCreate(&deviceInit, nullptr, &device);
    if (!NT_SUCCESS(status))
        return status;
    WDF_IO_QUEUE_CONFIG queue;
    // As the default queue, this queue receives the node's reads.
    queue.DefaultQueue = true;
    queue.EvtIoRead = [](WDFQUEUE, WDFREQUEST request, std::size_t) { heldRead = request; };
    // On removal the framework is expected to purge the request. Completing it as aborted is the
    // status the removal test checks for.
    queue.EvtIoStop = [](WDFQUEUE, WDFREQUEST request, std::uint32_t actionFlags) {
        EXPECT_EQ(actionFlags, WdfRequestStopActionPurge);
        WdfRequestCompleteWithInformation(request, STATUS_REQUEST_ABORTED, 0);
    };
    WDFQUEUE created;
    return WdfIoQueueCreate(device, &queue, nullptr, &created);
}

} // namespace

TEST(DeviceNode, RemovalStopsTheRequestsADriverHolds)
{
    // A fake timer service keeps the system from starting real timer threads during the test.
    wdf::FakeTimerService timers;
    wdf::System system(timers);
    WDFDRIVER driver;
    ASSERT_EQ(system.loadDriver(
                  [](PDRIVER_OBJECT driverObject, std::u16string_view registryPath) {
                      WDF_DRIVER_CONFIG config;
                      config.EvtDriverDeviceAdd = addHoldingDevice;
                      WDFDRIVER created;
                      return WdfDriverCreate(driverObject, registryPath, nullptr, &config, &created);
                  },
                  u"holding", &driver),
              STATUS_SUCCESS);
    wdf::SimulatedHidCollection lower;
    wdf::DeviceNode node(driver, lower, u"ROOT\\HOLDING\\0000");
    // The node must be added before it is started. Each step must succeed, or the read below would
    // not reach the driver.
    ASSERT_EQ(node.add(), STATUS_SUCCESS);
    ASSERT_EQ(node.start(), STATUS_SUCCESS);

    // The driver keeps this read, so it stays pending until removal makes the framework stop it.
    const auto read = node.read(8);
    EXPECT_FALSE(read->done());
    EXPECT_NE(heldRead, nullptr);
    node.remove();
    ASSERT_TRUE(read->done());
    EXPECT_EQ(read->status(), STATUS_REQUEST_ABORTED);
}

TEST(IoOperation, TellsItsCompletionOnceToWhoeverAsks)
{
    wdf::FakeTimerService timers;
    wdf::System system(timers);
    std::vector<std::string> told;
    const auto note = [&told](const wdf::IoOperation& operation) {
        told.push_back(std::to_string(operation.status()) + "/" + std::to_string(operation.information()));
    };

    // Asked before it completes: told by the completion, once.
    wdf::IoOperation pending(system);
    pending.whenDone(note);
    EXPECT_TRUE(told.empty());
    // STATUS_SUCCESS is 0, so the callback records "0/57".
    pending.finish(STATUS_SUCCESS, 57, {});
    ASSERT_EQ(told, std::vector<std::string>{"0/57"});

    // Asked after it completed: told at once.
    pending.whenDone(note);
    EXPECT_EQ(told.size(), 2u);
    EXPECT_EQ(told.back(), "0/57");
}
