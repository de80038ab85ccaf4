#pragma once
// The system's well-known folders: where a user's application data lives, and the machine-wide
// folder of application data shared by all users.

#include "platform/errors/HResult.h"

#include <cstdint>
#include <string>

namespace platform {

// The numbers are the shell's folder ids the Windows build asks for.
enum class KnownFolder {
    LocalAppData = 28,  // the user's own application data
    CommonAppData = 35, // application data of all users
};

class KnownFolders {
public:
    virtual ~KnownFolders() = default;

    // On success returns S_OK and sets `path` to the folder, without a trailing separator; on
    // failure returns the failing step's code and leaves `path` unchanged.
    virtual HRESULT folderPath(KnownFolder folder, std::string& path) = 0;

    // True when only the system's administrator can change `path` (a folder or file in the
    // shared folder): it is owned by the administrator and no one else may write it. A path
    // whose status cannot be read is not protected.
    virtual bool isAdminProtected(const std::string& path) = 0;
};

// The folders of the XDG base-directory rules:
// - LocalAppData is $XDG_DATA_HOME, or $HOME/.local/share when that is unset or not absolute.
//   Missing folders of that path are created (mode 0700), as the Windows folder always exists.
//   No usable variable, or a path that is not a folder and cannot be made one, fails.
// - CommonAppData is the first absolute entry of $XDG_DATA_DIRS (default /usr/local/share);
//   it is never created.
// The administrator is the user `adminUid` (root unless a test says otherwise); write access by
// group or others makes a path unprotected.
class PosixKnownFolders final : public KnownFolders {
public:
    explicit PosixKnownFolders(std::uint32_t adminUid = 0) : adminUid_(adminUid) {}

    HRESULT folderPath(KnownFolder folder, std::string& path) override;
    bool isAdminProtected(const std::string& path) override;

private:
    std::uint32_t adminUid_;
};

// The known folders the programs use.
KnownFolders& systemKnownFolders();

} // namespace platform
