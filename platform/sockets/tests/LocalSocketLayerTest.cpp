/*
 * Checks PosixLocalSocketLayer against real sockets made in a temporary folder. A fixture builds a
 * listener on a socket file, connects a client through a separate layer object and accepts that
 * connection, so most tests start from two connected ends. TearDown closes those two ends, and the
 * Listener's destructor closes the listening socket. The tests cover the socket file's mode and
 * peer user, whole delivery of large sends, failure toward a closed peer, wake-up by shutdown,
 * partial sends that never wait, in-process pairs, and which paths bind and connect.
 */
#include "platform/sockets/LocalSocketLayer.h"

#include "TempDir.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Runs create, bind and listen in that order, with a backlog of 1, stopping at the first failure.
// `error` holds that failure's errno. The handle is kept even when bind or listen fails, so the
// destructor still closes it.
struct Listener {
    PosixLocalSocketLayer layer;
    SocketHandle socket = kInvalidSocket;
    int error = 0;

    explicit Listener(const std::string& path)
    {
        socket = layer.create(error);
        if (socket != kInvalidSocket && (error = layer.bind(socket, path)) == 0)
            error = layer.listen(socket, 1);
    }
    ~Listener()
    {
        if (socket != kInvalidSocket)
            layer.close(socket);
    }
};

// When connect fails, the new handle is closed before returning kInvalidSocket, so a failed
// attempt leaves no open socket while `error` keeps the connect errno.
SocketHandle connectTo(LocalSocketLayer& layer, const std::string& path, int& error)
{
    SocketHandle s = layer.create(error);
    if (s == kInvalidSocket)
        return s;
    error = layer.connect(s, path);
    if (error != 0) {
        layer.close(s);
        return kInvalidSocket;
    }
    return s;
}

// Uses lstat so the socket file itself is examined rather than a link target. A missing file gives
// 0, so S_ISSOCK fails instead of reading garbage.
mode_t modeOf(const fs::path& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

} // namespace

// A listener in a private folder, a client connected to it and the accepted end.
struct PosixLocalSocketPair : testing::Test {
    testsupport::TempDir dir;
    std::string path = (dir / "sock").string();
    std::unique_ptr<Listener> server;
    PosixLocalSocketLayer layer;
    SocketHandle client = kInvalidSocket;
    SocketHandle accepted = kInvalidSocket;

    void SetUp() override
    {
        // No umask protects the socket file here: its mode must come from the bind itself.
        const mode_t oldMask = ::umask(0);
        server = std::make_unique<Listener>(path);
        ::umask(oldMask);
        ASSERT_EQ(server->error, 0);
        int error = 0;
        client = connectTo(layer, path, error);
        ASSERT_NE(client, kInvalidSocket) << error;
        // Accepts through the fixture's layer on the Listener's handle; handles are plain
        // descriptors, so any layer object can use them.
        accepted = layer.accept(server->socket, error);
        ASSERT_NE(accepted, kInvalidSocket) << error;
    }
    void TearDown() override
    {
        for (const SocketHandle s : {client, accepted})
            if (s != kInvalidSocket)
                layer.close(s);
    }
};

TEST_F(PosixLocalSocketPair, SocketFileIsPrivateAndPeerIsThisUser)
{
    EXPECT_TRUE(S_ISSOCK(modeOf(path)));
    // Masking with 07777 drops the file-type bits, so the permission bits must be exactly owner
    // read and write (0600), with nothing for group or others.
    EXPECT_EQ(modeOf(path) & 07777, static_cast<mode_t>(S_IRUSR | S_IWUSR));
    uid_t user = 12345;
    EXPECT_EQ(layer.peerUser(client, user), 0);
    EXPECT_EQ(user, layer.currentUser());
    EXPECT_EQ(layer.peerUser(accepted, user), 0);
    EXPECT_EQ(user, ::geteuid());
}

