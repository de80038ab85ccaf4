/*
 * Wraps POSIX Unix-domain stream sockets behind the LocalSocketLayer interface, returning errno
 * values (0 for success) in place of setting errno. Paths become sockaddr_un addresses through
 * makeAddress. Binding replaces a stale socket file and keeps the file owner-only. Waits go
 * through pollUntil, which holds one deadline across interruptions. Sends go through sendLoop,
 * both in a blocking form that pushes every byte and in a non-blocking form that stops when the
 * socket is full. Sockets from create, accept and createPair are close-on-exec, and
 * systemLocalSocketLayer hands out one shared instance.
 */
#include "platform/sockets/LocalSocketLayer.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

// The path limit given to callers must match this platform's sun_path size, or makeAddress would
// accept paths callers were told are too long.
static_assert(sizeof(sockaddr_un::sun_path) == kLocalSocketPathBytes);

// Read and write for the owner only.
constexpr mode_t kSocketFileMode = S_IRUSR | S_IWUSR;

// Fills a local address for `path`; false (with `error`) when the path cannot be one.
bool makeAddress(const std::string& path, sockaddr_un& address, int& error)
{
    // An empty path cannot name a file. An embedded NUL would end the path early once the kernel
    // reads it as a C string.
    if (path.empty() || path.find('\0') != std::string::npos) {
        error = EINVAL;
        return false;
    }
    // The path plus its closing NUL must fit, so with N bytes of sun_path the longest path has N -
    // 1 characters.
    if (path.size() + 1 > sizeof(address.sun_path)) {
        error = ENAMETOOLONG;
        return false;
    }
    // Zeroing first leaves the closing NUL after the copied path.
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

} // namespace

SocketHandle PosixLocalSocketLayer::create(int& error)
{
    // SOCK_CLOEXEC keeps the descriptor from reaching programs this process starts.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    error = fd < 0 ? errno : 0;
    return fd < 0 ? kInvalidSocket : fd;
}

int PosixLocalSocketLayer::connect(SocketHandle socket, const std::string& path)
{
    sockaddr_un address;
    int error = 0;
    if (!makeAddress(path, address, error))
        return error;
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        return errno;
    return 0;
}

int PosixLocalSocketLayer::bind(SocketHandle socket, const std::string& path)
{
    sockaddr_un address;
    int error = 0;
    if (!makeAddress(path, address, error))
        return error;
    struct stat st {};
    // Only an existing socket file is removed, so a leftover from an earlier listener does not
    // block the path. Any other kind of file stays, and bind then fails with EADDRINUSE.
    if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
        ::unlink(path.c_str());
    // The file takes the socket's own mode (less the umask) when it is created, so it is never
    // open to others, not even between the bind and the chmod that follows.
    if (::fchmod(socket, kSocketFileMode) != 0)
        return errno;
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        return errno;
    // chmod sets the exact mode whatever the umask removed at creation.
    if (::chmod(path.c_str(), kSocketFileMode) != 0)
        return errno;
    return 0;
}

int PosixLocalSocketLayer::listen(SocketHandle socket, int backlog)
{
    return ::listen(socket, backlog) == 0 ? 0 : errno;
}

SocketHandle PosixLocalSocketLayer::accept(SocketHandle listening, int& error)
{
    int fd;
    do {
        // Interrupted accepts are retried, and the accepted socket is close-on-exec as well.
        fd = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    error = fd < 0 ? errno : 0;
    return fd < 0 ? kInvalidSocket : fd;
}

int PosixLocalSocketLayer::peerUser(SocketHandle socket, uid_t& user)
{
    ucred credentials {};
    socklen_t size = sizeof(credentials);
    // SO_PEERCRED gives the credentials the peer had when it connected.
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return errno;
    // An answer shorter than the structure cannot supply the uid, so it is reported as EPROTO.
    if (size != sizeof(credentials))
        return EPROTO;
    user = credentials.uid;
    return 0;
}

uid_t PosixLocalSocketLayer::currentUser()
{
    return ::geteuid();
}

namespace {

// poll() until something is ready or the time is up, going on after interruptions: the count
// of ready entries, 0 when the time ran out, -1 (with `error`) on failure.
int pollUntil(pollfd* entries, std::size_t count, std::chrono::milliseconds timeout, int& error)
{
    using Clock = std::chrono::steady_clock;
    // The deadline is fixed once, so a retry after an interruption waits only for what is left.
    // For example, a 500 ms timeout interrupted at 200 ms polls again for about 300 ms.
    const auto deadline = Clock::now() + timeout;
    error = 0;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // The remaining time is clamped to poll's int range. A deadline already passed gives 0, a
        // check that does not block.
        const auto ms = std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX);
        const int n = ::poll(entries, static_cast<nfds_t>(count), static_cast<int>(ms));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        return n;
    }
}

} // namespace

