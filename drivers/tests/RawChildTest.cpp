/*
 * Tests the raw child device through which a client program talks to the mouse filter: its control
 * codes, which handle owns the session, the ring that hands posted records to parked reads, power
 * changes, removal, its identity on the bus, and who may open it. The Channel fixture creates a
 * harness, adds a model-40 device and opens an active channel on it. Records go in through
 * RawChildPostRecord and come out through reads of exactly DEVICE_EVENT::kSize bytes. Each test,
 * and each table case, builds a fresh harness, so no state carries over from one to the next.
 */
#include "drivers/VlmMouInternalBTDriver/VlmMouInternalBTDriver.h"
#include "drivers/channel/ChannelIds.h"
#include "drivers/channel/ControlCodes.h"
#include "drivers/core/RawChild.h"

#include "support/DriverHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>

using namespace drivertest;

namespace {

// The ControlCodes table expects the device ID query on this device to answer 40.
const std::u16string kModel40Main = instanceId(u"7e3a_PID&3021", u"a1b2c3d4e5f6", 1);

// Differs from the driver default in four fields, so comparing a device's configuration against
// driverDefault() shows whether this one is in force.
DEVICE_CONFIGURATION customConfiguration()
{
    DEVICE_CONFIGURATION config = DEVICE_CONFIGURATION::driverDefault();
    config.wheelSpeed = 5;
    config.actionCodes[3] = DEVICE_CONFIGURATION::kCodeReport;
    config.flags = DEVICE_CONFIGURATION::kFlagWheelToEvent;
    config.pointerScale = 0.5f;
    return config;
}

// What another program would send: every button taken out of the report.
DEVICE_CONFIGURATION otherConfiguration()
{
    // Starts from the default, so only the action codes differ.
    DEVICE_CONFIGURATION config = DEVICE_CONFIGURATION::driverDefault();
    config.actionCodes.fill(0);
    return config;
}

// Serializes the custom configuration, truncates or zero-pads it to length bytes, then overwrites
// its first four bytes with size. This lets the declared size and the real input length vary
// apart; for example, (46, 50) gives 50 bytes that claim 46.
std::vector<std::uint8_t> configurationWithSize(std::uint32_t size, std::size_t length)
{
    std::vector<std::uint8_t> bytes = configurationBytes(customConfiguration());
    bytes.resize(length, 0);
    const std::vector<std::uint8_t> sizeField = u32Bytes(size);
    std::copy(sizeField.begin(), sizeField.end(), bytes.begin());
    return bytes;
}

bool clientActive(const DriverHarness::Device& device)
{
    // Reads the atomic flag in the raw child's context, the same flag that decides whether posts
    // are accepted.
    return ChildGetData(device.rawChild())->clientActive.load() != 0;
}

// A mouse on the main collection of model 40, with its channel open.
struct Channel {
    // The members are initialized in declaration order, and each initializer uses the one before
    // it, so this order must be kept.
    DriverHarness harness{VlmMouInternalBTDriver::profile};
    DriverHarness::Device& device = harness.addDevice(kModel40Main);
    std::unique_ptr<wdf::DeviceHandle> handle = harness.openActiveChannel(device);

    // Answers STATUS_UNSUCCESSFUL while no client is active, as EitherQueryLetsRecordsFlow and
    // TheNextClientGetsNothingOfTheClosedSession expect.
    NTSTATUS post(std::uint32_t bits) { return RawChildPostRecord(device.rawChild(), recordWithBits(bits)); }
    std::shared_ptr<wdf::IoOperation> read() { return handle->read(DEVICE_EVENT::kSize); }
};

void expectRecord(const wdf::IoOperation& read, std::uint32_t bits)
{
    // An assertion in a void helper returns only from the helper, so if the read is not done, the
    // later checks are skipped and the test goes on.
    ASSERT_TRUE(read.done());
    EXPECT_EQ(read.status(), STATUS_SUCCESS);
    EXPECT_EQ(read.information(), DEVICE_EVENT::kSize);
    EXPECT_EQ(recordFrom(read).bits, bits);
}

void expectFailed(const wdf::IoOperation& operation, NTSTATUS status)
{
    ASSERT_TRUE(operation.done());
    EXPECT_EQ(operation.status(), status);
    // A failed request must report zero bytes transferred.
    EXPECT_EQ(operation.information(), 0u);
}

} // namespace

