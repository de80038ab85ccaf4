/*
 * Tests LogManager. Each log call prints a formatted line to the console stream at once and, when
 * logging is enabled, queues it for a writer thread that appends batches to a file with CR LF line
 * ends. The fixture hands the logger a FakeClock and a FakeSleeper, so a test controls time and
 * steps the writer one batch at a time with runBatch; start() must come first so the writer is
 * already asleep. The console is a tmpfile that printed() reads back. Death tests exercise the
 * process-wide instance and logMessage while std::exit runs.
 */
#include "common/system/LogManager.h"

#include "common/system/DataFolders.h"
#include "platform/process/ProcessIds.h"
#include "platform/time/fakes/FakeClock.h"
#include "platform/files/fakes/FakeKnownFolders.h"
#include "platform/time/fakes/FakeSleeper.h"

#include "TempDir.h"

#include <cstdio>
#include <fcntl.h>
#include <ctime>
#include <functional>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

// 2026-12-13 23:45:01 in the zone the tests run in (UTC).
const system_clock::time_point kStart = sys_days{year{2026} / 12 / 13} + hours{23} + minutes{45} + seconds{1};
// kStart formatted in UTC: as a line stamp, and in compact digits inside the log file's name.
const char* const kStamp = "2026-12-13 23:45:01";
const char* const kFileName = "velmoralogging_20261213234501.log";

// A logger on a fake clock and sleeper that prints into a temporary file, in UTC.
class LogManagerTest : public testing::Test {
protected:
    // The tz member sets TZ=UTC before this body runs, and tzset makes the C library re-read it,
    // so the logger's local-time stamps match kStamp.
    LogManagerTest()
    {
        tzset();
    }
    ~LogManagerTest() override
    {
        // The logger goes first, so its writer thread and any final writes finish while the
        // console stream is still open.
        logger.reset();
        std::fclose(console);
    }

    // Everything the logger printed so far.
    std::string printed()
    {
        // Flushes and rewinds to read everything, then seeks back to the end so the logger's next
        // lines append after the existing text on this shared FILE*.
        std::fflush(console);
        std::rewind(console);
        std::string text;
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, console)) > 0;)
            text.append(buf, n);
        std::fseek(console, 0, SEEK_END);
        return text;
    }

    // One writer cycle: lets the sleeping writer run its next batch and waits until it sleeps again.
    void runBatch()
    {
        // The writer enters a new sleep only after writing its batch, so waiting for one more
        // sleep than before the tick means the batch is on disk when this returns.
        sleeps_ = sleeper.durations().size();
        sleeper.tick();
        sleeper.waitForSleeps(sleeps_ + 1);
    }

    // Switches logging on and waits until the writer sleeps after its first (empty) batch.
    void start()
    {
        // Enabling starts the writer thread; its first batch is empty because nothing is queued
        // yet.
        const std::size_t before = sleeper.durations().size();
        logger->setEnabled(true);
        sleeper.waitForSleeps(before + 1);
    }

    // The start of a line logged now by this thread.
    std::string linePrefix(char level)
    {
        // Rebuilds the expected start from the fake clock in UTC: stamp, two blanks, process id,
        // thread id, then the level, a colon and a blank. It only matches lines logged on this
        // thread.
        const std::time_t t = system_clock::to_time_t(clock.now());
        std::tm utc{};
        gmtime_r(&t, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &utc);
        return std::string(stamp) + "  " + std::to_string(platform::currentProcessId()) + " "
            + std::to_string(platform::currentThreadId()) + " " + level + ": ";
    }

    testsupport::ScopedEnv tz{"TZ", "UTC"};
    testsupport::TempDir dir;
    platform::FakeClock clock{kStart};
    platform::FakeSleeper sleeper;
    std::FILE* console = std::tmpfile();
    // Declared after clock, sleeper and console, so those are built before the logger and outlive
    // it.
    std::unique_ptr<LogManager> logger = std::make_unique<LogManager>(clock, sleeper, console);

private:
    std::size_t sleeps_ = 0;
};

