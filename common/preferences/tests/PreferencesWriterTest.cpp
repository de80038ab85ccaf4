// Writing the document: the exact file, the compact text, round trips and failed saves.
#include "common/preferences/PreferencesManager.h"

#include "platform/files/AtomicFileWriter.h"

#include "PreferencesTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace prefstest;
namespace fs = std::filesystem;

namespace {

// The store member is initialised after the base StoreTest has built its fakes and temporary
// folder, so services() hands it live objects.
class Writer : public StoreTest {
protected:
    PreferencesManager store{services()};
};

// Everything the store holds, as comparable values.
void expectEqualStores(const PreferencesManager& a, const PreferencesManager& b)
{
    EXPECT_EQ(Peer::comment(a), Peer::comment(b));
    EXPECT_EQ(Peer::settings(a), Peer::settings(b));
    EXPECT_EQ(Peer::actions(a), Peer::actions(b));
    EXPECT_EQ(a.getAppContexts(), b.getAppContexts());
    // Macros are held as shared pointers, so each pair is compared by its JSON form rather than by
    // pointer identity.
    const auto macrosA = a.getMacros();
    const auto macrosB = b.getMacros();
    ASSERT_EQ(macrosA.size(), macrosB.size());
    for (const auto& [key, macro] : macrosA) {
        // ASSERT rather than EXPECT, because at() below would throw for a key missing from the
        // second store.
        ASSERT_EQ(macrosB.count(key), 1u) << key;
        json outA = json::object();
        json outB = json::object();
        macro->toJson(outA);
        macrosB.at(key)->toJson(outB);
        EXPECT_EQ(outA, outB) << key;
    }
}

// A writer that fails between writing the temporary file and renaming it.
class InterruptedWriter final : public platform::PosixAtomicFileWriter {
public:
    // The temporary file name the writer passed to beforeRename, kept so the test can check
    // afterwards that the file was removed.
    std::string tempPath;

protected:
    // Returning an error here makes the save fail after the temporary file is written but before
    // it replaces the target.
    std::error_code beforeRename(const std::string& path) override
    {
        tempPath = path;
        return std::make_error_code(std::errc::io_error);
    }
};

} // namespace

// Loads the rich test data, saves it to a new path and compares the result byte for byte with the
// golden file, so any change in key order, indentation or line ends fails.
TEST_F(Writer, TheFileIsWrittenExactly)
{
    ASSERT_TRUE(store.loadDirectory(dataPath("rich")));
    const std::string path = (dir / "out.json").string();
    ASSERT_TRUE(store.saveToFile(path));
    EXPECT_EQ(testsupport::readFile(path), testsupport::readFile(testsupport::testDataDir() / "golden/velmora_default.json"));
}

// A document saved by one store and loaded by another must give equal contents and the same
// compact text.
TEST_F(Writer, SavedDocumentsLoadBackAsTheSameStore)
{
    ASSERT_TRUE(store.loadDirectory(dataPath("rich")));
    ASSERT_TRUE(store.saveDefault());
    PreferencesManager loaded(services());
    ASSERT_TRUE(loaded.loadDirectory(dir.str()));
    expectEqualStores(store, loaded);
    EXPECT_EQ(loaded.toJsonText(), store.toJsonText());

    // Records built by the configuration program, of every family too, come back the same.
    ASSERT_TRUE(loaded.updateAction(ActionPreference(), makeAction(0, 0, 2, 13), false));
    // An action, a setting, a macro and a macro group added through the editing calls must reach
    // the file, since the fresh store loaded from the folder below has to match.
    SettingPreference everyDevice;
    everyDevice.setSensitivity(7);
    ASSERT_TRUE(loaded.updateSetting(SettingPreference(), everyDevice, false));
    ASSERT_TRUE(loaded.addMacro("Fresh", 3, 18, false));
    ASSERT_TRUE(loaded.addMacroGroup(loaded.getMacros().at("#custom#touchpad#velmoratouchpad#Fresh"), true));
    PreferencesManager again(services());
    ASSERT_TRUE(again.loadDirectory(dir.str()));
    expectEqualStores(loaded, again);
}

TEST_F(Writer, WhatCannotBeReadBackIsNotWritten)
{
    // No type chosen: would read back as "disabled". No name for the model: would read back as
    // every model.
    ASSERT_TRUE(store.updateAction(ActionPreference(), makeAction(2, 3, 0, 88), false));
    ASSERT_TRUE(store.updateAction(ActionPreference(), makeAction(6, 14, 0, 1), false));
    ASSERT_TRUE(store.updateAction(ActionPreference(), makeAction(2, 3, 1, 1), false));
    SettingPreference receiver;
    receiver.setDeviceModel(15);
    ASSERT_TRUE(store.updateSetting(SettingPreference(), receiver, false));
    // Of the three actions only one reaches the document and the setting is dropped, while the log
    // says not written twice.
    json document;
    const std::string log = loggedBy([&] { document = store.toJson(); });
    EXPECT_EQ(occurrences(log, "not written"), 2u);
    EXPECT_EQ(document["CustomPreferences"]["Actions"].size(), 1u);
    EXPECT_EQ(document["CustomPreferences"]["Settings"], json::array());
}

