// Both ends of the device bus over real sockets: a published device with a scripted endpoint,
// opened, enumerated, watched and used through the executive's stand-ins.

#include "platform/devices/DeviceBusClient.h"
#include "platform/devices/DeviceBusProtocol.h"
#include "platform/devices/DeviceBusPublisher.h"
#include "platform/devices/DeviceInterfaceEnumerator.h"
#include "platform/devices/DeviceNotifications.h"
#include "platform/devices/DriverChannel.h"
#include "platform/devices/HidBus.h"
#include "platform/errors/Win32Error.h"
#include "platform/sockets/fakes/ForwardingSocketLayer.h"
#include "platform/sockets/fakes/PeerUserSocketLayer.h"

#include "NoticeRecorder.h"
#include "RequestReuse.h"
#include "TempDir.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace platform;

namespace {

const std::string kChannelClass = "{940db7b1-7470-4f79-acc2-38e2698b9d5e}";
const std::string kPath = "\\\\?\\{716f58a6-f57c-48d2-86b7-d27a268a8d62}#vlmmou_btm#btser_a1b2c3d4e5f6_40_m_10001#" + kChannelClass;

// Signed forms of driver statuses, with the bit pattern kept by the cast. The DeviceErrors table
// shows the client turning them into ERROR_OPERATION_ABORTED, ERROR_ACCESS_DENIED and
// ERROR_INVALID_FUNCTION.
constexpr std::int32_t kStatusCancelled = static_cast<std::int32_t>(0xC0000120u);
constexpr std::int32_t kStatusAccessDenied = static_cast<std::int32_t>(0xC0000022u);
constexpr std::int32_t kStatusInvalidDeviceRequest = static_cast<std::int32_t>(0xC0000010u);

// Control codes of the scripted device.
constexpr std::uint32_t kEcho = 1;  // completes at once, returning its input
constexpr std::uint32_t kHold = 2;  // stays in flight until the test releases it

// A device whose requests the test completes: reads wait for posted records, kHold requests for
// release(), other codes complete at once. Users other than `allowedUser` are refused.
class ScriptedDevice : public BusEndpoint {
public:
    // Only opens from this user id succeed. The fixture passes the test's own effective user.
    explicit ScriptedDevice(uid_t allowedUser) : allowedUser_(allowedUser) {}

    // Every attempt, refused or not, is recorded with its user and requested access. A refusal
    // sets the access-denied status and returns null. A success counts one more live session for
    // waitForClose.
    std::unique_ptr<BusSession> open(uid_t peerUser, std::uint32_t desiredAccess, std::int32_t& status) override
    {
        std::lock_guard lock(mutex_);
        openers_.push_back(peerUser);
        access_ = desiredAccess;
        if (peerUser != allowedUser_) {
            status = kStatusAccessDenied;
            return nullptr;
        }
        ++sessions_;
        return std::make_unique<Session>(*this);
    }

    // Blocks until some read is pending, then completes the oldest one with the record as its
    // output and the record's size as its information. The handler is called after unlocking, so
    // it runs without the device's mutex held.
    void post(std::vector<std::uint8_t> record)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !reads_.empty(); });
        auto read = std::move(reads_.front());
        reads_.pop_front();
        lock.unlock();
        read.second(BusCompletion{0, static_cast<std::uint32_t>(record.size()), std::move(record)});
    }
    // Works like post, but for kHold requests: it waits for one and completes the oldest with
    // success and no data.
    void release()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !held_.empty(); });
        auto held = std::move(held_.front());
        held_.pop_front();
        lock.unlock();
        held.second(BusCompletion{0, 0, {}});
    }
    // Returns true once every session has been destroyed, meaning the bus has closed the device's
    // file. Returns false after 10 s.
    bool waitForClose()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return sessions_ == 0; });
    }
    std::vector<uid_t> openers() const
    {
        std::lock_guard lock(mutex_);
        return openers_;
    }
    std::uint32_t access() const
    {
        std::lock_guard lock(mutex_);
        return access_;
    }
    // Waits until at least count reads are pending, which is the point where a read has actually
    // reached the device.
    bool waitForReads(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return reads_.size() >= count; });
    }

