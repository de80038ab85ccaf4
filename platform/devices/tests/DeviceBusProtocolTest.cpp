// The device bus's frames, path files and the translation of driver statuses into the errors the
// executive sees.

#include "platform/devices/DeviceBusProtocol.h"
#include "platform/errors/Win32Error.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::devicebus;

namespace {

// Starts from a default Frame so that only the type and the id are set. Each caller fills in the
// other fields it needs.
Frame frameOf(FrameType type, std::uint32_t id)
{
    Frame frame;
    frame.type = type;
    frame.id = id;
    return frame;
}

// Builds one frame of each of the seven types, each with the fields its type carries. It is called
// twice, once to encode and once for the expected list, so both come from the same source.
std::vector<Frame> sampleFrames()
{
    Frame open = frameOf(FrameType::Open, 0);
    open.length = kGenericRead | kGenericWrite;
    Frame read = frameOf(FrameType::Read, 7);
    read.length = 57;
    Frame write = frameOf(FrameType::Write, 8);
    write.data = {1, 2, 3};
    Frame control = frameOf(FrameType::Control, 9);
    control.code = 0x222004;
    control.length = 4;
    control.data.assign(45, 0xAB);
    Frame cancel = frameOf(FrameType::Cancel, 7);
    Frame opened = frameOf(FrameType::Opened, 0);
    // Status is a signed field. The cast keeps the bit pattern of the unsigned constant.
    opened.status = static_cast<std::int32_t>(0xC0000022u);
    Frame completed = frameOf(FrameType::Completed, 9);
    completed.status = static_cast<std::int32_t>(0x80000005u);
    completed.information = 57;
    // A Completed frame carrying exactly kMaxTransfer data bytes shows that a full-size transfer
    // comes back unchanged.
    completed.data.assign(kMaxTransfer, 0x5A);
    return {open, read, write, control, cancel, opened, completed};
}

// Builds an 8-byte frame header by hand. The body length is a 32-bit little-endian value, followed
// by the type byte, the reserved byte and two zero bytes. For example, body 20 with type 4 gives
// 20,0,0,0,4,0,0,0.
std::vector<std::uint8_t> header(std::uint32_t body, std::uint8_t type, std::uint8_t reserved = 0)
{
    return {static_cast<std::uint8_t>(body), static_cast<std::uint8_t>(body >> 8), static_cast<std::uint8_t>(body >> 16),
            static_cast<std::uint8_t>(body >> 24), type, reserved, 0, 0};
}

} // namespace

TEST(DeviceBusFrames, EveryFrameComesBackAsItWasSentEvenOneByteAtATime)
{
    std::vector<std::uint8_t> stream;
    for (const Frame& frame : sampleFrames())
        appendFrame(frame, stream);

    FrameReader reader;
    std::vector<Frame> received;
    Frame frame;
    // Feeding one byte at a time makes the reader keep partial headers and bodies across calls.
    // The inner while loop takes every frame that the latest byte completed.
    for (const std::uint8_t byte : stream) {
        reader.feed(&byte, 1);
        while (reader.next(frame) == FrameReader::Result::Frame)
            received.push_back(frame);
    }
    EXPECT_EQ(received, sampleFrames());
    // No bytes are left over: the reader used exactly what was encoded.
    EXPECT_EQ(reader.pending(), 0u);
}

TEST(DeviceBusFrames, AControlFrameHasItsFieldsWhereTheLayoutSays)
{
    Frame control = frameOf(FrameType::Control, 0x01020304);
    control.code = 0x222010;
    control.length = 4;
    control.data = {1, 0, 0, 0};
    // The body length counts everything after the length word: the type word, id, code and output
    // length (16 bytes) plus the 4 input bytes. All fields are little-endian.
    const std::vector<std::uint8_t> expected = {
        20, 0, 0, 0,             // body length: 16 + 4
        4, 0, 0, 0,              // type Control, reserved
        0x04, 0x03, 0x02, 0x01,  // id
        0x10, 0x20, 0x22, 0x00,  // control code
        4, 0, 0, 0,              // output length
        1, 0, 0, 0,              // input
    };
    EXPECT_EQ(encodeFrame(control), expected);
}

TEST(DeviceBusFrames, AHeaderThatBreaksTheRulesSpoilsTheStreamForGood)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> readWithData = header(17, 2);
    // A Read body of 17 bytes is one byte longer than its fixed 16. Padding the stream to the full
    // 4 + 17 bytes gives the reader a complete frame whose extra byte counts as data.
    readWithData.resize(4 + 17, 0);
    // The largest body allowed is the 16 fixed bytes plus kMaxTransfer of data, so the second case
    // is one byte over that limit.
    const Case cases[] = {
        {"body shorter than its header", header(15, 4)},
        {"body longer than the largest transfer", header(16 + kMaxTransfer + 1, 4)},
        {"unknown type", header(16, 6)},
        {"an answer type with the high bit and another value", header(16, 0x83)},
        {"reserved byte set", header(16, 2, 1)},
        {"data on a read", readWithData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new reader for each case, because a reader that has seen a malformed header stays
        // malformed.
        FrameReader reader;
        reader.feed(c.bytes.data(), c.bytes.size());
        Frame frame;
        EXPECT_EQ(reader.next(frame), FrameReader::Result::Malformed);
        // Good frames after it are not read any more: the stream has lost its place.
        const std::vector<std::uint8_t> good = encodeFrame(frameOf(FrameType::Cancel, 1));
        reader.feed(good.data(), good.size());
        EXPECT_EQ(reader.next(frame), FrameReader::Result::Malformed);
    }
}

