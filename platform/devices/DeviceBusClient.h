#pragma once
// The opening end of the device bus (see DeviceBusProtocol.h): one open handle to a published
// device, as the driver channel and the HID bus use it. Requests go out at once; their answers
// are read by whichever thread waits for one of them (the first waiter reads the socket and
// hands every answer to its request, the others wait to be told), so a read pending on one
// thread and a control request on another complete independently, and no thread of its own is
// needed.

#include "platform/devices/DeviceBusProtocol.h"
#include "platform/sockets/LocalSocketLayer.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace platform::devicebus {

// Waits without a time limit.
constexpr std::chrono::milliseconds kWaitForever{-1};

// How a request stands: ERROR_IO_INCOMPLETE while it is in flight, then its error (a Win32 code,
// ERROR_SUCCESS when it succeeded), the bytes transferred and the bytes returned.
struct RequestState {
    std::uint32_t error;
    std::uint32_t bytes = 0;
    std::vector<std::uint8_t> output;
};

class BusClient : public std::enable_shared_from_this<BusClient> {
public:
    // Finds the device published under `interfacePath` (compared without regard to case) in the
    // bus folder, connects and opens it for reading and writing. Null with the error: a device
    // that is not there gives ERROR_FILE_NOT_FOUND, a refused user ERROR_ACCESS_DENIED.
    static std::shared_ptr<BusClient> open(const std::string& folder, const std::string& interfacePath,
                                           LocalSocketLayer& sockets, std::uint32_t& error);
    ~BusClient();
    BusClient(const BusClient&) = delete;
    BusClient& operator=(const BusClient&) = delete;

    // Sends a Read, Write or Control request; 0 (and its id) or the error that kept it from
    // going out: ERROR_INVALID_HANDLE after close, ERROR_DEVICE_NOT_CONNECTED once the device has
    // gone, ERROR_INVALID_PARAMETER for a length beyond kMaxTransfer.
    std::uint32_t start(FrameType type, std::uint32_t code, std::span<const std::uint8_t> input,
                        std::uint32_t outputLength, std::uint32_t& id);
    // Waits until request `id` has completed or `timeout` has passed (kWaitForever: no limit);
    // true when it has completed.
    bool wait(std::uint32_t id, std::chrono::milliseconds timeout);
    RequestState state(std::uint32_t id) const;
    // Asks the device to cancel the request when it is still in flight.
    void cancel(std::uint32_t id);
    // Forgets a request (its state is no longer needed); one still in flight is cancelled.
    void release(std::uint32_t id);
    // Closes the handle: requests in flight complete with ERROR_OPERATION_ABORTED, later ones
    // fail with ERROR_INVALID_HANDLE. Idempotent.
    void close();

    // Starts a request and waits for it without a time limit.
    RequestState call(FrameType type, std::uint32_t code, std::span<const std::uint8_t> input,
                      std::uint32_t outputLength);

private:
    BusClient(LocalSocketLayer& sockets, SocketHandle socket);

    bool awaitOpened(std::uint32_t& error);
    bool sendFrame(const Frame& frame);
    // Reads what has arrived (waiting up to `timeout`) and completes the requests it answers.
    // Called with the lock released and the receiving role taken.
    void receiveOnce(std::chrono::milliseconds timeout);
    // Ends every request in flight with `error` (lock held).
    void endAll(std::uint32_t error);
    void dispatch(Frame& frame);

    LocalSocketLayer& sockets_;
    const SocketHandle socket_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::uint32_t, RequestState> requests_;
    std::uint32_t nextId_ = 1;
    bool receiving_ = false;
    bool closed_ = false;
    bool ended_ = false; // the connection has gone (or broke the protocol)
    FrameReader reader_;

    std::mutex sendMutex_;
};

} // namespace platform::devicebus