TEST(RawChild, ControlCodes)
{
    struct Case {
        const char* name;
        std::uint32_t code;
        std::vector<std::uint8_t> input;
        std::size_t outputLength;
        NTSTATUS status;
        std::vector<std::uint8_t> output; // its size is the information expected
        // The custom configuration is in force afterwards.
        bool configured = false;          // the custom configuration is in force afterwards
        // The request makes the client active.
        bool activates = false;
        // The mode and tilt state the mouse must end up in.
        std::int32_t reportMode = REPORT_MODE_PLAIN;
        std::int32_t tiltState = TILT_STATE_OFF;
    };
    // Configuration sizes: 45 declared in 45 or more bytes is taken; 44 bytes of input is too
    // small; a declared size of 44 or 46 is refused; a declared size of 60 in only 45 bytes is an
    // invalid parameter. Modes 1 and 3 give the extended mode, mode 0 the plain mode, and each of
    // these arms tilt, while modes 2 and 7 leave both at their starting values. Only the two
    // successful queries activate the client.
    const Case cases[] = {
        {"configuration", IOCTL_SET_CONFIGURATION, configurationWithSize(45, 45), 0, STATUS_SUCCESS, {}, true},
        {"configuration, longer input", IOCTL_SET_CONFIGURATION, configurationWithSize(45, 60), 0, STATUS_SUCCESS, {},
         true},
        {"configuration, 44 bytes", IOCTL_SET_CONFIGURATION, configurationWithSize(45, 44), 0, STATUS_BUFFER_TOO_SMALL, {}},
        {"configuration, size 44", IOCTL_SET_CONFIGURATION, configurationWithSize(44, 45), 0, STATUS_UNSUCCESSFUL, {}},
        {"configuration, size 46 in 50 bytes", IOCTL_SET_CONFIGURATION, configurationWithSize(46, 50), 0,
         STATUS_UNSUCCESSFUL, {}},
        {"configuration, size 60 in 45 bytes", IOCTL_SET_CONFIGURATION, configurationWithSize(60, 45), 0,
         STATUS_INVALID_PARAMETER, {}},
        {"reserved", IOCTL_RESERVED, {}, 0, STATUS_NOT_IMPLEMENTED, {}},
        {"device id", IOCTL_GET_DEVICE_ID, {}, 4, STATUS_SUCCESS, u32Bytes(40), false, true},
        {"device id, 3-byte output", IOCTL_GET_DEVICE_ID, {}, 3, STATUS_BUFFER_TOO_SMALL, {}},
        {"interface version", IOCTL_GET_INTERFACE_VERSION, {}, 8, STATUS_SUCCESS, u32Bytes(3), false, true},
        {"interface version, no output", IOCTL_GET_INTERFACE_VERSION, {}, 0, STATUS_BUFFER_TOO_SMALL, {}},
        {"mode 1", IOCTL_SET_MODE, u32Bytes(1), 0, STATUS_SUCCESS, {}, false, false, REPORT_MODE_EXTENDED,
         TILT_STATE_ARMED},
        {"mode 3", IOCTL_SET_MODE, u32Bytes(3), 0, STATUS_SUCCESS, {}, false, false, REPORT_MODE_EXTENDED,
         TILT_STATE_ARMED},
        {"mode 0", IOCTL_SET_MODE, u32Bytes(0), 0, STATUS_SUCCESS, {}, false, false, REPORT_MODE_PLAIN,
         TILT_STATE_ARMED},
        {"mode 2", IOCTL_SET_MODE, u32Bytes(2), 0, STATUS_SUCCESS, {}},
        {"mode 7 changes nothing", IOCTL_SET_MODE, u32Bytes(7), 0, STATUS_SUCCESS, {}},
        {"mode, 3-byte input", IOCTL_SET_MODE, {1, 0, 0}, 0, STATUS_BUFFER_TOO_SMALL, {}},
        {"unknown code", CTL_CODE(FILE_DEVICE_UNKNOWN, 0x806, METHOD_BUFFERED, FILE_ANY_ACCESS), {}, 4,
         STATUS_INVALID_DEVICE_REQUEST, {}},
    };

    // The channel is opened with openChannel and not openActiveChannel, so the table can show
    // which requests make the client active.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriverHarness harness(VlmMouInternalBTDriver::profile);
        const DriverHarness::Device& device = harness.addDevice(kModel40Main);
        const auto handle = harness.openChannel(device);
        ASSERT_TRUE(handle);

        const auto request = handle->deviceIoControl(c.code, c.input, c.outputLength);
        // Requests on the raw child are expected to complete before deviceIoControl returns. None
        // of them is left pending.
        ASSERT_TRUE(request->done());
        EXPECT_EQ(request->status(), c.status);
        EXPECT_EQ(request->information(), c.output.size());
        EXPECT_EQ(request->output(), c.output);
        // Every case compares the whole configuration, so a refused request must leave the default
        // fully intact.
        EXPECT_EQ(device.extension().configuration.load(),
                  c.configured ? customConfiguration() : DEVICE_CONFIGURATION::driverDefault());
        EXPECT_EQ(clientActive(device), c.activates);
        EXPECT_EQ(device.extension().mouse.reportMode(), c.reportMode);
        EXPECT_EQ(device.extension().mouse.tiltState(), c.tiltState);
    }
}

