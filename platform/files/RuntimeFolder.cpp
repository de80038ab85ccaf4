#include "platform/files/RuntimeFolder.h"
#include "platform/files/Environment.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform {
namespace {

// A folder itself (not a link to one), owned by the user, closed to group and others.
bool isPrivateFolder(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid()
        && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

} // namespace

std::optional<std::string> runtimeFolder()
{
    if (std::string xdg = absolutePathFromEnv("XDG_RUNTIME_DIR"); !xdg.empty() && isPrivateFolder(xdg))
        return xdg;

    std::string tmp = absolutePathFromEnv("TMPDIR");
    if (tmp.empty())
        tmp = "/tmp";
    std::string folder = (tmp == "/" ? "" : tmp) + "/velmora-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    if (!isPrivateFolder(folder))
        return std::nullopt;
    return folder;
}

} // namespace platform
