// The installer actions through the command line, on recording system tools: the commands each
// switch starts, statuses and the event log, the driver store listing, and the task definition.

#include "platform/desktop/fakes/FakeEventLog.h"
#include "platform/process/fakes/FakeModulePath.h"
#include "platform/process/fakes/FakeSystemToolRunner.h"
#include "ui/app/CommandLineManager.h"
#include "ui/installer/InstallerActions.h"

#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using platform::FakeSystemToolRunner;
using platform::SystemTool;
using Request = FakeSystemToolRunner::Request;
using Kind = FakeSystemToolRunner::Kind;

namespace {

// The shortcut path the expected commands must carry, left unexpanded: the actions pass
// "%appdata%" through as text for the command processor or the script to expand.
constexpr const char* kShortcut =
    "%appdata%\\Microsoft\\Windows\\Start Menu\\Programs\\Velmora Personalization App.lnk";
// The key from which removeAdminFromHelper deletes the value named by the executive's full path,
// that is the program's folder followed by VelmoraLabsExecutive.
constexpr const char* kLayersKey =
    "HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers";

// A started tool waited for, with the redirection off (as every printed command runs).
Request ran(SystemTool tool, std::vector<std::string> arguments, bool redirectionOff = true)
{
    // Fields in order: kind, tool, arguments, an empty folder, a cleared flag and the redirection
    // flag; in these tests only the registry deletion is built with the redirection left on.
    return {Kind::Run, tool, std::move(arguments), {}, false, redirectionOff};
}

// Each test gets a fresh temporary folder with blanks in the program folder's name, and a real
// CommandLineManager wired to the installer and a recording event log, so actions run exactly as
// the command line dispatches switches.
struct Installer : ::testing::Test {
    Installer()
    {
        // The program's folder exists on disk because the task definition tests read and write
        // real files under it, while tool commands are only recorded.
        fs::create_directories(folder);
        // The executable's path; the actions take its folder with the separator, so every expected
        // path is `folder` followed by a relative path.
        modulePath.path = folder + "velmoraUi";
    }

    // argv starts with the program name, as a process's arguments do; its pointers point into
    // `arguments`, which lives until parse returns.
    void parse(const std::vector<std::string>& arguments)
    {
        std::vector<const char*> argv {"velmoraUi"};
        for (const std::string& a : arguments)
            argv.push_back(a.c_str());
        commandLine.parse(static_cast<int>(argv.size()), argv.data());
    }
    // Clears what one case recorded so a loop checks each switch alone; the queued statuses and
    // the redirection counters are not reset here.
    void forget()
    {
        tools.requests.clear();
        printed.clear();
        eventLog.events.clear();
    }

    // Members are built in declaration order: dir before folder, which is derived from it, and
    // installer before commandLine, which holds its address.
    testsupport::TempDir dir;
    // The program's folder, with blanks, as the actions see it (with its separator).
    const std::string folder = (dir / "Program Files" / "Velmora Labs app").string() + "/";
    platform::FakeModulePath modulePath;
    FakeSystemToolRunner tools;
    platform::FakeEventLog eventLog;
    std::string printed;
    // Prints collect in `printed` instead of standard output, while the 'W' and 'E' log lines
    // still reach standard output, which is why some tests capture it.
    InstallerActions installer {{&tools, &modulePath, [this](const std::string& text) { printed += text; }}};
    // Given the installer, the command line calls its actions as switches are parsed, and reports
    // to the event log once -installerMode has been seen.
    CommandLineManager commandLine {{nullptr, &eventLog, &installer}};
};

} // namespace