TEST(RawChild, RejectsWrites)
{
    Channel channel;
    const std::uint8_t data[4] = {1, 2, 3, 4};
    // The channel is active, so the write is refused for what it is and not for the session state.
    expectFailed(*channel.handle->write(data), STATUS_INVALID_DEVICE_REQUEST);
}

TEST(RawChild, EitherQueryLetsRecordsFlow)
{
    for (const std::uint32_t query : {IOCTL_GET_DEVICE_ID, IOCTL_GET_INTERFACE_VERSION}) {
        SCOPED_TRACE(query);
        DriverHarness harness(VlmMouInternalBTDriver::profile);
        const DriverHarness::Device& device = harness.addDevice(kModel40Main);
        const auto handle = harness.openChannel(device);
        // The read is parked before the client is active.
        const auto read = handle->read(DEVICE_EVENT::kSize);

        // Before any query the post is refused, and the parked read stays pending.
        EXPECT_EQ(RawChildPostRecord(device.rawChild(), recordWithBits(1)), STATUS_UNSUCCESSFUL);
        EXPECT_FALSE(read->done());
        ASSERT_EQ(handle->deviceIoControl(query, {}, 4)->status(), STATUS_SUCCESS);
        // Once the query has activated the client, the record reaches the read that was parked
        // earlier.
        EXPECT_EQ(RawChildPostRecord(device.rawChild(), recordWithBits(2)), STATUS_SUCCESS);
        expectRecord(*read, 2);
    }
}

