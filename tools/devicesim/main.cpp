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

#include "drivers/host/ControlProtocol.h"
#include "tools/devicesim/ControlClient.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: velmora-sim [--control SOCKET] [COMMAND ARGUMENTS...]\n"
                         "       velmora-sim help   lists the commands\n");
    return 2;
}

bool run(devicesim::ControlClient& client, const std::string& line, bool& lost)
{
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