TEST_F(Installer, EachSwitchStartsItsCommands)
{
    const std::string& d = folder;
    struct Case {
        const char* switchName;
        std::vector<Request> requests;
        std::string printed;
    };
    // The printed text names the tool rather than its full path and wraps each path argument in
    // double quotes.
    const std::string pnputil = "Executed command: pnputil ";
    // Cases worth noting: the scheduler commands are elevated, in the program's folder and not
    // printed; the registry deletion is not printed and keeps the redirection; an empty listing
    // starts only the capture; and only -deleteStartMenuShortCut, with a capital C, is a switch,
    // so the lowercase spelling starts nothing.
    const Case cases[] = {
        {"-installDriver64",
         {ran(SystemTool::DriverStore, {"/add-driver", d + "Drivers/amd64/vlmmou.inf", "/install"}),
          ran(SystemTool::DriverStore,
              {"/add-driver", d + "Drivers/internalbtpairmouse_x64/vlmmouinternalbtdriver.inf", "/install"}),
          ran(SystemTool::DriverStore,
              {"/add-driver", d + "Drivers/internalbtpairkey_x64/vlmmoukeyinternalbtdriver.inf", "/install"}),
          ran(SystemTool::DriverStore,
              {"/add-driver", d + "Drivers/vlmmouhidbtdriver_x64/VlmMouHIDBtDriver.inf", "/install"})},
         pnputil + "/add-driver \"" + d + "Drivers/amd64/vlmmou.inf\" /install\n" + pnputil + "/add-driver \"" + d
             + "Drivers/internalbtpairmouse_x64/vlmmouinternalbtdriver.inf\" /install\n" + pnputil + "/add-driver \""
             + d + "Drivers/internalbtpairkey_x64/vlmmoukeyinternalbtdriver.inf\" /install\n" + pnputil
             + "/add-driver \"" + d + "Drivers/vlmmouhidbtdriver_x64/VlmMouHIDBtDriver.inf\" /install\n"},
        {"-installDriver32",
         {ran(SystemTool::DriverStore, {"/add-driver", d + "Drivers/i386/vlmmou.inf", "/install"})},
         pnputil + "/add-driver \"" + d + "Drivers/i386/vlmmou.inf\" /install\n"},
        {"-uninstallDriver64",
         {ran(SystemTool::DriverStore, {"/delete-driver", d + "Drivers/amd64/vlmmou.inf", "/uninstall", "/force"}),
          ran(SystemTool::DriverStore, {"/delete-driver", d + "Drivers/internalbtpairmouse_x64/vlmmouinternalbtdriver.inf",
                                        "/uninstall", "/force"}),
          ran(SystemTool::DriverStore, {"/delete-driver", d + "Drivers/internalbtpairkey_x64/vlmmoukeyinternalbtdriver.inf",
                                        "/uninstall", "/force"}),
          ran(SystemTool::DriverStore, {"/delete-driver", d + "Drivers/vlmmouhidbtdriver_x64/VlmMouHIDBtDriver.inf",
                                        "/uninstall", "/force"})},
         pnputil + "/delete-driver \"" + d + "Drivers/amd64/vlmmou.inf\" /uninstall /force\n" + pnputil
             + "/delete-driver \"" + d + "Drivers/internalbtpairmouse_x64/vlmmouinternalbtdriver.inf\" /uninstall /force\n"
             + pnputil + "/delete-driver \"" + d
             + "Drivers/internalbtpairkey_x64/vlmmoukeyinternalbtdriver.inf\" /uninstall /force\n" + pnputil
             + "/delete-driver \"" + d + "Drivers/vlmmouhidbtdriver_x64/VlmMouHIDBtDriver.inf\" /uninstall /force\n"},
        {"-uninstallDriver32",
         {ran(SystemTool::DriverStore, {"/delete-driver", d + "Drivers/i386/vlmmou.inf", "/uninstall", "/force"})},
         pnputil + "/delete-driver \"" + d + "Drivers/i386/vlmmou.inf\" /uninstall /force\n"},
        // An empty listing: nothing to delete.
        {"-deleteAllVelmoraDrivers", {{Kind::Capture, SystemTool::DriverStore, {"/enum-drivers"}, {}, false, true}}, ""},
        {"-generateTaskSchedulerXML", {}, ""},
        {"-createHelperScheduler",
         {{Kind::Elevated, SystemTool::TaskScheduler,
           {"/create", "/XML", d + "VelmoraMouseHelper.xml", "/tn", "VelmoraMouseHelper"}, d, true, true}},
         ""},
        {"-deleteHelperScheduler",
         {{Kind::Elevated, SystemTool::TaskScheduler, {"/delete", "/tn", "VelmoraMouseHelper", "/F"}, d, true, false}},
         ""},
        {"-removeAdminFromHelper",
         {ran(SystemTool::Registry, {"DELETE", kLayersKey, "/v", d + "VelmoraLabsExecutive", "/f"}, false)},
         ""},
        {"-createStartMenuShortcut",
         {ran(SystemTool::ScriptHost,
              {d + "Drivers/shortcut.vbs", kShortcut, d + "velmoraUi", d + "velmora.ico"})},
         "Executed command: cscript \"" + d + "Drivers/shortcut.vbs\" \"" + kShortcut + "\" \"" + d + "velmoraUi\" \"" + d
             + "velmora.ico\"\n"},
        {"-deleteStartMenuShortCut",
         {ran(SystemTool::CommandProcessor, {"del", "/f", kShortcut})},
         std::string("Executed command: del /f \"") + kShortcut + "\"\n"},
        {"-deleteStartMenuShortcut", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switchName);
        // Cleared before each case so the expectations cover just the one switch.
        forget();
        // -installerMode comes first so any failure would reach the event log; the empty-events
        // check then shows every command counted as done.
        parse({"-installerMode", c.switchName});
        EXPECT_EQ(tools.requests, c.requests);
        EXPECT_EQ(printed, c.printed);
        EXPECT_TRUE(eventLog.events.empty());
        // The redirection is as it was once each command has run.
        EXPECT_FALSE(tools.redirectionDisabled);
        // Each disable is matched by a restore, even for a switch that runs four commands.
        EXPECT_EQ(tools.redirectionRestores, tools.redirectionDisables);
    }
}

