/*
 * Tests ApplicationSettings against a fresh temporary user data folder, so that filePath() always
 * lands inside a folder the test owns. Each fixture test points the fake known-folder service at a
 * temp dir and runs initPathsAndKeyNames before building settings. Saves go through a fake writer
 * that both writes the file and records each call in `calls`, so tests can count saves and reread
 * the result. The cases cover initial values, lenient line reading, CRLF files, reloads, the exact
 * saved text, change-only saves, a save stopped before its rename, an unset folder, and the
 * version stamps.
 */
#include "common/system/ApplicationSettings.h"

#include "common/system/DataFolders.h"
#include "platform/files/fakes/FakeAtomicFileWriter.h"
#include "platform/files/fakes/FakeKnownFolders.h"

#include "TempDir.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The text save() produces for the initial values: a section header and CRLF line ends.
// EnableLogging, LogDir and CloudEnv are absent here but appear in the full file checked below,
// where they are set.
const std::string kDefaultFile = "[ApplicationSettings]\r\n"
                                 "Language=en\r\n"
                                 "InstallDir=\r\n"
                                 "DownloadPermission=0\r\n"
                                 "InstallPermission=0\r\n"
                                 "CheckForUpdatesPermission=0\r\n"
                                 "CheckForUpdatesInterval=86400\r\n"
                                 "CheckForNotificationsInterval=300\r\n"
                                 "ConfigSyncPermission=1\r\n"
                                 "UiTheme=0\r\n";

// Settings in a fresh user data folder, saving through a recording writer.
class ApplicationSettingsTest : public testing::Test {
protected:
    ApplicationSettingsTest()
    {
        platform::FakeKnownFolders known;
        // Only LocalAppData is given, so the user folder becomes <dir>/VelmoraLabsSoftware and is
        // created by initPathsAndKeyNames; the query for the shared folder fails, as the empty
        // fake shows further down, so that folder stays unset.
        known.folders[platform::KnownFolder::LocalAppData] = {platform::S_OK, dir.str()};
        // The start-up warnings reach standard output through logMessage; they are captured and
        // dropped so they do not mix with the test output.
        testing::internal::CaptureStdout();
        initPathsAndKeyNames(known);
        testing::internal::GetCapturedStdout();
    }

    // Builds the path on its own instead of calling filePath(), so the tests also check the file
    // name the class chooses.
    std::string path() const { return userDataDir() + "/ApplicationSettings.ini"; }
    void writeFile(const std::string& text) const { dir.write("VelmoraLabsSoftware/ApplicationSettings.ini", text); }

    // The settings after reading `text` as the file.
    std::unique_ptr<ApplicationSettings> loaded(const std::string& text)
    {
        // The file must exist before load(); the constructor does not read it.
        writeFile(text);
        auto s = std::make_unique<ApplicationSettings>(writer);
        s->load();
        return s;
    }

    testsupport::TempDir dir;
    platform::FakeAtomicFileWriter writer;
};

} // namespace

// Reading without a file changes nothing and creates nothing: afterwards the file is still missing
// and the writer was never called.
TEST_F(ApplicationSettingsTest, InitialValuesWithoutAFile)
{
    ApplicationSettings s(writer);
    s.load();

    EXPECT_EQ(s.language(), Language::English);
    EXPECT_FALSE(s.downloadPermission());
    EXPECT_FALSE(s.installPermission());
    EXPECT_FALSE(s.checkForUpdatesPermission());
    EXPECT_TRUE(s.configSyncPermission());
    EXPECT_EQ(s.checkForUpdatesInterval(), 86400);
    EXPECT_EQ(s.checkForNotificationsInterval(), 300);
    EXPECT_FALSE(s.isLoggingEnabled());
    EXPECT_EQ(s.logDir(), "");
    EXPECT_EQ(s.installDir(), "");
    EXPECT_EQ(s.cloudEnvironment(), CloudEnvironment::Production);
    EXPECT_EQ(s.uiTheme(), 0);
    // The built-in stamps hold 00003.00003.00000 and 00116; leading zeros are dropped, giving
    // "3.3.0" and "116".
    EXPECT_EQ(s.versionString(), "3.3.0");
    EXPECT_EQ(s.buildString(), "116");
    EXPECT_EQ(s.allowedUpdateIntervals(), (std::vector<std::int32_t>{43200, 86400, 172800, 259200}));
    EXPECT_EQ(s.allowedNotificationIntervals(), (std::vector<std::int32_t>{0, 300, 600, 900, 1200}));
    EXPECT_FALSE(fs::exists(path()));
    EXPECT_TRUE(writer.calls.empty());
}

