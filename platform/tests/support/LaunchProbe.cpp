// A program the process-launcher tests start: it writes what it was started with to the file
// named by $VELMORA_LAUNCH_REPORT (through a temporary file, so the file appears whole) and ends.
// One line each: "pid <n>", "sid <n>", "cwd <folder>", "arg <text>" per argument after its own
// path, "fd <n> <target>" per open descriptor.
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <limits.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    const char* report = std::getenv("VELMORA_LAUNCH_REPORT");
    if (report == nullptr)
        return 2;
    std::string text = "pid " + std::to_string(::getpid()) + "\nsid " + std::to_string(::getsid(0)) + "\n";
    char cwd[PATH_MAX];
    text += std::string("cwd ") + (::getcwd(cwd, sizeof cwd) ? cwd : "?") + "\n";
    for (int i = 1; i < argc; ++i)
        text += std::string("arg ") + argv[i] + "\n";
    // The descriptors listed before opendir opens its own.
    std::string fds;
    for (int fd = 0; fd < 1024; ++fd) {
        char link[64];
        char target[PATH_MAX] = {};
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t n = ::readlink(link, target, sizeof target - 1);
        if (n >= 0)
            fds += "fd " + std::to_string(fd) + " " + std::string(target, static_cast<std::size_t>(n)) + "\n";
    }
    text += fds;
    const std::string temp = std::string(report) + ".tmp";
    FILE* out = std::fopen(temp.c_str(), "w");
    if (out == nullptr)
        return 3;
    std::fputs(text.c_str(), out);
    std::fclose(out);
    return std::rename(temp.c_str(), report) == 0 ? 0 : 4;
}