TEST_F(Installer, WithoutTheProgramsFolderTheFolderActionsDoNothing)
{
    // The module path cannot be resolved, so the program's folder is unknown.
    modulePath.fail = true;
    // Only the five actions built from the program's folder are listed; each must start nothing
    // and print nothing.
    parse({"-installerMode", "-installDriver64", "-installDriver32", "-uninstallDriver64", "-uninstallDriver32",
           "-removeAdminFromHelper"});
    EXPECT_TRUE(tools.requests.empty());
    EXPECT_EQ(printed, "");
}

TEST_F(Installer, StatusesThatMeanDoneGiveZeroAndOthersAreReported)
{
    // Only -installerMode, so the command line has an event source to report to.
    parse({"-installerMode"});
    // The text is given by hand; it is what the printed line and the error event quote.
    const InstallerCommand command {SystemTool::DriverStore, {"/x"}, "pnputil /x"};
    // Pairs of status and returned value: 0, 259, 1168 and 3010 count as done, while 5, -1 and 1
    // come back unchanged, a negative status included.
    const std::pair<int, int> cases[] = {{0, 0}, {259, 0}, {1168, 0}, {3010, 0}, {5, 5}, {-1, -1}, {1, 1}};
    for (const auto& [status, returned] : cases) {
        SCOPED_TRACE(status);
        forget();
        // One queued status for the one run this case makes.
        tools.statuses = {status};
        EXPECT_EQ(installer.runCommand(commandLine, command), returned);
        if (returned == 0) {
            EXPECT_TRUE(eventLog.events.empty());
            continue;
        }
        ASSERT_EQ(eventLog.events.size(), 1u);
        const platform::FakeEventLog::Event& event = eventLog.events[0];
        EXPECT_EQ(event.source, commandLine.eventSource());
        EXPECT_EQ(event.type, platform::EventType::Error);
        EXPECT_EQ(event.eventId, 0u);
        // The second text carries the command's status, the third the system's text for it.
        const std::string number = std::to_string(status);
        // The recording tools answer "text of <status>" for the system's text, so the third string
        // shows that the status's text was looked up.
        EXPECT_EQ(event.strings,
                  (std::vector<std::string> {"Error runing command pnputil /x: " + number, "Error number " + number + "\n",
                                             "text of " + number}));
    }
}

