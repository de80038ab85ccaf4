// VelmoraLabsExecutive: the background executive. It runs once per user, until it is asked to end
// (SIGINT or SIGTERM), serving configuration programs on its local socket.

#include "common/system/LogManager.h"
#include "executive/shell/ExecutiveProcess.h"
#include "platform/InstanceLock.h"

#include <csignal>
#include <pthread.h>
#include <string>
#include <vector>

// The lock a running executive holds; the configuration program asks for it before it starts one.
constexpr const char* kExecutiveLockName = "VelmoraLabsAgentMutex";
constexpr int kAlreadyRunning = -2;

int main(int argc, char** argv)
{
    int error = 0;
    if (platform::systemInstanceLock().take(kExecutiveLockName, error) != platform::LockResult::Taken)
        return kAlreadyRunning;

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
