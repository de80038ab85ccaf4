#include "common/system/DataFolders.h"

#include "common/catalogue/KeyCatalogue.h"
#include "common/system/LogManager.h"
#include "platform/files/KnownFolders.h"
#include "platform/process/ModulePath.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Folders {
    std::string user;
    std::string shared;
};

// Written only by initPathsAndKeyNames, before the programs start their threads. Never
// destroyed: the logger's last batch, written from an exit handler after static destructors have
// begun to run, still asks for the user folder.
Folders& folders()
{
    static Folders* const f = new Folders;
    return *f;
}

std::string join(const std::string& folder, const char* name)
{
    return folder.empty() ? std::string() : folder + "/" + name;
}

// Whether `path` is a folder; a status that cannot be read counts as missing, with a warning.
bool isFolder(const std::string& path)
{
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
        logMessage('W', "Cannot read the state of %s: %s", path.c_str(), ec.message().c_str());
    return !ec && fs::is_directory(st);
}

// Creates one folder, private to the user. False when it cannot be made (the reason is logged
// when `warn` is set).
bool createFolder(const std::string& path, bool warn)
{
    std::error_code ec;
    if (fs::create_directory(path, ec))
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, ec);
    else if (ec && warn)
        logMessage('W', "Cannot create the folder %s: %s", path.c_str(), ec.message().c_str());
    return !ec;
}

} // namespace

bool sharedFolderIsTrusted(platform::KnownFolders& known, const std::string& folder)
{
    if (!known.isAdminProtected(folder)) {
        logMessage('W', "Shared data folder %s skipped: others can change it", folder.c_str());
        return false;
    }
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().string();
        if (!known.isAdminProtected(entry)) {
            logMessage('W', "Shared data folder %s skipped: others can change %s", folder.c_str(), entry.c_str());
            return false;
        }
    }
    if (ec) {
        logMessage('W', "Shared data folder %s skipped: %s", folder.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

void initPathsAndKeyNames()
{
    initPathsAndKeyNames(platform::systemKnownFolders());
}

void initPathsAndKeyNames(platform::KnownFolders& known)
{
    Folders& f = folders();
    f.user.clear();
    f.shared.clear();

    std::string local;
    if (known.folderPath(platform::KnownFolder::LocalAppData, local) != platform::S_OK || local.empty()) {
        logMessage('W', "Invalid settings path!");
    } else {
        f.user = join(local, kDataFolderName);
        if (!isFolder(f.user))
            createFolder(f.user, false); // a failure shows in the test below
    }
    if (f.user.empty() || !isFolder(f.user))
        logMessage('W', "Settings dir does not exists!");

    std::string common;
    if (known.folderPath(platform::KnownFolder::CommonAppData, common) == platform::S_OK && !common.empty()) {
        const std::string shared = join(common, kDataFolderName);
        std::error_code ec;
        // A missing shared folder is kept: reading it finds nothing.
        if (!fs::exists(shared, ec) || sharedFolderIsTrusted(known, shared))
            f.shared = shared;
    }

    createCacheDirs();
    fillKeyCodeByName();
}

void createCacheDirs()
{
    if (folders().user.empty())
        return;
    for (const std::string& path : {cacheDir(), cacheDbDir(), cacheNotifDir()}) {
        if (!isFolder(path))
            createFolder(path, true);
    }
}

std::string userDataDir()
{
    return folders().user;
}

std::string sharedDataDir()
{
    return folders().shared;
}

std::string cacheDir()
{
    return join(folders().user, kCacheFolderName);
}

std::string cacheDbDir()
{
    return join(cacheDir(), kCacheDbFolderName);
}

std::string cacheDbPath()
{
    return join(cacheDbDir(), kCacheDbFileName);
}

std::string cacheNotifDir()
{
    return join(cacheDir(), kCacheNotifFolderName);
}

std::string authTokenPath()
{
    return join(cacheDir(), kAuthTokenFileName);
}

std::string defaultPreferencesPath()
{
    return join(folders().user, kDefaultPreferencesFileName);
}

std::string executableDir()
{
    return executableDir(platform::systemModulePath());
}

std::string executableDir(platform::ModulePath& modulePath)
{
    constexpr std::uint32_t kBufferSize = 10240;
    constexpr std::size_t kTooLong = 10238;
    std::vector<char> buffer(kBufferSize, '\0');
    modulePath.fileName(buffer.data(), kBufferSize - 1);
    const std::string path(buffer.data());
    if (path.size() >= kTooLong)
        return {};
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
