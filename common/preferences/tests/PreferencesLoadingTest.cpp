// Loading preference files: which files of a folder count and in which order, broken files,
// document versions, merging, default program contexts, notifications and reloads.
#include "common/preferences/PreferencesManager.h"

#include "common/system/DataFolders.h"

#include "PreferencesTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

using namespace prefstest;

namespace {

class Loading : public StoreTest {
protected:
    PreferencesManager store{services()};
};

} // namespace

TEST_F(Loading, WhichFilesOfAFolderAreReadAndInWhatOrder)
{
    struct Case {
        const char* folder;
        bool applied;
        const char* comment;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {"load/ext-upper", true, "upper", {}},
        // Mixed-case extensions, further extensions, a bare ".json", folders and files without
        // extension are not preference files. A folder without one is nothing wrong (a first
        // start): nothing is logged.
        {"load/ext-skipped", false, "", {}},
        {"load/broken-then-good", true, "good",
         {"Error parse file: " + dataPath("load/broken-then-good/a.json"),
          "Error parse file: " + dataPath("load/broken-then-good/b.json")}},
        // The user's own file first, whatever other copies the folder holds.
        {"load/default-first", true, "saved", {}},
        // The others in name order.
        {"load/sorted", true, "a", {}},
    };
    for (const Case& c : cases) {
        PreferencesManager fresh(services());
        CountingSubscriber subscriber;
        fresh.subscribe(&subscriber);
        bool applied = false;
        const std::string log = loggedBy([&] { applied = fresh.loadDirectory(dataPath(c.folder)); });
        EXPECT_EQ(applied, c.applied) << c.folder;
        EXPECT_EQ(Peer::comment(fresh), c.comment) << c.folder;
        for (const std::string& line : c.logged)
            EXPECT_EQ(occurrences(log, line), 1u) << c.folder << ": " << line << "\n" << log;
        EXPECT_EQ(occurrences(log, "\n"), c.logged.size()) << c.folder << "\n" << log;
        EXPECT_EQ(subscriber.calls, 1) << c.folder;
        fresh.unsubscribe(&subscriber);
    }
}

TEST_F(Loading, FoldersThatCannotBeListedLoadNothingAndTellNobody)
{
    CountingSubscriber subscriber;
    store.subscribe(&subscriber);
    const std::string file = dataPath("load/ext-upper/prefs.JSON");
    std::string log = loggedBy([&] {
        EXPECT_FALSE(store.loadDirectory(""));
        EXPECT_FALSE(store.loadDirectory((dir / "missing").string()));
        EXPECT_FALSE(store.loadDirectory(file)); // a file, not a folder
    });
    EXPECT_EQ(occurrences(log, "Invalid pref path"), 1u);
    EXPECT_EQ(subscriber.calls, 0);

    // Files are loaded in the order given; an empty list still tells the subscribers.
    log = loggedBy([&] {
        EXPECT_FALSE(store.loadFiles({}));
        EXPECT_TRUE(store.loadFiles({(dir / "missing.json").string(), file}));
    });
    EXPECT_EQ(occurrences(log, "Unable to load JSON from an empty path!"), 1u);
    EXPECT_EQ(occurrences(log, "Error loading file: " + (dir / "missing.json").string()), 1u);
    EXPECT_EQ(subscriber.calls, 2);
    store.unsubscribe(&subscriber);
}

TEST_F(Loading, DocumentVersions)
{
    struct Case {
        const char* file;
        bool applied;
        const char* logged; // "" for nothing
        int version;
        const char* comment; // a rejected document changes nothing, not even the Comment
    };
    const Case cases[] = {
        {"ok.json", true, "", 102, "ok"},
        {"bom.json", true, "", 100, "bom"},
        {"future.json", true, "", 799, "future"},
        {"no-comment.json", true, "Error finding Comment", 102, ""},
        {"major-float.json", false, "Error finding MajorVersion", -101, ""},
        {"major-string.json", false, "Error finding MajorVersion", -101, ""},
        {"major-missing.json", false, "Error finding MajorVersion", -101, ""},
        {"minor-missing.json", false, "Error finding MinorVersion", -101, ""},
        {"major-zero.json", false, "", -101, ""},
        {"minor-negative.json", false, "", -101, ""},
        {"array-root.json", false, "", -101, ""},
    };
    for (const Case& c : cases) {
        PreferencesManager fresh(services());
        const std::string path = dataPath(std::string("load/versions/") + c.file);
        bool applied = false;
        const std::string log = loggedBy([&] { applied = fresh.loadFiles({path}); });
        EXPECT_EQ(applied, c.applied) << c.file;
        EXPECT_EQ(fresh.loadedVersion(), c.version) << c.file;
        EXPECT_EQ(occurrences(log, "\n"), *c.logged == '\0' ? 0u : 1u) << c.file << "\n" << log;
        if (*c.logged != '\0') {
            EXPECT_EQ(occurrences(log, c.logged), 1u) << c.file << "\n" << log;
        }
        EXPECT_EQ(Peer::comment(fresh), c.comment) << c.file;
    }
}

