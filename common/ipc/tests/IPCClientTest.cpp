// The client's connection logic against a scripted peer (no real socket, no real time).

#include "common/ipc/IPCClient.h"
#include "common/ipc/IPCPrefsUpdateMessage.h"
#include "platform/sockets/fakes/FakeLocalSocketLayer.h"
#include "platform/time/fakes/FakeSleeper.h"

#include "IPCTestSupport.h"

#include <algorithm>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

using namespace ipctest;
using platform::FakeLocalSocketLayer;
using Peer = FakeLocalSocketLayer::Peer;
using Record = FakeLocalSocketLayer::Record;

namespace {

const Bytes kType1 = IPCMessage(IPCMessageType::RequestConnectedDevices).toBytes();
const Bytes kType4 = IPCMessage(IPCMessageType::SettingsUpdate).toBytes();

// Sends a type-1 frame on every connection and records the frames it receives.
class RecordingClient final : public IPCClient {
public:
    using IPCClient::IPCClient;
    // The stop happens in the derived destructor because the callbacks below use this class's
    // members, and those are destroyed before the base destructor would run.
    ~RecordingClient() override { stop(); }

    std::vector<Bytes> frames()
    {
        std::lock_guard lock(mutex_);
        return frames_;
    }
    // Waits up to ten seconds for at least `count` frames; false means the client never got that
    // far.
    bool waitForFrames(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return frames_.size() >= count; });
    }
    // "connected" and "unreachable", in the order the client reported them.
    std::vector<std::string> events()
    {
        std::lock_guard lock(mutex_);
        return events_;
    }
    bool waitForEvents(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return events_.size() >= count; });
    }

protected:
    void onMessage(const std::uint8_t* frame, std::size_t size) override
    {
        std::lock_guard lock(mutex_);
        frames_.emplace_back(frame, frame + size);
        changed_.notify_all();
    }
    // Each connection sends a type-1 frame first. That is why the tests treat a send on the new
    // socket ("send 3", "send 4") as proof that a connection was made.
    void onConnected() override
    {
        event("connected");
        sendBytes(kType1);
    }
    void onServerUnreachable() override { event("unreachable"); }

private:
    void event(const std::string& what)
    {
        std::lock_guard lock(mutex_);
        events_.push_back(what);
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Bytes> frames_;
    std::vector<std::string> events_;
};

struct ClientTest : testing::Test {
    FakeLocalSocketLayer sockets;
    platform::FakeSleeper sleeper;
    // The client reaches the fake layer and the sleeper through these pointers. Those members are
    // declared first, so they are constructed before the client and destroyed after it.
    RecordingClient client {IPCClientServices {&sockets, &sleeper, [] { return std::string("/run/test/vlmlisten"); }}};

