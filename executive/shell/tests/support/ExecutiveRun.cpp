/*
 * Starts a program as a child process with its output appended to a log file, and lets a test
 * signal it, wait for its exit or kill it. pid_ is -1 whenever no unreaped child is owned, so
 * every method and the destructor check it first. waitFor is the polling loop used both for the
 * child's exit and for a socket to start accepting connections.
 */
#include "ExecutiveRun.h"

#include "platform/sockets/LocalSocketLayer.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace executiverun {
namespace {

// Checks `condition` every 5 ms until it holds or `guard` has passed. The condition is always
// checked at least once, and once more after the last sleep, before false is returned.
template <typename Condition>
bool waitFor(std::chrono::milliseconds guard, Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + guard;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

ExecutiveRun::ExecutiveRun(const std::string& program, const std::string& log)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child only, descriptor 1 is opened on the log. O_APPEND keeps what the log already
    // holds.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    // Comes after the open so that standard error refers to the log as well; the file actions run
    // in this order.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    // No PATH search: `program` is opened as given. On failure pid_ stays -1, so the other methods
    // do nothing.
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

ExecutiveRun::~ExecutiveRun()
{
    if (pid_ > 0)
        crash();
}

void ExecutiveRun::signal(int number)
{
    if (pid_ > 0)
        ::kill(pid_, number);
}

int ExecutiveRun::waitForExit(std::chrono::milliseconds guard)
{
    if (pid_ <= 0)
        return -1;
    int status = 0;
    // WNOHANG makes each poll return at once. The child is reaped when waitpid returns its pid,
    // and `status` then holds how it ended.
    if (!waitFor(guard, [&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }))
        return -1;
    pid_ = -1;
    // A child ended by a signal also yields -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ExecutiveRun::crash()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // The blocking waitpid has already reaped the killed child, so no zombie remains.
    pid_ = -1;
}

bool waitUntilServing(const std::string& path, std::chrono::milliseconds guard)
{
    // Each attempt uses a fresh socket and closes it; a successful connect means something listens
    // at `path`.
    return waitFor(guard, [&] {
        platform::PosixLocalSocketLayer sockets;
        int error = 0;
        const platform::SocketHandle socket = sockets.create(error);
        const bool served = sockets.connect(socket, path) == 0;
        sockets.close(socket);
        return served;
    });
}

} // namespace executiverun