TEST(DeviceBusFrames, AWholeHeaderIsJudgedBeforeItsDataArrives)
{
    // A client announcing a large write with a bad reserved byte is refused at once rather than
    // after the host has waited for the data.
    FrameReader reader;
    // Only the 8 header bytes are fed, with reserved byte 9, so the Malformed result can only come
    // from judging the header.
    const std::vector<std::uint8_t> start = header(16 + 4000, 3, 9);
    reader.feed(start.data(), start.size());
    Frame frame;
    EXPECT_EQ(reader.next(frame), FrameReader::Result::Malformed);
}

TEST(DeviceBusPathFiles, OnlyAClassLineAndAPrintablePathLineAreAnEntry)
{
    const std::string klass = "{940db7b1-7470-4f79-acc2-38e2698b9d5e}";
    const std::string path = "\\\\?\\{716f58a6-f57c-48d2-86b7-d27a268a8d62}#vlmmou_btm#btser_a1b2c3d4e5f6_40_m_10001#" + klass;
    // A round trip: what formatPathFile writes, parsePathFile accepts and returns unchanged.
    const std::optional<PathFile> good = parsePathFile(formatPathFile({klass, path}));
    ASSERT_TRUE(good);
    EXPECT_EQ(good->interfaceClass, klass);
    EXPECT_EQ(good->interfacePath, path);

    // Each text breaks one rule. An entry is exactly two lines, each ending in a line end; the
    // class is in braced GUID form; the path is printable, not empty, has no blank at either end
    // and is at most kMaxInterfacePath characters long.
    const std::string refused[] = {
        "",
        klass + "\n" + path,                       // no final line end
        klass + "\n" + path + "\nmore\n",          // a third line
        "{940db7b1-7470-4f79-acc2-38e2698b9d5}\n" + path + "\n", // a digit short
        "{940db7b1x7470-4f79-acc2-38e2698b9d5e}\n" + path + "\n",
        klass + "\n\n",
        klass + "\n" + path + "\t\n",              // a control character
        klass + "\n " + path + "\n",               // a blank at an end
        klass + "\n" + std::string(kMaxInterfacePath + 1, 'a') + "\n",
    };
    for (const std::string& text : refused) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parsePathFile(text));
    }
    // The length limit is inclusive: a path of exactly kMaxInterfacePath characters is accepted.
    EXPECT_TRUE(parsePathFile(klass + "\n" + std::string(kMaxInterfacePath, 'a') + "\n"));
}

TEST(DeviceErrors, DriverStatusesBecomeTheErrorsTheSystemCallsGive)
{
    struct Case {
        std::uint32_t status;
        std::uint32_t error;
    };
    const Case cases[] = {
        {0x00000000, ERROR_SUCCESS},              // STATUS_SUCCESS
        {0x00000001, ERROR_SUCCESS},              // any other success
        {0x00000103, ERROR_IO_PENDING},           // STATUS_PENDING
        {0xC0000001, ERROR_GEN_FAILURE},          // STATUS_UNSUCCESSFUL: a configuration with a wrong size field
        {0xC0000002, ERROR_INVALID_FUNCTION},     // STATUS_NOT_IMPLEMENTED: the reserved code
        {0xC0000010, ERROR_INVALID_FUNCTION},     // STATUS_INVALID_DEVICE_REQUEST: an unknown code
        {0xC0000023, ERROR_INSUFFICIENT_BUFFER},  // STATUS_BUFFER_TOO_SMALL: a short configuration or output
        {0xC000000D, ERROR_INVALID_PARAMETER},    // STATUS_INVALID_PARAMETER
        {0xC0000022, ERROR_ACCESS_DENIED},        // STATUS_ACCESS_DENIED
        {0xC0000034, ERROR_FILE_NOT_FOUND},       // STATUS_OBJECT_NAME_NOT_FOUND
        {0xC000000E, ERROR_FILE_NOT_FOUND},       // STATUS_NO_SUCH_DEVICE
        {0xC0000120, ERROR_OPERATION_ABORTED},    // STATUS_CANCELLED
        {0xC0000240, ERROR_REQUEST_ABORTED},      // STATUS_REQUEST_ABORTED
        {0xC0000184, ERROR_BAD_COMMAND},          // STATUS_INVALID_DEVICE_STATE
        {0xC000009A, ERROR_NO_SYSTEM_RESOURCES},  // STATUS_INSUFFICIENT_RESOURCES
        {0x80000005, ERROR_MORE_DATA},            // STATUS_BUFFER_OVERFLOW
        {0xC0001234, ERROR_MR_MID_NOT_FOUND},     // a failure without a translation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The function takes a signed status, so each unsigned constant is cast with its bits
        // kept. SCOPED_TRACE prints the status, so a failing case names itself.
        EXPECT_EQ(win32ErrorFromNtStatus(static_cast<std::int32_t>(c.status)), c.error);
    }
}
