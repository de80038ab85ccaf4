#include "platform/process/ProcessRunner.h"

#include <cerrno>
#include <chrono>
#include <gtest/gtest.h>

using namespace platform;
using Outcome = ProcessOutput::Outcome;
using namespace std::chrono_literals;

namespace {

constexpr std::chrono::milliseconds kGenerous{20s};

} // namespace

TEST(ProcessRunner, CollectsOutputAndErrorInOrderWithTheExitStatus)
{
    PosixProcessRunner runner;
    const ProcessOutput result = runner.run("/bin/sh", {"-c", "echo out; echo err >&2; echo more; exit 3"}, kGenerous);
    EXPECT_EQ(result.outcome, Outcome::Finished);
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_EQ(result.output, "out\nerr\nmore\n");
}

TEST(ProcessRunner, HandsTheArgumentsOverAsGivenAndFindsBareNamesInTheSystemFolders)
{
    PosixProcessRunner runner;
    // No shell sees them: blanks, quotes, variables and patterns arrive unchanged.
    const ProcessOutput result = runner.run("printf.exe", {"[%s]", "two words", "\"q\"", "$HOME;ls", "*", ""}, kGenerous);
    EXPECT_EQ(result.outcome, Outcome::Finished);
    EXPECT_EQ(result.output, "[two words][\"q\"][$HOME;ls][*][]");

    int error = 0;
    EXPECT_EQ(PosixProcessRunner::resolve("printf", error).rfind("/", 0), 0u);
    EXPECT_EQ(error, 0);
}

TEST(ProcessRunner, RefusesWhatItCannotStart)
{
    PosixProcessRunner runner;
    const struct {
        const char* program;
        int error;
    } cases[] = {
        {"bin/sh", EINVAL},          // relative with a folder: never looked up
        {"./sh", EINVAL},
        {"", EINVAL},
        {"/no/such/program", ENOENT},
        {"no-such-program-anywhere", ENOENT},
        {"/tmp", ENOENT},            // a folder is no program
    };
    for (const auto& c : cases) {
        const ProcessOutput result = runner.run(c.program, {}, kGenerous);
        EXPECT_EQ(result.outcome, Outcome::NotStarted) << c.program;
        EXPECT_EQ(result.error, c.error) << c.program;
        EXPECT_EQ(result.output, "") << c.program;
    }
}

TEST(ProcessRunner, EndsAProgramThatRunsPastTheTimeLimitWithWhatItStarted)
{
    PosixProcessRunner runner;
    const struct {
        const char* script;
        const char* output;
        std::chrono::milliseconds limit; // long enough for a loaded machine to start the shell
    } cases[] = {
        // A child of its own keeps the output open: the run does not wait for it.
        {"echo begun; sleep 30 & sleep 30", "begun\n", 1500ms},
        // Output closed, still running.
        {"exec >/dev/null 2>&1; sleep 30", "", 100ms},
    };
    for (const auto& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const ProcessOutput result = runner.run("/bin/sh", {"-c", c.script}, c.limit);
        EXPECT_EQ(result.outcome, Outcome::TimedOut) << c.script;
        EXPECT_EQ(result.output, c.output) << c.script;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << c.script;
    }
}