// Handles are named by letters; "x" is the channel the executive opened, identified on and
// configured (it reads once it parks a read: "park x"). Steps: "open H", "identify H"
// (IOCTL_GET_DEVICE_ID), "configure H" (the custom configuration, taken), "refuse H" (another
// configuration and mode 1, each refused as another program's: STATUS_SHARING_VIOLATION),
// "park H" (a read), "short H" (a mode request with 0 and with 3 input bytes, each refused for its
// input: STATUS_BUFFER_TOO_SMALL), "post N" (a record of bits N), "close H". After the steps, whether the
// client is active, whether the custom configuration is still in force (and the mode untouched),
// and what became of each parked read, in the order they were parked: "H N" (it took the record
// of bits N), "H cancelled" or "H waiting". "g" is a program that opened the device while no
// session ran (the executive away: a resume, a device's arrival, before it starts), "e" the
// executive's new handle.
TEST(RawChild, TheSessionBelongsToTheHandleThatIdentifiedFirst)
{
    // active and configured are checked after the steps. reads lists each parked read's outcome in
    // the order the reads were parked.
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        bool active;
        bool configured;
        std::vector<std::string> reads;
    };
    const Case cases[] = {
        {"another program opens and closes", {"open a", "close a"}, true, true, {}},
        {"another program reads and closes", {"open a", "park a", "close a"}, true, true, {"a cancelled"}},
        {"another program's reads end with it, the client's stay",
         {"park x", "open a", "park a", "close a"}, true, true, {"x waiting", "a cancelled"}},
        {"the client closes", {"park x", "close x"}, false, false, {"x cancelled"}},
        {"the client closes while another handle stays", {"open a", "close x"}, false, false, {}},
        {"another program identifies and closes", {"park x", "open a", "identify a", "close a"}, true, true,
         {"x waiting"}},
        {"a handle that identified later does not keep the session", {"park x", "open a", "identify a", "close x"},
         false, false, {"x cancelled"}},
        {"... its configuration goes with it, as no client is active",
         {"park x", "open a", "identify a", "close x", "configure a", "close a"}, false, false, {"x cancelled"}},
        {"another program's parked reads take no record",
         {"open a", "park a", "park a", "park x", "post 1", "park x", "post 2", "close a"}, true, true,
         {"a cancelled", "a cancelled", "x 1", "x 2"}},
        {"a record waits for the client's read, not another's",
         {"post 3", "open a", "park a", "park x"}, true, true, {"a waiting", "x 3"}},
        {"a handle that never identified restores the default at its close",
         {"close x", "open a", "configure a", "close a"}, false, false, {}},
        {"... and does so only while no client is active",
         {"open a", "refuse a", "close a"}, true, true, {}},
        {"another program's configuration leaves the client's in force", {"park x", "open a", "refuse a", "post 1"},
         true, true, {"x 1"}},
        {"... also once it identified", {"park x", "open a", "identify a", "refuse a"}, true, true, {"x waiting"}},
        {"a waiting handle that identifies once the client is gone takes the next records",
         {"open a", "park a", "close x", "post 4", "identify a", "post 5"}, true, false, {"a 5"}},
        {"a program that identified in a gap and reads nothing gives way to the executive",
         {"close x", "open g", "identify g", "post 7", "open e", "identify e", "configure e", "park e", "post 1"},
         true, true, {"e 1"}},
        {"... and its close leaves the executive's session alone",
         {"close x", "open g", "identify g", "open e", "identify e", "configure e", "park e", "close g", "post 2"},
         true, true, {"e 2"}},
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
        {"a program that held the session lets go after the executive identified: its configuration starts its session",
         {"close x", "open g", "identify g", "park g", "open e", "park e", "identify e", "close g", "configure e",
          "post 5"},
         true, true, {"g cancelled", "e 5"}},
        {"a handle that never identified starts no session with its configuration",
         {"close x", "open a", "park a", "configure a", "post 6"}, false, true, {"a waiting"}},
        {"a mode request refused for its input starts no session",
         {"park x", "open a", "identify a", "park a", "close x", "short a", "post 6"}, false, false,
         {"x cancelled", "a waiting"}},
    };
    // Each case starts from an active channel that has configured the custom configuration through
    // "x", so "configured" means it survived the steps.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Channel channel;
        ASSERT_EQ(channel.handle->deviceIoControl(IOCTL_SET_CONFIGURATION, configurationBytes(customConfiguration()), 0)
                      ->status(),
                  STATUS_SUCCESS);
        // Moving the channel's handle into the map leaves channel.handle empty. From here on,
        // every handle is reached by its letter.
        std::map<std::string, std::unique_ptr<wdf::DeviceHandle>> handles;
        handles["x"] = std::move(channel.handle);
        std::vector<std::pair<std::string, std::shared_ptr<wdf::IoOperation>>> parked;
        for (const std::string& step : c.steps) {
            // The verb is the text before the first space and the name is the rest; for "post",
            // the name holds the number of bits.
            const std::string verb = step.substr(0, step.find(' '));
            const std::string name = step.substr(step.find(' ') + 1);
            // Opening a name that is already in the map replaces that handle.
            if (verb == "open")
                handles[name] = channel.harness.openChannel(channel.device);
            else if (verb == "identify")
                ASSERT_EQ(handles[name]->deviceIoControl(IOCTL_GET_DEVICE_ID, {}, 4)->status(), STATUS_SUCCESS);
            else if (verb == "configure")
                ASSERT_EQ(handles[name]
                              ->deviceIoControl(IOCTL_SET_CONFIGURATION, configurationBytes(customConfiguration()), 0)
                              ->status(),
                          STATUS_SUCCESS);
            else if (verb == "refuse") {
                // Another program's configuration and mode 1 must both be refused as sharing
                // violations, whatever state the session is in.
                EXPECT_EQ(handles[name]
                              ->deviceIoControl(IOCTL_SET_CONFIGURATION, configurationBytes(otherConfiguration()), 0)
                              ->status(),
                          STATUS_SHARING_VIOLATION);
                EXPECT_EQ(handles[name]->deviceIoControl(IOCTL_SET_MODE, u32Bytes(1), 0)->status(),
                          STATUS_SHARING_VIOLATION);
            } else if (verb == "short") {
                // Both mode requests are too short for a 32-bit mode.
                for (const std::vector<std::uint8_t>& input : {std::vector<std::uint8_t> {}, {1, 0, 0}})
                    EXPECT_EQ(handles[name]->deviceIoControl(IOCTL_SET_MODE, input, 0)->status(),
                              STATUS_BUFFER_TOO_SMALL);
            } else if (verb == "park")
                parked.emplace_back(name, handles[name]->read(DEVICE_EVENT::kSize));
            else if (verb == "post")
                channel.post(static_cast<std::uint32_t>(std::stoul(name)));
            else
                handles[name]->close();
        }
        // Each parked read is summarized as waiting, cancelled, its record's bits, or failed. The
        // "failed" case appears in no expectation, so any other outcome shows up as a mismatch.
        std::vector<std::string> reads;
        for (const auto& [name, read] : parked) {
            if (!read->done())
                reads.push_back(name + " waiting");
            else if (read->status() == STATUS_CANCELLED)
                reads.push_back(name + " cancelled");
            else if (read->status() == STATUS_SUCCESS && read->information() == DEVICE_EVENT::kSize)
                reads.push_back(name + " " + std::to_string(recordFrom(*read).bits));
            else
                reads.push_back(name + " failed");
        }
        EXPECT_EQ(reads, c.reads);
        EXPECT_EQ(clientActive(channel.device), c.active);
        EXPECT_EQ(channel.device.extension().configuration.load(),
                  c.configured ? customConfiguration() : DEVICE_CONFIGURATION::driverDefault());
        // Refused and short mode requests must never change the mode, so it stays plain in every
        // case.
        EXPECT_EQ(channel.device.extension().mouse.reportMode(), REPORT_MODE_PLAIN);
        // This post is a probe for the session. It runs after the reads are summarized, so the
        // record it adds cannot change them.
        EXPECT_EQ(channel.post(1), c.active ? STATUS_SUCCESS : STATUS_UNSUCCESSFUL);
    }
}

