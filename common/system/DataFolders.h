#pragma once
// The data folders of both programs and the paths of the files in them.
//
// The per-user data folder is "VelmoraLabsSoftware" in the user's application-data folder; a
// machine-wide twin in the shared application-data folder holds preference files for all users.
// initPathsAndKeyNames() sets both once at start-up; the path functions then build every other
// path from them. Each path function returns a new string and never touches the file system.
//
// A folder that could not be found stays unset: its path functions then give "" (never a path
// outside the user's own folders), and the file operations on those paths fail as they do for a
// missing folder.

#include <string>

namespace platform {
class KnownFolders;
class ModulePath;
} // namespace platform

inline constexpr const char* kDataFolderName = "VelmoraLabsSoftware";
inline constexpr const char* kCacheFolderName = "VelmoraCache";
inline constexpr const char* kCacheDbFolderName = "CacheDB";
inline constexpr const char* kCacheDbFileName = "vlmcache.db";
inline constexpr const char* kCacheNotifFolderName = "CacheNotif";
inline constexpr const char* kAuthTokenFileName = "authr";
inline constexpr const char* kDefaultPreferencesFileName = "velmora_default.json";

// Start-up, once per process before any other thread runs and before any preference or settings
// file is read: sets the two data folders, creates the user folder (one level) and the cache
// folders, and fills the key-name table. Problems are logged as warnings and start-up goes on:
// - the user's application-data folder cannot be found: "Invalid settings path!", and the user
//   folder stays unset;
// - the user folder is missing afterwards: "Settings dir does not exists!";
// - the shared folder is used only when it and every entry in it can be changed by the
//   system's administrator alone (its preference files may start programs); otherwise it stays
//   unset. It is never created.
void initPathsAndKeyNames();
// The same with the given folder service (tests).
void initPathsAndKeyNames(platform::KnownFolders& folders);

// Creates the cache folder, then its "CacheDB" and "CacheNotif" folders, where missing (one level
// each, private to the user). A path that cannot be made a folder is logged as a warning.
// Nothing happens while the user folder is unset. Safe to call again from any thread.
void createCacheDirs();

// Whether the administrator alone can change `folder` and every entry in it; otherwise false with a
// warning "Shared data folder <folder> skipped: ...". The shared folder's preference files may
// start programs: they are read only after this check, made each time they are read.
bool sharedFolderIsTrusted(platform::KnownFolders& known, const std::string& folder);

std::string userDataDir();            // the user folder; "" while unset
std::string sharedDataDir();          // the shared folder; "" while unset or not trusted
std::string cacheDir();               // <user>/VelmoraCache
std::string cacheDbDir();             // <user>/VelmoraCache/CacheDB
std::string cacheDbPath();            // <user>/VelmoraCache/CacheDB/vlmcache.db
std::string cacheNotifDir();          // <user>/VelmoraCache/CacheNotif
std::string authTokenPath();          // <user>/VelmoraCache/authr
std::string defaultPreferencesPath(); // <user>/velmora_default.json

// The folder of the running program's file, with its trailing "/"; "" when the program's path is
// 10238 bytes or longer, cannot be read, or holds no "/".
std::string executableDir();
std::string executableDir(platform::ModulePath& modulePath);