TEST_F(Installer, AFailureIsReportedOnlyAfterInstallerMode)
{
    // A failing status for each of the three commands.
    tools.statuses = {5, 5, 5};
    // -installDriver32 comes before -installerMode: it runs and fails with no event source yet, so
    // only the two later failures become events.
    parse({"-installDriver32", "-installerMode", "-uninstallDriver32", "-deleteStartMenuShortCut"});
    ASSERT_EQ(eventLog.events.size(), 2u);
    EXPECT_EQ(eventLog.events[0].strings[0],
              "Error runing command pnputil /delete-driver \"" + folder + "Drivers/i386/vlmmou.inf\" /uninstall /force: 5");
    EXPECT_EQ(eventLog.events[1].strings[0], std::string("Error runing command del /f \"") + kShortcut + "\": 5");
    // Every command ran, each printed.
    EXPECT_EQ(tools.requests.size(), 3u);
    // The first print is the earlier failed install, so a failure before -installerMode is still
    // printed.
    EXPECT_EQ(printed.find("Executed command: pnputil /add-driver"), 0u);
}

TEST_F(Installer, TheFirstEventTextIsCutAt511Characters)
{
    // A folder of 602 characters after a 42-character prefix: the 511-character cut falls inside
    // the path, so the path's end and the trailing ": 5" are dropped.
    const std::string deep = "/" + std::string(600, 'x') + "/";
    // The path need not exist, since commands are only recorded.
    modulePath.path = deep + "velmoraUi";
    tools.statuses = {5};
    parse({"-installerMode", "-installDriver32"});
    ASSERT_EQ(eventLog.events.size(), 1u);
    const std::string full = "Error runing command pnputil /add-driver \"" + deep + "Drivers/i386/vlmmou.inf\" /install: 5";
    EXPECT_EQ(eventLog.events[0].strings[0], full.substr(0, 511));
}

TEST_F(Installer, EveryPublishedNameOfOurPackagesIsDeletedOnce)
{
    // The listing mixes a package name with no published name before it, one entry naming packages
    // twice, a foreign package, a published name with text after ".inf", one without digits,
    // upper-case letters, a bare line feed and a last line with no line end.
    tools.listing =
        "Microsoft PnP Utility\r\n"
        "\r\n"
        "Original Name:      vlmmou.inf\r\n" // no published name yet
        "\r\n"
        "Published Name:     oem3.inf\r\n"
        "Original Name:      vlmmouinternalbtdriver.inf\r\n"
        "Provider Name:      VlmMouHIDBtDriver.inf\r\n" // the same entry matching again
        "Class Name:         Mouse\r\n"
        "\r\n"
        "Published Name:     oem7.inf\r\n"
        "Original Name:      otherdriver.inf\r\n"
        "\r\n"
        "Published Name:     oem9.inf\" & calc\r\n"
        "Original Name:      vlmmoukeyinternalbtdriver.inf\r\n"
        "\r\n"
        "Published Name:     oem.inf\r\n"
        "Original Name:      vlmmouhidbtdriver.inf\r\n"
        "\r\n"
        "Published Name:     OEM12.INF\r\n"
        "Original Name:      VlmMouHIDBtDriver.inf\r\n"
        "Published Name:     oem14.inf\n" // a line feed alone ends a line too
        "Original Name:      vlmmou.inf";
    // The 'W' lines go to standard output, not through the print callback.
    testing::internal::CaptureStdout();
    parse({"-installerMode", "-deleteAllVelmoraDrivers"});
    const std::string log = testing::internal::GetCapturedStdout();

    // Only oem3.inf, OEM12.INF and oem14.inf are deleted: oem7.inf's entry names another package,
    // and the two malformed published names are skipped with a warning.
    const std::vector<Request> expected = {
        {Kind::Capture, SystemTool::DriverStore, {"/enum-drivers"}, {}, false, true},
        ran(SystemTool::DriverStore, {"/delete-driver", "oem3.inf", "/uninstall", "/force"}),
        ran(SystemTool::DriverStore, {"/delete-driver", "OEM12.INF", "/uninstall", "/force"}),
        ran(SystemTool::DriverStore, {"/delete-driver", "oem14.inf", "/uninstall", "/force"}),
    };
    EXPECT_EQ(tools.requests, expected);
    EXPECT_EQ(printed, "Executed command: pnputil /delete-driver \"oem3.inf\" /uninstall /force\n"
                       "Executed command: pnputil /delete-driver \"OEM12.INF\" /uninstall /force\n"
                       "Executed command: pnputil /delete-driver \"oem14.inf\" /uninstall /force\n");
    // The warning quotes the published name as found, with its quote and the text after it.
    EXPECT_NE(log.find("W: Driver store entry \"oem9.inf\" & calc\" skipped"), std::string::npos) << log;
    EXPECT_NE(log.find("W: Driver store entry \"oem.inf\" skipped"), std::string::npos) << log;
}

