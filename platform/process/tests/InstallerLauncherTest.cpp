/*
 * Tests the journal installer launcher. Each accepted launch appends one line with the package
 * path exactly as given to a journal file created with owner-only mode, and reports an info line
 * to the log hook. An empty path, or one holding a line break, is refused without writing
 * anything. A journal that cannot be written refuses every launch but warns only once.
 */
#include "platform/process/InstallerLauncher.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

using namespace platform;

namespace {

// One call of the log hook, holding its level letter and its text; it is comparable so a whole log
// can be checked in one expectation.
struct LogLine {
    char level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

struct InstallerJournal : ::testing::Test {
    JournalInstallerLauncher::LogHook hook()
    {
        return [this](char level, const std::string& text) { log.push_back({level, text}); };
    }

    testsupport::TempDir dir;
    std::vector<LogLine> log;
};

} // namespace

TEST_F(InstallerJournal, EachLaunchIsOneLineWithThePathAsItIs)
{
    const std::string journal = (dir / "installer.log").string();
    JournalInstallerLauncher launcher(journal, hook());
    EXPECT_TRUE(launcher.launch("/home/a user/Velmora Cache/0123ABCD"));
    EXPECT_TRUE(launcher.launch("/tmp/with \"quote\""));

    EXPECT_EQ(testsupport::readFile(journal),
              "msiexec /i /home/a user/Velmora Cache/0123ABCD\nmsiexec /i /tmp/with \"quote\"\n");
    struct stat st {};
    ASSERT_EQ(stat(journal.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(log, (std::vector<LogLine>{{'I', "Installer started: msiexec /i /home/a user/Velmora Cache/0123ABCD"},
                                         {'I', "Installer started: msiexec /i /tmp/with \"quote\""}}));
}

TEST_F(InstallerJournal, NothingStartsForAPathThatWouldBreakTheLineOrAJournalThatCannotBeWritten)
{
    const std::string journal = (dir / "installer.log").string();
    JournalInstallerLauncher launcher(journal, hook());
    EXPECT_FALSE(launcher.launch(""));
    EXPECT_FALSE(launcher.launch("/tmp/a\nmsiexec /i /tmp/forged"));
    EXPECT_FALSE(launcher.launch("/tmp/a\rb"));
    EXPECT_EQ(testsupport::readFile(journal), "");
    EXPECT_TRUE(log.empty());

    // An empty path, a folder and a device whose writes report a full disk each cannot take the
    // journal. Two launches per case show that the warning comes only once.
    for (const std::string& path : {std::string(), dir.str(), std::string("/dev/full")}) {
        log.clear();
        JournalInstallerLauncher broken(path, hook());
        EXPECT_FALSE(broken.launch("/tmp/package")) << path;
        EXPECT_FALSE(broken.launch("/tmp/package")) << path;
        ASSERT_EQ(log.size(), 1u) << path;
        EXPECT_EQ(log[0].level, 'W') << path;
    }
}