TEST(RawChild, TheNextClientGetsNothingOfTheClosedSession)
{
    Channel channel;
    // With no read parked, both records wait in the ring.
    ASSERT_EQ(channel.post(1), STATUS_SUCCESS);
    ASSERT_EQ(channel.post(2), STATUS_SUCCESS);
    channel.handle->close();
    // Closing ends the session: the ring's records go with it and new posts are refused.
    EXPECT_EQ(channel.post(3), STATUS_UNSUCCESSFUL);

    const auto next = channel.harness.openActiveChannel(channel.device);
    const auto read = next->read(DEVICE_EVENT::kSize);
    // A pending read shows that records 1 and 2 did not carry over to the new client.
    EXPECT_FALSE(read->done());
    ASSERT_EQ(channel.post(4), STATUS_SUCCESS);
    expectRecord(*read, 4);
}

TEST(RawChild, OnePostCompletesTheOldestOfThreeParkedReads)
{
    Channel channel;
    const auto first = channel.read();
    const auto second = channel.read();
    const auto third = channel.read();
    // Parked reads are served oldest first, one record per post.
    ASSERT_EQ(channel.post(7), STATUS_SUCCESS);
    expectRecord(*first, 7);
    EXPECT_FALSE(second->done());
    EXPECT_FALSE(third->done());
    ASSERT_EQ(channel.post(8), STATUS_SUCCESS);
    expectRecord(*second, 8);
    EXPECT_FALSE(third->done());
}

