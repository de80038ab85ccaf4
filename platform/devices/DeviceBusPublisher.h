#pragma once
// The publishing end of the device bus (see DeviceBusProtocol.h): the process that runs the
// drivers publishes each device it serves under its interface class and interface path, and
// takes it down again. Each published device gets a socket of its own and a thread that accepts
// clients, reads their requests and hands them to the device's endpoint.
//
// Who opens a device is known from the connecting process (its effective user id, from the
// socket's peer credentials); the endpoint decides whether that user may open it.

#include "platform/sockets/LocalSocketLayer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

// One request of an open handle.
struct BusRequest {
    enum class Kind { Read, Write, Control };
    Kind kind = Kind::Read;
    std::uint32_t id = 0;
    std::uint32_t code = 0;         // Control: the control code
    std::uint32_t outputLength = 0; // Read: bytes to read; Control: room for the output
    std::vector<std::uint8_t> input; // Write: the bytes; Control: the input
};

// How a request ended: its NTSTATUS, the bytes transferred and the bytes returned (at most the
// request's output length; longer output is cut).
struct BusCompletion {
    std::int32_t status = 0;
    std::uint32_t information = 0;
    std::vector<std::uint8_t> output;
};

using BusCompletionHandler = std::function<void(BusCompletion)>;

// One open handle to a published device. start and cancel are called on the device's thread;
// destroying the session is closing the handle (also on that thread).
class BusSession {
public:
    virtual ~BusSession() = default;
    // Starts the request. `complete` must be called exactly once, from any thread, possibly
    // before start returns; it does not block.
    virtual void start(BusRequest request, BusCompletionHandler complete) = 0;
    // Cancels the request with this id when it is still in flight (it still completes, typically
    // with STATUS_CANCELLED).
    virtual void cancel(std::uint32_t id) = 0;
};

// A published device.
class BusEndpoint {
public:
    virtual ~BusEndpoint() = default;
    // A process of user `peerUser` opens the device asking for `desiredAccess`. Returns the
    // session, or null with the failure status (STATUS_ACCESS_DENIED for a refused user).
    virtual std::unique_ptr<BusSession> open(uid_t peerUser, std::uint32_t desiredAccess, std::int32_t& status) = 0;
};

class DeviceBusPublisher {
public:
    // Publishes into `folder` (created 0700 when missing). Entries of a publisher that ended
    // without taking them down (their socket refuses connections) are removed first.
    explicit DeviceBusPublisher(std::string folder, LocalSocketLayer& sockets = systemLocalSocketLayer());
    ~DeviceBusPublisher(); // takes every device down
    DeviceBusPublisher(const DeviceBusPublisher&) = delete;
    DeviceBusPublisher& operator=(const DeviceBusPublisher&) = delete;

    // Publishes a device; returns 0 and its id, or the system error (errno) that stopped it
    // (ENAMETOOLONG when the folder is too deep for a socket path). The endpoint is kept until
    // the device is taken down.
    int publish(const std::string& interfaceClass, const std::string& interfacePath,
                std::shared_ptr<BusEndpoint> endpoint, std::uint64_t& id);
    // Takes a device down: its path file goes first (clients see the removal), then every
    // connection to it is closed (closing its sessions) and its socket removed. Unknown ids are
    // ignored.
    void unpublish(std::uint64_t id);

    const std::string& folder() const { return folder_; }

private:
    class Device;

    void removeDeadEntries();

    std::string folder_;
    LocalSocketLayer& sockets_;
    std::mutex mutex_;
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, std::unique_ptr<Device>> devices_;
};

} // namespace platform
