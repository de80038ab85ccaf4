/*
 * Builds the socket path from a folder, adding a slash only when one is missing, and rejects paths
 * that do not fit a local socket address.
 */
#include "common/ipc/IPCSocketPath.h"

#include "platform/sockets/LocalSocketLayer.h"
#include "platform/files/RuntimeFolder.h"

std::string ipcSocketPathIn(const std::string& folder)
{
    if (folder.empty())
        return {};
    std::string path = folder;
    if (path.back() != '/')
        path += '/';
    path += kIPCSocketName;
    // The +1 counts the terminating zero the address needs.
    return path.size() + 1 <= platform::kLocalSocketPathBytes ? path : std::string {};
}

std::string ipcSocketPath()
{
    const auto folder = platform::runtimeFolder();
    return folder ? ipcSocketPathIn(*folder) : std::string {};
}
