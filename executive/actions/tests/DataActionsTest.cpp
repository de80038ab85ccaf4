// The action classes that carry data of their own or ask the system: key strokes, commands,
// macros, the scroll and wheel actions, brightness, the calculator and the session lock.

#include "executive/actions/ActionClasses.h"
#include "executive/actions/ActionScheduler.h"
#include "executive/actions/KeyStroke.h"
#include "executive/actions/RunCommand.h"
#include "executive/actions/RunMacro.h"
#include "executive/actions/ScrollActions.h"
#include "executive/actions/SystemActions.h"

#include "ActionTestSupport.h"

#include "platform/desktop/fakes/FakeForegroundInfo.h"
#include "platform/process/fakes/FakeProcessLauncher.h"
#include "platform/process/fakes/FakeProcessRunner.h"
#include "platform/input/fakes/FakeSessionControl.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <limits>

using namespace actiontest;
using namespace std::chrono_literals;
using platform::FakeProcessRunner;
using platform::ProcessOutput;

namespace {

// The fake services with every optional service present.
struct AllServices : Services {
    // Fills every optional service slot, so each action here finds its service; the last test uses
    // bare Services to show what happens when the slots are empty.
    AllServices()
    {
        services.launcher = &launcher;
        services.runner = &runner;
        services.foreground = &foreground;
        services.session = &session;
        // A fixed current folder, the base against which relative command paths resolve in these
        // tests.
        services.currentFolder = [] { return std::string("/home/user/work"); };
    }
    // The batches sent since the last call, joined with " | ".
    std::string sent()
    {
        std::string text;
        for (const std::string& batch : sink.batchTexts())
            text += (text.empty() ? "" : " | ") + batch;
        sink.clear();
        return text;
    }
    // A press copy's run, then a release copy's run.
    std::pair<std::string, std::string> pressAndRelease(const WindowsAction& prototype)
    {
        // Both copies run directly, without a scheduler, so repeat fields play no part; the
        // default FakeDevice is not Bluetooth, so no keyboard pause is added either.
        prototype.pressCopy()->execute(device, services);
        std::string press = sent();
        prototype.releaseCopy()->execute(device, services);
        return {press, sent()};
    }

    FakeDevice device;
    platform::FakeProcessLauncher launcher;
    FakeProcessRunner runner;
    platform::FakeForegroundInfo foreground;
    platform::FakeSessionControl session;
};

} // namespace

TEST(KeyStroke, SendsItsModifiersAndKeyDownOnPressAndUpInReverseOnRelease)
{
    const struct {
        std::int32_t key;
        bool shift, ctrl, alt, win;
        const char* press;
        const char* release;
    } cases[] = {
        {0x41, false, false, false, false, "key down 0x41 A", "key up 0x41 A"},
        {0x41, true, true, false, false, "key down 0xa2 lctrl; key down 0xa0 lshift; key down 0x41 A",
         "key up 0x41 A; key up 0xa0 lshift; key up 0xa2 lctrl"},
        {0x74, true, true, true, true,
         "key down 0xa2 lctrl; key down 0xa4 lalt; key down 0xa0 lshift; key down 0x5b lwin; key down 0x74 f5",
         "key up 0x74 f5; key up 0x5b lwin; key up 0xa0 lshift; key up 0xa4 lalt; key up 0xa2 lctrl"},
        // A key preference without a key still sends its modifiers and key 0.
        {0, false, false, true, false, "key down 0xa4 lalt; key down 0x00", "key up 0x00; key up 0xa4 lalt"},
        // Sent as its low 16 bits.
        {0x10041, false, false, false, false, "key down 0x41 A", "key up 0x41 A"},
    };
    AllServices fake;
    for (const auto& c : cases) {
        KeyStroke stroke(c.key);
        stroke.setModifiers(c.shift, c.ctrl, c.alt, c.win);
        // All rows share one AllServices; sent() clears the sink between calls, so the rows' texts
        // do not mix.
        const auto [press, release] = fake.pressAndRelease(stroke);
        EXPECT_EQ(press, c.press) << c.press;
        EXPECT_EQ(release, c.release) << c.press;
        // The native code is 24 for every row, whatever the modifiers or key.
        EXPECT_EQ(stroke.nativeCode(fake.device), 24);
    }
}

