#pragma once
// Running a command line to its end and collecting what it printed (the brightness actions ask
// the system this way). The command line is split into an argument vector as the system's own
// programs split theirs, and no shell ever sees it.

#include "platform/process/ProcessRunner.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace VelmoraGeneric {

// The longest command line that is run; a longer one is refused, never cut.
inline constexpr std::size_t kCommandLineLimit = 259;
// It runs on a device's reader thread: a program that takes longer is stopped.
inline constexpr std::chrono::seconds kRunAndCaptureTimeLimit{5};

// What the program wrote on standard output and standard error. Empty when the command line is
// empty or too long, the program cannot be started or runs past the time limit. Throws
// std::runtime_error("CreatePipe failed.") when no pipe can be made.
std::string runAndCapture(const std::string& commandLine,
                          platform::ProcessRunner& runner = platform::systemProcessRunner());

// The arguments of a command line: separated by blanks and tabs; double quotes group and are
// removed; 2n backslashes before a quote stand for n backslashes, 2n+1 for n and a literal
// quote; other backslashes are literal.
std::vector<std::string> splitCommandLine(std::string_view commandLine);

} // namespace VelmoraGeneric
