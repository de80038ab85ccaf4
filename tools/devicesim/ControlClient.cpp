/*
 * Sends newline-ended command lines to the driver host over a local socket made through the given
 * socket layer, then reads answer lines until the ok line or an error line ends the answer. Bytes
 * received past a line end stay in buffer_ and are used by the next readLine, so answers must be
 * read in the order their commands were sent.
 */
#include "tools/devicesim/ControlClient.h"

#include "drivers/host/ControlProtocol.h"

namespace devicesim {
namespace {

// An answer line never comes closer to this than the host's own limit allows; a host that sends
// more without a line end is not a host.
constexpr std::size_t kMaxAnswerLine = 64 * 1024;

} // namespace

ControlClient::ControlClient(platform::LocalSocketLayer& sockets) : sockets_(sockets) {}

ControlClient::~ControlClient()
{
    if (socket_ != platform::kInvalidSocket)
        sockets_.close(socket_);
}

int ControlClient::connect(const std::string& path)
{
    int error = 0;
    socket_ = sockets_.create(error);
    if (socket_ == platform::kInvalidSocket)
        return error;
    // A failed connect closes the socket and marks it invalid, so send refuses and the destructor
    // does not close it twice; the errno is returned.
    if ((error = sockets_.connect(socket_, path)) != 0) {
        sockets_.close(socket_);
        socket_ = platform::kInvalidSocket;
    }
    return error;
}

bool ControlClient::send(const std::string& line)
{
    if (socket_ == platform::kInvalidSocket)
        return false;
    const std::string text = line + "\n";
    return sockets_.sendAll(socket_, reinterpret_cast<const std::uint8_t*>(text.data()), text.size()) == 0;
}

bool ControlClient::readLine(std::string& line)
{
    for (;;) {
        // Lines already in buffer_ from an earlier receive are returned before the socket is read
        // again.
        const std::size_t end = buffer_.find('\n');
        if (end != std::string::npos) {
            line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return true;
        }
        // A buffer past kMaxAnswerLine with no line end ends reading as a lost connection.
        if (buffer_.size() > kMaxAnswerLine)
            return false;
        std::uint8_t chunk[4096];
        int error = 0;
        const std::ptrdiff_t n = sockets_.receive(socket_, chunk, sizeof chunk, error);
        // A closed connection (0) or a receive failure both end reading; the error code is not
        // passed on.
        if (n <= 0)
            return false;
        buffer_.append(reinterpret_cast<const char*>(chunk), static_cast<std::size_t>(n));
    }
}

Answer ControlClient::readAnswer()
{
    Answer answer;
    const std::string errorPrefix = driverhost::kAnswerErrorPrefix;
    for (std::string line; readLine(line);) {
        if (line == driverhost::kAnswerOk) {
            answer.ok = true;
            return answer;
        }
        // rfind at position 0 only matches when the line starts with the prefix.
        if (line.rfind(errorPrefix, 0) == 0) {
            answer.error = line.substr(errorPrefix.size());
            return answer;
        }
        answer.lines.push_back(line);
    }
    // Reached only when readLine fails before an ok or error line arrives.
    answer.error = "the driver host closed the connection";
    answer.lost = true;
    return answer;
}

Answer ControlClient::execute(const std::string& line)
{
    if (!send(line)) {
        Answer answer;
        answer.error = "cannot reach the driver host";
        answer.lost = true;
        return answer;
    }
    return readAnswer();
}

} // namespace devicesim