// Each case reads its own text into a new settings object and then checks one value with `holds`.
// Cases with two lines first set a value other than the initial one, so a rejected second line
// shows because that value is kept.
TEST_F(ApplicationSettingsTest, ReaderAppliesLinesLeniently)
{
    using S = ApplicationSettings;
    struct Case {
        const char* name;
        std::string text;
        std::function<bool(const S&)> holds;
    };
    const std::string longDir(300, 'd');
    // The rules shown: keys match in any case and with blanks around them; EnableLogging is on
    // only when the value begins with "true", so "1" or "yes" turn it off; numbers may carry a
    // sign or trailing letters; any nonzero permission is true; an empty or non-numeric value
    // changes nothing; an unknown language gives English; the later line wins; "=" inside a value
    // is kept. Values that do not fit 32 bits are not cut: 4294967297 would become 1, yet the
    // theme stays 0.
    const Case cases[] = {
        {"update-interval-not-allowed", "CheckForUpdatesInterval=3600", [](const S& s) { return s.checkForUpdatesInterval() == 86400; }},
        {"update-interval-allowed", "CheckForUpdatesInterval=43200", [](const S& s) { return s.checkForUpdatesInterval() == 43200; }},
        {"notification-interval-zero", "CheckForNotificationsInterval=0", [](const S& s) { return s.checkForNotificationsInterval() == 0; }},
        {"notification-interval-signed", "CheckForNotificationsInterval=+600", [](const S& s) { return s.checkForNotificationsInterval() == 600; }},
        {"logging-any-case-with-blanks", "  enableLOGGING \t=  TRUE ", [](const S& s) { return s.isLoggingEnabled(); }},
        {"logging-begins-with-true", "EnableLogging=trueish", [](const S& s) { return s.isLoggingEnabled(); }},
        {"logging-1-is-off", "EnableLogging=True\nEnableLogging=1", [](const S& s) { return !s.isLoggingEnabled(); }},
        {"logging-yes-is-off", "EnableLogging=True\nEnableLogging=yes", [](const S& s) { return !s.isLoggingEnabled(); }},
        {"cloud-local", "CloudEnv=local", [](const S& s) { return s.cloudEnvironment() == CloudEnvironment::Local; }},
        {"cloud-prod-is-production", "CloudEnv=LOCAL\nCloudEnv=PROD", [](const S& s) { return s.cloudEnvironment() == CloudEnvironment::Production; }},
        {"cloud-later-line-wins", "CloudEnv=local\nCloudEnv=TEST", [](const S& s) { return s.cloudEnvironment() == CloudEnvironment::Test; }},
        {"theme-1", "UiTheme=1", [](const S& s) { return s.uiTheme() == 1; }},
        {"theme-2-ignored", "UiTheme=1\nUiTheme=2", [](const S& s) { return s.uiTheme() == 1; }},
        {"theme-minus-1-ignored", "UiTheme=-1", [](const S& s) { return s.uiTheme() == 0; }},
        {"permission-abc-unchanged", "DownloadPermission=1\nDownloadPermission=abc", [](const S& s) { return s.downloadPermission(); }},
        {"permission-empty-unchanged", "DownloadPermission=1\nDownloadPermission=", [](const S& s) { return s.downloadPermission(); }},
        {"permission-2-is-true", "DownloadPermission=2", [](const S& s) { return s.downloadPermission(); }},
        {"permission-digits-then-letters", "InstallPermission=1xyz", [](const S& s) { return s.installPermission(); }},
        {"permission-0", "ConfigSyncPermission=0", [](const S& s) { return !s.configSyncPermission(); }},
        {"language-upper-case", "Language=DE", [](const S& s) { return s.language() == Language::German; }},
        {"language-unknown-is-english", "Language=fr\nLanguage=sv", [](const S& s) { return s.language() == Language::English; }},
        {"log-dir-300-characters", "LogDir=" + longDir, [&](const S& s) { return s.logDir() == longDir; }},
        {"value-with-equals", "InstallDir=/opt/a=b", [](const S& s) { return s.installDir() == "/opt/a=b"; }},
        {"out-of-32-bits-interval", "CheckForNotificationsInterval=3000000000", [](const S& s) { return s.checkForNotificationsInterval() == 300; }},
        {"out-of-32-bits-flag", "DownloadPermission=3000000000", [](const S& s) { return !s.downloadPermission(); }},
        {"out-of-32-bits-theme", "UiTheme=4294967297", [](const S& s) { return s.uiTheme() == 0; }},
        {"huge-number", "UiTheme=1\nUiTheme=" + std::string(400, '9'), [](const S& s) { return s.uiTheme() == 1; }},
        {"ignored-lines", "[Other]\nno equals sign\nUnknownKey=1\n=1\n\n", [](const S& s) {
             // A section header, a line with no "=", an unknown key, an empty key and a blank line
             // all leave the initial values.
             return s.language() == Language::English && !s.downloadPermission() && s.uiTheme() == 0;
         }},
    };
    for (const Case& c : cases) {
        // loaded() rewrites the file each time, so every case reads only its own text.
        const auto s = loaded(c.text);
        EXPECT_TRUE(c.holds(*s)) << c.name;
    }
    // The same writer serves every case, so an empty call list shows that no load ever saved.
    EXPECT_TRUE(writer.calls.empty()) << "reading never writes";
}

