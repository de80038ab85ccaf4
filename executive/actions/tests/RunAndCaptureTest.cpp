// Running a command line: how it is split into arguments, what is refused, and what comes back.

#include "executive/actions/RunAndCapture.h"

#include "platform/process/fakes/FakeProcessRunner.h"

#include <gtest/gtest.h>

using namespace VelmoraGeneric;
using platform::FakeProcessRunner;
using platform::ProcessOutput;

TEST(RunAndCapture, SplitsCommandLinesAsTheSystemsProgramsDo)
{
    // The cases cover several rules. Blank lines give no arguments. Quotes join text into one
    // argument, and an empty quoted pair gives an empty argument. An unclosed quote runs to the
    // end of the line. Backslashes stay literal unless they come before a quote. Two backslashes
    // before a quote give one, and the quote still opens or closes. Three give one backslash plus
    // a literal quote.
    const struct {
        const char* line;
        std::vector<std::string> arguments;
    } cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"powershell.exe -WindowStyle Hidden \"(Get-WmiObject -Namespace root/WMI -Class WmiMonitorBrightness).CurrentBrightness\"",
         {"powershell.exe", "-WindowStyle", "Hidden",
          "(Get-WmiObject -Namespace root/WMI -Class WmiMonitorBrightness).CurrentBrightness"}},
        {"  a   b\tc  ", {"a", "b", "c"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {"a \"\" b", {"a", "", "b"}},
        {"\"unclosed quote", {"unclosed quote"}},
        {R"(a\b c:\path\)", {R"(a\b)", R"(c:\path\)"}},
        {R"(\"quoted\")", {"\"quoted\""}},
        {R"("a\\" b)", {R"(a\)", "b"}},
        {R"(a\\\"b)", {R"(a\"b)"}},
    };
    // Streaming the line names the failing case in the test output.
    for (const auto& c : cases)
        EXPECT_EQ(splitCommandLine(c.line), c.arguments) << c.line;
}

TEST(RunAndCapture, RunsTheProgramWithATimeLimitAndReturnsItsOutput)
{
    FakeProcessRunner runner;
    runner.script(FakeProcessRunner::finished("50\r\n", 0));
    // The first word becomes the program and the rest its arguments. The quoted expression stays
    // one argument, and every run carries kRunAndCaptureTimeLimit.
    EXPECT_EQ(runAndCapture("powershell.exe -WindowStyle Hidden \"(Get-WmiObject).CurrentBrightness\"", runner), "50\r\n");
    ASSERT_EQ(runner.runs().size(), 1u);
    EXPECT_EQ(runner.runs()[0], (FakeProcessRunner::Run{"powershell.exe",
                                                        {"-WindowStyle", "Hidden", "(Get-WmiObject).CurrentBrightness"},
                                                        kRunAndCaptureTimeLimit}));

    // A failing program's output is still its output.
    runner.script(FakeProcessRunner::finished("not found\n", 1));
    // Exit code 1 does not empty the result; only the outcome decides.
    EXPECT_EQ(runAndCapture("tool", runner), "not found\n");
}

TEST(RunAndCapture, RefusesTooLongLinesAndGivesNothingForProgramsThatDoNotEnd)
{
    FakeProcessRunner runner;
    // 259 characters run; 260 are refused whole, never cut to a shorter command.
    const std::string fits = "tool " + std::string(kCommandLineLimit - 5, 'x');
    ASSERT_EQ(fits.size(), kCommandLineLimit);
    runAndCapture(fits, runner);
    EXPECT_EQ(runner.runs().size(), 1u);
    // One character over returns empty without starting anything, so the run count stays at 1.
    EXPECT_EQ(runAndCapture(fits + "y", runner), "");
    EXPECT_EQ(runner.runs().size(), 1u);
    // An empty line also starts no run.
    EXPECT_EQ(runAndCapture("", runner), "");
    EXPECT_EQ(runner.runs().size(), 1u);

    ProcessOutput timedOut;
    timedOut.outcome = ProcessOutput::Outcome::TimedOut;
    timedOut.output = "5";
    runner.script(timedOut);
    // Output captured before the timeout ("5") is discarded.
    EXPECT_EQ(runAndCapture("tool", runner), "") << "cut-off output is not an answer";

    ProcessOutput notStarted;
    notStarted.outcome = ProcessOutput::Outcome::NotStarted;
    runner.script(notStarted);
    EXPECT_EQ(runAndCapture("tool", runner), "");

    ProcessOutput noPipe;
    noPipe.outcome = ProcessOutput::Outcome::NoPipe;
    runner.script(noPipe);
    // Of the scripted outcomes, only NoPipe throws instead of returning empty, and its message is
    // checked exactly.
    try {
        runAndCapture("tool", runner);
        ADD_FAILURE() << "no pipe must throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "CreatePipe failed.");
    }
}

TEST(RunAndCapture, RunsARealProgramWithoutAShell)
{
    // printf from the system's program folder; the shell's characters reach it unchanged.
    EXPECT_EQ(runAndCapture(R"(printf "%s|%s" "$HOME;ls" *)"), "$HOME;ls|*");
    // A program that cannot be found yields empty rather than throwing.
    EXPECT_EQ(runAndCapture("no-such-program-anywhere --version"), "");
}
