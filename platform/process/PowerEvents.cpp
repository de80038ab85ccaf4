/*
 * Turns SIGUSR1 into resume notices with a self-pipe: the handler writes one byte per signal, and
 * a thread owned by the registration polls that pipe and a stop pipe, calling the sink once per
 * byte read. registerForSuspendResume claims the process-wide signalPipe slot, installs the
 * handler and hands every descriptor to SignalRegistration, whose destructor undoes it all.
 */
#include "platform/process/PowerEvents.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

// The write end of the live registration's pipe; -1 without one. The handler only writes a byte.
std::atomic<int> signalPipe {-1};

extern "C" void onResumeSignal(int)
{
    // errno is saved and restored because the interrupted code may be reading it.
    const int saved = errno;
    const int fd = signalPipe.load();
    if (fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const auto n = ::write(fd, &byte, 1);
    }
    errno = saved;
}

class SignalRegistration final : public PowerRegistration {
public:
    SignalRegistration(PowerEventSink& sink, int signalRead, int signalWrite, int stopRead, int stopWrite,
                       struct sigaction previous)
        : sink_(sink)
        , signalRead_(signalRead)
        , signalWrite_(signalWrite)
        , stopRead_(stopRead)
        , stopWrite_(stopWrite)
        , previous_(previous)
        , thread_([this] { deliver(); })
    {
    }

    // The handler is restored and the slot cleared first; the stop byte then wakes the poll, join
    // returns once no sink call runs, and only after that are the descriptors closed.
    ~SignalRegistration() override
    {
        ::sigaction(SIGUSR1, &previous_, nullptr);
        signalPipe.store(-1);
        const char byte = 1;
        [[maybe_unused]] const auto n = ::write(stopWrite_, &byte, 1);
        thread_.join();
        for (const int fd : {signalRead_, signalWrite_, stopRead_, stopWrite_})
            ::close(fd);
    }

private:
    void deliver()
    {
        for (;;) {
            pollfd fds[2] = {{signalRead_, POLLIN, 0}, {stopRead_, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            // Stop is checked before signal bytes, so resumes still unread when the registration
            // ends are dropped.
            if (fds[1].revents != 0)
                return;
            if (fds[0].revents != 0) {
                char bytes[64];
                const auto n = ::read(signalRead_, bytes, sizeof bytes);
                for (ssize_t i = 0; i < n; ++i)
                    sink_.resumedAutomatic();
            }
        }
    }

    PowerEventSink& sink_;
    int signalRead_;
    int signalWrite_;
    int stopRead_;
    int stopWrite_;
    struct sigaction previous_;
    // Declared last, so every other member is initialized before the thread starts running
    // deliver.
    std::thread thread_;
};

} // namespace

std::unique_ptr<PowerRegistration> SignalPowerEvents::registerForSuspendResume(PowerEventSink& sink)
{
    int signalFds[2];
    int stopFds[2];
    // Non-blocking, so a handler write to a full pipe fails instead of stalling the interrupted
    // thread.
    if (::pipe2(signalFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return nullptr;
    if (::pipe2(stopFds, O_CLOEXEC) != 0) {
        ::close(signalFds[0]);
        ::close(signalFds[1]);
        return nullptr;
    }
    int expected = -1;
    // Only one registration holds the slot; the pipe is published before the handler is installed,
    // so the first signal already finds it.
    if (!signalPipe.compare_exchange_strong(expected, signalFds[1])) {
        for (const int fd : {signalFds[0], signalFds[1], stopFds[0], stopFds[1]})
            ::close(fd);
        return nullptr;
    }
    struct sigaction action {};
    action.sa_handler = onResumeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    struct sigaction previous {};
    ::sigaction(SIGUSR1, &action, &previous);
    return std::make_unique<SignalRegistration>(sink, signalFds[0], signalFds[1], stopFds[0], stopFds[1], previous);
}

} // namespace platform