TEST_F(ApplicationSettingsTest, ReaderTakesCrLfFiles)
{
    // Values come out without the CR before each line feed; otherwise installDir would not be
    // exactly "/opt/velmora", and the numbers and the "True" prefix could not be read.
    const auto s = loaded(testsupport::readFile(testsupport::testDataDir() / "ApplicationSettings-crlf.ini"));

    EXPECT_EQ(s->language(), Language::French);
    EXPECT_EQ(s->installDir(), "/opt/velmora");
    EXPECT_TRUE(s->downloadPermission());
    EXPECT_TRUE(s->installPermission());
    EXPECT_TRUE(s->checkForUpdatesPermission());
    EXPECT_EQ(s->checkForUpdatesInterval(), 172800);
    EXPECT_EQ(s->checkForNotificationsInterval(), 600);
    EXPECT_FALSE(s->configSyncPermission());
    EXPECT_EQ(s->uiTheme(), 1);
    EXPECT_TRUE(s->isLoggingEnabled());
    EXPECT_EQ(s->logDir(), "/var/log/velmora");
    EXPECT_EQ(s->cloudEnvironment(), CloudEnvironment::Local);
}

// The second file holds only UiTheme, so DownloadPermission keeps the 1 read the first time.
TEST_F(ApplicationSettingsTest, ReloadKeepsValuesOfKeysTheFileLacks)
{
    const auto s = loaded("DownloadPermission=1\nUiTheme=1\n");
    writeFile("UiTheme=0\n");
    s->load();
    EXPECT_TRUE(s->downloadPermission());
    EXPECT_EQ(s->uiTheme(), 0);

    fs::remove(path());
    // A folder at the file's path cannot be read as the file, so load() must keep every value.
    fs::create_directory(path());
    s->load(); // a folder in the file's place is no file
    EXPECT_TRUE(s->downloadPermission());
}

TEST_F(ApplicationSettingsTest, WriterProducesTheExactLines)
{
    ApplicationSettings s(writer);
    // English is already stored, but no file exists yet, so this call saves; the second call then
    // saves nothing.
    s.setLanguage(Language::English); // the first choice of a language creates the file
    EXPECT_EQ(testsupport::readFile(path()), kDefaultFile);
    s.setLanguage(Language::English);
    EXPECT_EQ(writer.calls.size(), 1u) << "the same language again writes nothing once the file exists";

    const auto full = loaded(testsupport::readFile(testsupport::testDataDir() / "ApplicationSettings-crlf.ini"));
    // The theme goes from 1 to 0, so the file is saved; it is rewritten whole, in a fixed key
    // order, with the three optional keys after UiTheme and the cloud environment in upper case.
    ASSERT_TRUE(full->setUiTheme(0));
    EXPECT_EQ(testsupport::readFile(path()),
              "[ApplicationSettings]\r\nLanguage=fr\r\nInstallDir=/opt/velmora\r\nDownloadPermission=1\r\n"
              "InstallPermission=1\r\nCheckForUpdatesPermission=1\r\nCheckForUpdatesInterval=172800\r\n"
              "CheckForNotificationsInterval=600\r\nConfigSyncPermission=0\r\nUiTheme=0\r\nEnableLogging=True\r\n"
              "LogDir=/var/log/velmora\r\nCloudEnv=LOCAL\r\n");
}