TEST(RunCommand, BuildsAnArgumentVectorAndAWorkingFolderAndRefusesWhatCouldStartAnotherProgram)
{
    const std::string cwd = "/home/user/work";
    const struct {
        std::string command, args;
        bool started;
        std::string program;
        std::vector<std::string> arguments;
        std::string folder;
    } cases[] = {
        {"/opt/tools/tool", "-x 1", true, "/opt/tools/tool", {"-x", "1"}, "/opt/tools/"},
        // Relative to the executive's current folder; the working folder is that of the program.
        {"notepad.exe", "", true, "/home/user/work/notepad.exe", {}, "/home/user/work/"},
        {"bin/../tools/./run", "a \"two words\" b\\\"c", true, "/home/user/work/tools/run",
         {"a", "two words", "b\"c"}, "/home/user/work/tools/"},
        {"//opt//x", "", true, "/opt/x", {}, "/opt/"},
        {"../../../../x", "", true, "/x", {}, "/"},
        // A folder (a separator at the end): the whole path is the working folder.
        {"/opt/tools/", "", true, "/opt/tools/", {}, "/opt/tools/"},
        // Text that a shell would read as commands stays arguments.
        {"/bin/echo", "$HOME;rm -rf * | x", true, "/bin/echo", {"$HOME;rm", "-rf", "*", "|", "x"}, "/bin/"},
        // Refused: nothing, a quote or a control character in the program, too long a line.
        {"", "x", false, {}, {}, {}},
        {"/opt/a\" \"/bin/other", "", false, {}, {}, {}},
        {"/opt/tool\n", "", false, {}, {}, {}},
        {"/opt/t\tool", "", false, {}, {}, {}},
        {"/opt/t\x7fool", "", false, {}, {}, {}},
        {"/opt/" + std::string(252, 'x'), "", false, {}, {}, {}},
        {"/opt/" + std::string(240, 'x'), std::string(12, 'a'), false, {}, {}, {}},
    };
    // '..' and '.' segments are folded: bin/../tools/./run under /home/user/work becomes
    // /home/user/work/tools/run, and four '..' from /home/user/work stop at the root.
    for (const auto& c : cases) {
        // The launch is only computed from the command, the arguments and the current folder;
        // nothing is started.
        const std::optional<CommandLaunch> launch = commandLaunchFor(c.command, c.args, cwd);
        ASSERT_EQ(launch.has_value(), c.started) << c.command;
        if (!launch)
            continue;
        EXPECT_EQ(launch->program, c.program) << c.command;
        EXPECT_EQ(launch->arguments, c.arguments) << c.command;
        EXPECT_EQ(launch->workingFolder, c.folder) << c.command;
    }
    // The longest line that fits: the quoted program, a blank and the arguments, 259 in all.
    const std::string fits = "/opt/" + std::string(240, 'x');
    // Trace: the program is 245 characters, 247 quoted and 248 with the blank, and 11 argument
    // characters make 259. The 12-character row above reaches 260 and is refused.
    EXPECT_TRUE(commandLaunchFor(fits, std::string(11, 'a'), "/").has_value());
    // 251 x's make a 256-character program, which is 259 with the quotes and the blank. 252 x's,
    // refused above, make 260.
    EXPECT_TRUE(commandLaunchFor("/opt/" + std::string(251, 'x'), "", "/").has_value());
    // A full path beyond the system's path buffer leaves the working folder to the executive.
    const std::optional<CommandLaunch> deep = commandLaunchFor("tool", "", "/" + std::string(300, 'd'));
    ASSERT_TRUE(deep.has_value());
    // An empty working folder leaves the choice to the executive, while the launch itself still
    // goes ahead.
    EXPECT_EQ(deep->workingFolder, "");
}

TEST(RunCommand, StartsTheProgramOncePerRunOnPressOnly)
{
    AllServices fake;
    RunCommand command("tools/tool", "-v");
    // Three repeats with no delays make all three runs at the press step, so the launcher sees
    // three identical launches and the release adds none.
    command.setRepeat(3, 0, 0);
    // fake.pause doubles as the runner's sleeper; the runner is never started, so it is never
    // waited on.
    VelmoraGeneric::ActionScheduler scheduler(fake.services, fake.pause);
    EXPECT_FALSE(scheduler.runActionForDevice(fake.device, command.pressCopy()));
    EXPECT_FALSE(scheduler.runActionForDevice(fake.device, command.releaseCopy()));
    const platform::FakeProcessLauncher::Launch launch{"/home/user/work/tools/tool", {"-v"}, "/home/user/work/tools/"};
    EXPECT_EQ(fake.launcher.launches, (std::vector<platform::FakeProcessLauncher::Launch>(3, launch)));

    // Refused: nothing starts.
    fake.launcher.launches.clear();
    // A quote in the program refuses the launch, and the refusal sends no input either.
    RunCommand("/opt/a\"b", "").pressCopy()->execute(fake.device, fake.services);
    EXPECT_TRUE(fake.launcher.launches.empty());
    EXPECT_EQ(fake.sent(), "");
}

