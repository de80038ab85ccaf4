/*
 * Starts programs with posix_spawn in a session of their own and reaps each child on a detached
 * thread; launchDetached is launchWatched without a callback, and openSystemProgram resolves a
 * bare name through PosixProcessRunner::resolve before launching it.
 */
#include "platform/process/ProcessLauncher.h"

#include "platform/process/PosixSpawn.h"
#include "platform/process/ProcessRunner.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {

int PosixProcessLauncher::launchDetached(const std::string& program, const std::vector<std::string>& arguments,
                                         const std::string& workingFolder)
{
    return launchWatched(program, arguments, workingFolder, nullptr);
}

int PosixProcessLauncher::launchWatched(const std::string& program, const std::vector<std::string>& arguments,
                                        const std::string& workingFolder, Ended ended)
{
    if (program.empty() || program.front() != '/')
        return EINVAL;

    posixspawn::Setup setup;
    if (setup.error != 0)
        return setup.error;
    int error = posixspawn::startWithDefaultSignals(setup.attributes, POSIX_SPAWN_SETSID);
    // The working folder first: a missing one fails the start.
    if (error == 0 && !workingFolder.empty())
        error = posix_spawn_file_actions_addchdir_np(&setup.actions, workingFolder.c_str());
    // Descriptors 0 to 2 are opened on /dev/null before closefrom drops every other inherited
    // descriptor from 3 up.
    for (int fd = 0; error == 0 && fd <= 2; ++fd)
        error = posix_spawn_file_actions_addopen(&setup.actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    if (error == 0)
        error = posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
    if (error != 0)
        return error;

    std::vector<char*> argv = posixspawn::argumentVector(program, arguments);
    pid_t pid = 0;
    error = posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    if (error != 0)
        return error;
    // The thread owns the pid and the callback; it runs for a detached launch too, since only its
    // waitpid keeps the ended child from staying a zombie.
    std::thread([pid, ended = std::move(ended)] {
        int status = 0;
        pid_t reaped = -1;
        while ((reaped = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (ended)
            ended(reaped == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }).detach();
    return 0;
}

int ProcessLauncher::openSystemProgram(const std::string& name)
{
    if (name.empty() || name.find('/') != std::string::npos)
        return EINVAL;
    int error = 0;
    const std::string program = PosixProcessRunner::resolve(name, error);
    // A lookup that fails without an error number still gives ENOENT.
    if (program.empty())
        return error != 0 ? error : ENOENT;
    return launchDetached(program, {}, {});
}

ProcessLauncher& systemProcessLauncher()
{
    static PosixProcessLauncher launcher;
    return launcher;
}

} // namespace platform
