/*
 * Tests for the replacing file writer. Each test gives it a temporary folder, calls replace and
 * then checks the file's content, its mode and the folder's listing. Subclasses override the
 * beforeRename hook either to look at the folder in the middle of a save or to end the process
 * there. The last test uses forked children to leave the temporary files of killed saves behind
 * for a later save to clean up.
 */
#include "platform/files/AtomicFileWriter.h"

#include "TempDir.h"

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorted so a listing compares equal whatever order the folder yields.
    std::sort(names.begin(), names.end());
    return names;
}

// Stops every replacement after the new content is on disk and before the rename, and looks at
// the folder at that moment.
class InterruptedWriter final : public PosixAtomicFileWriter {
public:
    std::string seenTemp, seenTempContent, seenTarget;
    std::string target;

protected:
    std::error_code beforeRename(const std::string& tempPath) override
    {
        seenTemp = tempPath;
        seenTempContent = testsupport::readFile(tempPath);
        seenTarget = testsupport::readFile(target);
        // replace hands this error back to the caller, and the rename does not happen.
        return std::make_error_code(std::errc::io_error);
    }
};

} // namespace

TEST(PosixAtomicFileWriter, CreatesAndReplacesWholeFiles)
{
    testsupport::TempDir dir;
    PosixAtomicFileWriter writer;
    const std::string path = (dir / "settings.ini").string();

    // EXPECT_FALSE on an error_code means no error.
    EXPECT_FALSE(writer.replace(path, "first\r\n"));
    EXPECT_EQ(testsupport::readFile(path), "first\r\n");
    EXPECT_FALSE(writer.replace(path, "2"));
    EXPECT_EQ(testsupport::readFile(path), "2");
    EXPECT_FALSE(writer.replace(path, ""));
    EXPECT_EQ(testsupport::readFile(path), "");
    // No temporary file is left beside the target, and the file ends up readable and writable by
    // its owner only.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"settings.ini"});
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(PosixAtomicFileWriter, InterruptionBeforeRenameKeepsTheOldFile)
{
    testsupport::TempDir dir;
    InterruptedWriter writer;
    writer.target = dir.write("settings.ini", "old content\r\n").string();

    EXPECT_EQ(writer.replace(writer.target, "new content\r\n"), std::make_error_code(std::errc::io_error));
    EXPECT_EQ(fs::path(writer.seenTemp).parent_path(), dir.path()) << "the new content is written beside the file";
    EXPECT_EQ(writer.seenTempContent, "new content\r\n");
    EXPECT_EQ(writer.seenTarget, "old content\r\n");
    EXPECT_EQ(testsupport::readFile(writer.target), "old content\r\n");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"settings.ini"}) << "the temporary file is removed";
}

TEST(PosixAtomicFileWriter, FailuresLeaveNothingBehind)
{
    testsupport::TempDir dir;
    PosixAtomicFileWriter writer;
    fs::create_directory(dir / "folder");

    EXPECT_EQ(writer.replace((dir / "missing/x.ini").string(), "x"), std::make_error_code(std::errc::no_such_file_or_directory));
    // Any error is accepted here; only that the folder survives is checked.
    EXPECT_TRUE(writer.replace((dir / "folder").string(), "x")) << "a folder is not replaced by a file";
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_TRUE(writer.replace("", "x"));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"folder"});
}

namespace {

// Dies where a killed save would: after the new content is on disk, before the rename.
class DyingWriter final : public PosixAtomicFileWriter {
protected:
    // Exit code 0 tells the parent the hook was reached; the _exit(1) after replace marks a save
    // that returned before reaching it.
    std::error_code beforeRename(const std::string&) override { ::_exit(0); }
};

void setTimes(const fs::path& path, std::time_t seconds)
{
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    // AT_SYMLINK_NOFOLLOW sets the times of a link itself, which the linked case below needs.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Backdates the entry so that a cleaning save treats it as old enough to remove.
void makeOld(const fs::path& path) { setTimes(path, 1000000000); }

} // namespace

TEST(PosixAtomicFileWriter, TemporaryFilesOfKilledSavesAreRemovedByTheNextSave)
{
    testsupport::TempDir dir;
    const std::string path = dir.write("velmora_default.json", "old").string();
    for (int i = 0; i < 3; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            DyingWriter writer;
            writer.replace(path, "lost");
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // Leftovers dated ahead, so that the next killed save (which may start seconds later on a
        // busy machine) cannot find them old enough to remove before the test looks.
        for (const std::string& name : namesIn(dir.path()))
            setTimes(dir / name, std::time(nullptr) + 3600);
    }
    std::vector<std::string> names = namesIn(dir.path());
    // The target plus one leftover from each of the three children.
    ASSERT_EQ(names.size(), 4u) << "three killed saves left their temporary files";
    for (const std::string& name : names)
        makeOld(dir / name);

    // Things that merely look alike, or that a live writer or another user holds, stay.
    const std::vector<std::string> kept = {
        ".velmora_default.json.ABC",        ".velmora_default.json.abcdef.bak", ".other.json.abcdef",
        ".velmora_default.json.fresh1",     ".velmora_default.json.locked",     ".velmora_default.json.folder",
        ".velmora_default.json.linked",     ".velmora_default.json.foreig",
    };
    // Apart from the name, each kept entry is set apart by its kind or state: a folder, a link, a
    // file left fresh, one under a lock, or one owned by another user.
    for (const std::string& name : kept) {
        if (name.ends_with("folder")) {
            fs::create_directory(dir / name);
        } else if (name.ends_with("linked")) {
            fs::create_symlink(dir / "velmora_default.json", dir / name);
        } else {
            dir.write(name, "x");
        }
        if (!name.ends_with("fresh1"))
            makeOld(dir / name);
    }
    // An open-file-description write lock over the whole file, held until after replace, marks the
    // file as in use by a live writer.
    const int held = ::open((dir / ".velmora_default.json.locked").c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &lock), 0);
    const bool root = ::geteuid() == 0;
    // Only the administrator can give a file away. Without that, the file stays the user's own
    // and, being old, is removed like the killed saves' leftovers.
    if (root) {
        ASSERT_EQ(::chown((dir / ".velmora_default.json.foreig").c_str(), 12345, 12345), 0);
    }

    PosixAtomicFileWriter writer;
    // While the lock is still held, replace succeeds and removes the three old leftovers along the
    // way.
    EXPECT_FALSE(writer.replace(path, "new"));
    ::close(held);

    std::vector<std::string> expected = kept;
    if (!root)
        std::erase(expected, ".velmora_default.json.foreig"); // the user's own: removed
    expected.push_back("velmora_default.json");
    std::sort(expected.begin(), expected.end());
    // Only the kept entries and the target remain, and the target holds the new content.
    EXPECT_EQ(namesIn(dir.path()), expected);
    EXPECT_EQ(testsupport::readFile(path), "new");
}