// A bound program that is not there (or may not be run) leaves a warning naming the path that was
// tried, once per press; a program that starts, and a release, leave nothing.
TEST(RunCommand, AProgramThatCannotStartIsLoggedWithItsPathOnPress)
{
    const struct {
        int error;
        std::string line; // expected in the log; "" for none
    } cases[] = {
        {0, ""},
        {ENOENT, "W: The program bound to a button could not be started: /home/user/work/apps/missing tool "
                 "(No such file or directory)"},
        {EACCES, "W: The program bound to a button could not be started: /home/user/work/apps/missing tool "
                 "(Permission denied)"},
    };
    for (const auto& c : cases) {
        AllServices fake;
        // The fake launcher reports this errno value; 0 means the start succeeded.
        fake.launcher.result = c.error;
        const RunCommand command("apps/missing tool", "--x");
        // Captures standard output, where the warning is expected to appear.
        testing::internal::CaptureStdout();
        command.pressCopy()->execute(fake.device, fake.services);
        command.releaseCopy()->execute(fake.device, fake.services);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(fake.launcher.launches.size(), 1u);
        if (c.line.empty()) {
            EXPECT_EQ(log, "") << c.error;
            continue;
        }
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        // find and rfind agree only if the line appears once, so the release adds no second
        // warning.
        EXPECT_EQ(log.find(c.line), log.rfind(c.line)) << "one line per press: " << log;
    }
}

TEST(RunMacro, RunsEveryStepAsAPressAndReleaseAndPausesForItsWaitCode)
{
    const struct {
        std::int32_t code;
        std::chrono::milliseconds pause;
    } waits[] = {{0, 0ms}, {1, 1ms}, {3, 5ms}, {7, 100ms}, {12, 5000ms}, {13, 10000ms}, {14, 0ms}, {15, 0ms}, {-1, 0ms}};
    for (const auto& w : waits)
        EXPECT_EQ(macroPause(w.code), w.pause) << w.code;

    std::vector<MacroStep> steps;
    steps.push_back({std::make_unique<CopyClipboard>(), 7});
    steps.push_back({std::make_unique<LeftClick>(false), 0});
    steps.push_back({nullptr, 3}); // a step whose action a macro cannot take: its pause stays
    steps.push_back({std::make_unique<Back>(), 13});
    auto stroke = std::make_unique<KeyStroke>(0x41);
    stroke->setModifiers(false, true, false, false);
    steps.push_back({std::move(stroke), 14});
    const RunMacro macro(std::move(steps));

    AllServices fake;
    // Each step runs as a press copy and then a release copy, each as its own batch, one step
    // after another. The macro's own release sends nothing.
    const auto [press, release] = fake.pressAndRelease(macro);
    EXPECT_EQ(press, "key down 0xa2 lctrl; key down 0x43 C | key up 0x43 C; key up 0xa2 lctrl"
                     " | mouse left down | mouse left up"
                     " | key down 0x12 alt; key down 0x25 left | key up 0x25 left; key up 0x12 alt"
                     " | key down 0xa2 lctrl; key down 0x41 A | key up 0x41 A; key up 0xa2 lctrl");
    EXPECT_EQ(release, "");
    // Only non-zero pauses are recorded: 100 ms for code 7, 5 ms for the null step's code 3, and
    // 10000 ms for code 13. Codes 0 and 14 add none, and the non-Bluetooth device adds no keyboard
    // pause.
    EXPECT_EQ(fake.pause.durations(), (std::vector<std::chrono::milliseconds>{100ms, 5ms, 10000ms}));

    // Every copy owns clones of the steps, which keep their pressed flag between runs.
    const auto copy = macro.pressCopy();
    const auto& copied = static_cast<const RunMacro&>(*copy).steps();
    ASSERT_EQ(copied.size(), 5u);
    // Distinct pointers show that the copy cloned the step actions rather than sharing them.
    EXPECT_NE(copied[0].action.get(), macro.steps()[0].action.get());
    EXPECT_EQ(copied[2].action, nullptr);
    EXPECT_EQ(copied[3].waitCode, 13);
    EXPECT_TRUE(copied[1].action->isPressed());

    // A macro without steps does nothing.
    RunMacro().pressCopy()->execute(fake.device, fake.services);
    EXPECT_EQ(fake.sent(), "");
}

