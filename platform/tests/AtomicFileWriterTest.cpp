/*
 * Tests PosixAtomicFileWriter::replace, whose error code is empty on success. The cases cover
 * whole-content replacement, what is left in the folder, an interruption just before the rename,
 * and failing paths. InterruptedWriter overrides the beforeRename hook to look at both files at
 * that moment and then fail. namesIn gives the folder's sorted names so leftovers can be compared.
 */
#include "platform/AtomicFileWriter.h"

#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The names are sorted because directory_iterator yields entries in no set order.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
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
    // Returning an error here makes replace stop before the rename, so the temporary file and the
    // target can be read side by side.
    std::error_code beforeRename(const std::string& tempPath) override
    {
        seenTemp = tempPath;
        seenTempContent = testsupport::readFile(tempPath);
        seenTarget = testsupport::readFile(target);
        return std::make_error_code(std::errc::io_error);
    }
};

} // namespace

TEST(PosixAtomicFileWriter, CreatesAndReplacesWholeFiles)
{
    testsupport::TempDir dir;
    PosixAtomicFileWriter writer;
    const std::string path = (dir / "settings.ini").string();

    // Content must come back byte for byte, whether it holds CR LF, one byte or nothing at all.
    EXPECT_FALSE(writer.replace(path, "first\r\n"));
    EXPECT_EQ(testsupport::readFile(path), "first\r\n");
    EXPECT_FALSE(writer.replace(path, "2"));
    EXPECT_EQ(testsupport::readFile(path), "2");
    EXPECT_FALSE(writer.replace(path, ""));
    EXPECT_EQ(testsupport::readFile(path), "");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"settings.ini"});
    // A replaced file is expected to be readable and writable by its owner only.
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

    // A missing parent folder must give no_such_file_or_directory; the two later failures are only
    // checked for being some error.
    EXPECT_EQ(writer.replace((dir / "missing/x.ini").string(), "x"), std::make_error_code(std::errc::no_such_file_or_directory));
    EXPECT_TRUE(writer.replace((dir / "folder").string(), "x")) << "a folder is not replaced by a file";
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_TRUE(writer.replace("", "x"));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"folder"});
}