TEST_F(PosixLocalSocketPair, SendAllDeliversLargeBuffersWhole)
{
    // Far more than the socket buffer holds, so the sender must continue after partial sends.
    std::vector<std::uint8_t> data(4 << 20);
    // The uint8_t counter wraps, giving 0..255 over and over (byte 256 is 0 again), so a dropped
    // or reordered chunk breaks the final comparison.
    std::iota(data.begin(), data.end(), std::uint8_t {0});
    int sendResult = -1;
    // The sender needs its own thread: once the socket buffer fills, sendAll blocks until this
    // thread drains bytes through receive.
    std::thread sender([&] { sendResult = layer.sendAll(client, data.data(), data.size()); });

    std::vector<std::uint8_t> got;
    std::uint8_t buffer[2048];
    int error = 0;
    while (got.size() < data.size()) {
        const auto n = layer.receive(accepted, buffer, sizeof buffer, error);
        ASSERT_GT(n, 0) << error;
        got.insert(got.end(), buffer, buffer + n);
    }
    sender.join();
    EXPECT_EQ(sendResult, 0);
    EXPECT_TRUE(got == data);
}

TEST_F(PosixLocalSocketPair, SendToClosedPeerFailsWithoutSignal)
{
    layer.close(accepted);
    accepted = kInvalidSocket;
    const std::uint8_t byte = 0;
    // Without MSG_NOSIGNAL the second send would end this process with SIGPIPE.
    int result = 0;
    // Stops at the first send that reports an error; within three tries that error must be EPIPE.
    for (int i = 0; i < 3 && result == 0; ++i)
        result = layer.sendAll(client, &byte, 1);
    EXPECT_EQ(result, EPIPE);
}

TEST_F(PosixLocalSocketPair, ShutdownWakesAWaitingReader)
{
    SocketWait woke = SocketWait::Failed;
    // The one-hour timeout means only the shutdown can end this wait while the test runs.
    std::thread reader([&] {
        int e = 0;
        woke = layer.waitReadable(client, std::chrono::hours(1), e);
    });
    // The shutdown may come before or after the reader starts waiting; either way the wait sees a
    // shut-down socket as readable.
    layer.shutdown(client);
    reader.join();
    EXPECT_EQ(woke, SocketWait::Readable);
    std::uint8_t buffer[16];
    int error = 0;
    EXPECT_EQ(layer.receive(client, buffer, sizeof buffer, error), 0);
    // Shutting down the client ends both directions, so the accepted end reaches end of stream and
    // a zero-timeout wait reports it at once.
    EXPECT_EQ(layer.waitReadable(accepted, std::chrono::milliseconds(0), error), SocketWait::Readable);
}

TEST_F(PosixLocalSocketPair, SendAvailableNeverWaitsAndWaitAnySaysWhenThereIsRoom)
{
    // Far more than the socket buffer holds: only part of it goes, at once.
    const std::vector<std::uint8_t> data(4 << 20, 0x5A);
    std::size_t sent = 0;
    ASSERT_EQ(layer.sendAvailable(client, data.data(), data.size(), sent), 0);
    ASSERT_GT(sent, 0u);
    ASSERT_LT(sent, data.size());
    std::size_t more = 1;
    EXPECT_EQ(layer.sendAvailable(client, data.data(), data.size(), more), 0);
    EXPECT_EQ(more, 0u) << "a full socket takes nothing and is no error";

    int error = 0;
    // Each entry is initialized as {socket, wantWrite}: the client is watched for room to send,
    // while the accepted end is watched only for bytes.
    SocketPoll polls[] = {{client, true}, {accepted, false}};
    // With a zero timeout, the accepted end already holds bytes, while the full client has no
    // room, so only polls[1] is set.
    ASSERT_EQ(layer.waitAny(polls, std::chrono::milliseconds(0), error), SocketWait::Readable);
    EXPECT_FALSE(polls[0].writable);
    EXPECT_FALSE(polls[0].readable);
    EXPECT_TRUE(polls[1].readable);
    // Once the peer has read it all, the writer has room again.
    std::vector<std::uint8_t> buffer(1 << 16);
    for (std::size_t got = 0; got < sent;)
        got += static_cast<std::size_t>(layer.receive(accepted, buffer.data(), buffer.size(), error));
    // The ten-second timeout only guards against a hang; the wait should return as soon as the
    // drained socket makes the client writable.
    ASSERT_EQ(layer.waitAny(polls, std::chrono::seconds(10), error), SocketWait::Readable);
    EXPECT_TRUE(polls[0].writable);
    EXPECT_FALSE(polls[1].readable);

    layer.close(accepted);
    accepted = kInvalidSocket;
    // Toward a closed peer, the non-waiting send reports EPIPE just as sendAll does.
    EXPECT_EQ(layer.sendAvailable(client, data.data(), 1, sent), EPIPE);
}

