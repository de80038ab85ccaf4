#pragma once
// Starting another program that runs on its own: the starter neither waits for it nor watches it.

#include <string>
#include <vector>

namespace platform {

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;

    // Starts the program file `program` (an absolute path, never looked up and never run through
    // a shell) with `arguments` as its arguments after its own path, in `workingFolder` ("" keeps
    // the starter's). The new process gets the starter's environment. Returns 0 once it runs,
    // else the error number: EINVAL for a path that is not absolute, or the reason the program
    // could not be started (a missing file, a missing working folder, no right to run it).
    virtual int launchDetached(const std::string& program, const std::vector<std::string>& arguments,
                               const std::string& workingFolder) = 0;

    // Opens one of the system's own programs by its bare name, as the shell opens "calc.exe":
    // the name (a ".exe" at its end dropped) is looked up in /usr/local/bin, /usr/bin and /bin,
    // never in the search path variable or the current folder, and started as launchDetached
    // starts a program, without arguments, in the starter's folder. Returns 0 once it runs, ENOENT
    // when no such program exists, EINVAL for a name that is not bare.
    virtual int openSystemProgram(const std::string& name);
};

// posix_spawn with the program's path as its first argument, a session of its own (so signals
// aimed at the starter's terminal or process group do not reach it), standard input, output and
// error on /dev/null and no other descriptor of the starter. The child is reaped by a small
// thread when it ends, so it never stays behind as a zombie however long the starter runs.
class PosixProcessLauncher final : public ProcessLauncher {
public:
    int launchDetached(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& workingFolder) override;
};

// The launcher the programs use.
ProcessLauncher& systemProcessLauncher();

} // namespace platform
