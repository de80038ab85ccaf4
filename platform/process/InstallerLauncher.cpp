/*
 * Records installer launches as journal lines instead of starting a program. Each valid package
 * path becomes one "msiexec /i <path>" line. A launch counts as started only when that whole line
 * was appended, and then the log hook gets an 'I' entry.
 */
#include "platform/process/InstallerLauncher.h"

#include <utility>

namespace platform {

std::string installerJournalPath()
{
    return journalPath(kInstallerJournalVariable, kInstallerJournalFileName);
}

JournalInstallerLauncher::JournalInstallerLauncher(std::string path, LogHook log)
    : log_(std::move(log)), journal_(std::move(path), "the installer journal", log_)
{
}

bool JournalInstallerLauncher::launch(const std::string& packagePath)
{
    // One line per launch: a line end would let the path forge another entry.
    if (packagePath.empty() || packagePath.find_first_of("\r\n") != std::string::npos)
        return false;
    const std::string command = "msiexec /i " + packagePath;
    const std::string line = command + '\n';
    if (journal_.append(line) != line.size())
        return false;
    if (log_)
        log_('I', "Installer started: " + command);
    return true;
}

} // namespace platform