TEST(RawChild, PostsBeforeAnyReadArriveInOrder)
{
    Channel channel;
    for (std::uint32_t bits : {1u, 2u, 3u})
        ASSERT_EQ(channel.post(bits), STATUS_SUCCESS);
    // Records posted before any read is parked wait in the ring and come out in posting order.
    // Once they are used up, a read stays pending.
    for (std::uint32_t bits : {1u, 2u, 3u})
        expectRecord(*channel.read(), bits);
    EXPECT_FALSE(channel.read()->done());
}

TEST(RawChild, ShortReadIsRefusedWithoutTakingARecord)
{
    Channel channel;
    ASSERT_EQ(channel.post(1), STATUS_SUCCESS);
    // A read one byte short is refused at once, and the waiting record stays for the next
    // full-size read.
    expectFailed(*channel.handle->read(DEVICE_EVENT::kSize - 1), STATUS_BUFFER_TOO_SMALL);
    expectRecord(*channel.read(), 1);

    const auto parked = channel.read();
    // A short read is refused even while a full-size read is parked, and it does not take that
    // read's place.
    expectFailed(*channel.handle->read(1), STATUS_BUFFER_TOO_SMALL);
    ASSERT_EQ(channel.post(2), STATUS_SUCCESS);
    expectRecord(*parked, 2);
}

TEST(RawChild, FullRingGivesWayToTheNewestRecord)
{
    Channel channel;
    // Posting past capacity succeeds, but the ring keeps only the newest records. With capacity C,
    // posts 1 to C+2 leave records 3 to C+2.
    for (std::uint32_t bits = 1; bits <= RAW_CHILD_RING_CAPACITY + 2; ++bits)
        ASSERT_EQ(channel.post(bits), STATUS_SUCCESS);
    for (std::uint32_t bits = 3; bits <= RAW_CHILD_RING_CAPACITY + 2; ++bits)
        expectRecord(*channel.read(), bits);
    EXPECT_FALSE(channel.read()->done());
}

TEST(RawChild, LeavingD0CancelsParkedReadsAndRefusesNewOnesUntilD0Entry)
{
    Channel channel;
    const auto first = channel.read();
    const auto second = channel.read();
    // Leaving D0 cancels every parked read and refuses new reads with STATUS_INVALID_DEVICE_STATE.
    ASSERT_EQ(channel.device.node->powerDown(), STATUS_SUCCESS);
    expectFailed(*first, STATUS_CANCELLED);
    expectFailed(*second, STATUS_CANCELLED);
    expectFailed(*channel.read(), STATUS_INVALID_DEVICE_STATE);
    ASSERT_EQ(channel.post(5), STATUS_SUCCESS); // kept until a read can take it

    // After D0 entry, the record posted while the device was down is the first that a read
    // receives.
    ASSERT_EQ(channel.device.node->powerUp(), STATUS_SUCCESS);
    expectRecord(*channel.read(), 5);
}

// The client cancels its parked read just as a post takes it out of the queue: the record stays
// for the next read.
TEST(RawChild, ReadCancelledDuringADrainCostsNoRecord)
{
    Channel channel;
    const auto cancelled = channel.read();
    // The hook runs the cancel just before the post retrieves the next request from the read
    // queue, so the post finds that read already cancelled.
    channel.harness.system().beforeNextRetrieve([&] { cancelled->cancel(); });
    ASSERT_EQ(channel.post(1), STATUS_SUCCESS);
    expectFailed(*cancelled, STATUS_CANCELLED);
    expectRecord(*channel.read(), 1);
}