std::size_t lineCount(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

TEST_F(LogManagerTest, LineFormatAndCut)
{
    const std::string longText(3000, 'm');
    struct Case {
        const char* name;
        std::function<void(LogManager&)> log;
        std::string message;
    };
    // Messages follow printf rules and are cut to 2046 bytes: 2046 stays whole, while 2047 and
    // 3000 lose everything past byte 2046. Trailing CR and LF are stripped, so "done\r\n\n"
    // becomes "done", but a line feed inside the text stays.
    const Case cases[] = {
        {"plain", [](LogManager& m) { m.log('E', "started"); }, "started"},
        {"printf-rules", [](LogManager& m) { m.log('E', "%s=%d (%#x)", "key", 42, 42); }, "key=42 (0x2a)"},
        {"2046-kept-whole", [&](LogManager& m) { m.log('E', "%s", longText.substr(0, 2046).c_str()); },
         longText.substr(0, 2046)},
        {"2047-cut", [&](LogManager& m) { m.log('E', "%s", longText.substr(0, 2047).c_str()); }, longText.substr(0, 2046)},
        {"3000-cut", [&](LogManager& m) { m.log('E', "%s", longText.c_str()); }, longText.substr(0, 2046)},
        // A message's own line ends go: each line ends in exactly one line feed.
        {"own-line-feeds-dropped", [](LogManager& m) { m.log('E', "done\n"); }, "done"},
        {"own-line-ends-dropped", [](LogManager& m) { m.log('E', "%s", "done\r\n\n"); }, "done"},
        {"inner-line-feed-kept", [](LogManager& m) { m.log('E', "one\ntwo"); }, "one\ntwo"},
    };
    for (const Case& c : cases) {
        // Only this case's new output is compared, because the console keeps every earlier case's
        // lines.
        const std::size_t before = printed().size();
        c.log(*logger);
        EXPECT_EQ(printed().substr(before), linePrefix('E') + c.message + "\n") << c.name;
    }
}

TEST_F(LogManagerTest, DisabledLoggingWritesNoFile)
{
    // With logging off, a log folder alone creates no file and logFilePath stays empty, while the
    // line still reaches the console.
    logger->setLogDir(dir.str());
    logger->log('W', "console only");

    EXPECT_EQ(printed(), linePrefix('W') + "console only\n");
    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_EQ(logger->logFilePath(), "");
}

// Standard output led into a pipe (or a file) is fully buffered: without a flush per line, the
// program's log would reach its reader only when the buffer fills or the program ends.
TEST(LogManagerConsole, EachLineReachesAPipeAsItIsLogged)
{
    // A non-blocking read end turns a line stuck in the stream's buffer into a failed read instead
    // of a hang.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
    std::FILE* pipe = ::fdopen(ends[1], "w");
    ASSERT_NE(pipe, nullptr);
    platform::FakeClock clock{kStart};
    platform::FakeSleeper sleeper;
    {
        // The inner scope destroys the logger before the write end is closed.
        LogManager logger(clock, sleeper, pipe);
        std::string read;
        for (const char* message : {"first", "second"}) {
            logger.log('W', "%s", message);
            char buf[4096];
            const ssize_t n = ::read(ends[0], buf, sizeof buf);
            ASSERT_GT(n, 0) << "\"" << message << "\" is still in the stream's buffer";
            read.assign(buf, static_cast<std::size_t>(n));
            // Compares from the level onward, since the stamp and ids vary.
            EXPECT_EQ(read.substr(read.find("W: ")), std::string("W: ") + message + "\n");
        }
    }
    std::fclose(pipe);
    ::close(ends[0]);
}

TEST_F(LogManagerTest, FileIsNamedAtTheFirstBatchInTheUserFolderWithCrLf)
{
    // No setLogDir call here: the logger must fall back to userDataDir, which this start-up sets.
    platform::FakeKnownFolders known;
    known.folders[platform::KnownFolder::LocalAppData] = std::make_pair(platform::S_OK, dir.str());
    testing::internal::CaptureStdout();
    initPathsAndKeyNames(known);
    testing::internal::GetCapturedStdout();

    start();
    // After three seconds the name reads 23:45:04 rather than kStart's :01.
    clock.advance(seconds{3}); // the name takes the time of the first batch with lines
    logger->log('W', "first");
    logger->log('E', "two\nlines");
    runBatch();

    const std::string expectedPath = userDataDir() + "/velmoralogging_20261213234504.log";
    EXPECT_EQ(logger->logFilePath(), expectedPath);
    const std::string stamp = "2026-12-13 23:45:04  " + std::to_string(platform::currentProcessId()) + " "
        + std::to_string(platform::currentThreadId());
    // In the file every line ends in CR LF, and the inner line feed becomes CR LF as well. So
    // "two\nlines" adds two file lines, three in all, and "third" later makes four.
    EXPECT_EQ(testsupport::readFile(expectedPath), stamp + " W: first\r\n" + stamp + " E: two\r\nlines\r\n");
    // Owner read and write only, that is mode 0600.
    EXPECT_EQ(fs::status(expectedPath).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
        << "private to the user";

    // A later folder changes nothing: the file keeps its name.
    logger->setLogDir(dir.str() + "/elsewhere");
    logger->log('W', "third");
    runBatch();
    EXPECT_EQ(lineCount(testsupport::readFile(expectedPath)), 4u);
    EXPECT_FALSE(fs::exists(dir / "elsewhere"));
}

TEST_F(LogManagerTest, QueueHoldsAtMostOneThousandLines)
{
    logger->setLogDir(dir.str());
    start();
    for (int i = 1; i <= 1001; ++i)
        logger->log('W', "line %d", i);
    runBatch();

    const std::string file = testsupport::readFile(dir / kFileName);
    EXPECT_EQ(lineCount(file), 1000u);
    EXPECT_NE(file.find("W: line 1000\r\n"), std::string::npos);
    EXPECT_EQ(file.find("W: line 1001\r\n"), std::string::npos);
    EXPECT_NE(printed().find("W: line 1001\n"), std::string::npos);
}

TEST_F(LogManagerTest, SwitchingOffWritesWhatIsPendingFirst)
{
    logger->setLogDir(dir.str());
    // A second enable must not start another writer; the single 1000 ms sleep below shows one
    // writer.
    logger->setEnabled(true);
    logger->setEnabled(true);
    sleeper.waitForSleeps(1);
    logger->log('W', "pending");
    // Disabling writes the pending line before it returns, so the file check needs no runBatch.
    logger->setEnabled(false);

    EXPECT_EQ(testsupport::readFile(dir / kFileName), linePrefix('W') + "pending\r\n");
    EXPECT_EQ(sleeper.durations(), std::vector<milliseconds>{milliseconds{1000}}) << "one writer, once a second";
    EXPECT_FALSE(logger->isEnabled());
}

TEST_F(LogManagerTest, SixFailedOpensSwitchLoggingOffUntilSwitchedOnAgain)
{
    // The folder does not exist, so every batch's file open fails.
    logger->setLogDir(dir.str() + "/missing");
    start();
    // Each batch carrying a line is one failed open: logging stays on through five failures and
    // switches off at the sixth.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_TRUE(logger->isEnabled()) << "after " << i - 1 << " failures";
        logger->log('W', "lost %d", i);
        runBatch();
    }
    EXPECT_FALSE(logger->isEnabled());
    logger->log('W', "not queued");
    // The last tick lets the stopped writer leave its wait and end, so start can launch a new one.
    sleeper.tick(); // the writer ends after its current wait

    // The file is still expected under kFileName, stamped 23:45:01, so the name fixed at the first
    // batch is reused rather than taken from the new time.
    clock.advance(seconds{5});
    start(); // resets the count: one more failure does not switch logging off
    logger->log('W', "lost again");
    runBatch();
    EXPECT_TRUE(logger->isEnabled());

    // Once the folder exists, the next batch opens the same path and succeeds.
    fs::create_directory(dir / "missing");
    logger->log('W', "written");
    runBatch();
    EXPECT_EQ(logger->logFilePath(), dir.str() + "/missing/" + kFileName) << "the same path is tried again";
    EXPECT_EQ(testsupport::readFile(logger->logFilePath()), linePrefix('W') + "written\r\n");
}

TEST_F(LogManagerTest, RecoversAfterAWriteError)
{
    logger->setLogDir(dir.str());
    // A link to /dev/full lets the open succeed while each write fails for lack of space.
    fs::create_symlink("/dev/full", dir / kFileName); // every write to it fails: the disk is full
    start();
    logger->log('W', "lost on a full disk");
    runBatch();

    // With the link gone, the next batch creates a real file under the same name. The lost line is
    // not retried, so only the new line is in it.
    fs::remove(dir / kFileName);
    logger->log('W', "written after the disk has room");
    runBatch();
    EXPECT_EQ(testsupport::readFile(dir / kFileName), linePrefix('W') + "written after the disk has room\r\n");
    EXPECT_TRUE(logger->isEnabled());
}

TEST_F(LogManagerTest, NoUserFolderMeansNoFile)
{
    // With userDataDir empty, the logger must not build a log path at the root.
    platform::FakeKnownFolders known; // every folder query fails
    testing::internal::CaptureStdout();
    initPathsAndKeyNames(known);
    testing::internal::GetCapturedStdout();

    start();
    logger->log('W', "console only");
    runBatch();
    EXPECT_EQ(logger->logFilePath(), "");
    EXPECT_FALSE(fs::exists(std::string("/") + kFileName));
    EXPECT_NE(printed().find("W: console only\n"), std::string::npos);
}

TEST_F(LogManagerTest, TwoWritersInOneSecondShareTheFileLineByLine)
{
    // A second logger with its own sleeper and console, sharing the clock and folder, names its
    // file in the same second and so appends to the same file.
    platform::FakeSleeper otherSleeper;
    std::FILE* otherConsole = std::tmpfile();
    LogManager other(clock, otherSleeper, otherConsole);
    logger->setLogDir(dir.str());
    other.setLogDir(dir.str());
    start();
    other.setEnabled(true);
    otherSleeper.waitForSleeps(1);

    // 1000 lines each stays within the queue limit, and 2000 bytes stays below the 2046-byte cut,
    // so every line reaches the file whole.
    const std::string a(2000, 'a');
    const std::string b(2000, 'b');
    for (int i = 0; i < 1000; ++i) {
        logger->log('W', "%s", a.c_str());
        other.log('E', "%s", b.c_str());
    }
    // The other logger's batch runs on its own thread while runBatch drives this one, so both
    // write at once.
    std::thread otherBatch([&] {
        otherSleeper.tick();
        otherSleeper.waitForSleeps(2);
    });
    runBatch();
    otherBatch.join();
    EXPECT_EQ(other.logFilePath(), logger->logFilePath());

    const std::string file = testsupport::readFile(dir / kFileName);
    const std::string wholeA = " W: " + a + "\r";
    const std::string wholeB = " E: " + b + "\r";
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < file.size(); ++count) {
        const std::size_t end = file.find('\n', pos);
        ASSERT_NE(end, std::string::npos);
        const std::string_view text(file.data() + pos, end - pos);
        // Head is the 19-byte stamp plus two blanks. Tail starts at the blank after the thread id,
        // found as the second blank after position 21 (past the process id, then the thread id),
        // so it reads " W: aaa…\r".
        const std::string_view head = text.substr(0, 21); // the time stamp and two blanks
        const std::string_view tail = text.substr(text.find(' ', text.find(' ', 21) + 1));
        EXPECT_EQ(head, std::string(kStamp) + "  ") << "line " << count;
        EXPECT_TRUE(tail == wholeA || tail == wholeB) << "line " << count << " is mixed";
        pos = end + 1;
    }
    // 2000 lines in all: none lost and none split.
    EXPECT_EQ(count, 2000u);
    // Switched off before its console is closed; the logger itself is destroyed at the end of the
    // scope.
    other.setEnabled(false);
    std::fclose(otherConsole);
}