TEST_F(Installer, AListingThatCannotStartIsReportedAndTheNextSwitchRuns)
{
    // Error 24 makes the listing's capture fail to start.
    tools.captureStartError = 24;
    testing::internal::CaptureStdout();
    parse({"-installerMode", "-deleteAllVelmoraDrivers", "-installDriver32"});
    const std::string log = testing::internal::GetCapturedStdout();

    // The start failure is logged with the system's text and also reported as one event with 24 as
    // its status.
    EXPECT_NE(log.find("E: Cannot start pnputil /enum-drivers: text of 24"), std::string::npos) << log;
    ASSERT_EQ(eventLog.events.size(), 1u);
    EXPECT_EQ(eventLog.events[0].strings,
              (std::vector<std::string> {"Error runing command pnputil /enum-drivers: 24", "Error number 24\n",
                                         "text of 24"}));
    // The second request is the next switch's install: the failed listing deletes nothing and does
    // not stop the switches after it.
    ASSERT_EQ(tools.requests.size(), 2u);
    EXPECT_EQ(tools.requests[1], ran(SystemTool::DriverStore, {"/add-driver", folder + "Drivers/i386/vlmmou.inf", "/install"}));
    // The redirection is restored even when the listing never started.
    EXPECT_FALSE(tools.redirectionDisabled);
}

TEST_F(Installer, TheTaskActionsAreAppendedAsUtf16EachTime)
{
    // A folder with a character outside ASCII and one that XML text must escape.
    const std::string appFolder = (dir / "Programme & Dienste" / "Velmora Labs ü").string() + "/";
    // The folder must exist so the definition file can be written ahead of the actions.
    fs::create_directories(appFolder);
    modulePath.path = appFolder + "velmoraUi";
    // The head is kept byte for byte; each action call appends after whatever the file already
    // holds.
    const std::string head = "<?xml version=\"1.0\"?><Task>"; // the installer's part, kept as it is
    dir.write("Programme & Dienste/Velmora Labs ü/VelmoraMouseHelper.xml", head);

    // Two calls and no -installerMode: the file ends with two copies of the actions.
    parse({"-generateTaskSchedulerXML", "-generateTaskSchedulerXML"});

    // The actions carry the folder as XML text, so its '&' must appear as &amp;.
    std::string escapedFolder = appFolder;
    escapedFolder.replace(escapedFolder.find('&'), 1, "&amp;");
    const std::string actions = "<Actions Context=\"Author\"><Exec><Command>" + escapedFolder
                              + "VelmoraLabsExecutive</Command><Arguments></Arguments></Exec></Actions></Task>";
    // "ü" is two bytes in UTF-8 and the one unit 0x00FC in UTF-16.
    const std::string u8Umlaut = "\xC3\xBC";
    // Builds UTF-16 little-endian by hand: each ASCII byte becomes that byte and a zero, and the
    // two UTF-8 bytes of "ü" become FC 00, the ++i skipping the second one.
    std::string expectedOnce;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions.compare(i, 2, u8Umlaut) == 0) {
            expectedOnce += std::string("\xFC\0", 2);
            ++i;
        } else {
            expectedOnce += actions[i];
            expectedOnce += '\0';
        }
    }
    // No byte-order mark sits between the head and the first copy.
    EXPECT_EQ(testsupport::readFile(appFolder + "VelmoraMouseHelper.xml"), head + expectedOnce + expectedOnce);
    EXPECT_TRUE(tools.requests.empty());
}

TEST_F(Installer, ATaskDefinitionThatCannotBeOpenedIsLeftAlone)
{
    // The "missing" folder is never created, so the definition file cannot be opened.
    modulePath.path = (dir / "missing" / "velmoraUi").string();
    parse({"-generateTaskSchedulerXML", "-installDriver32"});
    // The action neither writes the file nor creates its folder.
    EXPECT_FALSE(fs::exists(dir / "missing"));
    // The next switch still runs: its one request is the install.
    EXPECT_EQ(tools.requests.size(), 1u);
}
