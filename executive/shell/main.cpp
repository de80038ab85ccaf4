// VelmoraLabsExecutive2: the background executive. It runs once per user until it is told to end:
// SIGINT or SIGTERM (as the tray menu's "Exit" would). SIGUSR1 stands for a resume from sleep.

#include "executive/registry/OSCallbacks.h"
#include "executive/shell/ExecutiveProcess.h"
#include "executive/shell/SystemShell.h"

#include <csignal>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    // The stop signals are taken by a thread of their own; blocked first, so that no thread
    // started later takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    VelmoraGeneric::OSCallbacks callbacks;
    SystemShell shell(callbacks);
    ExecutiveProcess::Options options;
    options.executive.callbacks = &callbacks;
    options.shell = shell.services();
    ExecutiveProcess process(std::move(options));

    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        process.post(executiveevents::Destroy {});
    });

    const int code = process.run(std::vector<std::string>(argv + 1, argv + argc));
    // Ended some other way (the tray's "Exit", an early end): the waiting thread is let go.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return code;
}