// Every case starts from the default file, reloaded into a new object, with the call list cleared.
// `saves` tells whether exactly one save is expected, and a second object rereads the file to
// confirm the new value reached it.
TEST_F(ApplicationSettingsTest, SettersSaveOnlyChanges)
{
    using S = ApplicationSettings;
    struct Case {
        const char* name;
        std::function<void(S&)> set;
        bool saves;
        std::function<bool(const S&)> holds;
    };
    // The stored value, the intervals 3600 and 301 that are not in their lists, and theme 5 all
    // save nothing; setUiTheme returns false both for the stored theme and for 5.
    const Case cases[] = {
        {"update-interval-same", [](S& s) { s.setCheckForUpdatesInterval(86400); }, false, [](const S& s) { return s.checkForUpdatesInterval() == 86400; }},
        {"update-interval-allowed", [](S& s) { s.setCheckForUpdatesInterval(259200); }, true, [](const S& s) { return s.checkForUpdatesInterval() == 259200; }},
        {"update-interval-not-allowed", [](S& s) { s.setCheckForUpdatesInterval(3600); }, false, [](const S& s) { return s.checkForUpdatesInterval() == 86400; }},
        {"notification-interval-allowed", [](S& s) { s.setCheckForNotificationsInterval(0); }, true, [](const S& s) { return s.checkForNotificationsInterval() == 0; }},
        {"notification-interval-not-allowed", [](S& s) { s.setCheckForNotificationsInterval(301); }, false, [](const S& s) { return s.checkForNotificationsInterval() == 300; }},
        {"download-same", [](S& s) { s.setDownloadPermission(false); }, false, [](const S& s) { return !s.downloadPermission(); }},
        {"download", [](S& s) { s.setDownloadPermission(true); }, true, [](const S& s) { return s.downloadPermission(); }},
        {"install", [](S& s) { s.setInstallPermission(true); }, true, [](const S& s) { return s.installPermission(); }},
        {"check", [](S& s) { s.setCheckForUpdatesPermission(true); }, true, [](const S& s) { return s.checkForUpdatesPermission(); }},
        {"sync-same", [](S& s) { s.setConfigSyncPermission(true); }, false, [](const S& s) { return s.configSyncPermission(); }},
        {"sync", [](S& s) { s.setConfigSyncPermission(false); }, true, [](const S& s) { return !s.configSyncPermission(); }},
        {"language", [](S& s) { s.setLanguage(Language::Danish); }, true, [](const S& s) { return s.language() == Language::Danish; }},
        {"theme-same", [](S& s) { EXPECT_FALSE(s.setUiTheme(0)); }, false, [](const S& s) { return s.uiTheme() == 0; }},
        {"theme-5", [](S& s) { EXPECT_FALSE(s.setUiTheme(5)); }, false, [](const S& s) { return s.uiTheme() == 0; }},
        {"theme-1", [](S& s) { EXPECT_TRUE(s.setUiTheme(1)); }, true, [](const S& s) { return s.uiTheme() == 1; }},
    };
    for (const Case& c : cases) {
        // Clearing the call list after writeFile and before the setter means the count covers only
        // the setter's own save.
        writeFile(kDefaultFile);
        writer.calls.clear();
        ApplicationSettings s(writer);
        s.load();
        c.set(s);
        EXPECT_TRUE(c.holds(s)) << c.name;
        EXPECT_EQ(writer.calls.size(), c.saves ? 1u : 0u) << c.name;
        if (c.saves) {
            // This object shares the writer, but load() never writes, so the count checked above
            // stays valid.
            ApplicationSettings reread(writer);
            reread.load();
            EXPECT_TRUE(c.holds(reread)) << c.name << ": the file holds the new value";
        }
    }
}

namespace {

// Stops every save after the new file is written and before it replaces the old one.
class InterruptedWriter final : public platform::PosixAtomicFileWriter {
public:
    // The settings file's content at the moment just before the rename.
    std::string oldFileSeen;
    std::string path;

protected:
    // Returning an error from this hook makes the save fail, so no rename happens.
    std::error_code beforeRename(const std::string&) override
    {
        oldFileSeen = testsupport::readFile(path);
        return std::make_error_code(std::errc::no_space_on_device);
    }
};

} // namespace