TEST(ScrollActions, SendOneWheelEventOfTheirSpeedToAForegroundProgram)
{
    AllServices fake;
    const struct {
        int scrollSpeed;
        const char* up;
        const char* down;
    } cases[] = {
        {10, "mouse wheel 24", "mouse wheel -24"},
        {50, "mouse wheel 120", "mouse wheel -120"},
        {0, "mouse wheel 24", "mouse wheel -24"},
        {5, "mouse wheel 24", "mouse wheel -24"},
        {-70, "mouse wheel 24", "mouse wheel -24"},
        // The largest event, never a wrapped one.
        {std::numeric_limits<int>::max(), "mouse wheel 2147483647", "mouse wheel -2147483647"},
    };
    // The event is 24 times the speed factor: 10 gives factor 1 and 24, and 50 gives factor 5 and
    // 120. 0, 5 and -70 all fall to factor 1. For the int maximum the factor is 214748364, whose
    // product with 24 exceeds int, and the expected event is capped at 2147483647.
    for (const auto& c : cases) {
        fake.device.scroll = {c.scrollSpeed, false};
        // Scroll actions act on press only, so the release text is empty.
        EXPECT_EQ(fake.pressAndRelease(ScrollUp()), std::make_pair(std::string(c.up), std::string())) << c.scrollSpeed;
        EXPECT_EQ(fake.pressAndRelease(ScrollDown()), std::make_pair(std::string(c.down), std::string())) << c.scrollSpeed;
    }

    // The wheel actions: the scroll at the wheel action's own speed, the volume as a tap.
    ScrollAction scroll;
    fake.device.scroll = {35, true};
    // A setting of 35 gives factor 3 and events of 72, three times 24. The amounts passed to the
    // wheel calls do not change the event.
    scroll.initFromSettings(fake.device);
    scroll.wheelUp(fake.device, 5, fake.services);
    scroll.wheelDown(fake.device, 5, fake.services);
    EXPECT_EQ(fake.sent(), "mouse wheel 72 | mouse wheel -72");
    VolumeAction volume;
    volume.wheelUp(fake.device, 3, fake.services);
    volume.wheelDown(fake.device, 1, fake.services);
    // The volume wheel taps a key once per call, with the down and the up in separate batches.
    EXPECT_EQ(fake.sent(), "key down 0xaf volumeup | key up 0xaf volumeup | key down 0xae volumedown | key up 0xae volumedown");
    EXPECT_EQ(scroll.driverFlags(), 0u);
    // Only the volume action sets flag 0x1, kDriverFlagWheelToExecutive.
    EXPECT_EQ(volume.driverFlags(), 1u);

    // Without a foreground program that takes input, nothing scrolls; the volume still turns.
    fake.foreground.present = false;
    ScrollUp().pressCopy()->execute(fake.device, fake.services);
    scroll.wheelUp(fake.device, 1, fake.services);
    volume.wheelUp(fake.device, 1, fake.services);
    // With present false, both the scroll button action and the scroll wheel action send nothing,
    // while the volume tap still goes out.
    EXPECT_EQ(fake.sent(), "key down 0xaf volumeup | key up 0xaf volumeup");
}

