/*
 * Checks that IPCFrameReassembler turns any slicing of a byte stream into whole frames. It skips
 * bytes that cannot start a frame, drops frames whose declared size is above kMaxDeclaredBytes,
 * and keeps its memory close to what it holds. The helpers drain and feed act like a reader that
 * appends each read and then pulls frames from next until it returns empty. Every test therefore
 * uses that same append-then-drain order.
 */
#include "common/ipc/IPCDevFirmwareCommand.h"
#include "common/ipc/IPCFrameReassembler.h"
#include "common/ipc/IPCMessage.h"
#include "common/ipc/IPCPrefsUpdateMessage.h"
#include "common/ipc/IPCResponseConnectedDevices.h"

#include "IPCTestSupport.h"

#include <gtest/gtest.h>

using namespace ipctest;

namespace {

// An empty result from next ends the loop. Each frame is copied into its own Bytes before next is
// called again.
std::vector<Bytes> drain(IPCFrameReassembler& frames)
{
    std::vector<Bytes> out;
    for (auto frame = frames.next(); !frame.empty(); frame = frames.next())
        out.emplace_back(frame.begin(), frame.end());
    return out;
}

// Feeds `stream` in reads cut at `cuts` (ascending offsets) and collects every frame.
std::vector<Bytes> feed(const Bytes& stream, const std::vector<std::size_t>& cuts)
{
    IPCFrameReassembler frames;
    std::vector<Bytes> out;
    std::size_t from = 0;
    // This loop makes cuts.size() + 1 reads, and the last one reaches the end of the stream. For
    // example, cuts {4} on a 20-byte stream gives reads of bytes 0 to 3 and 4 to 19.
    for (std::size_t i = 0; i <= cuts.size(); ++i) {
        const std::size_t to = i < cuts.size() ? cuts[i] : stream.size();
        frames.append(stream.data() + from, to - from);
        for (Bytes& f : drain(frames))
            out.push_back(std::move(f));
        from = to;
    }
    return out;
}


// Every kind of frame, with the keep-alive probe byte and stray bytes between them, and a
// preferences text that holds the marker.
struct Stream {
    std::vector<Bytes> frames {
        IPCMessage(IPCMessageType::RequestConnectedDevices).toBytes(),
        prefsFrame(R"({"Macros":{"#_name":"#_"},"Command":"run #_ now"})"),
        commandFrame("12345", hex("04 01 02 00 00 00 00 00 00 00")),
        IPCResponseConnectedDevices().toBytes(),
        IPCMessage(IPCMessageType::SettingsUpdate).toBytes(),
    };
    // Probe bytes and other stray bytes sit before, between and after the frames. Since the output
    // must equal `frames` exactly, none of those bytes may appear in it.
    Bytes bytes = concat({hex("00 78 23"), frames[0], hex("00"), frames[1], frames[2], hex("00 00"), frames[3],
                          frames[4], hex("00")});
};

} // namespace

TEST(IPCFrameReassembler, CutsFramesByTheirHeaderWhereverTheReadsEnd)
{
    const Stream s;
    EXPECT_EQ(feed(s.bytes, {}), s.frames) << "one read";
    // Tries every single split point, including ones inside a header, a length field or a payload.
    for (std::size_t cut = 1; cut < s.bytes.size(); ++cut)
        EXPECT_EQ(feed(s.bytes, {cut}), s.frames) << "two reads, cut at " << cut;
    std::vector<std::size_t> everyByte;
    for (std::size_t i = 1; i < s.bytes.size(); ++i)
        everyByte.push_back(i);
    EXPECT_EQ(feed(s.bytes, everyByte), s.frames) << "one byte per read";
}

TEST(IPCFrameReassembler, SkipsWhatIsNotAFrame)
{
    const Bytes type1 = IPCMessage(IPCMessageType::RequestConnectedDevices).toBytes();
    const struct {
        const char* name;
        Bytes stream;
        std::vector<Bytes> frames;
    } cases[] = {
        {"no marker", text("no frame here #"), {}},
        {"marker alone", hex("23 5F"), {}},
        {"unknown type, then a frame", concat({hex("23 5F 09 00 00 00 00 00 00 00"), type1}), {type1}},
        {"type 0 whose length would swallow the next frame", concat({hex("23 5F 00 00 00 00 20 00 00 00"), type1}), {type1}},
        {"'#' that starts no marker", concat({hex("23 23"), type1}), {type1}},
        // A type-1 frame is 10 bytes whatever its length field says; the reader's header check
        // then refuses it, and what follows is read as a new frame.
        {"type 1 with a length", concat({hex("23 5F 01 00 00 00 02 00 00 00"), type1}),
         {hex("23 5F 01 00 00 00 02 00 00 00"), type1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(feed(c.stream, {}), c.frames) << c.name;
}

TEST(IPCFrameReassembler, DropsFramesDeclaredAboveTheLimit)
{
    const Bytes type1 = IPCMessage(IPCMessageType::RequestConnectedDevices).toBytes();
    // A type-3 header whose length at offset 6 is patched in, first to exactly the limit and then
    // to one over it.
    Bytes atLimit = hex("23 5F 03 00 00 00 00 00 00 00");
    ipcStoreU32(atLimit.data() + 6, IPCFrameReassembler::kMaxDeclaredBytes);
    Bytes overLimit = atLimit;
    ipcStoreU32(overLimit.data() + 6, IPCFrameReassembler::kMaxDeclaredBytes + 1);
    // Type 5 counts the id and the command together; each alone is within the limit.
    Bytes commandOver = hex("23 5F 05 00 00 00 01 00 00 00 31 00 00 00 00");
    // Offset 11 holds the command length, which follows the one-byte id. With an id of 1 and a
    // command length at the limit, the total is one byte over.
    ipcStoreU32(commandOver.data() + 11, IPCFrameReassembler::kMaxDeclaredBytes);
    // An id of 4 GiB is refused before its bytes are awaited.
    const Bytes idOver = hex("23 5F 05 00 00 00 FF FF FF FF");
    const Bytes lengthsOverflow = hex("23 5F 05 00 00 00 00 00 00 00 FF FF FF FF");

    for (const Bytes& header : {overLimit, commandOver, idOver, lengthsOverflow}) {
        IPCFrameReassembler frames;
        testing::internal::CaptureStdout();
        frames.append(header.data(), header.size());
        frames.append(type1.data(), type1.size());
        // The oversized header is discarded and scanning resumes after it, so the following frame
        // still comes out whole.
        EXPECT_EQ(drain(frames), std::vector<Bytes> {type1}) << toHex(header);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("dropped"), std::string::npos) << toHex(header);
        EXPECT_TRUE(frames.droppedOversizedFrame()) << toHex(header);
        // reset clears the dropped flag as well as the buffer.
        frames.reset();
        EXPECT_FALSE(frames.droppedOversizedFrame());
    }

    IPCFrameReassembler frames;
    testing::internal::CaptureStdout();
    frames.append(atLimit.data(), atLimit.size());
    EXPECT_TRUE(drain(frames).empty());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // A header exactly at the limit is kept as pending bytes until its payload arrives.
    EXPECT_EQ(frames.pendingBytes(), atLimit.size()) << "a frame at the limit waits for its payload";
    EXPECT_LT(frames.heldBytes(), std::size_t {4096}) << "a header alone takes no memory for its payload";
    EXPECT_FALSE(frames.droppedOversizedFrame());
}

TEST(IPCFrameReassembler, MemoryFollowsTheBytesAndGoesBackOnceALargeFrameIsOut)
{
    // 6 MiB of text, many times the size of one 64 KiB read.
    const Bytes large = prefsFrame(std::string(std::size_t {6} << 20, 'x'));
    const Bytes type1 = IPCMessage(IPCMessageType::RequestConnectedDevices).toBytes();
    const Bytes stream = concat({large, type1, Bytes(large.begin(), large.begin() + 100)});
    constexpr std::size_t kRead = 64 * 1024;
    IPCFrameReassembler frames;
    std::vector<Bytes> out;
    std::size_t mostHeld = 0;
    for (std::size_t at = 0; at < stream.size(); at += kRead) {
        frames.append(stream.data() + at, std::min(kRead, stream.size() - at));
        mostHeld = std::max(mostHeld, frames.heldBytes());
        for (Bytes& frame : drain(frames))
            out.push_back(std::move(frame));
    }
    EXPECT_EQ(out, (std::vector<Bytes> {large, type1}));
    // At most one read's worth of bytes is held beyond the large frame.
    EXPECT_LE(mostHeld, large.size() + kRead) << "no room beyond the frame's end";
    EXPECT_EQ(frames.pendingBytes(), 100u);
    // The 100 bytes of the next partial frame are pending. The buffer is back within kKeptCapacity
    // after the large frame was taken out.
    EXPECT_LE(frames.heldBytes(), IPCFrameReassembler::kKeptCapacity) << "given back once the frame was out";
}

TEST(IPCFrameReassembler, ResetDropsAPartialFrame)
{
    const Bytes prefs = prefsFrame("{}");
    const Bytes type1 = IPCMessage(IPCMessageType::RequestConnectedDevices).toBytes();
    IPCFrameReassembler frames;
    // Seven bytes lie inside the 10-byte header, so next has nothing to return.
    frames.append(prefs.data(), 7);
    EXPECT_TRUE(frames.next().empty());
    frames.reset();
    EXPECT_EQ(frames.pendingBytes(), 0u);
    // The rest of the old frame, then a new one: only the new one comes out.
    frames.append(prefs.data() + 7, prefs.size() - 7);
    frames.append(type1.data(), type1.size());
    EXPECT_EQ(drain(frames), std::vector<Bytes> {type1});
}