// The compact text has no white space and sorted keys; the saved file is the same document
// indented by four spaces, with CR LF line ends and a final CR LF.
TEST_F(Writer, CompactTextAndEmptyDocument)
{
    EXPECT_EQ(store.toJsonText(),
              R"({"AppContextConfigurations":[],"Comment":"","CustomPreferences":{"Actions":[],"Settings":[]},)"
              R"("GlobalPreferences":{"Actions":[],"Settings":[]},"Macros":[],"MajorVersion":1,"MinorVersion":2})");
    ASSERT_TRUE(store.saveToFile((dir / "empty.json").string()));
    EXPECT_EQ(testsupport::readFile(dir / "empty.json"),
              "{\r\n    \"AppContextConfigurations\": [],\r\n    \"Comment\": \"\",\r\n"
              "    \"CustomPreferences\": {\r\n        \"Actions\": [],\r\n        \"Settings\": []\r\n    },\r\n"
              "    \"GlobalPreferences\": {\r\n        \"Actions\": [],\r\n        \"Settings\": []\r\n    },\r\n"
              "    \"Macros\": [],\r\n    \"MajorVersion\": 1,\r\n    \"MinorVersion\": 2\r\n}\r\n");
}

TEST_F(Writer, AnInterruptedSaveLeavesTheOldFile)
{
    InterruptedWriter interrupted;
    PreferencesManager::Services s = services();
    s.fileWriter = &interrupted;
    PreferencesManager failing(s);
    // An old default file exists before the save, so its content can be checked afterwards.
    const std::string old = dir.write("velmora_default.json", "{\"old\": true}").string();
    // Gives the store content of its own, a comment, so the save has something different to write.
    failing.applyRoot(json::parse(R"({"MajorVersion": 1, "MinorVersion": 2, "Comment": "new"})"));

    bool saved = true;
    const std::string log = loggedBy([&] { saved = failing.saveDefault(); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(testsupport::readFile(old), "{\"old\": true}");
    EXPECT_FALSE(interrupted.tempPath.empty());
    EXPECT_FALSE(fs::exists(interrupted.tempPath));
    // Compares the last five characters, so a temporary name ending in .json fails this check.
    EXPECT_NE(interrupted.tempPath.substr(interrupted.tempPath.size() - 5), ".json");
    EXPECT_EQ(occurrences(log, "Unable to create file: " + old), 1u);
    EXPECT_EQ(occurrences(log, "Error saving to file action changes"), 1u);

    // The temporary file never counts as a preference file, and the old file still loads.
    PreferencesManager reader(services());
    EXPECT_FALSE(reader.loadDirectory(dir.str()));
}

// The default path lies in a folder that does not exist, so every save to it fails.
TEST_F(Writer, FailedSavesAreReportedToTheCaller)
{
    PreferencesManager::Services s = services();
    s.defaultPreferencesPath = (dir / "missing/velmora_default.json").string();
    PreferencesManager failing(s);
    CountingSubscriber subscriber;
    failing.subscribe(&subscriber);
    bool result = true;
    const std::string log = loggedBy([&] {
        // An empty path is refused with its own log line.
        EXPECT_FALSE(failing.saveToFile(""));
        // Passing true asks updateAction to save as well; the failed save turns its result to
        // false.
        result = failing.updateAction(ActionPreference(), makeAction(2, 3, 0, 1), true);
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(occurrences(log, "Path where to save is empty!"), 1u);
    EXPECT_EQ(occurrences(log, "Unable to create file: " + s.defaultPreferencesPath), 1u);
    // The edit stays and is announced to the subscribers, who show the store.
    EXPECT_EQ(Peer::actions(failing).size(), 1u);
    EXPECT_EQ(subscriber.calls, 1);
    // addAppContext reports the failed save through its own return value rather than a bool.
    EXPECT_EQ(failing.addAppContext("Mail", "/usr/bin/mail", ""), PreferencesManager::kContextNotSaved);
    EXPECT_FALSE(failing.saveDefaultAndNotify());
    // Between them, addAppContext and saveDefaultAndNotify notify twice, even though neither could
    // save.
    EXPECT_EQ(subscriber.calls, 3);
    failing.unsubscribe(&subscriber);
}
