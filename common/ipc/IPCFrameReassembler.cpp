#include "common/ipc/IPCFrameReassembler.h"

#include "common/ipc/IPCMessage.h"
#include "common/system/LogManager.h"

#include <algorithm>
#include <cstring>

void IPCFrameReassembler::append(const std::uint8_t* data, std::size_t size)
{
    start_ += handedOut_;
    handedOut_ = 0;
    compact();
    if (size == 0)
        return;
    // The buffer grows with the bytes that arrive, not with what a header declares: a header alone
    // takes no memory for its payload. Doubling keeps the copies linear; a frame whose header is
    // known gets no room past its end.
    const std::size_t needed = buffer_.size() + size;
    if (needed > buffer_.capacity()) {
        std::size_t room = std::max(needed, buffer_.capacity() * 2);
        if (frameSize_ != 0)
            room = std::min(room, std::max(needed, start_ + frameSize_));
        buffer_.reserve(room);
    }
    buffer_.insert(buffer_.end(), data, data + size);
}

std::span<const std::uint8_t> IPCFrameReassembler::next()
{
    start_ += handedOut_;
    handedOut_ = 0;
    for (;;) {
        if (frameSize_ == 0) {
            skipToMarker();
            const Header header = readHeader();
            if (header == Header::Incomplete)
                break;
            if (header == Header::NotAFrame) {
                start_ += 2; // past this marker; look for the next one
                continue;
            }
        }
        if (buffer_.size() - start_ < frameSize_)
            break;
        handedOut_ = frameSize_;
        frameSize_ = 0;
        return {buffer_.data() + start_, handedOut_};
    }
    // Every whole frame is out: what they held goes now, not at the next read.
    compact();
    return {};
}

void IPCFrameReassembler::reset()
{
    clearBuffer();
    droppedOversized_ = false;
}

void IPCFrameReassembler::clearBuffer()
{
    buffer_.clear();
    if (buffer_.capacity() > kKeptCapacity)
        buffer_.shrink_to_fit();
    start_ = 0;
    handedOut_ = 0;
    frameSize_ = 0;
}

void IPCFrameReassembler::skipToMarker()
{
    const std::size_t size = buffer_.size();
    while (start_ < size) {
        const void* hash = std::memchr(buffer_.data() + start_, kIPCMarker0, size - start_);
        if (hash == nullptr) {
            start_ = size;
            return;
        }
        start_ = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hash) - buffer_.data());
        // A "#" as the last byte may be the first half of a marker split between two reads.
        if (start_ + 1 == size || buffer_[start_ + 1] == kIPCMarker1)
            return;
        ++start_;
    }
}

IPCFrameReassembler::Header IPCFrameReassembler::readHeader()
{
    const std::size_t available = buffer_.size() - start_;
    if (available < kIPCHeaderSize)
        return Header::Incomplete;
    const std::uint8_t* frame = buffer_.data() + start_;
    const auto type = static_cast<std::int32_t>(ipcLoadU32(frame + 2));
    const std::uint64_t length = ipcLoadU32(frame + 6);

    std::uint64_t declared = 0;
    std::uint64_t size = kIPCHeaderSize;
    switch (static_cast<IPCMessageType>(type)) {
    case IPCMessageType::RequestConnectedDevices:
    case IPCMessageType::SettingsUpdate:
        break;
    case IPCMessageType::ResponseConnectedDevices:
    case IPCMessageType::PrefsUpdate:
        declared = length;
        size += length;
        break;
    case IPCMessageType::DevFirmwareCommand:
        declared = length;
        if (declared <= kMaxDeclaredBytes) {
            if (available < kIPCHeaderSize + length + 4)
                return Header::Incomplete;
            const std::uint64_t commandLength = ipcLoadU32(frame + kIPCHeaderSize + length);
            declared += commandLength;
            size += length + 4 + commandLength;
        }
        break;
    default:
        return Header::NotAFrame;
    }
    if (declared > kMaxDeclaredBytes) {
        logMessage('E', "IPC frame of type %d declares %llu bytes, more than the limit of %llu; dropped\n", type,
                   static_cast<unsigned long long>(declared), static_cast<unsigned long long>(kMaxDeclaredBytes));
        droppedOversized_ = true;
        return Header::NotAFrame;
    }
    frameSize_ = static_cast<std::size_t>(size);
    return Header::Frame;
}

void IPCFrameReassembler::compact()
{
    if (start_ == 0)
        return;
    if (start_ == buffer_.size()) {
        clearBuffer();
        return;
    }
    const std::size_t rest = buffer_.size() - start_;
    // A buffer that grew for a large frame keeps only what is left of the next one.
    if (buffer_.capacity() > kKeptCapacity && rest <= buffer_.capacity() / 4) {
        std::vector<std::uint8_t> kept(buffer_.begin() + static_cast<std::ptrdiff_t>(start_), buffer_.end());
        buffer_.swap(kept);
        start_ = 0;
        return;
    }
    // Moving the rest to the front costs no more than the bytes already consumed.
    if (start_ >= rest) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
}
