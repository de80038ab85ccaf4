#pragma once
// The channel to a filter driver's raw device, in place of opening the device's interface path
// with CreateFile (read and write access, overlapped I/O), DeviceIoControl, ReadFile with an
// OVERLAPPED, CancelIoEx and CloseHandle.
//
// Every failure is the Win32 error the real call would give (Win32Error.h): the driver's
// completion status goes through win32ErrorFromNtStatus. So a control code the driver does not
// know gives ERROR_INVALID_FUNCTION, a configuration shorter than 45 bytes
// ERROR_INSUFFICIENT_BUFFER, a configuration with a wrong size field ERROR_GEN_FAILURE, a
// cancelled read ERROR_OPERATION_ABORTED.
//
// Use, as the executive's device layer does:
//
//     std::uint32_t error = 0;
//     auto handle = channel.open(path, error);              // null: "Cannot open device file!"
//     ChannelResult id = handle->ioControl(IOCTL_GET_DEVICE_ID, {}, 4);
//     auto read = handle->startRead(57, error);
//     while (!read->wait(std::chrono::milliseconds(200)))   // WaitForSingleObject, 200 ms
//         if (stopping) { read->cancel(); return 0; }
//     ChannelResult record = read->result();                 // GetOverlappedResult
//     handle->close();                                        // the driver restores its default
//
// A read and a control request in flight on the same handle complete independently, each on
// its own; requests may be started and waited for from several threads at once.

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

// How a request ended, as GetOverlappedResult tells it.
struct ChannelResult {
    // ERROR_SUCCESS; ERROR_IO_INCOMPLETE while the request is still in flight; or the failure.
    std::uint32_t error = 0;
    // Bytes transferred (for a read or a control request with output: the bytes returned).
    std::uint32_t bytes = 0;
    // The bytes the request returned (a read's record, a control request's output).
    std::vector<std::uint8_t> output;
};

// One overlapped request: its OVERLAPPED and completion event together.
class ChannelRequest {
public:
    virtual ~ChannelRequest() = default; // a request still in flight is cancelled and forgotten

    // Waits until the request has completed or `timeout` has passed (a negative timeout waits
    // without limit): true when it has completed, as WaitForSingleObject on its event.
    virtual bool wait(std::chrono::milliseconds timeout) = 0;
    // The result without waiting (error ERROR_IO_INCOMPLETE while in flight).
    virtual ChannelResult result() const = 0;
    // Asks the driver to cancel the request (CancelIoEx with its OVERLAPPED). A parked read then
    // completes with ERROR_OPERATION_ABORTED; a request already completed keeps its result.
    virtual void cancel() = 0;
};

// An open raw device.
class ChannelHandle {
public:
    virtual ~ChannelHandle() = default; // closes the handle

    // DeviceIoControl with an OVERLAPPED: starts the request. Null, with the error, when it
    // cannot start (ERROR_INVALID_HANDLE once closed, ERROR_DEVICE_NOT_CONNECTED once the device
    // has gone, ERROR_INVALID_PARAMETER for more than 4096 bytes of input or output).
    virtual std::unique_ptr<ChannelRequest> startIoControl(std::uint32_t code, std::span<const std::uint8_t> input,
                                                           std::uint32_t outputLength, std::uint32_t& error) = 0;
    // ReadFile of `length` bytes with an OVERLAPPED: stays in flight until the driver has a
    // record for it. Failures as for startIoControl.
    virtual std::unique_ptr<ChannelRequest> startRead(std::uint32_t length, std::uint32_t& error) = 0;
    // CloseHandle: the driver's file-close runs (a raw child then restores its default
    // configuration), requests in flight complete with ERROR_OPERATION_ABORTED and later calls
    // fail with ERROR_INVALID_HANDLE. Idempotent; the destructor closes as well.
    virtual void close() = 0;

    // DeviceIoControl without an OVERLAPPED: starts the request and waits for it.
    ChannelResult ioControl(std::uint32_t code, std::span<const std::uint8_t> input, std::uint32_t outputLength)
    {
        std::uint32_t error = 0;
        const std::unique_ptr<ChannelRequest> request = startIoControl(code, input, outputLength, error);
        if (!request)
            return ChannelResult{error, 0, {}};
        request->wait(std::chrono::milliseconds(-1));
        return request->result();
    }
};

// Opening raw devices.
class DriverChannel {
public:
    virtual ~DriverChannel() = default;

    // CreateFile on an interface path (as enumeration or an arrival notice gave it; letter case
    // does not matter) for reading and writing. Null with the error: ERROR_FILE_NOT_FOUND when no
    // such device is present, ERROR_ACCESS_DENIED when the device's security refuses this user.
    virtual std::unique_ptr<ChannelHandle> open(const std::string& path, std::uint32_t& error) = 0;
};

// The devices the driver host publishes on the device bus (DeviceBusProtocol.h).
class PosixDriverChannel final : public DriverChannel {
public:
    // `busFolder` is the bus folder (devicebus::defaultBusFolder() for this session's).
    explicit PosixDriverChannel(std::string busFolder);
    std::unique_ptr<ChannelHandle> open(const std::string& path, std::uint32_t& error) override;

private:
    std::string busFolder_;
};

} // namespace platform
