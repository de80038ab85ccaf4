// VelmoraLabsExecutive: the background executive. It runs until it is asked to end (SIGINT or
// SIGTERM), serving configuration programs on its local socket.

#include "common/system/LogManager.h"
#include "executive/shell/ExecutiveProcess.h"

#include <csignal>
#include <pthread.h>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // The stop signals are waited for below; blocked first, so no thread started later takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    ExecutiveProcess process;
    if (!process.start(std::vector<std::string>(argv + 1, argv + argc)))
        logMessage('W', "The executive runs without its IPC server\n");

    int signal = 0;
    sigwait(&stopSignals, &signal);
    process.stop();
    return 0;
}
