// Program icons from image files. The fixtures in tests/data/icons: program16.png, a 16 x 16
// gradient with a transparent corner; program32.png, the same picture at 32 x 32 (each pixel a
// 2 x 2 block); program.ico, a red 32 x 32 image first and the 16 x 16 gradient second;
// not-an-image.png, text.
#include "platform/desktop/ProgramIconSource.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;
using platform::PosixProgramIconSource;

namespace {

// Icons are read from absolute paths only.
std::string icon(const std::string& name)
{
    return fs::absolute(testsupport::testDataDir() / "icons" / name).string();
}

// Transparent pixels compare equal whatever colour they carry.
QImage comparable(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage gradient()
{
    return comparable(QImage(QString::fromStdString(icon("program16.png"))));
}

} // namespace

TEST(ProgramIconSourceTest, SmallIconsAreSixteenPixelsSquare)
{
    EXPECT_EQ(PosixProgramIconSource().smallIconSize(), QSize(16, 16));
}

TEST(ProgramIconSourceTest, ImageFilesGiveTheirPicture)
{
    PosixProgramIconSource source;
    ASSERT_FALSE(gradient().isNull());
    ASSERT_EQ(gradient().pixel(0, 0), 0u) << "the fixture's corner is transparent";

    struct Case {
        const char* file;
        QSize size;
        QImage expected;
    } cases[] = {
        {"program16.png", {16, 16}, gradient()},
        {"program32.png", {16, 16}, gradient()}, // scaled down
        {"program.ico", {16, 16}, gradient()},   // the entry of the size asked for, not the first
    };
    for (const Case& c : cases) {
        const QImage image = source.loadIcon(icon(c.file), c.size);
        EXPECT_EQ(image.format(), QImage::Format_ARGB32) << c.file;
        EXPECT_EQ(comparable(image), c.expected) << c.file;
    }

    // Asked for 32 x 32, the icon file gives its larger entry.
    const QImage large = source.loadIcon(icon("program.ico"), {32, 32});
    ASSERT_EQ(large.size(), QSize(32, 32));
    EXPECT_EQ(large.pixel(5, 5), qRgba(200, 30, 30, 255));
    // Asked for 24 x 24, the smallest entry at least that large is scaled down.
    EXPECT_EQ(source.loadIcon(icon("program.ico"), {24, 24}).pixel(12, 12), qRgba(200, 30, 30, 255));
}

TEST(ProgramIconSourceTest, WhatIsNoImageFileHasNoIcon)
{
    testsupport::TempDir dir;
    const fs::path fifo = dir / "pipe.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(dir / "folder.png");
    fs::copy_file(icon("program16.png"), dir / "program16.png");
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path());

    PosixProgramIconSource source;
    const std::string paths[] = {
        "",
        icon("missing.png"),
        icon("not-an-image.png"),
        (dir / "folder.png").string(),
        fifo.string(), // never opened: reading would block
        "program16.png", // relative, though the working folder has it
    };
    for (const std::string& path : paths)
        EXPECT_TRUE(source.loadIcon(path, {16, 16}).isNull()) << path;
    EXPECT_TRUE(source.loadIcon(icon("program16.png"), {0, 0}).isNull());
    fs::current_path(previous);
}

TEST(ProgramIconSourceTest, TheStampFollowsTheFile)
{
    testsupport::TempDir dir;
    const fs::path file = dir.write("program.png", "first");
    PosixProgramIconSource source;

    const timespec first[2] = {{1'700'000'000, 0}, {1'700'000'000, 5}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), first, 0), 0);
    const auto stamp = source.fileStamp(file.string());
    ASSERT_TRUE(stamp.has_value());
    EXPECT_EQ(*stamp, 1'700'000'000'000'000'005);
    EXPECT_EQ(source.fileStamp(file.string()), stamp);

    const timespec rewritten[2] = {{1'700'000'000, 0}, {1'700'000'000, 6}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), rewritten, 0), 0);
    EXPECT_NE(source.fileStamp(file.string()), stamp);

    for (const std::string& none : {std::string(), (dir / "missing").string(), dir.str(), std::string("program.png")})
        EXPECT_FALSE(source.fileStamp(none).has_value()) << none;
}