TEST_F(ApplicationSettingsTest, InterruptedSaveLeavesTheOldFileIntact)
{
    writeFile(kDefaultFile);
    InterruptedWriter interrupted;
    interrupted.path = path();
    ApplicationSettings s(interrupted);
    s.load();

    testing::internal::CaptureStdout();
    s.setDownloadPermission(true);
    // The theme is stored and true is returned even though the save fails: the return value
    // reports the stored value, not the save.
    EXPECT_TRUE(s.setUiTheme(1));
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(interrupted.oldFileSeen, kDefaultFile) << "a reader meanwhile sees the whole old file";
    EXPECT_EQ(testsupport::readFile(path()), kDefaultFile);
    // Two entries: the settings file and the VelmoraCache folder made at start-up; a leftover
    // temporary file would make three.
    EXPECT_EQ(std::distance(fs::directory_iterator(userDataDir()), fs::directory_iterator()), 2) << "no temporary file is left";
    const std::string warning = " W: Cannot save " + path() + ": ";
    // find and rfind give different positions only when the warning appears at least twice, once
    // for each failed save.
    EXPECT_NE(out.find(warning), out.rfind(warning)) << "both failed saves are logged: " << out;
}

TEST(ApplicationSettingsWithoutFolder, NothingIsReadOrWritten)
{
    // With no folder known, the user folder stays unset. The folder paths are process-wide, but
    // each fixture test sets them again in its constructor, so this state does not reach those
    // tests.
    platform::FakeKnownFolders known; // the folder query fails
    testing::internal::CaptureStdout();
    initPathsAndKeyNames(known);
    platform::FakeAtomicFileWriter writer;
    ApplicationSettings s(writer);
    s.load();
    // With no file at an unset path, setLanguage tries to save; save() logs the warning without
    // calling the writer.
    s.setLanguage(Language::German);
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(s.filePath(), "");
    EXPECT_TRUE(writer.calls.empty());
    EXPECT_NE(out.find(" W: Cannot save the settings: the user data folder is not set"), std::string::npos) << out;
}

// Stamps are parsed in the constructor, so no load() is needed. Text outside the markers is
// allowed. Each accepted stamp has five-digit groups, while blank-padded groups, a four-digit
// build "0116", an extra '#' before the end marker, a non-digit, a fourth group, an 11-digit
// group, an empty stamp and one without markers give 0.
TEST(ApplicationSettingsStamps, VersionAndBuildComeFromWellFormedStamps)
{
    platform::FakeAtomicFileWriter writer;
    struct Case {
        const char* name;
        std::string version, build;
        std::string versionString, buildString;
    };
    const Case cases[] = {
        {"built-in", ApplicationSettings::kVersionStamp, ApplicationSettings::kBuildStamp, "3.3.0", "116"},
        {"patched", "xx####STAMP_START####00012.00000.00007####STAMP_END####", "####STAMP_B_START####00987####STAMP_B_END####yy", "12.0.7", "987"},
        {"padded-with-blanks", "####STAMP_START####1.2.3            ####STAMP_END####", "####STAMP_B_START####00001####STAMP_B_END####", "0.0.0", "1"},
        {"end-marker-moved", "####STAMP_START####00003.00003.00000#####STAMP_END####", "####STAMP_B_START####0116####STAMP_B_END####", "0.0.0", "0"},
        {"not-digits", "####STAMP_START####0000a.00003.00000####STAMP_END####", "####STAMP_B_START####0011x####STAMP_B_END####", "0.0.0", "0"},
        {"four-groups", "####STAMP_START####0003.003.00.00000####STAMP_END####", "", "0.0.0", "0"},
        {"too-large", "####STAMP_START####1.99999999999.123####STAMP_END####", "####STAMP_B_START####99999####STAMP_B_END####", "0.0.0", "99999"},
        {"no-markers", "3.3.0", "116", "0.0.0", "0"},
    };
    for (const Case& c : cases) {
        // Version and build are parsed separately: in "too-large" the version fails to 0.0.0 while
        // the build 99999 is still accepted.
        ApplicationSettings s(writer, c.version, c.build);
        EXPECT_EQ(s.versionString(), c.versionString) << c.name;
        EXPECT_EQ(s.buildString(), c.buildString) << c.name;
    }
}
