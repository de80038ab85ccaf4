#pragma once
// The device simulator's end of the driver host's control socket (drivers/host/ControlProtocol.h):
// sends command lines and reads their answers.

#include "platform/sockets/LocalSocketLayer.h"

#include <chrono>
#include <string>
#include <vector>

namespace devicesim {

struct Answer {
    bool ok = false;
    std::vector<std::string> lines; // the output before the final line
    std::string error;              // for an error: the reason; for a lost connection: what happened
    bool lost = false;              // the host could not be reached or closed the connection
};

class ControlClient {
public:
    explicit ControlClient(platform::LocalSocketLayer& sockets = platform::systemLocalSocketLayer());
    ~ControlClient();
    ControlClient(const ControlClient&) = delete;
    ControlClient& operator=(const ControlClient&) = delete;

    // Connects to the host's control socket; 0 or the errno.
    int connect(const std::string& path);

    // Sends one command line (without its line end) and reads its answer.
    Answer execute(const std::string& line);
    // The two halves of execute, for a caller that does something between them.
    bool send(const std::string& line);
    Answer readAnswer();

private:
    bool readLine(std::string& line);

    platform::LocalSocketLayer& sockets_;
    platform::SocketHandle socket_ = platform::kInvalidSocket;
    std::string buffer_;
};

} // namespace devicesim
