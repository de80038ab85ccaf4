// The control socket's commands on the fixture's devices, as a session table (a command, then
// the answer it gets), and the socket itself against lines no simulator sends.

#include "drivers/framework/FakeTimerService.h"
#include "drivers/host/ControlCommands.h"
#include "drivers/host/ControlProtocol.h"
#include "drivers/host/ControlServer.h"
#include "drivers/host/DriverHost.h"
#include "platform/sockets/LocalSocketLayer.h"
#include "platform/sockets/fakes/PeerUserSocketLayer.h"

#include "TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace driverhost;

namespace {

// line is the file line of the command, for the trace; answer holds every line that follows it,
// each ending with a newline.
struct Exchange {
    int line;
    std::string command;
    std::string answer;
};

// "> command" lines, each followed by the lines of its answer; "#" lines are comments.
std::vector<Exchange> readSession(const std::string& name)
{
    std::ifstream in(testsupport::testDataDir() / name);
    EXPECT_TRUE(in) << name;
    std::vector<Exchange> session;
    std::string text;
    // Numbering counts every line, blank and comment lines included, so a trace points at the real
    // file line.
    for (int number = 1; std::getline(in, text); ++number) {
        // Blank lines are skipped, so no expected answer can contain an empty line.
        if (text.empty() || text[0] == '#')
            continue;
        // "> " starts a new exchange; any other line joins the last one, and lines before the
        // first command are dropped.
        if (text.rfind("> ", 0) == 0)
            session.push_back({number, text.substr(2), {}});
        else if (!session.empty())
            session.back().answer += text + "\n";
    }
    return session;
}

struct Host : testing::Test {
    testsupport::TempDir dir;
    wdf::FakeTimerService timers;
    DriverHost host{dir.str(), ::geteuid(), timers};

    void SetUp() override
    {
        std::string error;
        const auto devices = readDeviceFile((testsupport::testDataDir() / "devices.json").string(), error);
        ASSERT_TRUE(devices) << error;
        ASSERT_TRUE(host.start(*devices, error)) << error;
        // The bus folder's path appears in the answers; the table writes it as BUS.
    }

    std::string run(const std::string& command)
    {
        std::string answer = runControlCommand(host, command);
        // Every occurrence is replaced: "<dir>/x" becomes "BUS/x", so the table does not depend on
        // the temporary folder.
        for (std::size_t at; (at = answer.find(dir.str())) != std::string::npos;)
            answer.replace(at, dir.str().size(), "BUS");
        return answer;
    }
};

} // namespace

TEST_F(Host, AnswersTheSessionTable)
{
    for (const Exchange& exchange : readSession("control_session.txt")) {
        SCOPED_TRACE("control_session.txt:" + std::to_string(exchange.line) + ": " + exchange.command);
        EXPECT_EQ(run(exchange.command), exchange.answer);
    }
}

TEST_F(Host, TheSocketAnswersEveryLineAndCutsOffOnlyOverlongOnes)
{
    ControlServer server(host);
    const std::string path = dir.str() + "/control";
    ASSERT_EQ(server.start(path), 0);
    platform::PosixLocalSocketLayer sockets;

    const auto exchange = [&](const std::string& bytes) {
        int error = 0;
        const platform::SocketHandle socket = sockets.create(error);
        EXPECT_EQ(sockets.connect(socket, path), 0);
        sockets.sendAll(socket, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ::shutdown(socket, SHUT_WR);
        std::string answer;
        std::uint8_t buffer[512];
        for (std::ptrdiff_t n; (n = sockets.receive(socket, buffer, sizeof buffer, error)) > 0;)
            answer.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
        sockets.close(socket);
        return answer;
    };
    // CRLF is taken as a line end, and each of the three lines gets its own answer, in order: the
    // empty line too.
    EXPECT_EQ(exchange("wheel mouse 1\r\nfrobnicate\n\n"),
              "system 01 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00\nok\n"
              "error: unknown command \"frobnicate\" (try help)\n"
              "error: empty command (try help)\n");
    // 19 bytes, including the escape byte, so the whole line is refused.
    EXPECT_EQ(exchange(std::string("press mouse\x1b[2J 0\n", 19)), "error: the line holds control characters\n");
    // After an overlong line the connection ends: the "list" after it gets no answer.
    EXPECT_EQ(exchange(std::string(kMaxControlLine + 1, 'x') + "\nlist\n"), "error: line too long\n");
    // A line is refused as overlong even without its newline, once it passes kMaxControlLine.
    EXPECT_EQ(exchange(std::string(kMaxControlLine + 10, 'x')), "error: line too long\n");
    // A line without its end is not run.
    EXPECT_EQ(exchange("unplug mouse"), "");
    EXPECT_TRUE(host.find("mouse")->plugged());
}

TEST_F(Host, TheSocketServesOnlyTheHostsOwnUser)
{
    // Every peer reported to the server is another account than the host's.
    platform::PeerUserSocketLayer stranger(::geteuid() + 1);
    ControlServer server(host, stranger);
    const std::string path = dir.str() + "/control";
    ASSERT_EQ(server.start(path), 0);
    platform::PosixLocalSocketLayer sockets;
    int error = 0;
    const platform::SocketHandle socket = sockets.create(error);
    ASSERT_EQ(sockets.connect(socket, path), 0);
    const std::string line = "unplug mouse\n";
    sockets.sendAll(socket, reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
    std::uint8_t byte;
    // The connection is closed without a reply, and the "unplug" line is never run.
    EXPECT_LE(sockets.receive(socket, &byte, 1, error), 0); // closed without an answer
    sockets.close(socket);
    EXPECT_TRUE(host.find("mouse")->plugged());
}
