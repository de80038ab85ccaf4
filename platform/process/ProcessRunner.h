#pragma once
// Running a program to its end and collecting what it printed, in place of CreateProcess with a
// pipe for its standard output and standard error and a wait for the process.
//
// The program is never started through a shell: an argument vector, and either an absolute path
// or a bare program name that is looked up in the system's own program folders (never in the
// search path variable or the current folder). A time limit bounds the whole run: a program that
// is still running when it ends is killed, with everything it started.

#include <chrono>
#include <string>
#include <vector>

namespace platform {

struct ProcessOutput {
    enum class Outcome {
        Finished,   // the program ended on its own
        TimedOut,   // the time limit ended it; `output` holds what it printed until then
        NotStarted, // the program could not be started (`error`)
        NoPipe,     // no pipe for its output could be made (`error`)
    };
    Outcome outcome = Outcome::NotStarted;
    int error = 0;      // the error number, for NotStarted and NoPipe
    int exitStatus = -1; // Finished: the exit status, or -1 when a signal ended it
    // Standard output and standard error, joined in the order they were written.
    std::string output;
};

class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;

    // Starts `program` with `arguments` (after its own name) and waits until it ends or
    // `timeLimit` has passed, collecting its output.
    virtual ProcessOutput run(const std::string& program, const std::vector<std::string>& arguments,
                              std::chrono::milliseconds timeLimit) = 0;
};

// posix_spawn with standard input on /dev/null, standard output and standard error into one
// pipe, no other descriptor of the caller, a process group of its own (so the time limit can end
// whatever the program started) and the caller's environment.
//
// A bare name is looked up in /usr/local/bin, /usr/bin and /bin, in that order; a ".exe" at its
// end is dropped first, as this system's programs have no extension. Any other relative name is
// refused with EINVAL; a name that is found nowhere gives ENOENT.
class PosixProcessRunner final : public ProcessRunner {
public:
    ProcessOutput run(const std::string& program, const std::vector<std::string>& arguments,
                      std::chrono::milliseconds timeLimit) override;

    // The file `program` names as run() would start it; "" with `error` set when none.
    static std::string resolve(const std::string& program, int& error);
};

// The runner the programs use.
ProcessRunner& systemProcessRunner();

} // namespace platform
