// The pointer and session stand-ins: the fake screen follows injected moves within its
// monitors, the in-memory mouse acceleration logs its writes, and system programs are opened by
// bare name only.

#include "platform/input/MouseParameters.h"
#include "platform/process/ProcessLauncher.h"
#include "platform/input/ScreenInfo.h"
#include "platform/input/SessionControl.h"
#include "platform/input/fakes/FakeInputSink.h"
#include "platform/input/fakes/FakeScreen.h"

#include <cerrno>
#include <gtest/gtest.h>

using namespace platform;

TEST(FakeScreen, MovesThePointerByInjectedMovesHeldWithinItsMonitors)
{
    FakeInputSink inner;
    FakeScreen screen(inner);
    // Two monitors side by side give a span from x 0 to 3840, to which moves are clamped.
    screen.setMonitors({{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}});
    screen.setCursor({1900, 500});

    const InjectedInput moves[] = {InjectedInput::mouse(mouseevent::Move, 0, 50, -10),
                                   InjectedInput::mouse(mouseevent::LeftDown), // no move
                                   InjectedInput::key(0x41, false)};
    EXPECT_EQ(screen.send(moves), 3u);
    // 1900 + 50 and 500 - 10: the move crosses onto the second monitor, while the button and key
    // inputs leave the pointer where it is.
    EXPECT_EQ(screen.cursor(), (ScreenPoint{1950, 490}));
    EXPECT_EQ(inner.batches().size(), 1u) << "every batch goes on unchanged";

    const InjectedInput far[] = {InjectedInput::mouse(mouseevent::Move, 0, 30000, -30000)};
    screen.send(far);
    // A move of 30000 right and 30000 up clamps to the span's last column, 3840 - 1, and its top
    // row, 0.
    EXPECT_EQ(screen.cursor(), (ScreenPoint{3839, 0}));

    ScreenRect monitor;
    ASSERT_TRUE(screen.nearestMonitor({3839, 0}, monitor));
    EXPECT_EQ(monitor, (ScreenRect{1920, 0, 3840, 1080}));
    // For (-50, 2000) the first monitor is 50 and 921 pixels off and the second 1970 and 921, so
    // the first is nearest.
    ASSERT_TRUE(screen.nearestMonitor({-50, 2000}, monitor));
    EXPECT_EQ(monitor, (ScreenRect{0, 0, 1920, 1080})) << "the nearest one for a point off every monitor";

    screen.failCursor(true);
    ScreenPoint point;
    EXPECT_FALSE(screen.cursorPosition(point));
    screen.failMonitor(true);
    EXPECT_FALSE(screen.nearestMonitor({0, 0}, monitor));

    SessionlessScreenInfo none;
    EXPECT_FALSE(none.cursorPosition(point));
    EXPECT_FALSE(none.nearestMonitor({0, 0}, monitor));
}

TEST(InMemoryMouseParameters, StartsAtTheSystemDefaultAndLogsEveryWrite)
{
    std::vector<std::string> log;
    InMemoryMouseParameters parameters([&](const std::string& line) { log.push_back(line); });
    AccelerationTriple values{};
    ASSERT_TRUE(parameters.getMouse(values));
    EXPECT_EQ(values, (AccelerationTriple{6, 10, 1}));
    // The persist and broadcast flags do not change what is stored: the next read returns the
    // values as given.
    EXPECT_TRUE(parameters.setMouse({7, 64, 1}, true, true));
    ASSERT_TRUE(parameters.getMouse(values));
    EXPECT_EQ(values, (AccelerationTriple{7, 64, 1}));
    // Only the write is logged, not the reads.
    EXPECT_EQ(log, std::vector<std::string>{"Mouse acceleration set to 7 64 1"});

    std::vector<std::string> sessionLog;
    LoggingSessionControl session([&](const std::string& line) { sessionLog.push_back(line); });
    // LoggingSessionControl reports success and logs one line per request.
    EXPECT_TRUE(session.lockSession());
    EXPECT_EQ(sessionLog, std::vector<std::string>{"Session lock requested"});
}

TEST(ProcessLauncher, OpensSystemProgramsByBareNameOnly)
{
    PosixProcessLauncher launcher;
    // Relies on a program named true in the system's folders; the launcher returns 0 on success
    // and an errno value otherwise.
    EXPECT_EQ(launcher.openSystemProgram("true.exe"), 0) << "found in the system's folders, \".exe\" dropped";
    EXPECT_EQ(launcher.openSystemProgram("no-such-program-anywhere.exe"), ENOENT);
    // A name with a path part, absolute or relative, and an empty name give EINVAL, not ENOENT.
    EXPECT_EQ(launcher.openSystemProgram("/bin/true"), EINVAL);
    EXPECT_EQ(launcher.openSystemProgram("../true"), EINVAL);
    EXPECT_EQ(launcher.openSystemProgram(""), EINVAL);
}