    // rfind at position 0 is a prefix test, so the prefix "send" counts "send 3" and "send 4"
    // alike.
    static std::size_t count(const Record& r, const std::string& prefix)
    {
        return static_cast<std::size_t>(std::count_if(r.calls.begin(), r.calls.end(),
                                                      [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
    // Keeps the bytes of every send made on socket `s`, in the order they were sent.
    static std::vector<Bytes> sentOn(const Record& r, platform::SocketHandle s)
    {
        std::vector<Bytes> out;
        for (const auto& [socket, bytes] : r.sends)
            if (socket == s)
                out.push_back(bytes);
        return out;
    }
    // Blocks on the fake layer until a recorded call begins with `call`.
    bool waitForCall(const std::string& call)
    {
        return sockets.waitUntil([&](const Record& r) { return count(r, call) > 0; });
    }
};

} // namespace

TEST_F(ClientTest, SendsNothingToAServerOfAnotherUser)
{
    sockets.setCurrentUser(1000);
    // The peer runs as a different user than the current one. The client checks the peer's user
    // after connecting and closes socket 3 without sending anything.
    sockets.setPeerUser(0);
    testing::internal::CaptureStdout();
    client.start();
    sleeper.waitForSleeps(1);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("not as this user"), std::string::npos) << log;
    const Record r = sockets.record();
    // Handles start at 3 and each create takes the next number, so the retry below runs on socket
    // 4.
    EXPECT_EQ(r.calls, (std::vector<std::string> {"create 3", "connect 3 /run/test/vlmlisten", "peerUser 3", "close 3"}));
    EXPECT_EQ(sleeper.durations().front(), IPCClient::kReconnectInterval);

    // The same server, once it runs as this user, gets the connection.
    sockets.setPeerUser(1000);
    // The tick ends the pending sleep, and the next attempt finds a peer that runs as this user.
    sleeper.tick();
    ASSERT_TRUE(waitForCall("send 4"));
    EXPECT_EQ(sentOn(sockets.record(), 4), std::vector<Bytes> {kType1});
}

TEST_F(ClientTest, RetriesEveryFiveSecondsWhileTheServerIsAbsent)
{
    // The first create fails and takes no handle. The second attempt gets socket 3, and its
    // connect is refused. The third attempt succeeds on socket 4. So the test expects two sleeps
    // of the reconnect interval and exactly one close of socket 3.
    sockets.failNextCreate(EMFILE);
    sockets.failNextConnect(ECONNREFUSED);
    testing::internal::CaptureStdout();
    client.start();
    sleeper.waitForSleeps(1);
    sleeper.tick();
    sleeper.waitForSleeps(2);
    sleeper.tick();
    ASSERT_TRUE(waitForCall("send"));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Unable to create socket descriptor for IPC client"), std::string::npos) << log;
    EXPECT_EQ(sleeper.durations(), (std::vector<std::chrono::milliseconds>(2, IPCClient::kReconnectInterval)));
    EXPECT_EQ(count(sockets.record(), "close 3"), 1u);
}

TEST_F(ClientTest, AnExecutiveThatIsStillStartingIsNoErrorOneThatStaysAwayIsLoggedOnce)
{
    // Refused once, then there: nothing logged (the program had just started the executive).
    sockets.failNextConnect(ENOENT);
    testing::internal::CaptureStdout();
    client.start();
    sleeper.waitForSleeps(1);
    sleeper.tick();
    ASSERT_TRUE(waitForCall("send"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    client.stop();

    // Away for four attempts: one line.
    RecordingClient later {IPCClientServices {&sockets, &sleeper, [] { return std::string("/run/test/vlmlisten"); }}};
    // Four refusals in a row; the log line checked below must appear once across all of them.
    for (int i = 0; i < 4; ++i)
        sockets.failNextConnect(ECONNREFUSED);
    testing::internal::CaptureStdout();
    later.start();
    for (std::size_t attempt = 1; attempt <= 4; ++attempt) {
        // Both clients share one sleeper, so its count is the first client's single sleep plus one
        // for each refused attempt of this client.
        sleeper.waitForSleeps(1 + attempt);
        sleeper.tick();
    }
    // The two sends are the first client's type-1 frame and this client's own, sent once its fifth
    // attempt connects.
    ASSERT_TRUE(sockets.waitUntil([](const Record& r) { return r.sends.size() >= 2; }));
    const std::string log = testing::internal::GetCapturedStdout();
    const std::string line = "E: Unable to connect IPC server err: " + std::to_string(ECONNREFUSED);
    const std::size_t first = log.find(line);
    EXPECT_NE(first, std::string::npos) << log;
    // Searching again after the first hit shows the line was not repeated.
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << log;
}

TEST_F(ClientTest, NoSocketPathCountsAsARefusedConnection)
{
    // With an empty path the client creates a socket and closes it without calling connect, then
    // sleeps as it would after a refusal.
    RecordingClient noPath {IPCClientServices {&sockets, &sleeper, [] { return std::string(); }}};
    noPath.start();
    sleeper.waitForSleeps(1);
    const Record r = sockets.record();
    EXPECT_EQ(r.calls, (std::vector<std::string> {"create 3", "close 3"}));
}

TEST_F(ClientTest, ProbesAQuietConnectionAndReconnectsWhenTheProbeFails)
{
    // The peer delivers one frame and then a wait that ends with no data. The client answers the
    // silence with a one-byte probe on the same socket, which makes two sends in all.
    sockets.pushBytes(kType4);
    sockets.push(Peer::QuietWait);
    client.start();
    ASSERT_TRUE(sockets.waitUntil([](const Record& r) { return r.sends.size() == 2; }));
    EXPECT_EQ(sentOn(sockets.record(), 3), (std::vector<Bytes> {kType1, hex("00")}));

    // From here on every send fails, so the next probe fails. The client drops socket 3 and
    // connects again on socket 4.
    sockets.failSends(EPIPE);
    testing::internal::CaptureStdout();
    sockets.push(Peer::QuietWait);
    ASSERT_TRUE(waitForCall("close 3"));
    ASSERT_TRUE(waitForCall("connect 4"));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Unable to send message tot socket: 3"), std::string::npos);
}

TEST_F(ClientTest, EndOfStreamDropsThePartialFrameAndReconnects)
{
    // A preferences frame cut after six bytes, which is inside its 10-byte header.
    const Bytes prefs = [] {
        IPCPrefsUpdateMessage m;
        m.setMessageText("{}");
        return m.toBytes();
    }();
    sockets.pushBytes(concat({kType4, Bytes(prefs.begin(), prefs.begin() + 6)}));
    sockets.push(Peer::EndOfStream);
    // What the next connection brings: the rest of the old frame, then a whole frame.
    sockets.pushBytes(concat({Bytes(prefs.begin() + 6, prefs.end()), kType1}));
    client.start();
    ASSERT_TRUE(client.waitForFrames(2));
    EXPECT_EQ(client.frames(), (std::vector<Bytes> {kType4, kType1}));
    const Record r = sockets.record();
    EXPECT_EQ(count(r, "close 3"), 1u);
    EXPECT_EQ(count(r, "connect 4"), 1u);
    EXPECT_TRUE(sleeper.durations().empty()) << "a server that had answered is called again at once";
}

TEST_F(ClientTest, AServerThatEndsTheConnectionUnansweredIsNotCalledAgainAtOnce)
{
    // Each kind of end gets a fresh layer and sleeper, so the first socket is always 3 and the one
    // sleep belongs to this iteration.
    for (const Peer end : {Peer::EndOfStream, Peer::ReceiveError}) {
        FakeLocalSocketLayer peer;
        platform::FakeSleeper wait;
        peer.push(end);
        RecordingClient c {IPCClientServices {&peer, &wait, [] { return std::string("/s"); }}};
        c.start();
        wait.waitForSleeps(1);
        EXPECT_EQ(peer.record().calls.back(), "close 3");
    }
}

TEST_F(ClientTest, AFailedWaitClosesAndGoesBackToReconnecting)
{
    // The wait itself fails with EBADF. The error is logged with its code, then the client closes
    // socket 3 and sleeps before the next attempt on socket 4.
    sockets.push(Peer::WaitFailure, {}, EBADF);
    testing::internal::CaptureStdout();
    client.start();
    sleeper.waitForSleeps(1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Internal processing error IPCServer - error: " + std::to_string(EBADF)),
              std::string::npos);
    sleeper.tick();
    ASSERT_TRUE(waitForCall("send 4"));
    EXPECT_EQ(count(sockets.record(), "close 3"), 1u);
}

TEST_F(ClientTest, OnlyTheReaderClosesTheSocket)
{
    sockets.pushBytes(kType4);
    client.start();
    ASSERT_TRUE(client.waitForFrames(1));
    // A send from another thread that fails shuts the socket down; the reader, woken by
    // that, closes it and reconnects.
    sockets.failSends(EPIPE);
    testing::internal::CaptureStdout();
    // This send runs on the test thread, not the reader, so its failure must not close the socket
    // itself.
    client.sendBytes(kType4);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Unable to send message tot socket: 3"), std::string::npos);
    // Sends work again, so the reconnect's type-1 frame on socket 4 can be recorded.
    sockets.failSends(0);
    ASSERT_TRUE(waitForCall("send 4"));
    const Record r = sockets.record();
    // The index of the first matching call, or calls.size() when there is none.
    const auto at = [&](const std::string& call) { return std::find(r.calls.begin(), r.calls.end(), call) - r.calls.begin(); };
    EXPECT_LT(at("shutdown 3"), at("close 3"));
    EXPECT_EQ(count(r, "close 3"), 1u);
    // closedBy maps each handle to the thread that closed it, and that must not be this test
    // thread, which made the failing send.
    EXPECT_NE(r.closedBy.at(3), std::this_thread::get_id());
}

TEST_F(ClientTest, SendsWholeFramesAndDropsThemWhileDisconnected)
{
    // Before any connection: dropped without a trace.
    client.sendBytes(kType4);
    IPCPrefsUpdateMessage invalid;
    // A message with the unknown type 9, which sendMessage must not put on the wire.
    invalid.setType(9);
    client.start();
    ASSERT_TRUE(waitForCall("send 3"));
    client.sendMessage(invalid);
    client.sendMessage(IPCMessage(IPCMessageType::SettingsUpdate));
    // An empty buffer is not sent either. Only the connection's type-1 frame and the settings
    // update reach socket 3.
    client.sendBytes({});
    ASSERT_TRUE(sockets.waitUntil([](const Record& r) { return r.sends.size() == 2; }));
    EXPECT_EQ(sentOn(sockets.record(), 3), (std::vector<Bytes> {kType1, kType4}));
}

TEST_F(ClientTest, StopEndsAReaderThatWaitsToReconnect)
{
    sockets.failNextConnect(ECONNREFUSED);
    client.start();
    sleeper.waitForSleeps(1);
    // The reader is sleeping before a reconnect when stop is called, and stop ends it without a
    // tick.
    client.stop();
    // Started again, it connects at once.
    client.start();
    ASSERT_TRUE(waitForCall("send 4"));
    client.stop();
    // Stopping a connected client makes closing its socket the last recorded call.
    EXPECT_EQ(sockets.record().calls.back(), "close 4");
}

TEST_F(ClientTest, SaysOnceThatTheServerCantBeReachedUntilItAnswersAgain)
{
    using Events = std::vector<std::string>;
    // Refused once while it starts, then there: never unreachable.
    sockets.failNextConnect(ECONNREFUSED);
    client.start();
    sleeper.waitForSleeps(1);
    EXPECT_EQ(client.events(), Events {});
    sleeper.tick();
    ASSERT_TRUE(client.waitForEvents(1));
    EXPECT_EQ(client.events(), Events {"connected"});

    // It ends: unreachable at once, and not again while three attempts fail; then back.
    for (int i = 0; i < 3; ++i)
        sockets.failNextConnect(ECONNREFUSED);
    sockets.pushBytes(kType4);
    sockets.push(Peer::EndOfStream);
    // Sleeps 2 to 4 follow the first client's earlier sleep. Through all three refusals the client
    // reports unreachable only once.
    for (std::size_t sleeps = 2; sleeps <= 4; ++sleeps) {
        sleeper.waitForSleeps(sleeps);
        EXPECT_EQ(client.events(), (Events {"connected", "unreachable"}));
        sleeper.tick();
    }
    ASSERT_TRUE(client.waitForEvents(3));
    EXPECT_EQ(client.events(), (Events {"connected", "unreachable", "connected"}));
    client.stop();
    // Stopping must not add an "unreachable" event.
    EXPECT_EQ(client.events().size(), 3u) << "a stop is no lost server";

    // Never there: unreachable at the second refusal.
    platform::FakeSleeper wait;
    // A new client on the same layer but with its own sleeper, so its sleep counts start from
    // zero.
    RecordingClient absent {IPCClientServices {&sockets, &wait, [] { return std::string("/run/test/vlmlisten"); }}};
    for (int i = 0; i < 3; ++i)
        sockets.failNextConnect(ECONNREFUSED);
    absent.start();
    wait.waitForSleeps(1);
    EXPECT_EQ(absent.events(), Events {});
    wait.tick();
    wait.waitForSleeps(2);
    // It is the second refusal that brings the report, just as a single refusal during start
    // brought none above.
    EXPECT_EQ(absent.events(), Events {"unreachable"});
    wait.tick();
    wait.waitForSleeps(3);
    EXPECT_EQ(absent.events(), Events {"unreachable"});
    absent.stop();
}