TEST(PosixLocalSocketLayer, APairCarriesBytesBothWays)
{
    PosixLocalSocketLayer layer;
    SocketHandle a = kInvalidSocket, b = kInvalidSocket;
    ASSERT_EQ(layer.createPair(a, b), 0);
    ASSERT_EQ(layer.setNonBlocking(b), 0);
    std::uint8_t buffer[4];
    int error = 0;
    // Only b was made non-blocking, so an empty receive on it returns -1 with EAGAIN instead of
    // waiting for a.
    EXPECT_EQ(layer.receive(b, buffer, sizeof buffer, error), -1);
    EXPECT_EQ(error, EAGAIN) << "a non-blocking socket does not wait";
    const std::uint8_t byte = 7;
    ASSERT_EQ(layer.sendAll(a, &byte, 1), 0);
    EXPECT_EQ(layer.receive(b, buffer, sizeof buffer, error), 1);
    EXPECT_EQ(buffer[0], 7);
    layer.close(a);
    layer.close(b);
}

TEST(PosixLocalSocketLayer, Paths)
{
    testsupport::TempDir dir;
    dir.write("plain-file", "keep me");
    // Length of the folder path plus the separator. For example, a 20-character folder gives base
    // 21: fits is 86 characters, making a 107-character path that fills 108 bytes with its zero,
    // while tooLong's 87 characters would need 109.
    const std::size_t base = dir.str().size() + 1;
    // Leaves at least two characters for fits, so neither name is empty.
    ASSERT_LT(base + 2, kLocalSocketPathBytes);
    // Names that make the path exactly fill the address with its terminating zero, or overflow it by one.
    const std::string fits((kLocalSocketPathBytes - 1) - base, 'f');
    const std::string tooLong(kLocalSocketPathBytes - base, 'l');

    {
        // A socket file left by an earlier listener is replaced.
        Listener stale((dir / "stale").string());
        ASSERT_EQ(stale.error, 0);
    }
    // Each expected errno is checked for the bind; the connect is only expected to succeed exactly
    // when the bind did.
    struct Case {
        std::string name;
        int error;
    } const cases[] = {
        {"stale", 0},
        {fits, 0},
        {tooLong, ENAMETOOLONG},
        {"plain-file", EADDRINUSE},
        {"missing-folder/sock", ENOENT},
    };
    for (const Case& c : cases) {
        // Socket files from earlier cases stay in the folder; closing a Listener does not remove
        // them.
        Listener server((dir / c.name).string());
        EXPECT_EQ(server.error, c.error) << c.name;
        PosixLocalSocketLayer layer;
        int error = 0;
        const SocketHandle client = connectTo(layer, (dir / c.name).string(), error);
        EXPECT_EQ(client != kInvalidSocket, c.error == 0) << c.name;
        // Only the over-long path has a pinned connect errno, matching the documented
        // ENAMETOOLONG.
        if (c.name == tooLong) {
            EXPECT_EQ(error, ENAMETOOLONG);
        }
        if (client != kInvalidSocket)
            layer.close(client);
    }
    // The bind refused the plain file without replacing or altering its contents.
    EXPECT_EQ(testsupport::readFile(dir / "plain-file"), "keep me");
}
