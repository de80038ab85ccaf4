/*
 * Builds the pieces of a posix_spawn call: Setup makes the attribute and file-action objects and
 * releases them in its destructor, startWithDefaultSignals sets the child's signal state, and
 * argumentVector builds argv.
 */
#include "platform/process/PosixSpawn.h"

#include <csignal>

namespace platform::posixspawn {

Setup::Setup()
{
    if ((error = posix_spawnattr_init(&attributes)) != 0)
        return;
    // When the file actions cannot be made, the attributes are released here and `error` stays
    // non-zero, so the destructor releases nothing twice.
    if ((error = posix_spawn_file_actions_init(&actions)) != 0)
        posix_spawnattr_destroy(&attributes);
}

Setup::~Setup()
{
    if (error == 0) {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
}

int startWithDefaultSignals(posix_spawnattr_t& attributes, short flags)
{
    int error = posix_spawnattr_setflags(&attributes, static_cast<short>(flags | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    if (error == 0)
        error = posix_spawnattr_setsigmask(&attributes, &none);
    if (error == 0)
        error = posix_spawnattr_setsigdefault(&attributes, &all);
    return error;
}

std::vector<char*> argumentVector(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    // The pointers point into `program` and `arguments`, which must outlive every use of the
    // vector by posix_spawn.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

} // namespace platform::posixspawn
