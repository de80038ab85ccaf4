#pragma once
// Starting another program that runs on its own: the starter does not wait for it, and either
// leaves it alone or only learns how it ended.

#include <functional>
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

    // How a watched program ended: its exit status, or -1 when a signal ended it.
    using Ended = std::function<void(int exitStatus)>;
    // Starts the program as launchDetached does and watches it: once it has started, `ended` is
    // called once, on a thread of the launcher's own, when it ends, however long it runs. Nothing
    // is called when it could not be started (the error number is returned as by launchDetached).
    virtual int launchWatched(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& workingFolder, Ended ended) = 0;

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
// thread when it ends, so it never stays behind as a zombie however long the starter runs; that
// thread reports a watched program's end.
class PosixProcessLauncher final : public ProcessLauncher {
public:
    int launchDetached(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& workingFolder) override;
    int launchWatched(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder, Ended ended) override;
};

// The launcher the programs use.
ProcessLauncher& systemProcessLauncher();

} // namespace platform