// A reader cancels every other read while a poster hands out records: each record reaches a
// read exactly once and in order, whichever way each cancel-and-drain race goes.
TEST(RawChild, CancelRacingADrainLosesNoRecord)
{
    constexpr std::uint32_t kRecords = 3000;
    constexpr std::uint32_t kInFlight = RAW_CHILD_RING_CAPACITY / 2; // the ring never has to give way
    Channel channel;
    std::atomic<std::uint32_t> received{0};
    std::atomic<bool> posting{true};
    std::thread poster([&] {
        for (std::uint32_t bits = 1; bits <= kRecords; ++bits) {
            // bits - 1 - received counts records posted but not yet received, and the poster waits
            // while that count reaches kInFlight. received never exceeds the number of records
            // posted, so the unsigned subtraction cannot wrap.
            while (bits - 1 - received.load() >= kInFlight)
                std::this_thread::yield();
            EXPECT_EQ(channel.post(bits), STATUS_SUCCESS);
        }
        // The reader watches this flag to know that no further records will be posted.
        posting = false;
    });

    std::vector<std::uint32_t> got;
    for (std::uint32_t attempt = 0;; ++attempt) {
        // Taken before the read is issued. Only a cancelled read that began after posting had
        // ended may end the loop.
        const bool lastRound = !posting.load();
        const auto read = channel.read();
        // Cancelling every odd read at once makes it race against the poster's drain. Either the
        // cancel wins or the read takes a record.
        if (attempt % 2 == 1)
            read->cancel();
        while (!read->done()) {
            if (!posting.load())
                read->cancel(); // nothing more will come for it
            std::this_thread::yield();
        }
        if (read->status() == STATUS_SUCCESS) {
            got.push_back(recordFrom(*read).bits);
            // Counting the record lets the poster continue past its in-flight limit.
            ++received;
        } else {
            EXPECT_EQ(read->status(), STATUS_CANCELLED);
            if (lastRound)
                break;
        }
    }
    poster.join();

    // Every record must arrive exactly once and in posting order, however each race went.
    ASSERT_EQ(got.size(), kRecords);
    for (std::uint32_t i = 0; i < kRecords; ++i)
        ASSERT_EQ(got[i], i + 1) << "at " << i;
}

