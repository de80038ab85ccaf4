/*
 * Turns program paths into icon data URLs, reusing an earlier result for as long as the file's
 * stamp from the icon source is unchanged.
 */
#include "ui/app/ProgramIconCache.h"

#include "platform/desktop/ProgramIconSource.h"

#include <QBuffer>
#include <QByteArray>

ProgramIconCache::ProgramIconCache(platform::ProgramIconSource& source)
    : source_(source)
{
}

QStringList ProgramIconCache::iconTexts(const std::vector<std::string>& paths)
{
    Entries kept;
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(paths.size()));
    for (const std::string& path : paths)
        texts.append(iconText(path, kept));
    // Swapping in the map built during this call drops every path that is not in the list.
    entries_.swap(kept);
    return texts;
}

QString ProgramIconCache::iconText(const std::string& path, Entries& kept)
{
    if (path.empty())
        return {};
    // A path that names no file has no icon and nothing to cache.
    const std::optional<std::int64_t> stamp = source_.fileStamp(path);
    if (!stamp)
        return {};
    // A path listed twice is found in kept on its second occurrence.
    if (const auto it = kept.find(path); it != kept.end() && it->second.stamp == *stamp)
        return it->second.text;
    // The old entry is moved out; entries_ is replaced after the loop, so the moved-from value is
    // never read.
    if (const auto it = entries_.find(path); it != entries_.end() && it->second.stamp == *stamp)
        return kept.insert_or_assign(path, std::move(it->second)).first->second.text;

    const QString text = dataUrl(source_.loadIcon(path, source_.smallIconSize()));
    kept.insert_or_assign(path, Entry {*stamp, text});
    return text;
}

QString ProgramIconCache::dataUrl(const QImage& image)
{
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}
