// The server's start-up, waits and refusals against the recording socket layer.

#include "common/ipc/IPCMessage.h"
#include "executive/ipc/IPCServer.h"
#include "platform/sockets/fakes/FakeLocalSocketLayer.h"
#include "platform/time/fakes/FakeSleeper.h"

#include <cerrno>
#include <gtest/gtest.h>

using platform::FakeLocalSocketLayer;

namespace {

// Answers every frame with the same bytes, to every client.
class EchoServer final : public IPCServer {
public:
    using IPCServer::IPCServer;
    // Stopping here ends the I/O thread while the object is still an EchoServer, so no frame
    // reaches onMessage while the derived part is being torn down.
    ~EchoServer() override { stop(); }

protected:
    // This runs on the I/O thread without the server's lock, and sendToAll takes that lock itself.
    // A kType1 frame from client 6 comes back to 6 as the same bytes, as the wait test checks.
    void onMessage(const std::uint8_t* frame, std::size_t size) override { sendToAll({frame, frame + size}); }
};

struct FakeServerTest : testing::Test {
    FakeLocalSocketLayer sockets;
    platform::FakeSleeper sleeper;
    std::string path = "/run/test/vlmlisten";
    // The fake layer and sleeper stand in for the system. The lambda reads path at each start, so
    // a case that clears path changes what the next start sees.
    EchoServer server {IPCServerServices {&sockets, &sleeper, [this] { return path; }}};

    // True once some recorded send to that socket carries exactly these bytes; otherwise it
    // returns whatever waitUntil returns.
    bool sentTo(platform::SocketHandle socket, const std::vector<std::uint8_t>& bytes)
    {
        return sockets.waitUntil([&](const FakeLocalSocketLayer::Record& r) {
            for (const auto& [s, b] : r.sends)
                if (s == socket && b == bytes)
                    return true;
            return false;
        });
    }
    // Waits for a recorded call string such as "accept 3 6" or "close 6".
    bool called(const std::string& call)
    {
        return sockets.waitUntil([&](const FakeLocalSocketLayer::Record& r) {
            return std::find(r.calls.begin(), r.calls.end(), call) != r.calls.end();
        });
    }
};

const std::vector<std::uint8_t> kType1 = IPCMessage(IPCMessageType::RequestConnectedDevices).toBytes();

} // namespace

TEST_F(FakeServerTest, AFailedStartIsLoggedAndLeavesNothingOpen)
{
    struct Case {
        const char* name;
        std::function<void()> script;
        const char* log;
    };
    // Each case makes one step of a start fail. An empty log text means nothing may be printed at
    // all, as when the path is empty.
    const Case cases[] = {
        {"no socket", [&] { sockets.failNextCreate(EMFILE); }, "Unable to create socket descriptor for IPC server"},
        {"no path", [&] { path.clear(); }, ""},
        {"bind", [&] { sockets.failNextBind(EADDRINUSE); }, "Unable to bind socket for IPC server 98"},
        {"listen", [&] { sockets.failNextListen(EINVAL); }, "Unable to listen on socket for IPC server"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset because the "no path" case clears path for the cases after it.
        path = "/run/test/vlmlisten";
        c.script();
        // Only calls made by this start are counted, since earlier cases leave theirs in the
        // record.
        const std::size_t callsBefore = sockets.record().calls.size();
        testing::internal::CaptureStdout();
        EXPECT_FALSE(server.start());
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(server.isRunning());
        if (*c.log != '\0')
            EXPECT_NE(log.find(c.log), std::string::npos) << log;
        else
            EXPECT_EQ(log, "");
        const auto calls = sockets.record().calls;
        const std::vector<std::string> made(calls.begin() + static_cast<std::ptrdiff_t>(callsBefore), calls.end());
        // A "create failed" entry opened nothing, so it needs no close. Any other create must be
        // matched by a close: a failed bind gives one create and one close.
        const auto created = std::count_if(made.begin(), made.end(), [](const std::string& s) { return s.rfind("create ", 0) == 0 && s != "create failed"; });
        const auto closed = std::count_if(made.begin(), made.end(), [](const std::string& s) { return s.rfind("close ", 0) == 0; });
        EXPECT_EQ(created, closed);
    }
}

TEST_F(FakeServerTest, FailedWaitsAreLoggedAndTriedAgain)
{
    // Lets the fake sleeper return at once, so the pauses after failed waits do not hold the loop.
    sleeper.release();
    // Both failures come before the connection; their errno values, 4 and 12, are what the log
    // must show.
    sockets.push(FakeLocalSocketLayer::Peer::WaitFailure, {}, EINTR);
    sockets.push(FakeLocalSocketLayer::Peer::WaitFailure, {}, ENOMEM);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(server.start());
    // The listening socket is 3, the wake-up pair 4 and 5; the client is 6.
    sockets.pushConnection();
    ASSERT_TRUE(called("accept 3 6"));
    sockets.pushBytes(kType1);
    EXPECT_TRUE(sentTo(6, kType1));
    server.stop();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Internal processing error IPCServer - error: 4\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Internal processing error IPCServer - error: 12\n"), std::string::npos) << log;
    // One pause of kFailedWaitPause per failed wait, so exactly two.
    EXPECT_EQ(sleeper.durations(), std::vector<std::chrono::milliseconds>(2, IPCServer::kFailedWaitPause));
    EXPECT_TRUE(called("close 6"));
}

TEST_F(FakeServerTest, AClientOfAnotherUserIsClosedUnread)
{
    // The peer reports user 1001 rather than the test's own user, so the server refuses it.
    sockets.setPeerUser(1001);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(server.start());
    sockets.pushConnection();
    // The refused client is closed without being read and is never counted.
    ASSERT_TRUE(called("close 6"));
    EXPECT_EQ(server.clientCount(), 0u);
    server.stop();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("IPC client runs as user 1001, not as this user; refused"),
              std::string::npos);
}
