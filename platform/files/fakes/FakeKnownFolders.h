#pragma once
// Known folders for tests: answers from a table, remembers every question, and treats the paths
// of `protectedPaths` as protected.

#include "platform/files/KnownFolders.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace platform {

class FakeKnownFolders final : public KnownFolders {
public:
    // Folder -> (result, path). Folders not in the table give `missingResult`.
    std::map<KnownFolder, std::pair<HRESULT, std::string>> folders;
    HRESULT missingResult = E_FAIL;
    std::set<std::string> protectedPaths;
    std::vector<KnownFolder> calls;
    std::vector<std::string> protectionChecks;

    HRESULT folderPath(KnownFolder folder, std::string& path) override
    {
        calls.push_back(folder);
        const auto it = folders.find(folder);
        if (it == folders.end())
            return missingResult;
        if (it->second.first == S_OK)
            path = it->second.second;
        return it->second.first;
    }

    bool isAdminProtected(const std::string& path) override
    {
        protectionChecks.push_back(path);
        return protectedPaths.count(path) != 0;
    }
};

} // namespace platform
