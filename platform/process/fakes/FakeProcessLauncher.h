#pragma once
// Process launcher for tests: records every start asked for and answers `result` (0: started).

#include "platform/process/ProcessLauncher.h"

namespace platform {

class FakeProcessLauncher final : public ProcessLauncher {
public:
    struct Launch {
        std::string program;
        std::vector<std::string> arguments;
        std::string workingFolder;
        bool operator==(const Launch&) const = default;
    };
    std::vector<Launch> launches;
    int result = 0;

    int launchDetached(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& workingFolder) override
    {
        launches.push_back({program, arguments, workingFolder});
        return result;
    }

    // The system programs opened by name, in order; each answers `result` too.
    std::vector<std::string> opened;

    int openSystemProgram(const std::string& name) override
    {
        opened.push_back(name);
        return result;
    }
};

} // namespace platform
