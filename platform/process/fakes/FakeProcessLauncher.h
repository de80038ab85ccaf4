#pragma once
// Process launcher for tests: records every start asked for and answers `result` (0: started);
// a watched start that succeeded keeps its report, which the test gives with endWatched.

#include "platform/process/ProcessLauncher.h"

#include <utility>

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

    // The reports of the watched starts, in order; each is called at most once by endWatched.
    std::vector<Ended> watched;

    int launchWatched(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder, Ended ended) override
    {
        launches.push_back({program, arguments, workingFolder});
        if (result == 0)
            watched.push_back(std::move(ended));
        return result;
    }
    // The `index`-th watched program ends with `exitStatus`.
    void endWatched(std::size_t index, int exitStatus)
    {
        if (Ended ended = std::exchange(watched.at(index), nullptr))
            ended(exitStatus);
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
