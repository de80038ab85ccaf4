#pragma once
// The device bus: how the process that runs the drivers publishes its devices to the processes
// that open them, in place of the system's device interfaces and I/O manager.
//
// Folder. Every published device is two entries in the bus folder (a private folder inside the
// runtime folder): "<name>.sock", the local socket a client connects to, and "<name>.path", two
// text lines: the interface class ("{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}") and the device's
// interface path. (Interface paths are longer than a socket path may be, hence the name.) The
// socket listens before the path file appears and the path file goes before the socket, so a
// path file that can be read names a device that can be opened, and watching the path files
// gives the arrivals and removals.
//
// Frames. A connection carries frames in both directions, little-endian:
//
//   offset  size  field
//        0     4  body length (the bytes after this field: 16 + data length)
//        4     1  type
//        5     3  reserved, 0
//        8     4  request id
//       12     4  first value  (Open: desired access; Read: length; Control: control code;
//                               Opened and Completed: status)
//       16     4  second value (Control: output length; Completed: bytes transferred)
//       20     n  data         (Write: the bytes; Control: the input; Completed: the output)
//
// A client first sends Open and waits for Opened; a failure status ends the connection. Then it
// sends Read, Write and Control requests, each with an id of its own while it is in flight, and
// Cancel for one of them; each request completes on its own with one Completed frame carrying
// its id. Closing the connection closes the handle. Statuses are the drivers' NTSTATUS values.
// A frame that breaks these rules ends the connection; a well-formed request with a length out
// of bounds completes with STATUS_INVALID_PARAMETER.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::devicebus {

// The largest read, write, control input and control output.
constexpr std::size_t kMaxTransfer = 4096;
constexpr std::size_t kHeaderSize = 20;
constexpr std::size_t kBodyHeaderSize = kHeaderSize - 4;
// Requests one connection may have in flight; more complete with STATUS_INSUFFICIENT_RESOURCES.
constexpr std::size_t kMaxRequestsInFlight = 64;
// The longest interface path and path file.
constexpr std::size_t kMaxInterfacePath = 1024;

// Statuses the bus itself completes requests with.
constexpr std::int32_t kStatusSuccess = 0;
constexpr std::int32_t kStatusInvalidParameter = static_cast<std::int32_t>(0xC000000Du);
constexpr std::int32_t kStatusObjectNameNotFound = static_cast<std::int32_t>(0xC0000034u);
constexpr std::int32_t kStatusInsufficientResources = static_cast<std::int32_t>(0xC000009Au);

// Access rights a client asks for when it opens a device.
constexpr std::uint32_t kGenericRead = 0x80000000u;
constexpr std::uint32_t kGenericWrite = 0x40000000u;

enum class FrameType : std::uint8_t {
    Open = 1,
    Read = 2,
    Write = 3,
    Control = 4,
    Cancel = 5,
    Opened = 0x81,
    Completed = 0x82,
};

struct Frame {
    FrameType type = FrameType::Open;
    std::uint32_t id = 0;
    std::uint32_t code = 0;        // Control
    std::uint32_t length = 0;      // Open: desired access; Read: length; Control: output length
    std::int32_t status = 0;       // Opened, Completed
    std::uint32_t information = 0; // Completed
    std::vector<std::uint8_t> data;

    friend bool operator==(const Frame&, const Frame&) = default;
};

// Appends the frame's bytes to `out`. The data must not be longer than kMaxTransfer.
void appendFrame(const Frame& frame, std::vector<std::uint8_t>& out);
std::vector<std::uint8_t> encodeFrame(const Frame& frame);

// Cuts a byte stream into frames.
class FrameReader {
public:
    enum class Result { NeedMore, Frame, Malformed };

    void feed(const std::uint8_t* bytes, std::size_t size);
    // The next whole frame. Malformed (for good: the stream cannot be resynchronised) when a
    // header's length is out of bounds, its type unknown, its reserved bytes not 0, or the data
    // of a frame that carries none is not empty.
    Result next(Frame& frame);
    // Bytes fed but not yet taken as frames.
    std::size_t pending() const { return buffer_.size() - start_; }

private:
    std::vector<std::uint8_t> buffer_;
    std::size_t start_ = 0;
    bool malformed_ = false;
};

// What a path file holds.
struct PathFile {
    std::string interfaceClass;
    std::string interfacePath;
};

constexpr const char* kSocketSuffix = ".sock";
constexpr const char* kPathSuffix = ".path";

std::string formatPathFile(const PathFile& entry);
// Nothing when the text is not a class line and a path line of printable ASCII (no blanks at the
// ends, a path of at most kMaxInterfacePath characters).
std::optional<PathFile> parsePathFile(const std::string& text);
// Reads and parses "<folder>/<name>.path"; nothing when it cannot be read or is not well formed.
std::optional<PathFile> readPathFile(const std::string& folder, const std::string& name);

// The entry names ("<name>" of "<name>.path") in the folder, sorted. Returns 0, or the system
// error (errno) that kept the folder from being read.
int listEntryNames(const std::string& folder, std::vector<std::string>& names);

// Case-insensitive comparison of ASCII text, as interface paths and classes are compared.
bool equalsIgnoringCase(const std::string& a, const std::string& b);

// The bus folder of this session: "vlmbus" in the runtime folder (created 0700 when missing);
// nothing when there is no private runtime folder.
std::optional<std::string> defaultBusFolder();
// Creates `folder` with mode 0700 when it is missing; false when it cannot be made or is not a
// folder of this user closed to everyone else.
bool ensureBusFolder(const std::string& folder);

} // namespace platform::devicebus
