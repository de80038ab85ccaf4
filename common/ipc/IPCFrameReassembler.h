#pragma once
// Cuts the byte stream of one connection into whole frames. Bytes arrive in reads of any
// size; a frame is handed out once all its bytes are there, however many reads brought them.
// The end of a frame comes from its header: types 1 and 4 are 10 bytes, types 2 and 3 are
// 10 + length, type 5 is 14 + L + C (L from the header, C after the device id). Bytes outside
// a frame (the one-byte keep-alive probe, anything unknown) are skipped up to the next "#_"
// marker; so is a header with a type outside 1 to 5. A frame that declares more than
// kMaxDeclaredBytes (for type 5, L and C together) is dropped with a log line.
//
// Work is linear in the bytes received: every byte is looked at a bounded number of times and
// copied a bounded number of times on average, however many reads a frame takes. Memory follows
// the bytes received, never a size a header only declares, and a buffer that grew for a large
// frame is given back once that frame has been handed out.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class IPCFrameReassembler {
public:
    static constexpr std::size_t kMaxDeclaredBytes = std::size_t {16} << 20;

    // Adds the bytes of one read.
    void append(const std::uint8_t* data, std::size_t size);
    // The next whole frame, or an empty span while the bytes received so far end inside a
    // frame or hold none. The span stays valid until the next call of any member.
    std::span<const std::uint8_t> next();
    // Drops everything held, a partial frame included (the connection has ended).
    void reset();
    // Bytes held for a frame that is not complete yet.
    std::size_t pendingBytes() const { return buffer_.size() - start_; }
    // Memory the buffer holds (at least pendingBytes()).
    std::size_t heldBytes() const { return buffer_.capacity(); }
    // A buffer may keep this much memory while it holds nothing; beyond it, memory goes back.
    static constexpr std::size_t kKeptCapacity = std::size_t {1} << 20;
    // Whether a frame was dropped for declaring more than kMaxDeclaredBytes since the last reset
    // (a peer that sends such frames may be dropped as well).
    bool droppedOversizedFrame() const { return droppedOversized_; }

private:
    enum class Header { Incomplete, Frame, NotAFrame };
    Header readHeader();
    void skipToMarker();
    void compact();
    void clearBuffer();

    std::vector<std::uint8_t> buffer_;
    std::size_t start_ = 0;     // first byte not yet handed out or skipped
    std::size_t handedOut_ = 0; // size of the frame handed out last, consumed on the next call
    std::size_t frameSize_ = 0; // size of the frame at start_ once its header is known, else 0
    bool droppedOversized_ = false;
};
