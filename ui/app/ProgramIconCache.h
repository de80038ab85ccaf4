#pragma once
// The icons of the program profiles' programs as the views take them: "data:image/png;base64,"
// followed by the Base64 text of a PNG of the program's small icon, or "" for a program without
// one. A program's icon is decoded and encoded once and kept for as long as its file is unchanged
// (same path and modification time), so a preference notification costs a look at each file only.
//
// Used on one thread (the interface thread).

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {
class ProgramIconSource;
} // namespace platform

class ProgramIconCache {
public:
    // The source must outlive the cache.
    explicit ProgramIconCache(platform::ProgramIconSource& source);

    // The icon text of each path, in order. Only the icons of these paths stay cached.
    QStringList iconTexts(const std::vector<std::string>& paths);

    // "data:image/png;base64,..." of the image as PNG; "" for a null image.
    static QString dataUrl(const QImage& image);

private:
    struct Entry {
        std::int64_t stamp = 0;
        QString text;
    };
    using Entries = std::unordered_map<std::string, Entry>;

    // The icon text of one path, taken from the cache or made now, and kept in `kept`.
    QString iconText(const std::string& path, Entries& kept);

    platform::ProgramIconSource& source_;
    Entries entries_;
};