private:
    using Waiting = std::pair<std::uint32_t, BusCompletionHandler>;

    // One session per successful open. Sessions share the device's queues, so reads from every
    // session land in one FIFO.
    class Session : public BusSession {
    public:
        explicit Session(ScriptedDevice& device) : device_(device) {}
        // Takes every queued read, whichever session started it, by swapping the queue out under
        // the lock. It then completes each with the cancelled status after the lock is released.
        ~Session() override
        {
            std::deque<Waiting> reads;
            {
                std::lock_guard lock(device_.mutex_);
                reads.swap(device_.reads_);
                --device_.sessions_;
            }
            for (auto& read : reads)
                read.second(BusCompletion{kStatusCancelled, 0, {}});
            // Wakes waitForClose and the other waiters now that sessions_ has dropped.
            device_.changed_.notify_all();
        }

        // Reads and kHold controls are queued under the lock and announced through changed_.
        // Everything else completes inline on the calling thread after unlocking. Unknown control
        // codes get the invalid-request status, while kEcho and the other request kinds return
        // their input as output, with its size as the information count.
        void start(BusRequest request, BusCompletionHandler complete) override
        {
            std::unique_lock lock(device_.mutex_);
            if (request.kind == BusRequest::Kind::Read) {
                device_.reads_.emplace_back(request.id, std::move(complete));
            } else if (request.kind == BusRequest::Kind::Control && request.code == kHold) {
                device_.held_.emplace_back(request.id, std::move(complete));
            } else {
                lock.unlock();
                if (request.kind == BusRequest::Kind::Control && request.code != kEcho) {
                    complete(BusCompletion{kStatusInvalidDeviceRequest, 0, {}});
                    return;
                }
                const auto size = static_cast<std::uint32_t>(request.input.size());
                complete(BusCompletion{0, size, std::move(request.input)});
                return;
            }
            // Reached only after queueing. It lets waitForReads, post and release see the new
            // entry.
            device_.changed_.notify_all();
        }

        // Only pending reads can be cancelled. An id that is not among them, such as a finished
        // read or a held control, is ignored. A read that is found is completed with the cancelled
        // status after the lock is released.
        void cancel(std::uint32_t id) override
        {
            std::unique_lock lock(device_.mutex_);
            const auto it = std::find_if(device_.reads_.begin(), device_.reads_.end(),
                                         [id](const Waiting& read) { return read.first == id; });
            if (it == device_.reads_.end())
                return;
            BusCompletionHandler complete = std::move(it->second);
            device_.reads_.erase(it);
            lock.unlock();
            complete(BusCompletion{kStatusCancelled, 0, {}});
        }

    private:
        ScriptedDevice& device_;
    };

    const uid_t allowedUser_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Waiting> reads_;
    std::deque<Waiting> held_;
    std::vector<uid_t> openers_;
    // The desired access of the most recent open attempt.
    std::uint32_t access_ = 0;
    // The number of live sessions; waitForClose waits for it to reach 0.
    int sessions_ = 0;
};

// Members are initialized in declaration order. dir exists before folder reads its path, and
// publisher and channel both use folder, so the device is published into and opened from the same
// temporary directory.
struct DeviceBus : testing::Test {
    testsupport::TempDir dir;
    std::string folder = dir.str();
    std::shared_ptr<ScriptedDevice> device = std::make_shared<ScriptedDevice>(::geteuid());
    DeviceBusPublisher publisher{folder};
    PosixDriverChannel channel{folder};

    // Publishes path under kChannelClass, served by endpoint, or by the fixture's device when none
    // is given. Returns the id that unpublish takes. A failed publish shows up as a test failure
    // with id 0.
    std::uint64_t publish(const std::string& path = kPath, std::shared_ptr<BusEndpoint> endpoint = nullptr)
    {
        std::uint64_t id = 0;
        EXPECT_EQ(publisher.publish(kChannelClass, path, endpoint ? endpoint : device, id), 0);
        return id;
    }

    std::unique_ptr<ChannelHandle> openDevice()
    {
        std::uint32_t error = 0;
        auto handle = channel.open(kPath, error);
        EXPECT_EQ(error, ERROR_SUCCESS);
        return handle;
    }

