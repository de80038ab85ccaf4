/*
 * Answers the known-folder questions from XDG environment variables and file status. folderPath
 * picks the path for a folder and, for the user's folder, creates each missing level through
 * makeFolders before reporting success; isAdminProtected reads the owner and mode of a path. The
 * object holds only the administrator's user id, so calls share no other state.
 */
#include "platform/files/KnownFolders.h"
#include "platform/files/Environment.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform {
namespace {

bool isFolder(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates every missing folder of the absolute `path`, each with mode 0700.
HRESULT makeFolders(const std::string& path)
{
    // Walks the path one separator at a time: for "/a/b" it checks "/a", then "/a/b", after which
    // pos is npos and the loop ends. A folder made by another process between the check and mkdir
    // counts as made.
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        const std::string part = path.substr(0, pos);
        if (isFolder(part))
            continue;
        if (mkdir(part.c_str(), 0700) != 0 && !(errno == EEXIST && isFolder(part)))
            return errno == EACCES || errno == EPERM ? E_ACCESSDENIED
                                                     : hresultFromWin32(ERROR_PATH_NOT_FOUND);
    }
    return S_OK;
}

std::string firstAbsoluteEntry(std::string_view list)
{
    while (!list.empty()) {
        const auto colon = list.find(':');
        std::string entry(list.substr(0, colon));
        list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
        if (entry.empty() || entry.front() != '/')
            continue;
        // Trailing separators go, so the default list gives "/usr/local/share"; a lone "/" is
        // kept.
        while (entry.size() > 1 && entry.back() == '/')
            entry.pop_back();
        return entry;
    }
    return {};
}

} // namespace

HRESULT PosixKnownFolders::folderPath(KnownFolder folder, std::string& path)
{
    std::string result;
    switch (folder) {
    case KnownFolder::LocalAppData: {
        result = absolutePathFromEnv("XDG_DATA_HOME");
        if (result.empty()) {
            const std::string home = absolutePathFromEnv("HOME");
            if (home.empty())
                return E_FAIL;
            // Avoids "//.local/share" when HOME is the root.
            result = home == "/" ? "/.local/share" : home + "/.local/share";
        }
        if (const HRESULT hr = makeFolders(result); hr != S_OK)
            return hr;
        break;
    }
    case KnownFolder::CommonAppData: {
        const char* dirs = std::getenv("XDG_DATA_DIRS");
        result = firstAbsoluteEntry(dirs && *dirs ? dirs : "/usr/local/share/:/usr/share/");
        if (result.empty())
            return E_FAIL;
        break;
    }
    default:
        return E_INVALIDARG;
    }
    path = std::move(result);
    return S_OK;
}

bool PosixKnownFolders::isAdminProtected(const std::string& path)
{
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0)
        return false;
    // stat follows links, so for a link this judges the file it points to.
    return st.st_uid == adminUid_ && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

KnownFolders& systemKnownFolders()
{
    static PosixKnownFolders folders;
    return folders;
}

} // namespace platform
