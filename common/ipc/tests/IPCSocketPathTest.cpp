#include "common/ipc/IPCSocketPath.h"

#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

TEST(IPCSocketPath, FitsTheSocketAddressOrIsEmpty)
{
    // 108 bytes hold a path of 107 and its terminating zero; "/vlmlisten" takes 10 of them.
    const std::string longest = "/" + std::string(96, 'd');
    const struct {
        std::string folder;
        std::string path;
    } cases[] = {
        {"/run/user/1000", "/run/user/1000/vlmlisten"},
        {"/run/user/1000/", "/run/user/1000/vlmlisten"},
        {longest, longest + "/vlmlisten"},
        {longest + "d", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ipcSocketPathIn(c.folder), c.path) << c.folder;
}

TEST(IPCSocketPath, LivesInThePrivateRuntimeFolder)
{
    testsupport::TempDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.str());
    EXPECT_EQ(ipcSocketPath(), dir.str() + "/vlmlisten");

    // A runtime folder open to others is not used; the fallback folder in TMPDIR is.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    testsupport::TempDir tmp;
    testsupport::ScopedEnv tmpdir("TMPDIR", tmp.str());
    EXPECT_EQ(ipcSocketPath(), tmp.str() + "/velmora-" + std::to_string(::getuid()) + "/vlmlisten");
}