    // A raw connection to the published device's socket, for sending what no client would.
    int connectRaw()
    {
        // Expects exactly one published entry and connects to its socket, which sits in the folder
        // under the entry name plus kSocketSuffix.
        std::vector<std::string> names;
        devicebus::listEntryNames(folder, names);
        EXPECT_EQ(names.size(), 1u);
        PosixLocalSocketLayer layer;
        int error = 0;
        const int socket = layer.create(error);
        EXPECT_EQ(layer.connect(socket, folder + "/" + names.at(0) + devicebus::kSocketSuffix), 0);
        return socket;
    }
};

// Gives a brace list a vector type so it can be compared with the outputs of results.
std::vector<std::uint8_t> bytes(std::initializer_list<std::uint8_t> list)
{
    return list;
}

// Reads frames from a raw connection until one arrives or the host ends the connection.
std::optional<devicebus::Frame> nextFrame(int socket, devicebus::FrameReader& reader)
{
    // Tries the bytes already buffered before receiving more, so a frame that has already arrived
    // is returned without another recv. A recv result of 0 or less means the host closed or broke
    // the connection.
    devicebus::Frame frame;
    for (;;) {
        if (reader.next(frame) == devicebus::FrameReader::Result::Frame)
            return frame;
        std::uint8_t buffer[256];
        const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0)
            return std::nullopt;
        reader.feed(buffer, static_cast<std::size_t>(n));
    }
}

void sendRaw(int socket, const std::vector<std::uint8_t>& data)
{
    // MSG_NOSIGNAL makes a send on a connection the host has closed fail instead of raising
    // SIGPIPE. A partial send fails the test.
    ASSERT_EQ(::send(socket, data.data(), data.size(), MSG_NOSIGNAL), static_cast<ssize_t>(data.size()));
}

// Asks for read and write access, the same access the first test sees the channel's own opens
// request.
devicebus::Frame openFrame()
{
    devicebus::Frame open;
    open.type = devicebus::FrameType::Open;
    open.length = devicebus::kGenericRead | devicebus::kGenericWrite;
    return open;
}

} // namespace

