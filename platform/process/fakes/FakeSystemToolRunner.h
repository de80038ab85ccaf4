#pragma once
// System tools for tests: records every request, each with whether the 32-bit redirection was off
// at that moment, and answers as scripted: run statuses in order (0 once they are used up), one
// listing for every capture (or a start that fails), "text of <n>" as a status's message text.

#include "platform/process/SystemToolRunner.h"

#include <deque>

namespace platform {

class FakeSystemToolRunner final : public SystemToolRunner {
public:
    enum class Kind { Run, Capture, Elevated };
    struct Request {
        Kind kind;
        SystemTool tool;
        std::vector<std::string> arguments;
        std::string workingFolder; // elevated only
        bool hidden = false;       // elevated only
        bool redirectionDisabled = false;
        bool operator==(const Request&) const = default;
    };

    std::vector<Request> requests;
    std::deque<int> statuses;     // what the next runs end with
    std::string listing;          // what every capture reads
    int captureStartError = 0;    // not 0: captures cannot start, with this error
    bool elevatedStarts = true;   // what startElevated answers
    int redirectionDisables = 0;  // disableRedirection calls
    int redirectionRestores = 0;  // restoreRedirection calls of a disabled state
    bool redirectionDisabled = false;

    int run(SystemTool tool, const std::vector<std::string>& arguments) override
    {
        requests.push_back({Kind::Run, tool, arguments, {}, false, redirectionDisabled});
        if (statuses.empty())
            return 0;
        const int status = statuses.front();
        statuses.pop_front();
        return status;
    }
    ToolOutput capture(SystemTool tool, const std::vector<std::string>& arguments) override
    {
        requests.push_back({Kind::Capture, tool, arguments, {}, false, redirectionDisabled});
        if (captureStartError != 0)
            return {false, captureStartError, {}};
        return {true, 0, listing};
    }
    bool startElevated(SystemTool tool, const std::vector<std::string>& arguments,
                       const std::string& workingFolder, bool hidden) override
    {
        requests.push_back({Kind::Elevated, tool, arguments, workingFolder, hidden, redirectionDisabled});
        return elevatedStarts;
    }
    std::string statusText(int status) override { return "text of " + std::to_string(status); }

    RedirectionState disableRedirection() override
    {
        ++redirectionDisables;
        const RedirectionState state {true, redirectionDisabled ? this : nullptr};
        redirectionDisabled = true;
        return state;
    }
    void restoreRedirection(const RedirectionState& state) override
    {
        if (!state.disabled)
            return;
        ++redirectionRestores;
        redirectionDisabled = state.previous != nullptr;
    }
};

} // namespace platform