TEST(Brightness, ReadsTheNumberAtTheStartOfTheQuerysOutput)
{
    const struct {
        const char* output;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"70\r\n", 70},
        {"  \t\n 42\r\n55\r\n", 42},
        {"+15", 15},
        {"-1\r\n", -1},
        {"100%", 100},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"Get-WmiObject : Not supported", std::nullopt},
        {"x70", std::nullopt},
    };
    // Parsing skips leading whitespace, takes an optional sign and the digits up to the first
    // other character. Text that does not start with a number, a lone sign, and values outside
    // int32 all give no value.
    for (const auto& c : cases)
        EXPECT_EQ(parseBrightness(c.output), c.value) << c.output;

    // nextBrightness clamps the stepped value to 0..100, also from the int extremes without
    // overflow, and gives no value for a current of -1.
    EXPECT_EQ(nextBrightness(95, 10), 100);
    EXPECT_EQ(nextBrightness(100, 10), 100);
    EXPECT_EQ(nextBrightness(5, -10), 0);
    EXPECT_EQ(nextBrightness(2147483647, 10), 100);
    EXPECT_EQ(nextBrightness(-2147483647 - 1, -10), 0);
    EXPECT_EQ(nextBrightness(-1, 10), std::nullopt);
}

TEST(Brightness, QueriesThenSetsTheDisplayTenPercentFurther)
{
    const std::vector<std::string> query = {"-WindowStyle", "Hidden",
                                            "(Get-WmiObject -Namespace root/WMI -Class WmiMonitorBrightness).CurrentBrightness"};
    // Builds the expected set command for a target value, with the same hidden-window prefix as
    // the query.
    const auto setTo = [](int value) {
        return std::vector<std::string>{"-WindowStyle", "Hidden",
                                        "(Get-WmiObject -Namespace root/WMI -Class WmiMonitorBrightnessMethods).WmiSetBrightness(1, " +
                                            std::to_string(value) + ")"};
    };
    const struct {
        bool up;
        ProcessOutput answer;
        std::optional<int> set;
    } cases[] = {
        {true, FakeProcessRunner::finished("70\r\n"), 80},
        {true, FakeProcessRunner::finished("95\r\n"), 100},
        {true, FakeProcessRunner::finished("100\r\n"), 100},
        {false, FakeProcessRunner::finished("5\r\n"), 0},
        {false, FakeProcessRunner::finished("Get-WmiObject : Not supported\r\n", 1), std::nullopt},
        {true, FakeProcessRunner::finished("-1\r\n"), std::nullopt},
        {true, FakeProcessRunner::finished(""), std::nullopt},
        {true, ProcessOutput{ProcessOutput::Outcome::NoPipe, 24, -1, {}}, std::nullopt},
        {true, ProcessOutput{ProcessOutput::Outcome::NotStarted, 2, -1, {}}, std::nullopt},
    };
    for (const auto& c : cases) {
        AllServices fake;
        // The fake runner answers the query with this output; a second run happens only if a new
        // value was computed.
        fake.runner.script(c.answer);
        std::unique_ptr<WindowsAction> action;
        if (c.up)
            action = std::make_unique<BrightnessUp>();
        else
            action = std::make_unique<BrightnessDown>();
        fake.pressAndRelease(*action);
        const auto runs = fake.runner.runs();
        // One run means only the query ran: a failed query, unparsable output, or -1 leaves the
        // brightness unchanged. Trace: 70 plus 10 sets 80, and 95 plus 10 is clamped to 100.
        ASSERT_EQ(runs.size(), c.set ? 2u : 1u) << c.answer.output;
        EXPECT_EQ(runs[0].program, "powershell.exe");
        EXPECT_EQ(runs[0].arguments, query);
        if (c.set) {
            EXPECT_EQ(runs[1].arguments, setTo(*c.set));
        }
    }
}

TEST(SystemActions, TheCalculatorAndTheSessionLockActOnPressOnly)
{
    AllServices fake;
    fake.pressAndRelease(OpenCalculator());
    EXPECT_EQ(fake.launcher.opened, std::vector<std::string>{"calc.exe"});
    fake.pressAndRelease(LockComputer());
    EXPECT_EQ(fake.session.locks, 1);

    // Without the services nothing happens, and nothing breaks.
    Services bare;
    FakeDevice device;
    // Plain Services leave the launcher, runner, foreground and session slots unset. Each action's
    // press must then do nothing and send nothing.
    for (const WindowsAction* action : std::initializer_list<const WindowsAction*>{
             new OpenCalculator, new LockComputer, new BrightnessUp, new RunCommand("/bin/true", ""), new ScrollUp}) {
        action->pressCopy()->execute(device, bare.services);
        // The native code stays 24 without services too.
        EXPECT_EQ(action->nativeCode(device), 24);
        delete action;
    }
    // No batch at all, which also covers ScrollUp without a foreground service.
    EXPECT_TRUE(bare.sink.batches().empty());
}