TEST_F(DeviceBus, APublishedDeviceIsListedOpenedUsedAndGoneAfterItIsTakenDown)
{
    const std::uint64_t id = publish();
    PosixDeviceInterfaceEnumerator enumerator(folder);
    std::vector<std::string> paths;
    EXPECT_EQ(enumerator.presentInterfaces(kChannelClass, paths), ERROR_SUCCESS);
    EXPECT_EQ(paths, std::vector<std::string>{kPath});
    // Classes are compared without regard to case; other classes list nothing.
    EXPECT_EQ(enumerator.presentInterfaces("{940DB7B1-7470-4F79-ACC2-38E2698B9D5E}", paths), ERROR_SUCCESS);
    EXPECT_EQ(paths.size(), 1u);
    EXPECT_EQ(enumerator.presentInterfaces(kHidInterfaceClass, paths), ERROR_SUCCESS);
    EXPECT_TRUE(paths.empty());

    // The path opens in any letter case, for reading and writing, as this user.
    std::string upper = kPath;
    // Upper-cases the whole path, including the class.
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    std::uint32_t error = 0;
    auto handle = channel.open(upper, error);
    ASSERT_TRUE(handle) << error;
    // The device sees the connecting process's effective user as the opener.
    EXPECT_EQ(device->openers(), std::vector<uid_t>{::geteuid()});
    EXPECT_EQ(device->access(), devicebus::kGenericRead | devicebus::kGenericWrite);

    const ChannelResult echo = handle->ioControl(kEcho, bytes({1, 2, 3}), 16);
    EXPECT_EQ(echo.error, ERROR_SUCCESS);
    EXPECT_EQ(echo.bytes, 3u);
    EXPECT_EQ(echo.output, bytes({1, 2, 3}));
    // An unknown control code gets the invalid-request status, which the client turns into
    // ERROR_INVALID_FUNCTION.
    EXPECT_EQ(handle->ioControl(99, {}, 0).error, ERROR_INVALID_FUNCTION);
    // Output beyond the room the request gave is not passed on.
    EXPECT_EQ(handle->ioControl(kEcho, bytes({1, 2, 3}), 2).output, bytes({1, 2}));

    handle.reset();
    // The device's session can end after reset returns, so the test waits for it before
    // unpublishing.
    EXPECT_TRUE(device->waitForClose());
    publisher.unpublish(id);
    EXPECT_EQ(enumerator.presentInterfaces(kChannelClass, paths), ERROR_SUCCESS);
    EXPECT_TRUE(paths.empty());
    EXPECT_FALSE(channel.open(kPath, error));
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
    // Unpublishing removes both the path file and the socket of the entry, leaving the folder
    // empty.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(DeviceBus, ArrivalAndRemovalNoticesCarryThePathOfTheDevice)
{
    testsupport::NoticeRecorder sink;

    // A device published before the registration is found by enumeration, not announced; its
    // removal is announced.
    const std::string earlier = kPath + "-earlier";
    const std::uint64_t earlierId = publish(earlier);
    PosixDeviceNotifications notifications(folder);
    std::uint32_t error = 0;
    auto registration = notifications.registerForAllInterfaces(sink, error);
    ASSERT_TRUE(registration) << error;

    const std::uint64_t id = publish();
    // Waits for the arrival before unpublishing, so the notices come in a known order.
    ASSERT_TRUE(sink.waitFor(1));
    publisher.unpublish(id);
    publisher.unpublish(earlierId);
    ASSERT_TRUE(sink.waitFor(3));
    using Kind = DeviceInterfaceNotice::Kind;
    const std::vector<DeviceInterfaceNotice> expected = {
        {Kind::Arrival, kChannelClass, kPath},
        {Kind::Removal, kChannelClass, kPath},
        {Kind::Removal, kChannelClass, earlier},
    };
    EXPECT_EQ(sink.notices(), expected);

    // None after the registration has gone.
    registration.reset();
    publish();
    EXPECT_EQ(sink.notices().size(), 3u);
}

TEST_F(DeviceBus, RequestsInFlightOnOneHandleCompleteEachOnItsOwn)
{
    publish();
    auto handle = openDevice();
    std::uint32_t error = 0;
    auto read = handle->startRead(57, error);
    ASSERT_TRUE(read) << error;
    auto held = handle->startIoControl(kHold, {}, 0, error);
    // Two requests are now in flight on one handle: a read queued at the device and a held kHold
    // control.
    ASSERT_TRUE(held) << error;

    // The control request completes while the read stays in flight...
    device->release();
    EXPECT_TRUE(held->wait(std::chrono::seconds(10)));
    EXPECT_EQ(held->result().error, ERROR_SUCCESS);
    EXPECT_FALSE(read->wait(std::chrono::milliseconds(0)));
    // A request that has not finished reports ERROR_IO_INCOMPLETE as its error.
    EXPECT_EQ(read->result().error, ERROR_IO_INCOMPLETE);

    // ...and while a reader thread waits for it without a limit, other requests go on.
    std::thread reader([&] { read->wait(std::chrono::milliseconds(-1)); });
    // Twenty echo round trips complete while the reader thread waits, so a waiting read does not
    // block the handle's other requests.
    for (std::uint8_t i = 0; i < 20; ++i)
        EXPECT_EQ(handle->ioControl(kEcho, bytes({i}), 1).output, bytes({i}));
    std::vector<std::uint8_t> record(57, 0);
    // One byte is set so the record cannot be mistaken for a zero-filled buffer.
    record[4] = 0x08;
    device->post(record);
    reader.join();
    const ChannelResult result = read->result();
    EXPECT_EQ(result.error, ERROR_SUCCESS);
    EXPECT_EQ(result.bytes, 57u);
    EXPECT_EQ(result.output, record);
}

TEST_F(DeviceBus, OneRequestObjectCarriesReadAfterRead)
{
    publish();
    auto handle = openDevice();
    auto other = openDevice();
    // The second handle is another open of the same device. Each posted record completes the
    // oldest read the device holds, whichever handle started it.
    channeltest::checkRequestReuse(*handle, *other, [&](std::vector<std::uint8_t> record) { device->post(record); });
}

TEST_F(DeviceBus, ACancelledReadEndsAbortedAndClosingEndsTheRest)
{
    publish();
    auto handle = openDevice();
    std::uint32_t error = 0;
    auto first = handle->startRead(57, error);
    auto second = handle->startRead(57, error);
    ASSERT_TRUE(first && second);

    first->cancel();
    ASSERT_TRUE(first->wait(std::chrono::seconds(10)));
    // Cancelling one read leaves the other one pending.
    EXPECT_EQ(first->result().error, ERROR_OPERATION_ABORTED);
    EXPECT_EQ(second->result().error, ERROR_IO_INCOMPLETE);

    handle->close();
    // close completes the remaining read at once, so a zero wait already sees it finished.
    EXPECT_TRUE(second->wait(std::chrono::milliseconds(0)));
    EXPECT_EQ(second->result().error, ERROR_OPERATION_ABORTED);
    EXPECT_TRUE(device->waitForClose()); // the device's file closed
    EXPECT_FALSE(handle->startRead(57, error));
    EXPECT_EQ(error, ERROR_INVALID_HANDLE);
    // Closing an already closed handle again is accepted.
    handle->close();
}

namespace {

// The system's local sockets, counting the ones this side has open and the receives begun.
class CountingSocketLayer final : public ForwardingSocketLayer {
public:
    int open() const { return open_.load(); }
    int receives() const { return receives_.load(); }

    // Counts only the sockets the layer actually created.
    SocketHandle create(int& error) override
    {
        const SocketHandle socket = ForwardingSocketLayer::create(error);
        if (socket != kInvalidSocket)
            ++open_;
        return socket;
    }
    void close(SocketHandle socket) override
    {
        --open_;
        ForwardingSocketLayer::close(socket);
    }
    std::ptrdiff_t receive(SocketHandle socket, std::uint8_t* buffer, std::size_t capacity, int& error) override
    {
        // Counted before forwarding, so a receive counts as begun while it is still blocked in the
        // socket.
        ++receives_;
        return ForwardingSocketLayer::receive(socket, buffer, capacity, error);
    }

    // Waits until `count` receives have begun.
    bool waitForReceives(int count) const
    {
        // Polls the atomic counter, yielding between checks, and returns false after 10 s.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (receives_.load() < count) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::yield();
        }
        return true;
    }

private:
    std::atomic<int> open_{0};
    std::atomic<int> receives_{0};
};

} // namespace