TEST(RawChild, IsIdentifiedOnTheBus)
{
    // Under WDM 1.10 the child must list its device ID as a hardware ID; on the current system
    // that list is empty.
    for (const bool oldSystem : {false, true}) {
        SCOPED_TRACE(oldSystem ? "WDM 1.10" : "current system");
        DriverHarness harness(VlmMouInternalBTDriver::profile);
        if (oldSystem)
            harness.system().setWdmVersion(1, 0x10);
        harness.addDevice(instanceId(u"7e3a_PID&3021", u"a1b2c3d4e5f6", 2));

        const std::vector<wdf::ChildDescriptor> devices = harness.system().bus().devices();
        ASSERT_EQ(devices.size(), 1u);
        const wdf::ChildDescriptor& child = devices.front();
        EXPECT_EQ(child.deviceId, VLM_CHILD_DEVICE_ID_MOU_INTERNAL_BT);
        EXPECT_EQ(child.hardwareIds,
                  oldSystem ? std::vector<std::u16string>{VLM_CHILD_DEVICE_ID_MOU_INTERNAL_BT}
                            : std::vector<std::u16string>{});
        // From the identification format in IdentificationTest: model 40, collection 2 (the S
        // suffix), and instance number 2 x 10000 + 1 for the driver's first child.
        EXPECT_EQ(child.instanceId, u"BTSER_a1b2c3d4e5f6_40_S_20001");
        EXPECT_TRUE(child.raw);
        EXPECT_EQ(child.setupClass, GUID_DEVCLASS_MOUSE);
        EXPECT_EQ(child.texts, (std::vector<wdf::DeviceText>{{u"Velmora Mouse", u"Velmora Mouse Driver", 0x409}}));
        EXPECT_EQ(child.defaultLocale, 0x409u);
        // The same descriptor that the FrameworkTest access table calls the channel descriptor.
        EXPECT_EQ(child.securityDescriptor, u"D:P(A;;GA;;;SY)(A;;GA;;;BA)(A;;GRGW;;;IU)");
        ASSERT_EQ(child.interfaces.size(), 1u);
        EXPECT_EQ(child.interfaces[0].classGuid, GUID_DEVINTERFACE_MOUSE_FILTER_CHANNEL);
        EXPECT_EQ(child.interfaces[0].path, u"\\\\?\\{716f58a6-f57c-48d2-86b7-d27a268a8d62}#vlmmou_btm#"
                                            u"btser_a1b2c3d4e5f6_40_s_20001#{940db7b1-7470-4f79-acc2-38e2698b9d5e}");
        WDF_DEVICE_PNP_CAPABILITIES capabilities;
        capabilities.Removable = capabilities.SurpriseRemovalOK = capabilities.NoDisplayInUI = WdfTrue;
        // The address and the UI number both carry the child's instance number.
        capabilities.Address = capabilities.UINumber = 20001;
        EXPECT_EQ(child.capabilities, capabilities);
        EXPECT_EQ(child.state.DontDisplayInUI, WdfTrue);
        // The bus must list this child's interface path, and only it, under the channel interface
        // class.
        EXPECT_EQ(harness.system().bus().interfacePaths(GUID_DEVINTERFACE_MOUSE_FILTER_CHANNEL),
                  std::vector<std::u16string>{child.interfaces[0].path});
    }
}

TEST(RawChild, OnlyTheSystemAdministratorsAndTheSignedInUserMayOpenIt)
{
    struct Case {
        const char* who;
        wdf::AccessToken token;
        NTSTATUS status;
    };
    const Case cases[] = {
        {"system", {.system = true}, STATUS_SUCCESS},
        {"administrator", {.administrator = true}, STATUS_SUCCESS},
        {"signed-in user", {.interactive = true}, STATUS_SUCCESS},
        {"service account", {}, STATUS_ACCESS_DENIED},
    };
    // One device serves every case. Each open goes through the bus by interface path with the
    // case's token.
    DriverHarness harness(VlmMouInternalBTDriver::profile);
    const DriverHarness::Device& device = harness.addDevice(kModel40Main);
    const std::u16string path = device.rawChild()->descriptor().interfaces.front().path;
    for (const Case& c : cases) {
        std::unique_ptr<wdf::DeviceHandle> handle;
        EXPECT_EQ(harness.system().bus().open(path, c.token, &handle), c.status) << c.who;
        // A handle is returned only when the open succeeds.
        EXPECT_EQ(handle != nullptr, c.status == STATUS_SUCCESS) << c.who;
    }
}

TEST(RawChild, GoesAwayWithItsParent)
{
    Channel channel;
    const auto parked = channel.read();
    const std::u16string path = channel.device.rawChild()->descriptor().interfaces.front().path;
    channel.device.node->remove();

    // Removing the parent cancels the reads parked on its child and takes the child off the bus.
    expectFailed(*parked, STATUS_CANCELLED);
    // The old handle stays usable enough to be refused: its new reads fail with
    // STATUS_NO_SUCH_DEVICE.
    expectFailed(*channel.read(), STATUS_NO_SUCH_DEVICE);
    EXPECT_TRUE(channel.harness.system().bus().devices().empty());
    std::unique_ptr<wdf::DeviceHandle> handle;
    EXPECT_EQ(channel.harness.system().bus().open(path, DriverHarness::signedInUser(), &handle),
              STATUS_OBJECT_NAME_NOT_FOUND);
    // Closing a handle on a device that has already been removed is still expected to work.
    channel.handle->close();
}
