/*
 * Tests the data-folder paths module. It runs initPathsAndKeyNames with a FakeKnownFolders that
 * points the local and common app-data folders into a temporary directory. It then checks each
 * path getter, the folders created and their modes, and the warnings printed to standard output.
 * The paths are process-wide state, so the first test only passes if it runs before any start-up,
 * and each later test calls initPathsAndKeyNames afresh. executableDir is checked against a
 * FakeModulePath and against the running binary's own path.
 */
#include "common/system/DataFolders.h"

#include "common/catalogue/KeyCatalogue.h"
#include "platform/files/fakes/FakeKnownFolders.h"
#include "platform/process/fakes/FakeModulePath.h"

#include "TempDir.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::FakeKnownFolders;
using platform::KnownFolder;
namespace fs = std::filesystem;

namespace {

// Pairs a getter with its name so a failing check reports which path was wrong.
struct PathFunction {
    const char* name;
    std::string (*get)();
};

// Table of the eight path getters that the tests loop over; a getter added here also needs an
// entry in the start-up test's expected map, or expected.at throws.
const PathFunction kPathFunctions[] = {
    {"userDataDir", userDataDir},
    {"sharedDataDir", sharedDataDir},
    {"cacheDir", cacheDir},
    {"cacheDbDir", cacheDbDir},
    {"cacheDbPath", cacheDbPath},
    {"cacheNotifDir", cacheNotifDir},
    {"authTokenPath", authTokenPath},
    {"defaultPreferencesPath", defaultPreferencesPath},
};

// Keeps only the low twelve mode bits (permissions plus setuid, setgid and sticky), so the result
// compares directly with 0700 or 0750. A failed stat is recorded as a test failure naming the
// path, and the zeroed struct then yields 0.
mode_t modeOf(const fs::path& p)
{
    struct stat st {};
    EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// Runs the start-up with the folder service and returns what it printed.
std::string initWith(FakeKnownFolders& known)
{
    // gtest's capture must be ended by GetCapturedStdout before another capture starts, so this
    // pair stays together.
    testing::internal::CaptureStdout();
    initPathsAndKeyNames(known);
    return testing::internal::GetCapturedStdout();
}

// Only "local" is created on disk, so the common folder stays absent unless a test writes into it;
// this lets the start-up test check that the shared folder is never made.
FakeKnownFolders foldersAt(const testsupport::TempDir& dir)
{
    FakeKnownFolders known;
    known.folders[KnownFolder::LocalAppData] = {platform::S_OK, dir.str() + "/local"};
    known.folders[KnownFolder::CommonAppData] = {platform::S_OK, dir.str() + "/common"};
    fs::create_directory(dir / "local");
    return known;
}

// The search resumes one byte past the previous match's start, so overlapping matches count: "aa"
// occurs twice in "aaa".
int countOf(const std::string& text, const std::string& what)
{
    int n = 0;
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++n;
    return n;
}

} // namespace

// Runs first: the folders are unset until initPathsAndKeyNames.
TEST(DataFolders, PathsAreEmptyBeforeStartUp)
{
    // Relies on gtest running the tests in the order they are defined; shuffled runs would see
    // paths set by an earlier test.
    for (const PathFunction& f : kPathFunctions)
        EXPECT_EQ(f.get(), "") << f.name;
}

TEST(DataFolders, StartUpSetsEveryPathAndCreatesTheUserFolders)
{
    testsupport::TempDir dir;
    FakeKnownFolders known = foldersAt(dir);
    const std::string out = initWith(known);

    // The product folder is appended to the local app-data folder, and every cache path hangs
    // below it.
    const std::string user = dir.str() + "/local/VelmoraLabsSoftware";
    const std::map<std::string, std::string> expected = {
        {"userDataDir", user},
        {"sharedDataDir", dir.str() + "/common/VelmoraLabsSoftware"},
        {"cacheDir", user + "/VelmoraCache"},
        {"cacheDbDir", user + "/VelmoraCache/CacheDB"},
        {"cacheDbPath", user + "/VelmoraCache/CacheDB/vlmcache.db"},
        {"cacheNotifDir", user + "/VelmoraCache/CacheNotif"},
        {"authTokenPath", user + "/VelmoraCache/authr"},
        {"defaultPreferencesPath", user + "/velmora_default.json"},
    };
    for (const PathFunction& f : kPathFunctions)
        EXPECT_EQ(f.get(), expected.at(f.name)) << f.name;

    EXPECT_EQ(out, "") << "a normal start-up warns about nothing";
    // Only these four folders are created, each with owner-only 0700; the database, token and
    // preferences entries are just file names.
    for (const std::string& folder : {userDataDir(), cacheDir(), cacheDbDir(), cacheNotifDir()}) {
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
        EXPECT_EQ(modeOf(folder), 0700u) << folder;
    }
    EXPECT_FALSE(fs::exists(dir / "common")) << "the shared folder is never created";
    // Start-up also fills the key-name catalogue, which a non-zero code for KEY_A shows.
    EXPECT_NE(keyCodeForName("KEY_A"), 0) << "the key-name table is filled";
}

TEST(DataFolders, FailedFolderQueryLeavesTheUserFolderUnset)
{
    testsupport::TempDir dir;
    FakeKnownFolders known = foldersAt(dir);
    // Both queries now fail, replacing the successful entries that foldersAt set up.
    known.folders[KnownFolder::LocalAppData] = {platform::E_FAIL, ""};
    known.folders[KnownFolder::CommonAppData] = {platform::E_FAIL, ""};

    const std::string out = initWith(known);
    // Each warning must appear exactly once, not once per derived path.
    EXPECT_EQ(countOf(out, "W: Invalid settings path!\n"), 1) << out;
    EXPECT_EQ(countOf(out, "W: Settings dir does not exists!\n"), 1) << out;
    // No getter may build on an empty base, which would put its path at the file-system root.
    for (const PathFunction& f : kPathFunctions)
        EXPECT_EQ(f.get(), "") << f.name << " must not fall back to a root-like path";

    // createCacheDirs with unset paths must print nothing and create nothing, neither at the root
    // nor below the real local folder.
    testing::internal::CaptureStdout();
    createCacheDirs();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(fs::exists("/VelmoraCache"));
    EXPECT_FALSE(fs::exists("/VelmoraLabsSoftware"));
    EXPECT_FALSE(fs::exists(dir / "local/VelmoraLabsSoftware"));
}

TEST(DataFolders, UserFolderThatIsAFileStaysAFile)
{
    testsupport::TempDir dir;
    FakeKnownFolders known = foldersAt(dir);
    // A regular file sits where the user folder belongs.
    dir.write("local/VelmoraLabsSoftware", "a file");

    const std::string out = initWith(known);
    EXPECT_EQ(countOf(out, "W: Settings dir does not exists!\n"), 1) << out;
    // Exactly three create failures are logged, one for each cache folder below the blocked user
    // folder.
    EXPECT_EQ(countOf(out, "W: Cannot create the folder "), 3) << "each cache folder fails, logged: " << out;
    EXPECT_TRUE(fs::is_regular_file(dir / "local/VelmoraLabsSoftware"));
    EXPECT_EQ(testsupport::readFile(dir / "local/VelmoraLabsSoftware"), "a file");
    // The path stays set to the file's location; start-up neither clears it nor picks another.
    EXPECT_EQ(userDataDir(), dir.str() + "/local/VelmoraLabsSoftware") << "later file operations fail on it";
}

TEST(DataFolders, CacheFolderPartlyPresentGetsOnlyWhatIsMissing)
{
    testsupport::TempDir dir;
    FakeKnownFolders known = foldersAt(dir);
    const fs::path cache = dir / "local/VelmoraLabsSoftware/VelmoraCache";
    // Leaves VelmoraCache and CacheDB in place, with a database file, before start-up runs.
    dir.write("local/VelmoraLabsSoftware/VelmoraCache/CacheDB/vlmcache.db", "db");
    // Sets 0750 on the existing cache folder, so the test can show start-up does not reset its
    // mode to 0700.
    fs::permissions(cache, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec, fs::perm_options::replace);
    // A file named CacheNotif stands where a folder belongs, so only that folder's creation fails.
    dir.write("local/VelmoraLabsSoftware/VelmoraCache/CacheNotif", "a file where a folder belongs");

    const std::string out = initWith(known);
    EXPECT_EQ(countOf(out, "W: Cannot create the folder " + cacheNotifDir()), 1) << out;
    EXPECT_TRUE(fs::is_regular_file(cacheNotifDir()));
    EXPECT_EQ(modeOf(cache), 0750u) << "existing folders are left as they are";
    EXPECT_EQ(testsupport::readFile(cacheDbPath()), "db");

    // With the blocking file removed, a second createCacheDirs quietly creates just the missing
    // folder and still leaves the existing mode alone.
    fs::remove(cacheNotifDir());
    testing::internal::CaptureStdout();
    createCacheDirs();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(fs::is_directory(cacheNotifDir()));
    EXPECT_EQ(modeOf(cache), 0750u);
}

TEST(DataFolders, SharedFolderIsUsedOnlyWhenOnlyTheAdministratorCanChangeIt)
{
    // exists says whether the shared folder and its preferences file are written. folderProtected
    // and fileProtected say whether each is listed in the fake's protectedPaths, and used is the
    // expected outcome.
    struct Case {
        const char* name;
        bool exists;
        bool folderProtected;
        bool fileProtected;
        bool used;
    };
    // A missing shared folder is still used. An existing one is used only when both the folder and
    // its default preferences file are protected. If either is open, start-up skips it with one
    // warning and leaves sharedDataDir empty.
    const Case cases[] = {
        {"missing", false, false, false, true},
        {"protected", true, true, true, true},
        {"folder-open-to-others", true, false, true, false},
        {"file-open-to-others", true, true, false, false},
    };
    for (const Case& c : cases) {
        // A fresh TempDir per case keeps one case's files out of the next.
        testsupport::TempDir dir;
        FakeKnownFolders known = foldersAt(dir);
        const std::string shared = dir.str() + "/common/VelmoraLabsSoftware";
        if (c.exists) {
            dir.write("common/VelmoraLabsSoftware/velmora_default.json", "{}");
            if (c.folderProtected)
                known.protectedPaths.insert(shared);
            if (c.fileProtected)
                known.protectedPaths.insert(shared + "/velmora_default.json");
        }
        const std::string out = initWith(known);
        EXPECT_EQ(sharedDataDir(), c.used ? shared : "") << c.name;
        EXPECT_EQ(countOf(out, "W: Shared data folder " + shared + " skipped"), c.used ? 0 : 1) << c.name << out;
    }
}

TEST(DataFolders, ExecutableDirCutsAfterTheLastSeparator)
{
    struct Case {
        const char* name;
        std::string path;
        bool fail;
        std::string expected;
    };
    // A slash plus 10230 'd' gives a 10231-byte folder name.
    const std::string longFolder = "/" + std::string(10230, 'd');
    // Trace for 10237-bytes: 10231 + 1 + (10237 − 10231 − 1 = 5) = 10237 bytes, which still yields
    // the folder. One more 'x' makes 10238 bytes and the result is empty, as it is for the
    // 30232-byte path. A path without a separator, or a failed query, also gives an empty string.
    const Case cases[] = {
        {"program", "/opt/velmora/bin/executive", false, "/opt/velmora/bin/"},
        {"at-root", "/tool", false, "/"},
        {"no-separator", "tool", false, ""},
        {"10237-bytes", longFolder + "/" + std::string(10237 - longFolder.size() - 1, 'x'), false, longFolder + "/"},
        {"10238-bytes", longFolder + "/" + std::string(10238 - longFolder.size() - 1, 'x'), false, ""},
        {"cut-short", longFolder + "/" + std::string(20000, 'x'), false, ""},
        {"query-fails", "/opt/x", true, ""},
    };
    for (const Case& c : cases) {
        platform::FakeModulePath module;
        module.path = c.path;
        module.fail = c.fail;
        EXPECT_EQ(executableDir(module), c.expected) << c.name;
    }
    // The overload without arguments must match the folder of /proc/self/exe plus a trailing
    // slash.
    EXPECT_EQ(executableDir(), fs::read_symlink("/proc/self/exe").parent_path().string() + "/");
}