// A closed handle lets go of its socket at once, though the client is still referenced (by the
// requests of a device object that waits to be deleted): with no thread in the socket, or with a
// read waiting in it, which lets go as it comes out.
TEST_F(DeviceBus, ClosingAHandleClosesItsSocketWhileTheClientIsStillHeld)
{
    publish();
    // Runs the same steps twice: first closing with no thread in the socket, then with a reader
    // blocked in receive.
    for (const bool readWaiting : {false, true}) {
        SCOPED_TRACE(readWaiting ? "a read waiting in the socket" : "no thread in the socket");
        CountingSocketLayer sockets;
        std::uint32_t error = 0;
        // Opens a BusClient directly over the counting layer, so its single socket can be watched.
        const std::shared_ptr<devicebus::BusClient> client = devicebus::BusClient::open(folder, kPath, sockets, error);
        ASSERT_TRUE(client) << error;
        ASSERT_EQ(sockets.open(), 1);
        std::uint32_t id = 0;
        // Starts a 57-byte read and gets back the id that wait and state take.
        ASSERT_EQ(client->start(devicebus::FrameType::Read, 0, {}, 57, id), ERROR_SUCCESS);
        std::thread reader;
        const int receivedBefore = sockets.receives(); // opening took its answer
        if (readWaiting) {
            reader = std::thread([&] { client->wait(id, devicebus::kWaitForever); });
            ASSERT_TRUE(device->waitForReads(1));
            // Both conditions must hold: the device holds the read, and a receive beyond the one
            // used for opening has begun. Only then is close called with the reader inside the
            // socket.
            ASSERT_TRUE(sockets.waitForReceives(receivedBefore + 1)) << "the reader is in the socket";
        }

        // close has to let go of the socket even though the shared_ptr still holds the client and,
        // in the second pass, the reader is blocked in receive. The reader's wait then returns.
        client->close();
        if (reader.joinable())
            reader.join();
        EXPECT_EQ(client->state(id).error, ERROR_OPERATION_ABORTED);
        EXPECT_EQ(sockets.open(), 0);
        EXPECT_TRUE(device->waitForClose());
        std::uint32_t next = 0;
        // After close, the client refuses new requests with ERROR_INVALID_HANDLE.
        EXPECT_EQ(client->start(devicebus::FrameType::Read, 0, {}, 57, next), ERROR_INVALID_HANDLE);
    }
}

