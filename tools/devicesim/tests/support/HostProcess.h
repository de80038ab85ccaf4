#pragma once
// Starting the real driver host (and other programs) for the end-to-end tests and the timing
// program: an argument vector, an absolute path, no shell; standard output captured.

#include <string>
#include <sys/types.h>
#include <vector>

namespace devicesim {

class HostProcess {
public:
    // Starts `program` --devices `devicesFile` --bus `busFolder` --control `controlPath` and
    // waits (at most a minute) for its "ready" line.
    HostProcess(const std::string& program, const std::string& devicesFile, const std::string& busFolder,
                const std::string& controlPath);
    ~HostProcess(); // stops it when it still runs
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    bool ready() const { return ready_; }
    // What it printed before it was ready (or before it ended, when it never was).
    const std::string& output() const { return output_; }
    // Sends SIGTERM and waits: its exit status, or -1 when it did not exit normally.
    int stop();

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
    bool ready_ = false;
    std::string output_;
};

// Runs a program to its end; its exit status (-1 when it did not exit normally) and what it
// printed on standard output.
int runProgram(const std::vector<std::string>& arguments, std::string& output);

} // namespace devicesim
