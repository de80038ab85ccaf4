#include "platform/process/ProcessLauncher.h"

#include "TempDir.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <signal.h>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

using testsupport::eventually;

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
    const std::vector<std::string> fds = {"0 /dev/null", "1 /dev/null", "2 /dev/null"};
    EXPECT_EQ(linesStartingWith(text, "fd "), fds);

    // Once it has ended it is reaped, not left as a zombie of this process.
    const pid_t child = static_cast<pid_t>(std::stol(pid[0]));
    EXPECT_TRUE(eventually([&] { return ::kill(child, 0) != 0 && errno == ESRCH; }));
}

TEST_F(ProcessLauncherTest, AKeptWorkingFolderAndNoArguments)
{
    ASSERT_EQ(launcher.launchDetached(VELMORA_LAUNCH_PROBE, {}, ""), 0);
    ASSERT_TRUE(eventually([&] { return fs::exists(report); }));
    const std::string text = testsupport::readFile(report);
    EXPECT_TRUE(linesStartingWith(text, "arg ").empty());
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
