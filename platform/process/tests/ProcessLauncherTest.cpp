/*
 * Tests the POSIX process launcher by starting a probe program that writes a report file listing
 * its arguments, working folder, process and session ids and open descriptors. The cases check
 * several things. A detached start passes arguments untouched, runs in a session of its own with
 * its standard streams on /dev/null, hands on no other descriptor and is reaped. Start failures
 * come back as errno values. A watched start reports its end on another thread.
 */
#include "platform/process/ProcessLauncher.h"

#include "TempDir.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <signal.h>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

using testsupport::eventually;

// Returns every line of `text` that begins with `prefix`, with the prefix cut off. For example,
// under "arg " the line "arg two words" gives "two words".
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line.substr(prefix.size()));
    return out;
}

struct ProcessLauncherTest : testing::Test {
    testsupport::TempDir dir;
    fs::path report = dir / "report.txt";
    // Names the report file through the environment for the fixture's lifetime, so the started
    // probe can find it.
    testsupport::ScopedEnv reportEnv {"VELMORA_LAUNCH_REPORT", report.string()};
    PosixProcessLauncher launcher;
};

} // namespace

TEST_F(ProcessLauncherTest, StartsTheProgramDetachedWithItsArgumentsAsGiven)
{
    const fs::path folder = dir / "a folder with blanks";
    fs::create_directory(folder);
    // A descriptor the starter would hand on if it were careless.
    const int leaked = ::open("/dev/zero", O_RDONLY);
    ASSERT_GE(leaked, 3);
    // Blanks, an empty string, quotes, a variable with a command separator and a pattern would
    // each be changed by a shell, so matching them line for line shows that none was involved.
    const std::vector<std::string> arguments = {"-devModel", "18", "two words", "", "\"quoted\"", "$HOME;ls", "*"};

    ASSERT_EQ(launcher.launchDetached(VELMORA_LAUNCH_PROBE, arguments, folder.string()), 0);
    ::close(leaked);
    ASSERT_TRUE(eventually([&] { return fs::exists(report); }));

    const std::string text = testsupport::readFile(report);
    EXPECT_EQ(linesStartingWith(text, "arg "), arguments);
    EXPECT_EQ(linesStartingWith(text, "cwd "), std::vector<std::string> {folder.string()});
    const auto pid = linesStartingWith(text, "pid ");
    ASSERT_EQ(pid.size(), 1u);
    EXPECT_EQ(linesStartingWith(text, "sid "), pid) << "a session of its own";
    // Only the three standard descriptors are listed, so the descriptor opened above was not
    // passed on.
    const std::vector<std::string> fds = {"0 /dev/null", "1 /dev/null", "2 /dev/null"};
    EXPECT_EQ(linesStartingWith(text, "fd "), fds);

    // Once it has ended it is reaped, not left as a zombie of this process.
    const pid_t child = static_cast<pid_t>(std::stol(pid[0]));
    // Signal 0 only checks that the pid exists, and a zombie still does. ESRCH therefore means the
    // child has been reaped.
    EXPECT_TRUE(eventually([&] { return ::kill(child, 0) != 0 && errno == ESRCH; }));
}

TEST_F(ProcessLauncherTest, AKeptWorkingFolderAndNoArguments)
{
    ASSERT_EQ(launcher.launchDetached(VELMORA_LAUNCH_PROBE, {}, ""), 0);
    ASSERT_TRUE(eventually([&] { return fs::exists(report); }));
    const std::string text = testsupport::readFile(report);
    EXPECT_TRUE(linesStartingWith(text, "arg ").empty());
    // An empty working folder keeps this process's own.
    EXPECT_EQ(linesStartingWith(text, "cwd "), std::vector<std::string> {fs::current_path().string()});
}

TEST_F(ProcessLauncherTest, ReportsWhyAProgramCouldNotStart)
{
    const fs::path notRunnable = dir.write("plain.txt", "text");
    fs::permissions(notRunnable, fs::perms::owner_read | fs::perms::owner_write);
    struct Case {
        std::string program;
        std::string folder;
        int error;
    };
    // Each case fails before anything runs, and the failure comes back as the errno value, not as
    // a started process.
    const Case cases[] = {
        {"velmora-launch-probe", "", EINVAL},        // not an absolute path: never looked up
        {"", "", EINVAL},
        {(dir / "missing").string(), "", ENOENT},
        {VELMORA_LAUNCH_PROBE, (dir / "no such folder").string(), ENOENT},
        {notRunnable.string(), "", EACCES},
    };
    for (const Case& c : cases)
        EXPECT_EQ(launcher.launchDetached(c.program, {}, c.folder), c.error) << c.program << " in " << c.folder;
    EXPECT_FALSE(fs::exists(report));
}

// A watched program's end is reported on another thread, with its exit status, or -1 when a
// signal ended it, however late it comes; a program that could not start reports nothing.
TEST_F(ProcessLauncherTest, AWatchedProgramReportsHowItEnded)
{
    struct Case {
        std::string script;
        int status;
    };
    const Case cases[] = {
        {"exit 0", 0},
        {"exit 3", 3},
        {"sleep 0.3; exit 1", 1},
        {"kill -KILL $$", -1},
    };
    for (const Case& c : cases) {
        std::mutex mutex;
        std::vector<int> statuses;
        std::thread::id reportedOn;
        ASSERT_EQ(launcher.launchWatched("/bin/sh", {"-c", c.script}, "",
                                         [&](int status) {
                                             std::lock_guard lock(mutex);
                                             statuses.push_back(status);
                                             reportedOn = std::this_thread::get_id();
                                         }),
                  0)
            << c.script;
        // The status list is read under the lock because the report arrives on another thread.
        ASSERT_TRUE(eventually([&] {
            std::lock_guard lock(mutex);
            return !statuses.empty();
        })) << c.script;
        std::lock_guard lock(mutex);
        EXPECT_EQ(statuses, std::vector<int> {c.status}) << c.script;
        EXPECT_NE(reportedOn, std::this_thread::get_id()) << c.script;
    }

    bool reported = false;
    EXPECT_EQ(launcher.launchWatched((dir / "missing").string(), {}, "", [&](int) { reported = true; }), ENOENT);
    EXPECT_FALSE(reported); // no thread watches a program that never ran
}
