#pragma once
// Where a notification's image lives: the file named by the notification's image file name in the
// notification image folder (cacheNotifDir()). The name comes from the web service, and the path
// is where files are written, read and removed, so a name becomes a path only when it is a plain
// file name: not empty, at most 255 bytes, no "/", "\", ":" or NUL, and not starting with "."
// (which also rules out "." and ".."). The image procedure, the notification views and the
// executive's toasts all go through notificationImagePath().

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t kMaxImageFileNameBytes = 255;

bool isPlainFileName(std::string_view name);

// cacheNotifDir() + "/" + name; nullopt when the name is not a plain file name or the folder is
// unset.
std::optional<std::string> notificationImagePath(std::string_view imageFileName);

// `text` as one segment of a URL path: letters, digits and "-._~" stay, every other byte becomes
// "%" and two upper-case hexadecimal digits.
std::string encodePathSegment(std::string_view text);
