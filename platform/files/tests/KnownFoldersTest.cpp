/*
 * Tests PosixKnownFolders, which maps KnownFolder values to paths taken from the XDG environment
 * variables, and its check of whether a file is protected by an administrator. ask runs folderPath
 * on a fresh object with a sentinel path, so each case can verify that a failure leaves the
 * out-parameter untouched. LocalAppData comes from XDG_DATA_HOME, then from HOME plus
 * .local/share, and is created with mode 0700 when missing. CommonAppData is the first absolute
 * entry of XDG_DATA_DIRS, falls back to /usr/local/share, and is never created.
 */
#include "platform/files/KnownFolders.h"

#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct Answer {
    HRESULT code;
    std::string path;
};

Answer ask(KnownFolder folder)
{
    PosixKnownFolders folders;
    // Sentinel: every failing case expects this string back.
    std::string path = "unchanged";
    const HRESULT code = folders.folderPath(folder, path);
    return {code, path};
}

mode_t modeOf(const fs::path& p)
{
    struct stat st {};
    EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
    // 07777 keeps the setuid, setgid and sticky bits as well, so any special bit would fail the
    // 0700 comparison.
    return st.st_mode & 07777;
}

} // namespace

TEST(PosixKnownFolders, LocalAppDataFollowsXdgDataHomeThenHome)
{
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
        HRESULT code;
        std::string path;
    };
    // A trailing slash in XDG_DATA_HOME is dropped ("/data/" gives "/data"), and a relative or
    // empty XDG_DATA_HOME is ignored in favour of HOME. Without an absolute HOME the call fails
    // with E_FAIL.
    const Case cases[] = {
        {"xdg", dir.str() + "/data/", dir.str() + "/home", S_OK, dir.str() + "/data"},
        {"home", std::nullopt, dir.str() + "/home", S_OK, dir.str() + "/home/.local/share"},
        {"relative-xdg-ignored", "rel/data", dir.str() + "/home", S_OK, dir.str() + "/home/.local/share"},
        {"empty-xdg-ignored", "", dir.str() + "/home", S_OK, dir.str() + "/home/.local/share"},
        {"no-home", std::nullopt, std::nullopt, E_FAIL, "unchanged"},
        {"relative-home", std::nullopt, "home", E_FAIL, "unchanged"},
    };
    for (const Case& c : cases) {
        testsupport::ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        testsupport::ScopedEnv home("HOME", c.home);
        const Answer a = ask(KnownFolder::LocalAppData);
        EXPECT_EQ(a.code, c.code) << c.name;
        EXPECT_EQ(a.path, c.path) << c.name;
        if (c.code == S_OK) {
            // Success means the folder exists afterwards, even though neither data nor home
            // existed in the temporary folder beforehand.
            EXPECT_TRUE(fs::is_directory(a.path)) << c.name;
        }
    }
}

TEST(PosixKnownFolders, LocalAppDataCreatesMissingParentsPrivately)
{
    testsupport::TempDir dir;
    testsupport::ScopedEnv home("HOME", dir.str() + "/fresh");
    testsupport::ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);

    const Answer a = ask(KnownFolder::LocalAppData);
    ASSERT_EQ(a.code, S_OK);
    // Every missing level, HOME itself included, is made with mode 0700, not just the last one.
    for (const char* made : {"fresh", "fresh/.local", "fresh/.local/share"})
        EXPECT_EQ(modeOf(dir / made), 0700u) << made;
}

TEST(PosixKnownFolders, LocalAppDataThatIsAFileFails)
{
    testsupport::TempDir dir;
    dir.write("data", "not a folder");
    testsupport::ScopedEnv xdg("XDG_DATA_HOME", dir.str() + "/data");

    const Answer a = ask(KnownFolder::LocalAppData);
    // Only a non-success code is required, not a particular one, and the regular file is left as
    // it was.
    EXPECT_NE(a.code, S_OK);
    EXPECT_EQ(a.path, "unchanged");
    EXPECT_TRUE(fs::is_regular_file(dir / "data"));
}

TEST(PosixKnownFolders, CommonAppDataIsTheFirstAbsoluteDataDir)
{
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        std::optional<std::string> dirs;
        HRESULT code;
        std::string path;
    };
    // The trailing slash is dropped and relative or empty entries are skipped. An unset or empty
    // variable falls back to /usr/local/share, while a variable with only relative entries fails.
    // The first absolute entry is chosen even when it does not exist.
    const Case cases[] = {
        {"first", "/srv/a/:/srv/b", S_OK, "/srv/a"},
        {"relative-skipped", "rel:/srv/b", S_OK, "/srv/b"},
        {"empty-entries-skipped", "::/srv/c", S_OK, "/srv/c"},
        {"unset", std::nullopt, S_OK, "/usr/local/share"},
        {"empty", "", S_OK, "/usr/local/share"},
        {"only-relative", "a:b", E_FAIL, "unchanged"},
        {"missing", dir.str() + "/none:/srv/b", S_OK, dir.str() + "/none"},
    };
    for (const Case& c : cases) {
        testsupport::ScopedEnv dirs("XDG_DATA_DIRS", c.dirs);
        const Answer a = ask(KnownFolder::CommonAppData);
        EXPECT_EQ(a.code, c.code) << c.name;
        EXPECT_EQ(a.path, c.path) << c.name;
    }
    EXPECT_FALSE(fs::exists(dir / "none")) << "the shared folder is never created";
}

TEST(PosixKnownFolders, AdminProtectionNeedsOwnerAndNoForeignWrite)
{
    testsupport::TempDir dir;
    const fs::path file = dir.write("shared/prefs.json", "{}");
    const auto me = static_cast<std::uint32_t>(getuid());
    // The constructor argument is the user id treated as administrator. asAdmin gets the file
    // owner's id and asOther a different one.
    PosixKnownFolders asAdmin(me);
    PosixKnownFolders asOther(me + 1);

    struct Case {
        const char* name;
        fs::perms perms;
        bool isProtected;
    };
    // Protection needs the administrator to own the file and neither group nor others to have
    // write permission; read access for them is allowed.
    const Case cases[] = {
        {"owner-only-write", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read, true},
        {"group-writable", fs::perms::owner_all | fs::perms::group_write, false},
        {"others-writable", fs::perms::owner_all | fs::perms::others_write, false},
    };
    for (const Case& c : cases) {
        fs::permissions(file, c.perms);
        EXPECT_EQ(asAdmin.isAdminProtected(file.string()), c.isProtected) << c.name;
        // A file the given administrator does not own is never protected, whatever its mode.
        EXPECT_FALSE(asOther.isAdminProtected(file.string())) << c.name;
    }
    // A missing path and an empty path both report false rather than failing.
    EXPECT_FALSE(asAdmin.isAdminProtected((dir / "missing").string()));
    EXPECT_FALSE(asAdmin.isAdminProtected(""));
}