TEST_F(Loading, DocumentsMergeIntoTheStore)
{
    ASSERT_TRUE(store.loadDirectory(dataPath("load/merge-a")));
    std::string log = loggedBy([&] { ASSERT_TRUE(store.loadDirectory(dataPath("load/merge-b"))); });
    EXPECT_EQ(occurrences(log, "Invalid parsed device type"), 1u); // the setting of family "all"
    EXPECT_EQ(Peer::comment(store), "b");
    EXPECT_EQ(store.loadedVersion(), 101);

    // Contexts: replaced by name, others kept.
    EXPECT_EQ(store.contextByName("Word").getProgramContextPath(), "/opt/word-b");
    EXPECT_EQ(store.contextByName("Mail").getProgramContextPath(), "/usr/bin/mail");
    EXPECT_EQ(store.getMacros().size(), 1u);

    const auto settings = Peer::settings(store);
    ASSERT_EQ(settings.size(), 3u);
    EXPECT_EQ(settings.at("Setting#custom#drevano#all").getSensitivity(), 22); // later element wins
    EXPECT_EQ(settings.at("Setting#custom#touchpad#all").getSensitivity(), 12);
    EXPECT_TRUE(settings.at("Setting#global#drevano#all").isGlobal());
    EXPECT_EQ(settings.at("Setting#global#drevano#all").getSensitivity(), 31);

    // Actions: replaced by key; global actions are not read; a macro of the first folder is found.
    const auto actions = Peer::actions(store);
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions.at("Action#custom#drevano#all###MOUSEBUTTON_1").getActionType(), 40);
    EXPECT_EQ(actions.at("Action#custom#touchpad#all###MOUSEBUTTON_1").getActionType(), 12);
    EXPECT_EQ(actions.at("Action#custom#drevano#all###MOUSEBUTTON_2").getMacroName(), "");
    EXPECT_EQ(actions.at("Action#custom#drevano#all###MOUSEBUTTON_2").getMacroKey(), "#custom#drevano#all#M");
}

