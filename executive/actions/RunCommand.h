#pragma once
// Starts a stored program with its stored arguments, as the user chose them, on press.
//
// The program is never started through a shell or a command line: Command names the program
// file (an absolute path, or a path resolved against the executive's current folder), and
// CommandArgs is split into an argument vector by the rules the program would apply to its own
// command line. The program starts in the folder that holds it and runs on its own.
//
// Refused, with nothing started: an empty Command; a Command holding a double quote or a control
// character (quoted as the first word of a command line it could end the quote and name another
// program than the one the user sees); a command line (the quoted Command, a blank, CommandArgs)
// longer than 259 characters: refused whole, never cut.

#include "executive/actions/WindowsAction.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// What a RunCommand starts.
struct CommandLaunch {
    std::string program;                // the full path of Command
    std::vector<std::string> arguments; // CommandArgs, split
    std::string workingFolder;          // ends with "/"; empty: the executive's own
    friend bool operator==(const CommandLaunch&, const CommandLaunch&) = default;
};

// The longest command line a RunCommand makes.
inline constexpr std::size_t kRunCommandLineLimit = 259;

// The full path of `path` against `currentFolder`: "." and ".." parts resolved and repeated
// separators joined, a separator at its end kept. Empty for an empty path.
std::string fullPathName(const std::string& path, const std::string& currentFolder);

// What RunCommand starts for Command `command` and CommandArgs `commandArgs`, with relative paths
// resolved against `currentFolder`; nothing for a refused command (see above). The working folder
// is the full path cut just after its last separator (the whole full path when it ends in one);
// none when the full path is longer than 259 characters.
std::optional<CommandLaunch> commandLaunchFor(const std::string& command, const std::string& commandArgs,
                                              const std::string& currentFolder);

class RunCommand final : public WindowsLeaf<RunCommand> {
public:
    RunCommand(std::string command, std::string commandArgs)
        : command_(std::move(command)), commandArgs_(std::move(commandArgs))
    {
    }

    // Press: starts the program (one start per run); a program that cannot be started (no such
    // file, no right to run it) is logged as a warning naming its full path. Release: nothing.
    void execute(VelmoraGeneric::ActionDevice& device, VelmoraGeneric::ActionServices& services) override;
    std::uint8_t nativeCode(const VelmoraGeneric::ActionDevice&) const override { return nativecode::kReport; }

    const std::string& command() const { return command_; }
    const std::string& commandArgs() const { return commandArgs_; }

private:
    std::string command_;
    std::string commandArgs_;
};
