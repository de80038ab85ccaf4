/*
 * Starts a program detached from the caller, in a new session, with default signal state, its
 * standard streams on /dev/null and no other inherited descriptors. SpawnSetup owns the spawn
 * attributes and file actions for one launch. A detached thread reaps each child so that it does
 * not stay a zombie. launchDetached returns 0 or an errno value.
 */
#include "platform/ProcessLauncher.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

// Releases the spawn attributes and file actions on every path out.
struct SpawnSetup {
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    // True only when both objects were initialised; the destructor frees them only then.
    bool ready = false;

    SpawnSetup()
    {
        if (posix_spawnattr_init(&attributes) != 0)
            return;
        // The attributes are released here because the destructor frees nothing while ready is
        // false.
        if (posix_spawn_file_actions_init(&actions) != 0) {
            posix_spawnattr_destroy(&attributes);
            return;
        }
        ready = true;
    }
    ~SpawnSetup()
    {
        if (ready) {
            posix_spawn_file_actions_destroy(&actions);
            posix_spawnattr_destroy(&attributes);
        }
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

} // namespace

int PosixProcessLauncher::launchDetached(const std::string& program, const std::vector<std::string>& arguments,
                                         const std::string& workingFolder)
{
    // posix_spawn does no PATH search, so only absolute paths are accepted.
    if (program.empty() || program.front() != '/')
        return EINVAL;

    SpawnSetup setup;
    if (!setup.ready)
        return ENOMEM;
    // POSIX_SPAWN_SETSID gives the child a new session with no controlling terminal. The other two
    // flags make the mask and defaults set below take effect.
    int error = posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK
                                                                  | POSIX_SPAWN_SETSIGDEF);
    // The child starts with no signal blocked and every signal at its default action.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    if (error == 0)
        error = posix_spawnattr_setsigmask(&setup.attributes, &none);
    if (error == 0)
        error = posix_spawnattr_setsigdefault(&setup.attributes, &all);
    // The working folder first: a missing one fails the start.
    if (error == 0 && !workingFolder.empty())
        error = posix_spawn_file_actions_addchdir_np(&setup.actions, workingFolder.c_str());
    // Descriptors 0 to 2 are opened on /dev/null: standard input for reading, output and error for
    // writing.
    for (int fd = 0; error == 0 && fd <= 2; ++fd)
        error = posix_spawn_file_actions_addopen(&setup.actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    // Every descriptor from 3 up is closed in the child, so none of the caller's open files is
    // inherited.
    if (error == 0)
        error = posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
    if (error != 0)
        return error;

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    // With the session, chdir and descriptor actions applied, the child shares nothing with the
    // caller but the environment.
    error = posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    if (error != 0)
        return error;
    // The thread holds only the pid. waitpid blocks until the child ends and is retried after
    // EINTR, so the launch returns without waiting.
    std::thread([pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return 0;
}

// One process-wide launcher, created on first use.
ProcessLauncher& systemProcessLauncher()
{
    static PosixProcessLauncher launcher;
    return launcher;
}

} // namespace platform
