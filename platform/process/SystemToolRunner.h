#pragma once
// Running the system's own administration tools (the driver store tool, the task scheduler, the
// registry tool, the script host and the command processor) for the installer actions.
//
// A tool is named by what it is, never by a text: the runner starts it from its full path in the
// system folder (toolPath) with an argument vector, so no search path, current folder or command
// processor decides which program runs or how its arguments are split.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class SystemTool {
    DriverStore,      // pnputil
    TaskScheduler,    // schtasks
    Registry,         // reg
    ScriptHost,       // cscript
    CommandProcessor, // the command processor, for its own commands (del)
};

// The tool's name as command texts show it ("pnputil").
const char* toolName(SystemTool tool);
// The tool's full path on this system.
const char* toolPath(SystemTool tool);

// run's answer when the tool could not be started at all.
inline constexpr int kToolNotStarted = -1;

// What a capture gave: the tool's standard output, or the error number of a start that failed.
struct ToolOutput {
    bool started = false;
    int error = 0;      // when not started
    std::string output; // when started
};

// The file-system redirection a 32-bit program gets on a 64-bit system, as it was before
// disableRedirection.
struct RedirectionState {
    bool disabled = false; // restoreRedirection has something to do
    void* previous = nullptr;
};

class SystemToolRunner {
public:
    virtual ~SystemToolRunner() = default;

    // Starts `tool` with `arguments` (after its own path) and waits for it to end. Returns its exit
    // status, or kToolNotStarted. For the command processor the arguments are one of its own
    // commands with that command's arguments ("del", "/f", path); the runner adds the switch that
    // makes the processor run that command and end.
    virtual int run(SystemTool tool, const std::vector<std::string>& arguments) = 0;
    // Starts `tool` and reads its standard output until it ends (its status is not asked for).
    virtual ToolOutput capture(SystemTool tool, const std::vector<std::string>& arguments) = 0;
    // Starts `tool` with administrator rights through the system's elevation prompt, in
    // `workingFolder`, with its window hidden when `hidden`; does not wait for it. True when the
    // start was made.
    virtual bool startElevated(SystemTool tool, const std::vector<std::string>& arguments,
                               const std::string& workingFolder, bool hidden) = 0;

    // The system's message text for a status a tool ended with (or an error number).
    virtual std::string statusText(int status) = 0;

    // Turns the 32-bit file-system redirection off for the calling thread, where it applies;
    // the state to hand to restoreRedirection.
    virtual RedirectionState disableRedirection() = 0;
    virtual void restoreRedirection(const RedirectionState& state) = 0;
};

// The journal's file name in the runtime folder.
inline constexpr const char* kToolJournalFileName = "system-tools.log";

// None of the tools exists on this system. Each request is appended to the journal as one line,
// so that a person sees what an installer run would have done:
//   run <tool path> <arguments>
//   capture <tool path> <arguments>
//   elevated <tool path> <arguments> in <working folder>[ hidden]
// An argument is written in double quotes, with \" \\ and \n-style escapes, when it is empty or
// holds a blank, a quote, a backslash or a control character. The journal is created with mode
// 0600 at the first request. A request that is journaled answers as a tool that did nothing:
// run gives 0, capture an empty output, startElevated true. A journal that cannot be written
// fails the request (kToolNotStarted, not started with the error, false) and is logged once.
// The redirection functions do nothing: there is no 32-bit emulation layer here.
class PosixSystemToolRunner final : public SystemToolRunner {
public:
    // Receives a level ('W') and one line of text.
    using LogHook = std::function<void(char level, const std::string& text)>;
    using FolderProvider = std::function<std::optional<std::string>()>;

    // The journal goes into the folder `folder` gives, asked at the first request (by default
    // the runtime folder); no folder fails every request.
    explicit PosixSystemToolRunner(LogHook log = {}, FolderProvider folder = {});

    int run(SystemTool tool, const std::vector<std::string>& arguments) override;
    ToolOutput capture(SystemTool tool, const std::vector<std::string>& arguments) override;
    bool startElevated(SystemTool tool, const std::vector<std::string>& arguments,
                       const std::string& workingFolder, bool hidden) override;
    std::string statusText(int status) override;
    RedirectionState disableRedirection() override { return {}; }
    void restoreRedirection(const RedirectionState& /*state*/) override {}

private:
    // Appends one line; 0 or the error number.
    int journal(const std::string& line);

    LogHook log_;
    FolderProvider folder_;
    std::atomic_bool warned_ = false;
};

} // namespace platform