TEST_F(DeviceBus, TakingADeviceDownEndsItsHandles)
{
    const std::uint64_t id = publish();
    auto handle = openDevice();
    std::uint32_t error = 0;
    auto read = handle->startRead(57, error);
    ASSERT_TRUE(read);
    ASSERT_TRUE(device->waitForReads(1));
    publisher.unpublish(id);
    // The device's own end of the read (this one cancels what waits when its file closes), then
    // the end of the connection.
    ASSERT_TRUE(read->wait(std::chrono::seconds(10)));
    EXPECT_EQ(read->result().error, ERROR_OPERATION_ABORTED);
    // With the connection gone but the handle never closed, new requests get
    // ERROR_DEVICE_NOT_CONNECTED rather than ERROR_INVALID_HANDLE.
    EXPECT_FALSE(handle->startIoControl(kEcho, {}, 0, error));
    EXPECT_EQ(error, ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_TRUE(device->waitForClose());
}

TEST_F(DeviceBus, TheOpenerIsTheConnectingUserAndARefusedUserCannotOpen)
{
    // Makes this publisher's layer report a different peer user, so the device sees the connection
    // as coming from that user and refuses it.
    PeerUserSocketLayer otherUser(::geteuid() + 4242);
    DeviceBusPublisher strangers(folder, otherUser);
    std::uint64_t id = 0;
    ASSERT_EQ(strangers.publish(kChannelClass, kPath, device, id), 0);
    std::uint32_t error = 0;
    EXPECT_FALSE(channel.open(kPath, error));
    EXPECT_EQ(error, ERROR_ACCESS_DENIED);
    // The open was attempted and recorded with the reported user, so the refusal came from the
    // device and not from the bus.
    EXPECT_EQ(device->openers(), std::vector<uid_t>{::geteuid() + 4242});
}

TEST_F(DeviceBus, MoreRequestsInFlightThanAConnectionMayHaveAreRefused)
{
    publish();
    auto handle = openDevice();
    std::uint32_t error = 0;
    std::vector<std::unique_ptr<ChannelRequest>> reads;
    // Fills the connection up to kMaxRequestsInFlight with reads that the device holds.
    for (std::size_t i = 0; i < devicebus::kMaxRequestsInFlight; ++i)
        reads.push_back(handle->startRead(57, error));
    // One more request is refused with ERROR_NO_SYSTEM_RESOURCES, even a kEcho that would complete
    // at once.
    const ChannelResult refused = handle->ioControl(kEcho, {}, 0);
    EXPECT_EQ(refused.error, ERROR_NO_SYSTEM_RESOURCES);
    // One read done, and there is room again.
    reads.front()->cancel();
    ASSERT_TRUE(reads.front()->wait(std::chrono::seconds(10)));
    EXPECT_EQ(handle->ioControl(kEcho, {}, 0).error, ERROR_SUCCESS);
}

TEST_F(DeviceBus, BrokenRequestsAreAnsweredOrCutOffAndTheDeviceServesOn)
{
    publish();
    using devicebus::Frame;
    using devicebus::FrameType;
    // Frames no client would send: a read longer than kMaxTransfer, a held control, and an answer
    // frame sent towards the device.
    Frame longRead;
    longRead.type = FrameType::Read;
    longRead.id = 5;
    longRead.length = devicebus::kMaxTransfer + 1;
    Frame control;
    control.type = FrameType::Control;
    control.id = 6;
    control.code = kHold;
    Frame answerToDevice;
    answerToDevice.type = FrameType::Completed;
    answerToDevice.id = 1;

    struct Case {
        const char* what;
        bool open;                      // sends Open first
        std::vector<std::uint8_t> bytes;
        std::optional<std::int32_t> answer; // the status of the answer, or the connection ends
    };
    // Two kHold controls with the same id 6. The first stays in flight, so the second reuses an id
    // that is still in flight.
    const std::vector<std::uint8_t> twoHeldControls = [&] {
        auto stream = devicebus::encodeFrame(control);
        const auto again = devicebus::encodeFrame(control);
        stream.insert(stream.end(), again.begin(), again.end());
        return stream;
    }();
    // Only the long read gets an answer, with the invalid-parameter status. Every other case makes
    // the host end the connection, which nextFrame reports as nullopt.
    const Case cases[] = {
        {"a read longer than the largest transfer", true, devicebus::encodeFrame(longRead),
         devicebus::kStatusInvalidParameter},
        {"a request before Open", false, devicebus::encodeFrame(longRead), std::nullopt},
        {"Open twice", true, devicebus::encodeFrame(openFrame()), std::nullopt},
        {"an answer sent to the device", true, devicebus::encodeFrame(answerToDevice), std::nullopt},
        {"an id that is in flight already", true, twoHeldControls, std::nullopt},
        {"bytes that are no frame", true, std::vector<std::uint8_t>(40, 0xFF), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int socket = connectRaw();
        devicebus::FrameReader reader;
        if (c.open) {
            sendRaw(socket, devicebus::encodeFrame(openFrame()));
            // The host answers Open with an Opened frame whose status is 0 on success.
            const auto opened = nextFrame(socket, reader);
            ASSERT_TRUE(opened);
            EXPECT_EQ(opened->status, 0);
        }
        sendRaw(socket, c.bytes);
        const auto answer = nextFrame(socket, reader);
        if (c.answer) {
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->type, FrameType::Completed);
            EXPECT_EQ(answer->status, *c.answer);
        } else {
            EXPECT_FALSE(answer);
        }
        ::close(socket);
        // Each ended connection must also end the device's session before the next case begins.
        EXPECT_TRUE(device->waitForClose());
    }
    // The device still serves a well-behaved client.
    auto handle = openDevice();
    EXPECT_EQ(handle->ioControl(kEcho, bytes({7}), 1).output, bytes({7}));
}

TEST_F(DeviceBus, AClientThatLetsItsAnswersPileUpUnreadIsDropped)
{
    publish();
    const int socket = connectRaw();
    devicebus::FrameReader reader;
    sendRaw(socket, devicebus::encodeFrame(openFrame()));
    ASSERT_TRUE(nextFrame(socket, reader));
    // Each echo answers with 4 KiB; the client reads none of them.
    devicebus::Frame echo;
    echo.type = devicebus::FrameType::Control;
    echo.code = kEcho;
    echo.length = devicebus::kMaxTransfer;
    // Each echo carries kMaxTransfer bytes of input and asks for as much output, so every unread
    // answer is as large as a frame can be.
    echo.data.assign(devicebus::kMaxTransfer, 0x42);
    bool dropped = false;
    // Sends up to 1000 frames and stops at the first send that does not go through whole, which
    // the test takes as the host having dropped the connection.
    for (std::uint32_t id = 1; id <= 1000 && !dropped; ++id) {
        echo.id = id;
        const std::vector<std::uint8_t> bytes = devicebus::encodeFrame(echo);
        dropped = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size());
    }
    EXPECT_TRUE(dropped);
    ::close(socket);
    // A new client is served after the dropped one.
    auto handle = openDevice();
    EXPECT_EQ(handle->ioControl(kEcho, bytes({9}), 1).output, bytes({9}));
}

