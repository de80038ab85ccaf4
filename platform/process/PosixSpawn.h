#pragma once
// What the POSIX process stand-ins share when they start a program with posix_spawn: the
// attributes and file actions, released on every path out, the child's signal state, and the
// argument vector.

#include <spawn.h>
#include <string>
#include <vector>

namespace platform::posixspawn {

struct Setup {
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    int error = 0; // 0 once both are made; else the reason, and nothing needs releasing

    Setup();
    ~Setup();
    Setup(const Setup&) = delete;
    Setup& operator=(const Setup&) = delete;
};

// The child starts with no signal blocked and every signal at its default action; `flags` are
// further POSIX_SPAWN_* flags. 0 or the error.
int startWithDefaultSignals(posix_spawnattr_t& attributes, short flags);

// The program's path, then the arguments, then a null pointer, pointing into the strings.
std::vector<char*> argumentVector(const std::string& program, const std::vector<std::string>& arguments);

} // namespace platform::posixspawn