SocketWait PosixLocalSocketLayer::waitReadable(SocketHandle socket, std::chrono::milliseconds timeout, int& error)
{
    pollfd entry {socket, POLLIN, 0};
    const int n = pollUntil(&entry, 1, timeout, error);
    if (n < 0)
        return SocketWait::Failed;
    if (n == 0)
        return SocketWait::TimedOut;
    // POLLNVAL means the descriptor is not open; it is reported as EBADF, not as readable.
    if (entry.revents & POLLNVAL) {
        error = EBADF;
        return SocketWait::Failed;
    }
    // Data, end of stream, a shutdown or a pending error: the next receive tells which.
    return SocketWait::Readable;
}

SocketWait PosixLocalSocketLayer::waitAny(std::span<SocketPoll> sockets, std::chrono::milliseconds timeout, int& error)
{
    std::vector<pollfd> entries(sockets.size());
    for (std::size_t i = 0; i < sockets.size(); ++i) {
        // Both flags are cleared first, so a time-out or failure leaves none set.
        sockets[i].readable = false;
        sockets[i].writable = false;
        // Every socket is watched for reading, and for writing only when the caller asks.
        entries[i] = {sockets[i].socket, static_cast<short>(POLLIN | (sockets[i].wantWrite ? POLLOUT : 0)), 0};
    }
    const int n = pollUntil(entries.data(), entries.size(), timeout, error);
    if (n < 0)
        return SocketWait::Failed;
    if (n == 0)
        return SocketWait::TimedOut;
    for (std::size_t i = 0; i < sockets.size(); ++i) {
        const short r = entries[i].revents;
        // Hang-up, error and invalid-descriptor states count as readable, so the caller's next
        // receive surfaces them.
        sockets[i].readable = (r & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
        sockets[i].writable = (r & POLLOUT) != 0;
    }
    // Readable here only means at least one entry is ready, possibly just for writing.
    return SocketWait::Readable;
}

std::ptrdiff_t PosixLocalSocketLayer::receive(SocketHandle socket, std::uint8_t* buffer, std::size_t capacity, int& error)
{
    ssize_t n;
    do {
        // Interrupted receives are retried. 0 means end of stream, and a negative count means
        // failure with `error` set.
        n = ::recv(socket, buffer, capacity, 0);
    } while (n < 0 && errno == EINTR);
    error = n < 0 ? errno : 0;
    return n;
}

namespace {

// Sends until every byte went or the socket refuses more: 0, or the error that ended it (EAGAIN
// when a non-blocking send found the socket full); `sent` counts the bytes that went.
int sendLoop(SocketHandle socket, const std::uint8_t* data, std::size_t size, int flags, std::size_t& sent)
{
    sent = 0;
    while (sent < size) {
        // MSG_NOSIGNAL makes a closed peer give EPIPE instead of raising SIGPIPE, which would end
        // the process by default.
        const ssize_t n = ::send(socket, data + sent, size - sent, flags | MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // A send that moves nothing is treated as a closed peer, so the loop cannot spin forever.
        if (n == 0)
            return EPIPE;
        sent += static_cast<std::size_t>(n);
    }
    return 0;
}

} // namespace

int PosixLocalSocketLayer::sendAll(SocketHandle socket, const std::uint8_t* data, std::size_t size)
{
    std::size_t sent = 0;
    return sendLoop(socket, data, size, 0, sent);
}

int PosixLocalSocketLayer::sendAvailable(SocketHandle socket, const std::uint8_t* data, std::size_t size, std::size_t& sent)
{
    const int error = sendLoop(socket, data, size, MSG_DONTWAIT, sent);
    // A full socket is not an error here; `sent` tells the caller how much went and what is left.
    return error == EAGAIN || error == EWOULDBLOCK ? 0 : error;
}

int PosixLocalSocketLayer::setNonBlocking(SocketHandle socket)
{
    const int flags = ::fcntl(socket, F_GETFL);
    // Keeps the other status flags and only adds O_NONBLOCK.
    if (flags < 0 || ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) != 0)
        return errno;
    return 0;
}

int PosixLocalSocketLayer::createPair(SocketHandle& first, SocketHandle& second)
{
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        // On failure both handles are set to invalid, so the caller never sees leftover values.
        first = second = kInvalidSocket;
        return errno;
    }
    first = fds[0];
    second = fds[1];
    return 0;
}

void PosixLocalSocketLayer::shutdown(SocketHandle socket)
{
    ::shutdown(socket, SHUT_RDWR);
}

void PosixLocalSocketLayer::close(SocketHandle socket)
{
    ::close(socket);
}

LocalSocketLayer& systemLocalSocketLayer()
{
    // One instance per process, built on first use. Function-local statics are initialised once,
    // even when threads race.
    static PosixLocalSocketLayer layer;
    return layer;
}

} // namespace platform