TEST_F(DeviceBus, AnEntryLeftBehindByAnEndedPublisherIsClearedAway)
{
    // A path file whose socket nobody listens on any more.
    const std::string name = "99999-000001";
    dir.write(name + devicebus::kPathSuffix, devicebus::formatPathFile({kChannelClass, kPath}));
    {
        PosixLocalSocketLayer layer;
        int error = 0;
        const int socket = layer.create(error);
        // bind creates the socket file. Closing it without listening leaves an entry that nobody
        // answers on.
        ASSERT_EQ(layer.bind(socket, folder + "/" + name + devicebus::kSocketSuffix), 0);
        layer.close(socket);
    }
    // Creating a publisher clears such entries, as the empty folder shows.
    DeviceBusPublisher next(folder);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // The live device of the fixture's publisher is left alone.
    publish();
    // A further publisher's clearing leaves the fixture's live entry in place, and it still opens.
    DeviceBusPublisher another(folder);
    EXPECT_TRUE(openDevice());
}

namespace {

// A HID collection answering the HID class's requests, keeping what it was sent.
class HidCollection : public BusEndpoint {
public:
    std::vector<std::vector<std::uint8_t>> received;
    // Public so the test can read received under this mutex once the calls are done.
    std::mutex mutex;

    // Accepts every opener and every requested access.
    std::unique_ptr<BusSession> open(uid_t, std::uint32_t, std::int32_t&) override
    {
        return std::make_unique<Session>(*this);
    }

private:
    class Session : public BusSession {
    public:
        explicit Session(HidCollection& owner) : owner_(owner) {}
        // Answers the two HID class control requests with encoded attributes and preparsed data.
        // Every other request (feature, output report, write) is logged with its input and
        // completed with the input's size as information and no output.
        void start(BusRequest request, BusCompletionHandler complete) override
        {
            if (request.kind == BusRequest::Kind::Control &&
                request.code == hidbus::IOCTL_HID_GET_COLLECTION_INFORMATION) {
                complete({0, 12, hidbus::encodeCollectionInformation({0x7E3A, 0x2106, 0x0102}, 300)});
            } else if (request.kind == BusRequest::Kind::Control &&
                       request.code == hidbus::IOCTL_HID_GET_COLLECTION_DESCRIPTOR) {
                // These five values come back through hidGetCaps as the caps the test expects.
                complete({0, hidbus::kPreparsedDataSize, hidbus::encodePreparsedData({1, 0xFF00, 64, 16, 17})});
            } else {
                std::lock_guard lock(owner_.mutex);
                owner_.received.push_back(request.input);
                complete({0, static_cast<std::uint32_t>(request.input.size()), {}});
            }
        }
        // Nothing is ever held, so there is nothing to cancel.
        void cancel(std::uint32_t) override {}

