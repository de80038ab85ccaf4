/*
 * Tests runtimeFolder. It returns XDG_RUNTIME_DIR when that is an absolute folder only its owner
 * can reach, and otherwise a per-user folder under TMPDIR, named from the user id and created with
 * mode 0700. An existing fallback folder is reused only if it is a real directory, owned by this
 * user and closed to group and others; otherwise the call returns no folder. Each test sets the
 * variables through ScopedEnv and uses a fresh TempDir.
 */
#include "platform/files/RuntimeFolder.h"

#include "TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

mode_t modeOf(const std::string& p)
{
    struct stat st {};
    // lstat rather than stat, so a symbolic link would report its own mode instead of its
    // target's.
    EXPECT_EQ(lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

std::string tempFolderName(const testsupport::TempDir& tmp)
{
    // The fallback name the tests expect: the prefix followed by the numeric user id.
    return tmp.str() + "/velmora-" + std::to_string(getuid());
}

} // namespace

TEST(RuntimeFolder, PrivateXdgRuntimeDirIsUsed)
{
    testsupport::TempDir dir;
    fs::create_directory(dir / "run");
    fs::permissions(dir / "run", fs::perms::owner_all, fs::perm_options::replace);
    // Given with a trailing slash, which is expected to be dropped from the answer.
    testsupport::ScopedEnv xdg("XDG_RUNTIME_DIR", dir.str() + "/run/");

    EXPECT_EQ(runtimeFolder(), dir.str() + "/run");
}

TEST(RuntimeFolder, FallsBackToAPrivateFolderInTheTemporaryFolder)
{
    testsupport::TempDir dir;
    fs::create_directory(dir / "open-run");
    fs::permissions(dir / "open-run", fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read,
                    fs::perm_options::replace);

    // Unset, relative, group-accessible and missing values of XDG_RUNTIME_DIR all lead to the
    // fallback.
    for (const std::optional<std::string>& xdg :
         {std::optional<std::string>{}, std::optional<std::string>{"relative"},
          std::optional<std::string>{dir.str() + "/open-run"}, std::optional<std::string>{dir.str() + "/missing"}}) {
        testsupport::TempDir tmp;
        testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", xdg);
        testsupport::ScopedEnv tmpdir("TMPDIR", tmp.str());

        const auto folder = runtimeFolder();
        ASSERT_TRUE(folder) << xdg.value_or("(unset)");
        EXPECT_EQ(*folder, tempFolderName(tmp));
        EXPECT_EQ(modeOf(*folder), 0700u);
        // A second call returns the same folder instead of refusing it because it already exists.
        EXPECT_EQ(runtimeFolder(), folder) << "an existing private folder is used again";
    }
}

TEST(RuntimeFolder, RefusesATemporaryFolderOthersCouldReach)
{
    testsupport::ScopedEnv xdg("XDG_RUNTIME_DIR", std::nullopt);
    testsupport::TempDir target;

    struct Case {
        const char* name;
        void (*plant)(const std::string& path, const std::string& target);
    };
    const Case cases[] = {
        {"group-readable",
         [](const std::string& p, const std::string&) {
             fs::create_directory(p);
             fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec,
                             fs::perm_options::replace);
         }},
        {"others-writable",
         [](const std::string& p, const std::string&) {
             fs::create_directory(p);
             fs::permissions(p, fs::perms::owner_all | fs::perms::others_all, fs::perm_options::replace);
         }},
        {"link-to-a-private-folder", [](const std::string& p, const std::string& t) { fs::create_directory_symlink(t, p); }},
        {"a-file", [](const std::string& p, const std::string&) { std::ofstream(p) << ""; }},
    };
    // The link target is itself private, so the link case is refused for being a link, not for its
    // target's mode.
    fs::permissions(target.path(), fs::perms::owner_all, fs::perm_options::replace);
    for (const Case& c : cases) {
        testsupport::TempDir tmp;
        testsupport::ScopedEnv tmpdir("TMPDIR", tmp.str());
        // Something already sits at the fallback name before runtimeFolder runs, and none of these
        // shapes may be accepted.
        c.plant(tempFolderName(tmp), target.str());
        EXPECT_EQ(runtimeFolder(), std::nullopt) << c.name;
    }
}

TEST(RuntimeFolder, ForeignOwnerIsRefused)
{
    if (getuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    testsupport::TempDir tmp;
    testsupport::ScopedEnv xdg("XDG_RUNTIME_DIR", std::nullopt);
    testsupport::ScopedEnv tmpdir("TMPDIR", tmp.str());
    const std::string planted = tempFolderName(tmp);
    fs::create_directory(planted);
    fs::permissions(planted, fs::perms::owner_all, fs::perm_options::replace);
    // Hands the folder to a different user and group. Type and mode are correct, so ownership
    // alone must cause the refusal.
    ASSERT_EQ(chown(planted.c_str(), 65534, 65534), 0);

    EXPECT_EQ(runtimeFolder(), std::nullopt);
}
