// A stand-in for the background executive, for the configuration program's tests. It behaves as
// the program expects the executive to: it holds the executive's lock while it runs (a second one
// ends at once), listens on the message socket, answers a request for the connected devices
// (type 1) with a fixed list of two devices, and notes every other message. SIGTERM ends it.
//
// It appends what happens to the file named by $VELMORA_STANDIN_RECORD, one line per event, each
// starting with its process id: "start", "cwd <folder>", "arg <text>" per argument, then
// "locked" or "refused", "listening", "type 1", "type 3 <payload bytes>", "type 4",
// "type 5 <device id> <command bytes in hex>", "stop".

#include "common/ipc/IPCDevFirmwareCommand.h"
#include "common/ipc/IPCFrameReassembler.h"
#include "common/ipc/IPCResponseConnectedDevices.h"
#include "common/ipc/IPCSocketPath.h"
#include "platform/files/InstanceLock.h"
#include "platform/sockets/LocalSocketLayer.h"
#include "platform/process/TerminationSignal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <limits.h>
#include <list>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char* const kExecutiveLock = "VelmoraLabsAgentMutex";

void record(const std::string& event)
{
    const char* path = std::getenv("VELMORA_STANDIN_RECORD");
    if (path == nullptr)
        return;
    const std::string line = std::to_string(::getpid()) + " " + event + "\n";
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    [[maybe_unused]] const auto written = ::write(fd, line.data(), line.size()); // one line per write
    ::close(fd);
}

// The devices of $VELMORA_STANDIN_DEVICES, "<type>:<model>" entries separated by commas (an
// empty text: none); false when it is not set or an entry is not two numbers.
bool devicesFromEnvironment(IPCResponseConnectedDevices& list)
{
    const char* text = std::getenv("VELMORA_STANDIN_DEVICES");
    if (text == nullptr)
        return false;
    std::string entries(text);
    std::size_t start = 0;
    int index = 0;
    while (start < entries.size()) {
        const std::size_t end = std::min(entries.find(',', start), entries.size());
        const std::string entry = entries.substr(start, end - start);
        int type = 0;
        int model = 0;
        char extra = 0;
        if (std::sscanf(entry.c_str(), "%d:%d%c", &type, &model, &extra) != 2)
            return false;
        ConnectedDeviceInfo device(type, model, true, std::to_string(2001 + index++), "dummy", "dummy");
        device.firmwareVersion = 0x0102;
        device.batteryLevel = 80;
        list.addDevice(device);
        start = end + 1;
    }
    return true;
}

std::vector<std::uint8_t> deviceList()
{
    IPCResponseConnectedDevices chosen;
    if (devicesFromEnvironment(chosen))
        return chosen.toBytes();
    ConnectedDeviceInfo drevano(2, 7, true, "1001", "dummy", "dummy");
    drevano.firmwareVersion = 0x0102;
    drevano.batteryLevel = 80;
    drevano.dpiLevel = 2;
    drevano.driverDeviceId = 3;
    ConnectedDeviceInfo keyboard(5, 17, false, "1002", "dummy", "dummy");
    keyboard.firmwareVersion = 0x0005;
    IPCResponseConnectedDevices list;
    list.addDevice(drevano);
    list.addDevice(keyboard);
    return list.toBytes();
}

std::string hex(const std::vector<std::uint8_t>& bytes)
{
    std::string out;
    char buf[4];
    for (const std::uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        out += buf;
    }
    return out;
}

struct Client {
    platform::SocketHandle socket;
    IPCFrameReassembler frames;
};

// Handles every whole frame received so far; false when the client has gone.
bool serve(platform::LocalSocketLayer& layer, Client& client)
{
    std::uint8_t buffer[4096];
    int error = 0;
    const auto n = layer.receive(client.socket, buffer, sizeof buffer, error);
    if (n <= 0)
        return false;
    client.frames.append(buffer, static_cast<std::size_t>(n));
    for (auto frame = client.frames.next(); !frame.empty(); frame = client.frames.next()) {
        IPCMessage header;
        if (!header.fromBytes(frame.data(), frame.size()))
            continue;
        switch (static_cast<IPCMessageType>(header.type())) {
        case IPCMessageType::RequestConnectedDevices: {
            record("type 1");
            const auto answer = deviceList();
            layer.sendAll(client.socket, answer.data(), answer.size());
            break;
        }
        case IPCMessageType::PrefsUpdate:
            record("type 3 " + std::to_string(frame.size() - kIPCHeaderSize));
            break;
        case IPCMessageType::SettingsUpdate:
            record("type 4");
            break;
        case IPCMessageType::DevFirmwareCommand: {
            IPCDevFirmwareCommand command;
            command.fromBytes(frame.data(), frame.size());
            record("type 5 " + command.deviceId() + " " + hex(command.command()));
            break;
        }
        default:
            record("type " + std::to_string(header.type()));
            break;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    record("start");
    char cwd[PATH_MAX];
    record(std::string("cwd ") + (::getcwd(cwd, sizeof cwd) != nullptr ? cwd : "?"));
    for (int i = 1; i < argc; ++i)
        record(std::string("arg ") + argv[i]);

    int error = 0;
    switch (platform::systemInstanceLock().take(kExecutiveLock, error)) {
    case platform::LockResult::Taken:
        record("locked");
        break;
    case platform::LockResult::HeldElsewhere:
        record("refused");
        return 0;
    case platform::LockResult::Failed:
        record("lock failed " + std::to_string(error));
        return 1;
    }

    const int termination = platform::watchTerminationSignal();
    platform::PosixLocalSocketLayer layer;
    const std::string path = ipcSocketPath();
    const platform::SocketHandle listening = layer.create(error);
    if (path.empty() || listening == platform::kInvalidSocket || layer.bind(listening, path) != 0
        || layer.listen(listening, 8) != 0) {
        record("no socket");
        return 1;
    }
    record("listening");

    std::list<Client> clients;
    for (bool running = true; running;) {
        std::vector<pollfd> watched = {{termination, POLLIN, 0}, {listening, POLLIN, 0}};
        for (const Client& c : clients)
            watched.push_back({c.socket, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        if (watched[0].revents != 0 && platform::takeTerminationSignal())
            running = false;
        if (watched[1].revents & POLLIN) {
            const platform::SocketHandle accepted = layer.accept(listening, error);
            if (accepted != platform::kInvalidSocket)
                clients.push_back({accepted, {}});
        }
        std::size_t index = 2;
        for (auto it = clients.begin(); it != clients.end(); ++index) {
            if (index < watched.size() && watched[index].revents != 0 && !serve(layer, *it)) {
                layer.close(it->socket);
                it = clients.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const Client& c : clients)
        layer.close(c.socket);
    layer.close(listening);
    ::unlink(path.c_str());
    record("stop");
    return 0;
}
