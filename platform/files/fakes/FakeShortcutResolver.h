#pragma once
// Recording stand-in for tests: answers from a table and remembers every path asked for.

#include "platform/files/ShortcutResolver.h"

#include <map>
#include <utility>
#include <vector>

namespace platform {

class FakeShortcutResolver final : public ShortcutResolver {
public:
    // Shortcut path -> (result, target). Paths not in the table give `missingResult`.
    std::map<std::string, std::pair<HRESULT, std::string>> entries;
    HRESULT missingResult = hresultFromWin32(ERROR_FILE_NOT_FOUND);
    std::vector<std::string> calls;

    HRESULT resolve(const std::string& shortcutPath, std::string& target) override
    {
        calls.push_back(shortcutPath);
        const auto it = entries.find(shortcutPath);
        if (it == entries.end())
            return missingResult;
        if (it->second.first == S_OK)
            target = it->second.second;
        return it->second.first;
    }
};

} // namespace platform