    private:
        HidCollection& owner_;
    };
};

} // namespace

TEST_F(DeviceBus, AHidInterfaceAnswersItsAttributesAndTakesReports)
{
    const std::string path = "\\\\?\\hid#vid_7e3a&pid_2106&col04#8&2d3e5f1&0&0003#" + std::string(kHidInterfaceClass);
    auto collection = std::make_shared<HidCollection>();
    std::uint64_t id = 0;
    ASSERT_EQ(publisher.publish(kHidInterfaceClass, path, collection, id), 0);

    PosixHidBus hid(folder);
    std::uint32_t error = 0;
    auto handle = hid.open(path, error);
    ASSERT_TRUE(handle) << error;
    HidAttributes attributes;
    ASSERT_TRUE(handle->getAttributes(attributes));
    EXPECT_EQ(attributes, (HidAttributes{0x7E3A, 0x2106, 0x0102}));
    HidPreparsedData data;
    HidCaps caps;
    ASSERT_TRUE(handle->getPreparsedData(data));
    ASSERT_TRUE(hidGetCaps(data, caps));
    EXPECT_EQ(caps, (HidCaps{1, 0xFF00, 64, 16, 17}));
    data.pop_back();
    // Preparsed data one byte short no longer decodes.
    EXPECT_FALSE(hidGetCaps(data, caps));

    // Feature, output report and write all reach the collection as plain requests, in order, with
    // their bytes unchanged.
    EXPECT_TRUE(handle->setFeature(bytes({0x05, 1})));
    EXPECT_TRUE(handle->setOutputReport(bytes({0x06, 2})));
    std::uint32_t written = 0;
    EXPECT_EQ(handle->write(std::vector<std::uint8_t>(33, 3), written), ERROR_SUCCESS);
    EXPECT_EQ(written, 33u);
    // received is read under the collection's mutex.
    std::lock_guard lock(collection->mutex);
    EXPECT_EQ(collection->received,
              (std::vector<std::vector<std::uint8_t>>{{0x05, 1}, {0x06, 2}, std::vector<std::uint8_t>(33, 3)}));
}
