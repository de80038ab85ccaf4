#pragma once
// The opening end of the device bus (see DeviceBusProtocol.h): one open handle to a published
// device, as the driver channel and the HID bus use it. Requests go out at once; their answers
// are read by whichever thread waits for one of them (the first waiter reads the socket and
// hands every answer to its request, the others wait to be told), so a read pending on one
// thread and a control request on another complete independently, and no thread of its own is
// needed.

#include "platform/devices/DeviceBusProtocol.h"
#include "platform/sockets/LocalSocketLayer.h"

#include <array>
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
    // The same in place of request `id` (0: none), which must have completed: its bookkeeping
    // serves the new request, so a reader that starts one read after another makes nothing anew.
    // `id` becomes the new request's id (0 when it did not start). ERROR_INVALID_PARAMETER when
    // `id` is still in flight.
    std::uint32_t restart(FrameType type, std::uint32_t code, std::span<const std::uint8_t> input,
                          std::uint32_t outputLength, std::uint32_t& id);
    // Waits until request `id` has completed or `timeout` has passed (kWaitForever: no limit);
    // true when it has completed.
    bool wait(std::uint32_t id, std::chrono::milliseconds timeout);
    RequestState state(std::uint32_t id) const;
    // The state's error and byte count; its returned bytes go to `output` (as many as fit).
    // ERROR_INVALID_PARAMETER for an id that is not known.
    std::uint32_t stateInto(std::uint32_t id, std::span<std::uint8_t> output, std::uint32_t& bytes) const;
    // Asks the device to cancel the request when it is still in flight.
    void cancel(std::uint32_t id);
    // Forgets a request (its state is no longer needed); one still in flight is cancelled.
    void release(std::uint32_t id);
    // Closes the handle: requests in flight complete with ERROR_OPERATION_ABORTED, later ones
    // fail with ERROR_INVALID_HANDLE, and the socket's descriptor is closed at once (by the
    // thread receiving on it, if one is, as it comes out). Idempotent.
    void close();

    // Starts a request and waits for it without a time limit.
    RequestState call(FrameType type, std::uint32_t code, std::span<const std::uint8_t> input,
                      std::uint32_t outputLength);

private:
    using Requests = std::map<std::uint32_t, RequestState>;
    // Forgotten entries kept for reuse (with their output's room), at most this many.
    static constexpr std::size_t kSpareEntries = 8;

    BusClient(LocalSocketLayer& sockets, SocketHandle socket);

    bool awaitOpened(std::uint32_t& error);
    bool sendFrame(const Frame& frame);
    // Sends a request under `id` that is already in requests_; false (and forgets it) when it
    // could not go out, with the error in `error`.
    bool sendRequest(FrameType type, std::uint32_t code, std::span<const std::uint8_t> input,
                     std::uint32_t outputLength, std::uint32_t id, std::uint32_t& error);
    // A fresh id and an entry in flight for it, from the spare entries when there are (lock held).
    std::uint32_t addRequestLocked();
    std::uint32_t nextIdLocked();
    void forgetLocked(Requests::iterator entry);
    // Reads what has arrived (waiting up to `timeout`) into received_: the bytes read, 0 when
    // nothing arrived in time, -1 when the connection failed. Called with the lock released and
    // the receiving role taken.
    std::ptrdiff_t receiveOnce(std::chrono::milliseconds timeout);
    // Completes the requests that the bytes received answer (lock held, receiving role taken).
    void takeReceivedLocked(std::ptrdiff_t received);
    // Ends every request in flight with `error` (lock held).
    void endAll(std::uint32_t error);
    void dispatch(Frame& frame);
    // After close: closes the descriptor unless a thread is receiving on it (the second with
    // sendMutex_ held).
    void releaseSocket();
    void releaseSocketLocked();

    LocalSocketLayer& sockets_;
    // Invalid once closed. Changed under sendMutex_ and mutex_ while no thread receives; read by
    // senders under sendMutex_ and by the receiving thread.
    SocketHandle socket_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Requests requests_;
    std::vector<Requests::node_type> spare_;
    std::uint32_t nextId_ = 1;
    bool receiving_ = false;
    bool closed_ = false;
    bool ended_ = false; // the connection has gone (or broke the protocol)
    FrameReader reader_;
    Frame incoming_; // the frame taken last, its room kept
    // Room for what one receive brings, written by the thread with the receiving role; freed with
    // the descriptor, as are the reader's and the last frame's (a removed device may keep its
    // client long after its close).
    static constexpr std::size_t kReceiveRoom = 16 * 1024;
    std::unique_ptr<std::uint8_t[]> received_ = std::make_unique_for_overwrite<std::uint8_t[]>(kReceiveRoom);

    std::mutex sendMutex_;
};

} // namespace platform::devicebus
