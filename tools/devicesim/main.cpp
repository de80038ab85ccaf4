// velmora-sim: drives the simulated devices of a running velmora-driver-host.
//
//   velmora-sim [--control SOCKET] COMMAND ARGUMENTS...    runs one command
//   velmora-sim [--control SOCKET]                         runs the command lines read from standard input
//
// Commands (velmora-sim help lists them): list, plug/unplug a device, press/release/click a
// button, wheel, tilt, move, status (battery, firmware, DPI), raw reports, keyboard packets and
// records, config (the configuration its driver holds) and commands (the device commands it
// received). Exit status: 0 when every command succeeded, 1 when one failed, 2 when the host
// could not be reached.
//
// One command is the simulator's own and needs no host: "foreground WINDOW PATH [TITLE...]" sets
// the window the executive sees in front (a number, the program's path without blanks, the
// title), "foreground none" leaves no window in front.

#include "drivers/host/ControlProtocol.h"
#include "platform/desktop/ForegroundProbe.h"
#include "tools/devicesim/ControlClient.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: velmora-sim [--control SOCKET] [COMMAND ARGUMENTS...]\n"
                         "       velmora-sim help   lists the commands\n");
    return 2;
}

// The foreground command, when `line` is one: its success in `ok`.
bool runForeground(const std::string& line, bool& ok)
{
    std::istringstream in(line);
    std::string command;
    std::string window;
    in >> command >> window;
    if (command != "foreground")
        return false;
    ok = false;
    const auto file = platform::defaultForegroundFile();
    if (!file) {
        std::fprintf(stderr, "velmora-sim: no private runtime folder for the foreground file\n");
        return true;
    }
    std::string path;
    std::string title;
    in >> path;
    std::getline(in >> std::ws, title);
    unsigned long long id = 0;
    if (window != "none") {
        char* end = nullptr;
        id = std::strtoull(window.c_str(), &end, 10);
        if (window.empty() || *end != '\0' || id == 0 || path.empty()) {
            std::fprintf(stderr, "velmora-sim: usage: foreground WINDOW PATH [TITLE...] | foreground none\n");
            return true;
        }
    }
    ok = platform::writeForegroundFile(*file, id, window == "none" ? "" : path, window == "none" ? "" : title);
    if (!ok)
        std::fprintf(stderr, "velmora-sim: the foreground file %s could not be written\n", file->c_str());
    return true;
}

bool run(devicesim::ControlClient& client, const std::string& line, bool& lost)
{
    if (bool ok = false; runForeground(line, ok))
        return ok;
    const devicesim::Answer answer = client.execute(line);
    for (const std::string& output : answer.lines)
        std::printf("%s\n", output.c_str());
    std::fflush(stdout);
    if (!answer.ok) {
        std::fprintf(stderr, "velmora-sim: %s\n", answer.error.c_str());
        lost = answer.lost;
    }
    return answer.ok;
}

} // namespace

int main(int argc, char** argv)
{
    std::string control;
    int first = 1;
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
        return usage();
    if (argc > 2 && std::strcmp(argv[1], "--control") == 0) {
        control = argv[2];
        first = 3;
    }
    if (first < argc) {
        std::string line;
        for (int i = first; i < argc; ++i)
            line += (i > first ? " " : "") + std::string(argv[i]);
        if (bool ok = false; runForeground(line, ok))
            return ok ? 0 : 1;
    }
    if (control.empty()) {
        const auto path = driverhost::defaultControlSocketPath();
        if (!path) {
            std::fprintf(stderr, "velmora-sim: no private runtime folder to find the driver host in\n");
            return 2;
        }
        control = *path;
    }
    devicesim::ControlClient client;
    if (const int error = client.connect(control); error != 0) {
        std::fprintf(stderr, "velmora-sim: no driver host at %s: %s\n", control.c_str(), std::strerror(error));
        return 2;
    }

    bool lost = false;
    if (first < argc) {
        std::string line;
        for (int i = first; i < argc; ++i)
            line += (i > first ? " " : "") + std::string(argv[i]);
        const bool ok = run(client, line, lost);
        return lost ? 2 : ok ? 0 : 1;
    }
    bool allOk = true;
    for (std::string line; !lost && std::getline(std::cin, line);) {
        if (line.find_first_not_of(" \t\r") == std::string::npos || line[line.find_first_not_of(" \t")] == '#')
            continue;
        allOk = run(client, line, lost) && allOk;
    }
    return lost ? 2 : allOk ? 0 : 1;
}