TEST(LogMessage, PrintsToStandardOutput)
{
    testing::internal::CaptureStdout();
    // logMessage goes through the process-wide logger to standard output; the pattern accepts any
    // time and ids.
    logMessage('E', "%s %d", "code", 7);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::regex_match(out, std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  \\d+ \\d+ E: code 7\n"))) << out;
}

TEST(LogMessageDeathTest, StaysUsableWhileTheProcessEndsAndWritesWhatIsPending)
{
    testsupport::TempDir dir;
    struct LateLogger {
        // This runs after the logger's exit handler. logMessage must still work there, and the
        // exit code 3 shows the process ended normally.
        ~LateLogger() { logMessage('W', "%s", "from a static destructor"); }
    };
    EXPECT_EXIT(
        {
            static LateLogger late; // destroyed after the logger's exit handler has run
            LogManager::instance().setLogDir(dir.str());
            LogManager::instance().setEnabled(true);
            logMessage('W', "%s", "pending at exit");
            std::exit(3);
        },
        testing::ExitedWithCode(3), "");

    // Exactly one file, with the velmoralogging_ prefix and the pending line, shows the exit
    // handler wrote the queued batch.
    ASSERT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    const fs::path file = fs::directory_iterator(dir.path())->path();
    EXPECT_EQ(file.filename().string().rfind("velmoralogging_", 0), 0u);
    const std::string text = testsupport::readFile(file);
    EXPECT_NE(text.find(" W: pending at exit\r\n"), std::string::npos) << text;
}

TEST(LogMessageDeathTest, LastBatchAtExitFindsTheUserFolderSetAfterTheFirstLine)
{
    testsupport::TempDir dir;
    EXPECT_EXIT(
        {
            // The logger exists (and its exit handler is registered) before the folders are set,
            // so the folders' storage would be gone before the exit handler's last batch.
            logMessage('W', "%s", "before the folders");
            platform::FakeKnownFolders known;
            known.folders[platform::KnownFolder::LocalAppData] = std::make_pair(platform::S_OK, dir.str());
            initPathsAndKeyNames(known);
            LogManager::instance().setEnabled(true);
            logMessage('W', "%s", "pending at exit");
            std::exit(3);
        },
        testing::ExitedWithCode(3), "");

    // The file must be in the user folder set after the logger was created, so the last batch at
    // exit reads the folder as it stands then.
    const fs::path user = dir.path() / "VelmoraLabsSoftware";
    std::vector<fs::path> logs;
    for (const auto& entry : fs::directory_iterator(user)) {
        if (entry.path().filename().string().rfind("velmoralogging_", 0) == 0)
            logs.push_back(entry.path());
    }
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(testsupport::readFile(logs[0]).find(" W: pending at exit\r\n"), std::string::npos);
}
