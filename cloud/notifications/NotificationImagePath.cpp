/*
 * Turns a notification image name into a path in the notification cache folder. Names that are
 * empty, too long, start with a dot, or hold a slash, backslash, colon or NUL are refused. It also
 * percent-encodes a name for use as a single URL path segment.
 */
#include "cloud/notifications/NotificationImagePath.h"

#include "common/system/DataFolders.h"

bool isPlainFileName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxImageFileNameBytes || name.front() == '.')
        return false;
    // The explicit length 4 keeps the NUL in the set, which a plain literal would drop.
    return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

std::optional<std::string> notificationImagePath(std::string_view imageFileName)
{
    if (!isPlainFileName(imageFileName))
        return std::nullopt;
    std::string folder = cacheNotifDir();
    if (folder.empty())
        return std::nullopt;
    folder += '/';
    folder += imageFileName;
    return folder;
}

std::string encodePathSegment(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Only unreserved characters pass unchanged. Every other byte becomes %XX in upper-case
        // hex, e.g. a space becomes "%20" and UTF-8 "é" becomes "%C3%A9".
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}
