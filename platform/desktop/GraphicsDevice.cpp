/*
 * Looks for a usable render node by scanning the folder's entries and checking access on those
 * whose names match.
 */
#include "platform/desktop/GraphicsDevice.h"

#include <dirent.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

namespace platform {

bool hasGraphicsProcessor(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return false;
    bool found = false;
    constexpr char kPrefix[] = "renderD";
    constexpr std::size_t kPrefixLength = sizeof kPrefix - 1;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        // Skips names without the prefix and the bare prefix itself: "renderD128" goes on to the
        // digit check, "renderD" and "card0" do not.
        if (std::strncmp(name, kPrefix, kPrefixLength) != 0 || name[kPrefixLength] == '\0')
            continue;
        bool digits = true;
        for (const char* c = name + kPrefixLength; *c != '\0'; ++c)
            digits = digits && std::isdigit(static_cast<unsigned char>(*c)) != 0;
        // Access is checked only for all-digit suffixes; the first node this user may read and
        // write ends the scan.
        if (digits && ::access((folder + "/" + name).c_str(), R_OK | W_OK) == 0) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace platform
