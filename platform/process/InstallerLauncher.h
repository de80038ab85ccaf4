#pragma once
// Starting the system's package installer on a downloaded software package.
//
// A launcher that really installs starts a package only once the package's publisher signature
// checks out; the caller has checked the package's digest against the one the web service sent.
// This system has no package installer: the POSIX launcher starts nothing and writes the command
// it would run to a journal, where a test or a person reads what the program asked for.

#include "platform/files/JournalFile.h"

#include <string>

namespace platform {

class InstallerLauncher {
public:
    virtual ~InstallerLauncher() = default;

    // Starts the installer on the package file at `packagePath`, which reaches it as one argument
    // whatever it holds (no quoting, no shell). True once the installer runs.
    virtual bool launch(const std::string& packagePath) = 0;
};

// The journal's file name in the runtime folder.
inline constexpr const char* kInstallerJournalFileName = "installer-launches.log";
// Environment variable that names another journal file (an absolute path).
inline constexpr const char* kInstallerJournalVariable = "VELMORA_INSTALLER_JOURNAL";

// The journal path: $VELMORA_INSTALLER_JOURNAL when it is an absolute path, else
// kInstallerJournalFileName in the runtime folder; "" when there is neither.
std::string installerJournalPath();

// Appends one line per launch, "msiexec /i <package path>", to the journal, and hands the same
// line to the log hook ('I'). A path holding a line end, an empty path and a journal that cannot
// be written start nothing: launch returns false (a journal problem is logged once, 'W').
class JournalInstallerLauncher final : public InstallerLauncher {
public:
    using LogHook = JournalFile::LogHook;

    explicit JournalInstallerLauncher(std::string path, LogHook log = {});

    bool launch(const std::string& packagePath) override;

    const std::string& journalPath() const { return journal_.path(); }

private:
    const LogHook log_;
    JournalFile journal_;
};

} // namespace platform
