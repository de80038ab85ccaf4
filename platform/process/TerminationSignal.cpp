#include "platform/process/TerminationSignal.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace platform {
namespace {

// The pipe the handler writes one byte into per signal; both ends non-blocking.
int pipeEnds[2] = {-1, -1};

void onTerminate(int)
{
    const int saved = errno;
    const char byte = 1;
    // A full pipe already tells the reader; nothing else may be done in a signal handler.
    [[maybe_unused]] const auto written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

} // namespace

int watchTerminationSignal()
{
    static std::once_flag once;
    static int readEnd = -1;
    std::call_once(once, [] {
        if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        struct sigaction action {};
        action.sa_handler = onTerminate;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(SIGTERM, &action, nullptr) != 0) {
            ::close(pipeEnds[0]);
            ::close(pipeEnds[1]);
            pipeEnds[0] = pipeEnds[1] = -1;
            return;
        }
        readEnd = pipeEnds[0];
    });
    return readEnd;
}

bool takeTerminationSignal()
{
    if (pipeEnds[0] < 0)
        return false;
    bool arrived = false;
    char buffer[64];
    while (::read(pipeEnds[0], buffer, sizeof buffer) > 0)
        arrived = true;
    return arrived;
}

} // namespace platform
