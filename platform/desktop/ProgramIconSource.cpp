#include "platform/desktop/ProgramIconSource.h"

#include <QImageReader>
#include <QString>

#include <algorithm>

#include <sys/stat.h>

namespace platform {

namespace {

bool isRegularFile(const std::string& path, struct stat& st)
{
    return !path.empty() && path.front() == '/' && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether image `a` suits `wanted` better than image `b`: one at least as large as wanted beats
// one smaller; of two large enough the smaller wins, of two too small the larger.
bool suitsBetter(QSize a, QSize b, QSize wanted)
{
    const bool aBigEnough = a.width() >= wanted.width() && a.height() >= wanted.height();
    const bool bBigEnough = b.width() >= wanted.width() && b.height() >= wanted.height();
    if (aBigEnough != bBigEnough)
        return aBigEnough;
    const qint64 areaA = qint64(a.width()) * a.height();
    const qint64 areaB = qint64(b.width()) * b.height();
    return aBigEnough ? areaA < areaB : areaA > areaB;
}

} // namespace

QSize PosixProgramIconSource::smallIconSize() const
{
    return {kSmallIconSize, kSmallIconSize};
}

std::optional<std::int64_t> PosixProgramIconSource::fileStamp(const std::string& path) const
{
    struct stat st {};
    if (!isRegularFile(path, st))
        return std::nullopt;
    return std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

QImage PosixProgramIconSource::loadIcon(const std::string& path, QSize size)
{
    // Only a regular file: opening a pipe or a device would block or read without end.
    struct stat st {};
    if (!isRegularFile(path, st) || size.isEmpty())
        return {};

    QImageReader reader(QString::fromStdString(path));
    reader.setDecideFormatFromContent(true);
    QImage best;
    // A reader that cannot tell the number of images reports 0: read the one it has.
    const int count = std::max(reader.imageCount(), 1);
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i))
            break;
        QImage image = reader.read();
        if (image.isNull())
            break;
        if (best.isNull() || suitsBetter(image.size(), best.size(), size))
            best = std::move(image);
    }
    if (best.isNull())
        return {};
    if (best.size() != size)
        best = best.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return best.convertToFormat(QImage::Format_ARGB32);
}

} // namespace platform
