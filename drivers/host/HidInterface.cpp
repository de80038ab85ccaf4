/*
 * Publishes a simulated device's HID command interface. open() checks the connecting user against
 * the host's descriptor, asking for both read and write, and returns a Session. The Session hands
 * each request to handle() and completes it at once on the calling thread. handle() answers the
 * two collection queries from fixed attributes and capabilities and rejects reads and other
 * control codes. It records output reports, feature reports and writes, with their bytes, in
 * arrival order. commands() returns a copy of that list, taken under the same mutex that guards
 * the recording.
 */
#include "drivers/host/HidInterface.h"

#include "drivers/channel/NtStatus.h"
#include "drivers/host/PeerAccess.h"

#include <cstdio>

namespace driverhost {
namespace {

// Report lengths of the maker's command collections: 16-byte output and feature reports, 33-byte
// writes.
constexpr platform::HidCaps kCaps{1, 0xFF00, 33, 16, 16};
// This value goes out as the descriptor size in the collection information answer.
constexpr std::uint32_t kDescriptorSize = 64;
// The commands kept; older ones make room.
constexpr std::size_t kMaxCommandsKept = 1024;

} // namespace

class HidInterface::Session final : public platform::BusSession {
public:
    explicit Session(HidInterface& owner) : owner_(owner) {}
    void start(platform::BusRequest request, platform::BusCompletionHandler complete) override
    {
        complete(owner_.handle(request));
    }
    // start() always completes the request before it returns, so no request is ever left for
    // cancel() to find.
    void cancel(std::uint32_t) override {} // every request completes at once

private:
    HidInterface& owner_;
};

HidInterface::HidInterface(const HidEntry& entry, uid_t sessionUser)
    : attributes_{entry.vendorId, entry.productId, entry.version}, sessionUser_(sessionUser)
{
}

// Example: vendor 0x7E3A, product 0x2106, interface "col04" and number 2 give
// "\\?\hid#vid_7e3a&pid_2106&col04#8&2d3e5f12&0&0002#" followed by the HID interface class. The
// text is cut off at 159 characters.
std::string HidInterface::interfacePath(const HidEntry& entry, std::uint32_t number)
{
    char path[160];
    std::snprintf(path, sizeof path, "\\\\?\\hid#vid_%04x&pid_%04x&%s#8&%x&0&%04x#%s", entry.vendorId, entry.productId,
                  entry.interface.c_str(), 0x2d3e5f10u + number, static_cast<unsigned>(number),
                  platform::kHidInterfaceClass);
    return path;
}

std::unique_ptr<platform::BusSession> HidInterface::open(uid_t peerUser, std::uint32_t, std::int32_t& status)
{
    // desiredAccess is ignored. Every open needs both read and write access, judged from the token
    // accessTokenFor builds for the peer.
    if (!simulatedDeviceSecurity().grants(accessTokenFor(peerUser, sessionUser_), wdf::GENERIC_READ | wdf::GENERIC_WRITE)) {
        status = STATUS_ACCESS_DENIED;
        return nullptr;
    }
    status = STATUS_SUCCESS;
    return std::make_unique<Session>(*this);
}

platform::BusCompletion HidInterface::handle(const platform::BusRequest& request)
{
    using platform::BusRequest;
    namespace hid = platform::hidbus;
    // By default the request is a write carrying the request's input bytes. The two set-report
    // control codes keep those bytes and change only the kind.
    DeviceCommand command{DeviceCommand::Kind::Write, request.input};
    if (request.kind == BusRequest::Kind::Control) {
        switch (request.code) {
        case hid::IOCTL_HID_GET_COLLECTION_INFORMATION:
            // A buffer shorter than the fixed answer size gets BUFFER_TOO_SMALL, with 0 bytes of
            // information and no output.
            if (request.outputLength < hid::kCollectionInformationSize)
                return {STATUS_BUFFER_TOO_SMALL, 0, {}};
            return {STATUS_SUCCESS, hid::kCollectionInformationSize,
                    hid::encodeCollectionInformation(attributes_, kDescriptorSize)};
        case hid::IOCTL_HID_GET_COLLECTION_DESCRIPTOR:
            if (request.outputLength < hid::kPreparsedDataSize)
                return {STATUS_BUFFER_TOO_SMALL, 0, {}};
            return {STATUS_SUCCESS, hid::kPreparsedDataSize, hid::encodePreparsedData(kCaps)};
        case hid::IOCTL_HID_SET_OUTPUT_REPORT:
            command.kind = DeviceCommand::Kind::OutputReport;
            break;
        case hid::IOCTL_HID_SET_FEATURE:
            command.kind = DeviceCommand::Kind::Feature;
            break;
        default:
            return {STATUS_INVALID_DEVICE_REQUEST, 0, {}};
        }
    } else if (request.kind == BusRequest::Kind::Read) {
        return {STATUS_INVALID_DEVICE_REQUEST, 0, {}}; // nothing is read from a command collection here
    }
    // An empty payload is rejected for all three kinds and is never recorded.
    if (command.bytes.empty())
        return {STATUS_INVALID_PARAMETER, 0, {}};
    // The size is taken before the command is moved into the list. It is returned as the number of
    // bytes taken.
    const auto size = static_cast<std::uint32_t>(command.bytes.size());
    std::lock_guard lock(mutex_);
    // The list is capped at 1024 entries. When it is full, the oldest entry is erased from the
    // front first, so the newest 1024 commands remain.
    if (commands_.size() == kMaxCommandsKept)
        commands_.erase(commands_.begin());
    commands_.push_back(std::move(command));
    return {STATUS_SUCCESS, size, {}};
}

// A copy is returned, so callers get a snapshot that later requests do not change.
std::vector<DeviceCommand> HidInterface::commands() const
{
    std::lock_guard lock(mutex_);
    return commands_;
}

} // namespace driverhost
