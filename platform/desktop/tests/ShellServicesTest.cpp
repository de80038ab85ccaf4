// The executive shell's stand-ins: the foreground file, resume by signal, the logged tray.

#include "platform/desktop/ForegroundProbe.h"
#include "platform/process/PowerEvents.h"
#include "platform/desktop/TrayHost.h"

#include "TempDir.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

using namespace platform;

namespace {

// One file content, with the window, program path and title the probe should report for it; window
// 0 with empty strings is what each rejected content yields.
struct ForegroundCase {
    const char* name;
    std::string content;
    WindowId window;
    std::string path;
    std::string title;
};

} // namespace

TEST(FileForegroundProbe, ReadsTheWindowItsProgramAndTitle)
{
    // The file is three lines: window number, program path and title. A fault in the number line
    // (sign, trailing space, non-digit) or a file longer than kMaxFileSize leaves the whole
    // reading empty, not just the number.
    const std::vector<ForegroundCase> cases {
        {"whole", "42\n/usr/bin/editor\nreport.txt - Editor\n", 42, "/usr/bin/editor", "report.txt - Editor"},
        {"no final line end", "7\n/usr/bin/a\nTitle", 7, "/usr/bin/a", "Title"},
        {"carriage returns", "7\r\n/usr/bin/a\r\nTitle\r\n", 7, "/usr/bin/a", "Title"},
        {"process not opened", "9\n\nTitle\n", 9, "", "Title"},
        {"window only", "9\n", 9, "", ""},
        {"window 0 is none", "0\n/usr/bin/a\nT\n", 0, "", ""},
        {"not a number", "x1\n/usr/bin/a\nT\n", 0, "", ""},
        {"trailing text after the number", "12 \n/usr/bin/a\nT\n", 0, "", ""},
        {"negative", "-3\n/usr/bin/a\nT\n", 0, "", ""},
        {"empty file", "", 0, "", ""},
        {"too long", "5\n/a\n" + std::string(FileForegroundProbe::kMaxFileSize, 't'), 0, "", ""},
    };
    for (const ForegroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        FileForegroundProbe probe(dir.write("fg", c.content).string());
        // The path and title are asked for with the window the probe itself returned, so a
        // rejected file is checked against window 0.
        const WindowId window = probe.foregroundRootWindow();
        EXPECT_EQ(window, c.window);
        EXPECT_EQ(probe.programPath(window), c.path);
        EXPECT_EQ(probe.windowTitle(window), c.title);
    }
}

TEST(FileForegroundProbe, FollowsTheFileAndAnswersNothingForAnotherWindow)
{
    testsupport::TempDir dir;
    const std::string file = (dir / "fg").string();
    FileForegroundProbe probe(file);
    EXPECT_EQ(probe.foregroundRootWindow(), 0u) << "no file: no foreground window";

    ASSERT_TRUE(writeForegroundFile(file, 3, "/usr/bin/mail", "Inbox"));
    EXPECT_EQ(probe.foregroundRootWindow(), 3u);
    EXPECT_EQ(probe.programPath(4), "");
    EXPECT_EQ(probe.windowTitle(4), "");
    EXPECT_EQ(probe.programPath(3), "/usr/bin/mail");

    ASSERT_TRUE(writeForegroundFile(file, 0, "", ""));
    EXPECT_EQ(probe.foregroundRootWindow(), 0u);
    EXPECT_EQ(probe.programPath(3), "") << "an earlier reading is not reused";

    // writeForegroundFile refuses a path or title holding a line end, since either would shift the
    // lines the probe reads; the earlier content stays.
    EXPECT_FALSE(writeForegroundFile(file, 5, "/usr/bin/a\n6", "t"));
    EXPECT_FALSE(writeForegroundFile(file, 5, "/usr/bin/a", "t\r"));
    EXPECT_EQ(probe.foregroundRootWindow(), 0u) << "a refused write leaves the file";
}

namespace {

// Counted atomically: the test polls it through eventually rather than reading it once after
// raise.
struct CountingSink final : PowerEventSink {
    void resumedAutomatic() override { ++resumes; }
    std::atomic<int> resumes {0};
};

} // namespace

// SIGUSR1 stands for a resume. While a registration lives, each raise counts once in its sink;
// only one registration may exist at a time, and destroying it stops the counting.
TEST(SignalPowerEvents, EachSignalIsOneResumeOnlyWhileRegistered)
{
    SignalPowerEvents events;
    CountingSink sink;
    {
        auto registration = events.registerForSuspendResume(sink);
        ASSERT_NE(registration, nullptr);
        CountingSink other;
        EXPECT_EQ(events.registerForSuspendResume(other), nullptr) << "the signal has one owner at a time";

        ASSERT_EQ(::raise(SIGUSR1), 0);
        // Delivery is awaited with eventually rather than checked at once after raise.
        EXPECT_TRUE(testsupport::eventually([&] { return sink.resumes == 1; }));
        ASSERT_EQ(::raise(SIGUSR1), 0);
        EXPECT_TRUE(testsupport::eventually([&] { return sink.resumes == 2; }));
    }
    // Ended: the signal's former handling is back (ignored here, so the test survives it), and a
    // new registration may be made.
    std::signal(SIGUSR1, SIG_IGN);
    CountingSink later;
    auto again = events.registerForSuspendResume(later);
    ASSERT_NE(again, nullptr);
    // Dropping the second registration at once puts back the ignored handling set above, so the
    // raise below reaches neither sink.
    again.reset();
    ASSERT_EQ(::raise(SIGUSR1), 0);
    EXPECT_EQ(sink.resumes, 2);
    EXPECT_EQ(later.resumes, 0);
    std::signal(SIGUSR1, SIG_DFL);
}

namespace {

struct ClickSink final : TrayIconSink {
    void trayIconClicked(TrayClick click) override { clicks.push_back(click); }
    std::vector<TrayClick> clicks;
};

} // namespace

// The logging tray passes clicks to the sink only while its icon exists. It answers each menu with
// a choice queued by choose, or 0 when none is queued, and writes one log line per add, per menu
// and per remove of a present icon.
TEST(LoggingTrayHost, LogsTheIconAndMenusAndTakesScriptedClicksAndChoices)
{
    std::vector<std::string> log;
    LoggingTrayHost tray([&](const std::string& line) { log.push_back(line); });
    ClickSink sink;
    EXPECT_FALSE(tray.click(TrayClick::LeftUp)) << "no icon yet";
    ASSERT_TRUE(tray.addIcon("Velmora Personalization App", sink));
    EXPECT_TRUE(tray.click(TrayClick::LeftDoubleClick));
    EXPECT_EQ(sink.clicks, std::vector<TrayClick> {TrayClick::LeftDoubleClick});

    tray.choose(1002);
    const std::vector<TrayMenuItem> menu {{1, "Velmora Personalization App"}, {1002, "Drevano Kelvo"}, {2, "Exit"}};
    EXPECT_EQ(tray.showMenu(menu), 1002u);
    EXPECT_EQ(tray.showMenu(menu), 0u) << "no choice waiting: dismissed";
    tray.removeIcon();
    // A second remove with no icon writes no further log line.
    tray.removeIcon();
    EXPECT_FALSE(tray.click(TrayClick::LeftUp));
    EXPECT_EQ(log, (std::vector<std::string> {
                       "Tray icon added: Velmora Personalization App",
                       "Tray menu: 1 Velmora Personalization App | 1002 Drevano Kelvo | 2 Exit",
                       "Tray menu: 1 Velmora Personalization App | 1002 Drevano Kelvo | 2 Exit",
                       "Tray icon removed",
                   }));
}
