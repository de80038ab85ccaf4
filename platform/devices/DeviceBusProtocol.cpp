/*
 * Encodes and decodes the bus's frames, and handles the folder side of the bus: path files, entry
 * listing and the private bus folder. appendFrame writes the 20-byte header, with the two values
 * chosen by frame type, followed by the data. FrameReader::next undoes this over a buffer that
 * feed appends to; a bad header marks the stream malformed and leaves it so for good. Path files
 * are read within a size limit and checked by parsePathFile, and listEntryNames finds entries by
 * their ".path" suffix.
 */
#include "platform/devices/DeviceBusProtocol.h"

#include "platform/files/RuntimeFolder.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::devicebus {
namespace {

// The largest value the body-length field may hold: the 16 header bytes after it plus the largest
// data.
constexpr std::size_t kMaxBody = kBodyHeaderSize + kMaxTransfer;
// Size limit for a path file; it holds a 39-byte class line plus at most 1025 bytes of path, which
// fits well inside.
constexpr std::size_t kMaxPathFile = 2 * kMaxInterfacePath;

// Little-endian: 0x11223344 appends the bytes 44 33 22 11.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                   static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    out.insert(out.end(), bytes, bytes + 4);
}

std::uint32_t getU32(const std::uint8_t* in)
{
    return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
           static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

// The enum has a fixed underlying type, so any byte may be cast to it; values outside the listed
// types reach the final return false.
bool knownType(std::uint8_t type)
{
    switch (static_cast<FrameType>(type)) {
    case FrameType::Open:
    case FrameType::Read:
    case FrameType::Write:
    case FrameType::Control:
    case FrameType::Cancel:
    case FrameType::Opened:
    case FrameType::Completed:
        return true;
    }
    return false;
}

// Frames of every other type must have a body of exactly kBodyHeaderSize, which FrameReader::next
// enforces.
bool carriesData(FrameType type)
{
    return type == FrameType::Write || type == FrameType::Control || type == FrameType::Completed;
}

// The two values of the header, by frame type.
std::uint32_t firstValue(const Frame& frame)
{
    switch (frame.type) {
    case FrameType::Control:
        return frame.code;
    case FrameType::Opened:
    case FrameType::Completed:
        return static_cast<std::uint32_t>(frame.status);
    default:
        return frame.length;
    }
}

std::uint32_t secondValue(const Frame& frame)
{
    switch (frame.type) {
    case FrameType::Control:
        return frame.length;
    case FrameType::Completed:
        return frame.information;
    default:
        return 0;
    }
}

// Used for interface paths: not empty, no space at either end, and only bytes 0x20 to 0x7E, so no
// newline can split the file's lines.
bool printableLine(const std::string& text)
{
    if (text.empty() || text.front() == ' ' || text.back() == ' ')
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

bool isClassText(const std::string& text)
{
    // "{8-4-4-4-12}" in hexadecimal.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}')
        return false;
    // Index 0 is '{' and 37 is '}'; indices 1-8 are hex digits, then dashes at 9, 14, 19 and 24
    // between the groups.
    for (std::size_t i = 1; i < 37; ++i) {
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

bool isPrivateFolder(const std::string& path)
{
    struct stat st {};
    // lstat refuses a symbolic link; the folder must belong to the effective user and grant no
    // group or other permission bits.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

} // namespace

void appendFrame(const Frame& frame, std::vector<std::uint8_t>& out)
{
    // Data is capped at kMaxTransfer and left out for types that carry none, so the length field
    // matches the bytes appended: a Control frame with 10 input bytes gets length 26.
    const std::size_t data = carriesData(frame.type) ? std::min(frame.data.size(), kMaxTransfer) : 0;
    putU32(out, static_cast<std::uint32_t>(kBodyHeaderSize + data));
    out.push_back(static_cast<std::uint8_t>(frame.type));
    out.insert(out.end(), 3, 0);
    putU32(out, frame.id);
    putU32(out, firstValue(frame));
    putU32(out, secondValue(frame));
    out.insert(out.end(), frame.data.begin(), frame.data.begin() + static_cast<std::ptrdiff_t>(data));
}

std::vector<std::uint8_t> encodeFrame(const Frame& frame)
{
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderSize + frame.data.size());
    appendFrame(frame, out);
    return out;
}

void FrameReader::feed(const std::uint8_t* bytes, std::size_t size)
{
    if (malformed_)
        return;
    // Once every fed byte has been taken, the buffer is emptied first, so the new bytes start at
    // index 0 and nothing is moved.
    if (start_ > 0 && start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes, bytes + size);
}

FrameReader::Result FrameReader::next(Frame& frame)
{
    if (malformed_)
        return Result::Malformed;
    const std::size_t available = buffer_.size() - start_;
    if (available < 4)
        return Result::NeedMore;
    const std::uint8_t* at = buffer_.data() + start_;
    const std::uint32_t body = getU32(at);
    // Checked as soon as the four length bytes are in: a body of 5 is refused, as is one above 16
    // + 4096.
    if (body < kBodyHeaderSize || body > kMaxBody) {
        malformed_ = true;
        return Result::Malformed;
    }
    if (available >= 8) {
        // The header can be judged before the data has arrived.
        if (!knownType(at[4]) || at[5] != 0 || at[6] != 0 || at[7] != 0 ||
            (!carriesData(static_cast<FrameType>(at[4])) && body != kBodyHeaderSize)) {
            malformed_ = true;
            return Result::Malformed;
        }
    }
    // A whole frame is 4 + body bytes; with body 16 the reader needs 20 bytes before it takes
    // anything.
    if (available < 4 + body)
        return Result::NeedMore;

    // Reset, so that fields this type does not use stay 0 for operator== and for callers.
    frame = Frame{};
    frame.type = static_cast<FrameType>(at[4]);
    frame.id = getU32(at + 8);
    const std::uint32_t first = getU32(at + 12);
    const std::uint32_t second = getU32(at + 16);
    switch (frame.type) {
    case FrameType::Control:
        frame.code = first;
        frame.length = second;
        break;
    case FrameType::Opened:
        frame.status = static_cast<std::int32_t>(first);
        break;
    case FrameType::Completed:
        frame.status = static_cast<std::int32_t>(first);
        frame.information = second;
        break;
    default:
        frame.length = first;
        break;
    }
    // The data runs from offset 20 to the body's end; it is empty when the body is exactly 16.
    frame.data.assign(at + kHeaderSize, at + 4 + body);
    start_ += 4 + body;
    // Keep the buffer from growing without end on a long stream of frames.
    if (start_ > 64 * 1024) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    return Result::Frame;
}

std::string formatPathFile(const PathFile& entry)
{
    return entry.interfaceClass + "\n" + entry.interfacePath + "\n";
}

std::optional<PathFile> parsePathFile(const std::string& text)
{
    // The text must be exactly two lines, each ending in '\n': "a\nb" and "a\nb\nc" are both
    // refused.
    const std::size_t first = text.find('\n');
    if (first == std::string::npos)
        return std::nullopt;
    const std::size_t second = text.find('\n', first + 1);
    if (second == std::string::npos || second + 1 != text.size())
        return std::nullopt;
    PathFile entry{text.substr(0, first), text.substr(first + 1, second - first - 1)};
    if (!isClassText(entry.interfaceClass) || !printableLine(entry.interfacePath) ||
        entry.interfacePath.size() > kMaxInterfacePath)
        return std::nullopt;
    return entry;
}

std::optional<PathFile> readPathFile(const std::string& folder, const std::string& name)
{
    const std::string path = folder + "/" + name + kPathSuffix;
    // O_NOFOLLOW refuses a link, and O_NONBLOCK keeps the open of a FIFO from blocking before
    // fstat rejects it as not regular.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::string text;
    // An empty or oversized file leaves text empty, which parsePathFile refuses.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        static_cast<std::size_t>(st.st_size) <= kMaxPathFile) {
        text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        // Reads up to the size fstat gave, retrying on EINTR; end of file or an error stops early,
        // and text is cut to the bytes read.
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
    }
    ::close(fd);
    return parsePathFile(text);
}

int listEntryNames(const std::string& folder, std::vector<std::string>& names)
{
    names.clear();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return errno;
    const std::size_t suffix = std::strlen(kPathSuffix);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // Requires a name before the suffix and skips names starting with '.', so ".path" alone
        // and hidden entries are left out.
        if (name.size() > suffix && name[0] != '.' && name.compare(name.size() - suffix, suffix, kPathSuffix) == 0)
            names.push_back(name.substr(0, name.size() - suffix));
    }
    ::closedir(dir);
    // Sorted so that callers see one order whatever order readdir returns.
    std::sort(names.begin(), names.end());
    return 0;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool ensureBusFolder(const std::string& folder)
{
    // An existing folder is accepted by mkdir's EEXIST but still has to pass isPrivateFolder, so
    // one with the wrong owner or mode is refused.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return isPrivateFolder(folder);
}

std::optional<std::string> defaultBusFolder()
{
    const std::optional<std::string> runtime = runtimeFolder();
    if (!runtime)
        return std::nullopt;
    std::string folder = *runtime + "/vlmbus";
    if (!ensureBusFolder(folder))
        return std::nullopt;
    return folder;
}

} // namespace platform::devicebus
