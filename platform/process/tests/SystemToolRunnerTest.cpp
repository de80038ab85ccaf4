/*
 * Tests the POSIX system tool runner, which records each request as one line in a journal file in
 * a folder obtained from a callback. Each tool must map to an absolute path ending in its name.
 * Requests answer as if the tool did nothing: status 0, empty output, and an elevated start that
 * succeeds. The journal is owner-only and the folder is asked for only on first use. A folder that
 * is absent or missing fails every request with a single warning.
 */
#include "platform/process/SystemToolRunner.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

using namespace platform;

namespace {

struct ToolJournal : ::testing::Test {
    // Builds a runner whose log hook records into `log` and whose folder callback always returns
    // `folder`; an empty optional means there is no folder at all.
    PosixSystemToolRunner runner(std::optional<std::string> folder)
    {
        return PosixSystemToolRunner([this](char level, const std::string& text) { log.push_back({level, text}); },
                                     [folder] { return folder; });
    }
    std::string journal() const { return testsupport::readFile(dir / kToolJournalFileName); }

    testsupport::TempDir dir;
    std::vector<std::pair<char, std::string>> log;
};

} // namespace

TEST(SystemTools, EachToolHasAnAbsolutePathEndingInItsName)
{
    for (const SystemTool tool : {SystemTool::DriverStore, SystemTool::TaskScheduler, SystemTool::Registry,
                                  SystemTool::ScriptHost, SystemTool::CommandProcessor}) {
        const std::string path = toolPath(tool);
        const std::string name = toolName(tool);
        EXPECT_EQ(path.front(), '/') << path;
        EXPECT_TRUE(path.ends_with("/" + name)) << path;
    }
}

TEST_F(ToolJournal, EveryRequestIsOneLineAndAnswersAsAToolThatDidNothing)
{
    PosixSystemToolRunner tools = runner(dir.str());
    // Here, disabling the redirection reports that nothing was disabled.
    EXPECT_FALSE(tools.disableRedirection().disabled);

    EXPECT_EQ(tools.run(SystemTool::DriverStore, {"/add-driver", "/opt/Velmora Labs/Drivers/a.inf", "/install"}), 0);
    const ToolOutput listing = tools.capture(SystemTool::DriverStore, {"/enum-drivers"});
    EXPECT_TRUE(listing.started);
    EXPECT_EQ(listing.output, "");
    EXPECT_TRUE(tools.startElevated(SystemTool::TaskScheduler, {"/delete", "/tn", "VelmoraMouseHelper", "/F"},
                                    "/opt/Velmora Labs/", true));
    EXPECT_TRUE(tools.startElevated(SystemTool::TaskScheduler, {}, "", false));
    // What would change how the line reads is escaped, so a request stays one line.
    EXPECT_EQ(tools.run(SystemTool::CommandProcessor, {"del", "", "a\"b", "c\\d", "e\nf\rg\th\x01i\x7f", "ü"}), 0);

    // Arguments that are empty, hold blanks or hold escaped characters are quoted, while plain
    // ones and non-ASCII text such as ü stay bare. The folder follows "in" and is quoted in both
    // elevated lines, and "hidden" ends a hidden elevated line.
    EXPECT_EQ(journal(),
              "run /usr/sbin/pnputil /add-driver \"/opt/Velmora Labs/Drivers/a.inf\" /install\n"
              "capture /usr/sbin/pnputil /enum-drivers\n"
              "elevated /usr/sbin/schtasks /delete /tn VelmoraMouseHelper /F in \"/opt/Velmora Labs/\" hidden\n"
              "elevated /usr/sbin/schtasks in \"\"\n"
              "run /usr/sbin/cmd del \"\" \"a\\\"b\" \"c\\\\d\" \"e\\nf\\rg\\th\\x01i\\x7f\" ü\n");
    struct stat st {};
    ASSERT_EQ(stat((dir / kToolJournalFileName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(log.empty());
}

TEST_F(ToolJournal, NothingIsAskedOfTheFolderBeforeTheFirstRequest)
{
    int asked = 0;
    // Counts calls of the folder callback. Constructing the runner must not call it; only the
    // first request does.
    PosixSystemToolRunner tools({}, [&] {
        ++asked;
        return std::optional<std::string>(dir.str());
    });
    EXPECT_EQ(asked, 0);
    tools.run(SystemTool::Registry, {"DELETE"});
    EXPECT_EQ(asked, 1);
}

TEST_F(ToolJournal, AJournalThatCannotBeWrittenFailsEveryRequestAndWarnsOnce)
{
    for (const std::optional<std::string>& folder :
         {std::optional<std::string>(), std::optional<std::string>((dir / "missing").string())}) {
        log.clear();
        PosixSystemToolRunner tools = runner(folder);
        EXPECT_EQ(tools.run(SystemTool::DriverStore, {"/install"}), kToolNotStarted);
        const ToolOutput listing = tools.capture(SystemTool::DriverStore, {"/enum-drivers"});
        EXPECT_FALSE(listing.started);
        // With no journal, capture reports ENOENT as its start error, for both the absent and the
        // missing folder.
        EXPECT_EQ(listing.error, ENOENT);
        EXPECT_FALSE(tools.startElevated(SystemTool::TaskScheduler, {}, "/", true));
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].first, 'W');
    }
    // After the loop, `log` holds the warning for the missing folder. Its text names the full
    // journal path and the system's text for the error.
    EXPECT_EQ(log[0].second, "Cannot write the system tools' journal " + (dir / "missing" / kToolJournalFileName).string()
                                 + ": No such file or directory");
}
