#pragma once
// Running the executive program for the end-to-end tests and the timing program: an absolute
// path, an argument vector, no shell; its output goes to a file.

#include <chrono>
#include <string>
#include <sys/types.h>

namespace executiverun {

class ExecutiveRun {
public:
    // Starts `program` with the caller's environment, standard output and error appended to `log`.
    ExecutiveRun(const std::string& program, const std::string& log);
    // Kills it when it still runs.
    ~ExecutiveRun();
    ExecutiveRun(const ExecutiveRun&) = delete;
    ExecutiveRun& operator=(const ExecutiveRun&) = delete;

    pid_t pid() const { return pid_; }
    void signal(int number);
    // Its exit status once it ended within `guard`; -1 when it ended otherwise or not at all.
    int waitForExit(std::chrono::milliseconds guard);
    // Killed at once, as a crash would end it.
    void crash();

private:
    pid_t pid_ = -1;
};

// Whether a connection to the socket at `path` is accepted within `guard`.
bool waitUntilServing(const std::string& path, std::chrono::milliseconds guard);

} // namespace executiverun
