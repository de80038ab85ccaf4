/*
 * Runs a program to its end under a time limit and gathers its combined output. run resolves the
 * name, makes a pipe, spawns the child in its own process group with the pipe's write end as
 * standard output and error, and reads until end of file or the deadline; after end of file it
 * polls waitpid until the child ends or time runs out, and on timeout kills the whole group and
 * reaps the child.
 */
#include "platform/process/ProcessRunner.h"

#include "platform/process/PosixSpawn.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

constexpr const char* kProgramFolders[] = {"/usr/local/bin", "/usr/bin", "/bin"};
// How often a program that closed its output is looked at until it ends.
constexpr std::chrono::milliseconds kExitPoll{5};

using SteadyClock = std::chrono::steady_clock;

// stat follows symbolic links, so a link to a runnable regular file counts; access checks the
// execute right of the caller.
bool isRunnableFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Owns one descriptor and closes it on every return path of run.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

int spawn(const std::string& file, const std::string& program, const std::vector<std::string>& arguments,
          int outputEnd, pid_t& pid)
{
    posixspawn::Setup setup;
    if (setup.error != 0)
        return setup.error;
    // A process group of its own, so the time limit can end whatever it started.
    int error = posixspawn::startWithDefaultSignals(setup.attributes, POSIX_SPAWN_SETPGROUP);
    if (error == 0)
        error = posix_spawnattr_setpgroup(&setup.attributes, 0);
    if (error == 0)
        error = posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Both output descriptors become copies of the pipe's write end without its close-on-exec
    // flag; closefrom then closes the original.
    if (error == 0)
        error = posix_spawn_file_actions_adddup2(&setup.actions, outputEnd, STDOUT_FILENO);
    if (error == 0)
        error = posix_spawn_file_actions_adddup2(&setup.actions, outputEnd, STDERR_FILENO);
    if (error == 0)
        error = posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
    if (error != 0)
        return error;

    std::vector<char*> argv = posixspawn::argumentVector(program, arguments);
    // `file` is what runs, while argv[0] is `program` as the caller wrote it.
    return posix_spawn(&pid, file.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
}

int statusOf(int waitStatus)
{
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
}

int waitBlocking(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return statusOf(status);
}

std::chrono::milliseconds left(SteadyClock::time_point deadline)
{
    // Rounded up, so 0.3 ms left gives a poll timeout of 1 rather than 0, and 0 appears only once
    // the deadline has passed.
    const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
    return remaining.count() > 0 ? remaining : std::chrono::milliseconds(0);
}

} // namespace

std::string PosixProcessRunner::resolve(const std::string& program, int& error)
{
    error = 0;
    if (!program.empty() && program.front() == '/') {
        if (isRunnableFile(program))
            return program;
        error = ENOENT;
        return {};
    }
    if (program.empty() || program.find('/') != std::string::npos || program == "." || program == "..") {
        error = EINVAL;
        return {};
    }
    std::string name = program;
    constexpr std::string_view kExtension = ".exe";
    // Only a name longer than the extension loses it: "tool.exe" becomes "tool", while ".exe" is
    // looked up as it stands.
    if (name.size() > kExtension.size() && name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) == 0)
        name.resize(name.size() - kExtension.size());
    for (const char* folder : kProgramFolders) {
        std::string candidate = std::string(folder) + "/" + name;
        if (isRunnableFile(candidate))
            return candidate;
    }
    error = ENOENT;
    return {};
}

ProcessOutput PosixProcessRunner::run(const std::string& program, const std::vector<std::string>& arguments,
                                      std::chrono::milliseconds timeLimit)
{
    ProcessOutput result;
    // The deadline is fixed before lookup and spawn, so their time counts against the limit.
    const auto deadline = SteadyClock::now() + timeLimit;
    const std::string file = resolve(program, result.error);
    if (file.empty()) {
        result.outcome = ProcessOutput::Outcome::NotStarted;
        return result;
    }

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        result.outcome = ProcessOutput::Outcome::NoPipe;
        result.error = errno;
        return result;
    }
    Descriptor readEnd(ends[0]);
    Descriptor writeEnd(ends[1]);
    pid_t pid = -1;
    result.error = spawn(file, program, arguments, writeEnd.get(), pid);
    // The parent's copy of the write end is closed at once; while it stayed open here, read would
    // never see end of file.
    writeEnd.reset();
    if (result.error != 0) {
        result.outcome = ProcessOutput::Outcome::NotStarted;
        return result;
    }
    result.error = 0;

    // Its output until it closes the pipe (it ended) or the time is up.
    bool timedOut = false;
    for (;;) {
        pollfd entry{readEnd.get(), POLLIN, 0};
        // With no time left poll returns at once; data already waiting is still read before poll
        // reports 0.
        const int ready = ::poll(&entry, 1, static_cast<int>(left(deadline).count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            timedOut = true;
            break;
        }
        char buffer[256];
        const ssize_t n = ::read(readEnd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        result.output.append(buffer, static_cast<std::size_t>(n));
    }

    // A program may close its output and go on running: it still has until the deadline.
    while (!timedOut) {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            result.outcome = ProcessOutput::Outcome::Finished;
            result.exitStatus = statusOf(status);
            return result;
        }
        // A waitpid error other than EINTR still counts as Finished, with exitStatus left at -1.
        if (ended < 0 && errno != EINTR) {
            result.outcome = ProcessOutput::Outcome::Finished;
            return result;
        }
        if (left(deadline).count() == 0)
            timedOut = true;
        else
            std::this_thread::sleep_for(std::min(kExitPoll, left(deadline)));
    }

    ::kill(-pid, SIGKILL);
    waitBlocking(pid);
    result.outcome = ProcessOutput::Outcome::TimedOut;
    return result;
}

ProcessRunner& systemProcessRunner()
{
    static PosixProcessRunner runner;
    return runner;
}

} // namespace platform
