/*
 * Starts programs with posix_spawn, without a shell, with their standard output sent into a pipe
 * whose read end the caller keeps. HostProcess starts the host with fixed switches and reads until
 * the first newline or a one-minute deadline. It counts as ready only when what it read begins
 * with "ready". stop and the destructor send SIGTERM and reap the child.
 */
#include "HostProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace devicesim {
namespace {

constexpr std::chrono::minutes kReadyGuard{1};

// Spawns with standard output into a pipe; the pid, or -1.
pid_t spawn(const std::vector<std::string>& arguments, int& output)
{
    int pipeEnds[2];
    // Both ends close on exec, so the child keeps only the copy placed on its standard output.
    // Once the parent closes its write end, reads reach end of file when the child lets go of it.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    output = pipeEnds[0];
    return pid;
}

int waitFor(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    // A child ended by a signal gives -1, the same as a failed waitpid.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

HostProcess::HostProcess(const std::string& program, const std::string& devicesFile, const std::string& busFolder,
                         const std::string& controlPath)
{
    pid_ = spawn({program, "--devices", devicesFile, "--bus", busFolder, "--control", controlPath}, stdout_);
    if (pid_ < 0)
        return;
    const auto deadline = std::chrono::steady_clock::now() + kReadyGuard;
    // One read can bring more than one line, so output_ may hold text past the first newline. The
    // check looks only at the start: "ready\n" sets ready_, while "warming\nready\n" leaves it
    // false.
    while (output_.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd entry{stdout_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0)
            return;
        char buffer[256];
        const ssize_t n = ::read(stdout_, buffer, sizeof buffer);
        if (n <= 0)
            return;
        output_.append(buffer, static_cast<std::size_t>(n));
    }
    ready_ = output_.rfind("ready", 0) == 0;
}

HostProcess::~HostProcess()
{
    stop();
    if (stdout_ >= 0)
        ::close(stdout_);
}

int HostProcess::stop()
{
    if (pid_ < 0)
        return -1;
    ::kill(pid_, SIGTERM);
    const int status = waitFor(pid_);
    // Cleared so a later stop, including the destructor's, returns -1 without signalling again.
    pid_ = -1;
    return status;
}

int runProgram(const std::vector<std::string>& arguments, std::string& output)
{
    int pipe = -1;
    const pid_t pid = spawn(arguments, pipe);
    if (pid < 0) {
        if (pipe >= 0)
            ::close(pipe);
        return -1;
    }
    char buffer[512];
    // Reading to end of file before waiting means the child never blocks on a full pipe while the
    // parent waits for it.
    for (ssize_t n; (n = ::read(pipe, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipe);
    return waitFor(pid);
}

} // namespace devicesim
