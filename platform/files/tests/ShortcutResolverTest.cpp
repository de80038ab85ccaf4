/*
 * Tests PosixShortcutResolver, which turns a shortcut path into the file it points to. A symbolic
 * link resolves to its target, a relative link against the link's folder, and a .desktop file
 * through its [Desktop Entry] group. resolveFrom runs resolve with a sentinel target, so failures
 * can be checked to leave it unchanged. Errors map to HRESULTs: Win32 file-not-found and
 * path-not-found codes, E_INVALIDARG for empty or NUL-containing paths, and E_FAIL for everything
 * else.
 */
#include "platform/files/ShortcutResolver.h"

#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct Resolved {
    HRESULT code;
    std::string target;
};

Resolved resolveFrom(const std::string& path, const std::string& initial = "unchanged")
{
    PosixShortcutResolver resolver;
    std::string target = initial;
    const HRESULT code = resolver.resolve(path, target);
    return {code, target};
}

} // namespace

TEST(PosixShortcutResolver, SymbolicLinks)
{
    testsupport::TempDir dir;
    dir.write("bin/tool", "#!/bin/sh\n");
    fs::create_symlink(dir / "bin/tool", dir / "absolute.lnk");
    // A relative target, expected to resolve against the link's folder rather than the working
    // directory.
    fs::create_symlink("bin/tool", dir / "relative.lnk");

    EXPECT_EQ(resolveFrom((dir / "absolute.lnk").string()).target, (dir / "bin/tool").string());
    const Resolved rel = resolveFrom((dir / "relative.lnk").string());
    EXPECT_EQ(rel.code, S_OK);
    EXPECT_EQ(rel.target, dir.str() + "/bin/tool");
}

TEST(PosixShortcutResolver, DesktopEntries)
{
    testsupport::TempDir dir;
    const fs::path program = dir.write("opt/My App/run", "#!/bin/sh\n");
    fs::permissions(program, fs::perms::owner_all);
    // PATH holds only the program's folder, so a bare Exec command can be found there and nowhere
    // else. The space in the folder name is exercised too.
    testsupport::ScopedEnv path("PATH", (dir / "opt/My App").string());

    struct Case {
        const char* name;
        std::string text;
        HRESULT code;
        std::string target;
    };
    // CRLF lines are accepted and %20 is decoded in a file URL. A quoted Exec program is taken
    // whole and the %U field code is dropped, while a bare name is looked up in PATH. TryExec is
    // used as given in preference to Exec, and keys outside [Desktop Entry] are ignored. A
    // non-file URL, a truncated escape, an unknown program or text without the group all fail with
    // E_FAIL.
    const Case cases[] = {
        {"link", "[Desktop Entry]\r\nType=Link\r\nURL=file:///srv/a%20b.txt\r\n", S_OK, "/srv/a b.txt"},
        {"app-quoted", "[Desktop Entry]\nType=Application\nExec=\"" + program.string() + "\" %U\n", S_OK, program.string()},
        {"app-in-path", "[Desktop Entry]\nType=Application\nExec=run --flag\n", S_OK, program.string()},
        {"tryexec-wins", "[Desktop Entry]\nType=Application\nTryExec=/usr/bin/x\nExec=run\n", S_OK, "/usr/bin/x"},
        {"other-group-ignored", "[Other]\nType=Link\nURL=file:///x\n[Desktop Entry]\nType=Link\nURL=file:///y\n", S_OK, "/y"},
        {"remote-url", "[Desktop Entry]\nType=Link\nURL=https://example.org/\n", E_FAIL, "unchanged"},
        {"bad-escape", "[Desktop Entry]\nType=Link\nURL=file:///a%2\n", E_FAIL, "unchanged"},
        {"unknown-program", "[Desktop Entry]\nType=Application\nExec=no-such-program\n", E_FAIL, "unchanged"},
        {"plain-file", "just text\n", E_FAIL, "unchanged"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir.write(std::string(c.name) + ".desktop", c.text);
        const Resolved r = resolveFrom(file.string());
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_EQ(r.target, c.target) << c.name;
    }
}

TEST(PosixShortcutResolver, FailuresLeaveTargetUnchanged)
{
    testsupport::TempDir dir;
    dir.write("file.txt", "x");
    fs::create_directory(dir / "folder");

    // Each failure keeps the sentinel: a missing file, a path through a regular file (path not
    // found), a folder, an empty path, and a path with an embedded NUL built with an explicit
    // length of 4.
    const struct {
        std::string path;
        HRESULT code;
    } cases[] = {
        {(dir / "missing.lnk").string(), hresultFromWin32(ERROR_FILE_NOT_FOUND)},
        {(dir / "file.txt/below").string(), hresultFromWin32(ERROR_PATH_NOT_FOUND)},
        {(dir / "folder").string(), E_FAIL},
        {"", E_INVALIDARG},
        {dir.str() + std::string("/a\0b", 4), E_INVALIDARG},
    };
    for (const auto& c : cases) {
        const Resolved r = resolveFrom(c.path);
        EXPECT_EQ(r.code, c.code) << c.path;
        EXPECT_EQ(r.target, "unchanged") << c.path;
    }
}