TEST_F(Loading, DefaultProgramContexts)
{
    const std::string common = (dir / "common").string();
    const std::string user = (dir / "user").string();
    folders.folders[platform::KnownFolder::CommonAppData] = {platform::S_OK, common};
    folders.folders[platform::KnownFolder::LocalAppData] = {platform::S_OK, user};
    const std::string programs = "/Microsoft/Windows/Start Menu/Programs/";
    const std::string word = dir.write("apps/word", "").string();
    const std::string chrome = dir.write("apps/odd\\chrome", "").string(); // a '\' in the target
    shortcuts.entries[common + programs + "Word.lnk"] = {platform::S_OK, word};
    shortcuts.entries[common + programs + "Google Chrome.lnk"] = {platform::S_OK, chrome};
    shortcuts.entries[common + programs + "Excel.lnk"] = {platform::S_OK, (dir / "apps/missing").string()};
    shortcuts.entries[user + programs + "Visual Studio Code/Visual Studio Code.lnk"] = {platform::S_OK, word + "-code"};
    dir.write("apps/word-code", "");

    ASSERT_TRUE(store.loadFiles({dataPath("load/versions/ok.json")}));
    const auto contexts = store.getAppContexts();
    EXPECT_EQ(contexts.size(), 3u);
    EXPECT_EQ(contexts.at("Microsoft Word").getProgramContextPath(), word);
    EXPECT_EQ(contexts.at("Google Chrome").getProgramContextPath(), (dir / "apps/odd/chrome").string());
    EXPECT_EQ(contexts.at("Visual Studio Code").getProgramContextPath(), word + "-code");
    EXPECT_EQ(contexts.count("Microsoft Excel"), 0u); // the target does not exist
    EXPECT_EQ(shortcuts.calls.size(), 8u);

    // A context the user stored under a default's name stays as it is and is not resolved again.
    ASSERT_TRUE(store.loadDirectory(dataPath("load/merge-a")));
    shortcuts.calls.clear();
    ASSERT_TRUE(store.applyRoot(json::parse(R"({"MajorVersion": 1, "MinorVersion": 2,
        "AppContextConfigurations": [{"ConfigName": "Microsoft Word", "ProgramContextPath": "/mine"}]})")));
    EXPECT_EQ(store.contextByName("Microsoft Word").getProgramContextPath(), "/mine");
    for (const std::string& call : shortcuts.calls)
        EXPECT_EQ(call.find("Word.lnk"), std::string::npos);
    store.clear(false);
    EXPECT_EQ(store.contextByName("Microsoft Word").getProgramContextPath(), word);
    EXPECT_EQ(store.contextByName("Word"), ApplicationContextConfiguration());
}

TEST_F(Loading, FailingFolderQueriesAddNoDefaultContextsAndAreTriedAgain)
{
    const std::string common = (dir / "common").string();
    ASSERT_TRUE(store.loadFiles({dataPath("load/versions/ok.json")}));
    EXPECT_TRUE(store.getAppContexts().empty());

    folders.folders[platform::KnownFolder::CommonAppData] = {platform::S_OK, common};
    folders.folders[platform::KnownFolder::LocalAppData] = {platform::S_OK, common};
    shortcuts.entries[common + "/Microsoft/Windows/Start Menu/Programs/Firefox.lnk"] = {
        platform::S_OK, dir.write("firefox", "").string()};
    store.clear(false);
    EXPECT_EQ(store.getAppContexts().size(), 1u);
}

TEST_F(Loading, ReloadReplacesEverythingInOneStep)
{
    // Reload empties the macros too: a deleted macro does not come back.
    ASSERT_TRUE(store.loadDirectory(dataPath("load/merge-a")));
    ASSERT_TRUE(store.reloadDirectory(dataPath("load/ext-upper")));
    EXPECT_TRUE(store.getMacros().empty());
    EXPECT_TRUE(Peer::actions(store).empty());

    // While one thread reloads again and again, queries on another see the old or the new
    // document, never the empty store between them.
    ASSERT_TRUE(store.loadDirectory(dataPath("load/merge-a")));
    std::atomic<bool> stop{false};
    std::atomic<int> partial{0};
    std::thread reader([&] {
        while (!stop) {
            const auto actions = store.getActions(2, 3, "", "");
            if (actions[0].getActionType() != 11 && actions[0].getActionType() != 40)
                ++partial;
        }
    });
    CountingSubscriber subscriber;
    store.subscribe(&subscriber);
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(store.reloadDirectory(dataPath(i % 2 ? "load/merge-a" : "load/merge-b")));
    stop = true;
    reader.join();
    EXPECT_EQ(partial, 0);
    EXPECT_EQ(subscriber.calls, 50);
    EXPECT_EQ(store.getMacros().size(), 1u);
    store.unsubscribe(&subscriber);
}

TEST_F(Loading, FilesThatAreNoDocumentsAreSkippedAndTheOthersStillLoad)
{
    // A sparse file far larger than any document, a FIFO (which would block a reader waiting for
    // a writer) and a folder beside a good document: only the document is read, nothing throws.
    const std::string folder = (dir / "prefs").string();
    std::filesystem::create_directory(folder);
    std::filesystem::copy_file(dataPath("load/ext-upper/prefs.JSON"), folder + "/velmora_default.json");
    const std::string huge = folder + "/huge.json";
    dir.write("prefs/huge.json", "{");
    std::filesystem::resize_file(huge, 1ull << 40);
    const std::string fifo = folder + "/fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    std::string log = loggedBy([&] {
        EXPECT_TRUE(store.loadFiles({huge, fifo, folder, folder + "/velmora_default.json"}));
    });
    EXPECT_EQ(occurrences(log, "Error loading file: " + huge + " is larger than 67108864 bytes"), 1u) << log;
    EXPECT_EQ(occurrences(log, "Error loading file: " + fifo + " is not a regular file"), 1u) << log;
    EXPECT_EQ(occurrences(log, "Error loading file: " + folder + " is not a regular file"), 1u) << log;

    log = loggedBy([&] { EXPECT_TRUE(store.reloadDirectory(folder)); });
    EXPECT_EQ(occurrences(log, "is larger than"), 1u) << log;
    EXPECT_EQ(occurrences(log, "not a regular file"), 0u) << "the listing skips the FIFO" << log;
}

TEST_F(Loading, TheSharedFolderIsCheckedEachTimeItIsRead)
{
    // The shared folder is missing at start-up, then appears, open to others.
    platform::FakeKnownFolders known;
    known.folders[platform::KnownFolder::LocalAppData] = std::make_pair(platform::S_OK, (dir / "local").string());
    known.folders[platform::KnownFolder::CommonAppData] = std::make_pair(platform::S_OK, (dir / "common").string());
    loggedBy([&] { initPathsAndKeyNames(known); });
    const std::string shared = sharedDataDir();
    ASSERT_EQ(shared, (dir / "common/VelmoraLabsSoftware").string());
    dir.write("common/VelmoraLabsSoftware/velmora_default.json",
              testsupport::readFile(dataPath("load/merge-a/velmora_default.json")));

    std::string log = loggedBy([&] {
        EXPECT_FALSE(store.loadDirectory(shared));
        EXPECT_FALSE(store.reloadDirectory(shared));
    });
    EXPECT_EQ(occurrences(log, "Shared data folder " + shared + " skipped"), 2u) << log;
    EXPECT_TRUE(store.getMacros().empty());

    folders.protectedPaths = {shared, shared + "/velmora_default.json"};
    EXPECT_TRUE(store.loadDirectory(shared));
    EXPECT_FALSE(store.getMacros().empty());
}
