/*
 * Serves the wired raw device's channel over the platform bus: each open handle becomes a Session,
 * its reads are parked in reads_, and records from post and setPaired wait in records_. drain
 * hands queued records, oldest first, to the session owner's parked reads. Control requests
 * (configure, identify, set mode) go through session_ (a SessionOwner), which decides which handle
 * owns the session and whether it is running. Every change happens under mutex_, while the matched
 * reads are collected in a list and completed only after the lock is released.
 */
#include "drivers/host/WiredDevice.h"

#include "drivers/channel/ByteOrder.h"
#include "drivers/channel/ChannelIds.h"
#include "drivers/channel/ControlCodes.h"
#include "drivers/channel/NtStatus.h"
#include "drivers/core/RawChild.h"
#include "drivers/framework/DeviceBus.h"
#include "drivers/host/HostText.h"
#include "drivers/host/PeerAccess.h"

#include <algorithm>

namespace driverhost {
namespace {

constexpr const char16_t* kDeviceId = u"{716F58A6-F57C-48d2-86B7-D27A268A8D62}\\VLMMOU_USB";
// The queue holds at most this many records; queueLocked drops the oldest to make room for a new
// one.
constexpr std::size_t kRecordCapacity = 32;

// Four bytes in byteorder::storeU32 order, used as the output of the identify requests.
std::vector<std::uint8_t> u32Output(std::uint32_t value)
{
    std::vector<std::uint8_t> bytes(4);
    byteorder::storeU32(bytes.data(), value);
    return bytes;
}

} // namespace

// One open handle. lastSender starts as the wired device's own model code, so GET_DEVICE_ID before
// any record has been read names the wired device itself.
class WiredDevice::Session final : public platform::BusSession {
public:
    explicit Session(WiredDevice& device) : lastSender(device.modelCode_), device_(device) {}
    ~Session() override { device_.closeSession(this); }

    // Controls complete at once and writes are refused. Reads must have room for one encoded
    // record, then are parked until drain matches them.
    void start(platform::BusRequest request, platform::BusCompletionHandler complete) override
    {
        switch (request.kind) {
        case platform::BusRequest::Kind::Control: {
            std::vector<std::pair<Read, std::vector<std::uint8_t>>> done;
            complete(device_.control(request, *this, done));
            // Reads that the control released (for example announcements after a session started)
            // complete after the control's own answer, once control has released mutex_.
            completeReads(done);
            return;
        }
        case platform::BusRequest::Kind::Write:
            complete({STATUS_INVALID_DEVICE_REQUEST, 0, {}});
            return;
        case platform::BusRequest::Kind::Read:
            break;
        }
        // A read that is too small is refused before it is parked, so it never takes a record.
        if (request.outputLength < DEVICE_EVENT::kSize) {
            complete({STATUS_BUFFER_TOO_SMALL, 0, {}});
            return;
        }
        std::vector<std::pair<Read, std::vector<std::uint8_t>>> done;
        {
            std::lock_guard lock(device_.mutex_);
            // The read is parked and session_ learns this handle is waiting; drain may complete it
            // at once if this handle owns a running session and records are queued.
            device_.reads_.push_back({this, request.id, std::move(complete)});
            device_.session_.readWaiting(this);
            device_.drain(done);
        }
        // Completed outside the lock, so a handler that starts another read does not try to take
        // mutex_ while it is held.
        completeReads(done);
    }

    // A read that was already completed or is unknown is ignored; otherwise it is removed and
    // completed as cancelled after the lock is released.
    void cancel(std::uint32_t id) override
    {
        platform::BusCompletionHandler complete;
        {
            std::lock_guard lock(device_.mutex_);
            const auto it = std::find_if(device_.reads_.begin(), device_.reads_.end(),
                                         [&](const Read& read) { return read.session == this && read.id == id; });
            if (it == device_.reads_.end())
                return;
            complete = std::move(it->complete);
            device_.reads_.erase(it);
        }
        complete({STATUS_CANCELLED, 0, {}});
    }

    // The sender of the record last delivered to this handle (guarded by the device's mutex).
    std::uint32_t lastSender;
    // The handle has identified itself at least once (guarded by the device's mutex).
    bool identified = false;

private:
    // Each read succeeds with the full encoded record, its length DEVICE_EVENT::kSize.
    static void completeReads(std::vector<std::pair<Read, std::vector<std::uint8_t>>>& done)
    {
        for (auto& [read, record] : done)
            read.complete({STATUS_SUCCESS, static_cast<std::uint32_t>(record.size()), std::move(record)});
    }

    WiredDevice& device_;
};

WiredDevice::WiredDevice(std::uint32_t modelCode, uid_t sessionUser) : modelCode_(modelCode), sessionUser_(sessionUser)
{
    state_.configuration = DEVICE_CONFIGURATION::driverDefault();
}

// The model is padded to two digits: serial "A1", model 7, collection 2, number 3 gives
// "VLW_A1_07_2_3".
std::u16string WiredDevice::instanceId(const std::string& serial, std::uint32_t model, std::uint32_t collection,
                                       std::uint32_t number)
{
    const std::string modelText = (model < 10 ? "0" : "") + std::to_string(model);
    return widen("VLW_" + serial + "_" + modelText + "_" + std::to_string(collection) + "_" + std::to_string(number));
}

// The path the device bus gives a raw child with this instance ID under the filter channel
// interface, narrowed to std::string.
std::string WiredDevice::interfacePath(const std::u16string& instanceId)
{
    wdf::ChildDescriptor descriptor;
    descriptor.deviceId = kDeviceId;
    descriptor.instanceId = instanceId;
    return narrow(wdf::DeviceBus::interfacePath(descriptor, {GUID_DEVINTERFACE_MOUSE_FILTER_CHANNEL, {}, {}}));
}

// Opening needs read and write access for the peer's token, derived from peerUser and the session
// user; otherwise there is no session and the status is access denied.
std::unique_ptr<platform::BusSession> WiredDevice::open(uid_t peerUser, std::uint32_t, std::int32_t& status)
{
    if (!simulatedDeviceSecurity().grants(accessTokenFor(peerUser, sessionUser_), wdf::GENERIC_READ | wdf::GENERIC_WRITE)) {
        status = STATUS_ACCESS_DENIED;
        return nullptr;
    }
    status = STATUS_SUCCESS;
    return std::make_unique<Session>(*this);
}

// Runs entirely under mutex_; done collects the parked reads that any announcements released, for
// the caller to complete.
platform::BusCompletion WiredDevice::control(const platform::BusRequest& request, Session& session,
                                             std::vector<std::pair<Read, std::vector<std::uint8_t>>>& done)
{
    const std::vector<std::uint8_t>& input = request.input;
    std::lock_guard lock(mutex_);
    switch (request.code) {
    case IOCTL_SET_CONFIGURATION: {
        DEVICE_CONFIGURATION config;
        // Decoding comes first, so a malformed configuration leaves ownership alone; the
        // configuration is stored only if the claim also succeeds.
        NTSTATUS status = RawChildDecodeConfiguration(input, config);
        if (NT_SUCCESS(status))
            status = claimForChangeLocked(session, done);
        if (NT_SUCCESS(status))
            state_.configuration = config;
        return {status, 0, {}};
    }
    case IOCTL_RESERVED:
        return {STATUS_NOT_IMPLEMENTED, 0, {}};
    case IOCTL_GET_DEVICE_ID:
    case IOCTL_GET_INTERFACE_VERSION:
        // Both identify codes need at least four bytes of output, then share the block below.
        if (request.outputLength < sizeof(std::uint32_t))
            return {STATUS_BUFFER_TOO_SMALL, 0, {}};
    {
        // Answered before the announcements can reach a read: the sender named is that of the
        // record this handle had last.
        const std::uint32_t answer =
            request.code == IOCTL_GET_DEVICE_ID ? session.lastSender : DRIVER_CHANNEL_INTERFACE_VERSION;
        // The first handle to identify while no client is active owns the session, as does one
        // that identifies after an owner that never read; any other is answered and nothing more.
        session.identified = true;
        using Claim = SessionOwner<const Session*>::Claim;
        const Claim claim = session_.identified(&session, [&] { return hasWaitingReadLocked(session); });
        // A takeover discards the previous owner's queued records and resets configuration and
        // mode to the defaults.
        if (claim == Claim::TakenOver) {
            // Nothing of the session of a handle that never read.
            records_.clear();
            restoreDefaultLocked();
        }
        if (claim != Claim::Unchanged)
            activateLocked(done);
        return {STATUS_SUCCESS, 4, u32Output(answer)};
    }
    case IOCTL_SET_MODE: {
        // The mode is the first four input bytes; any further bytes are ignored.
        if (input.size() < sizeof(std::uint32_t))
            return {STATUS_BUFFER_TOO_SMALL, 0, {}};
        const NTSTATUS status = claimForChangeLocked(session, done);
        if (NT_SUCCESS(status))
            state_.mode = byteorder::loadU32(input.data());
        return {status, 0, {}};
    }
    default:
        return {STATUS_INVALID_DEVICE_REQUEST, 0, {}};
    }
}

// Passed lazily to session_, which asks whether this handle has ever parked a read that is still
// waiting.
bool WiredDevice::hasWaitingReadLocked(const Session& session) const
{
    return std::any_of(reads_.begin(), reads_.end(), [&](const Read& read) { return read.session == &session; });
}

// Marks a client active and queues one announcement for every paired device switched on, so the
// owner learns of devices that were already present.
void WiredDevice::activateLocked(std::vector<std::pair<Read, std::vector<std::uint8_t>>>& done)
{
    state_.clientActive = true;
    for (const auto& [code, on] : paired_)
        if (on)
            announceLocked(code);
    // Reads the owner parked before its session started take the announcements.
    drain(done);
}

NTSTATUS WiredDevice::claimForChangeLocked(const Session& session,
                                           std::vector<std::pair<Read, std::vector<std::uint8_t>>>& done)
{
    using Change = SessionOwner<const Session*>::Change;
    // Refused leaves everything unchanged and returns a sharing violation; Started activates the
    // session; Taken just lets the change proceed.
    switch (session_.configuring(&session, session.identified, [&] { return hasWaitingReadLocked(session); })) {
    case Change::Refused:
        return STATUS_SHARING_VIOLATION;
    case Change::Started:
        activateLocked(done);
        break;
    case Change::Taken:
        break;
    }
    return STATUS_SUCCESS;
}

// Returns false and drops the record while no client is active. A sender of 0 stands for the wired
// device itself, so post(record, 0) queues the record with modelCode_ as its sender.
bool WiredDevice::post(const DEVICE_EVENT& record, std::uint32_t sender)
{
    std::vector<std::pair<Read, std::vector<std::uint8_t>>> done;
    {
        std::lock_guard lock(mutex_);
        if (!state_.clientActive)
            return false;
        queueLocked(record, sender != 0 ? sender : modelCode_);
        drain(done);
    }
    for (auto& [read, bytes] : done)
        read.complete({STATUS_SUCCESS, static_cast<std::uint32_t>(bytes.size()), std::move(bytes)});
    return true;
}

void WiredDevice::setPaired(std::uint32_t code, bool on)
{
    std::vector<std::pair<Read, std::vector<std::uint8_t>>> done;
    {
        std::lock_guard lock(mutex_);
        const bool wasOn = paired_[code];
        paired_[code] = on;
        // Only a switch from off to on while a client is active queues an announcement; switching
        // off leaves already queued records in place.
        if (!on || wasOn || !state_.clientActive)
            return;
        announceLocked(code);
        drain(done);
    }
    for (auto& [read, bytes] : done)
        read.complete({STATUS_SUCCESS, static_cast<std::uint32_t>(bytes.size()), std::move(bytes)});
}

void WiredDevice::queueLocked(const DEVICE_EVENT& record, std::uint32_t sender)
{
    if (records_.size() == kRecordCapacity)
        records_.pop_front();
    records_.push_back({record, sender});
}

void WiredDevice::announceLocked(std::uint32_t code)
{
    // The announcement names the paired code both in bits and as its sender, so GET_DEVICE_ID
    // after reading it returns that code.
    DEVICE_EVENT announcement{};
    announcement.kind = DEVICE_EVENT::kKindVendorStatus;
    announcement.bits = code;
    queueLocked(announcement, code);
}

void WiredDevice::restoreDefaultLocked()
{
    state_.configuration = DEVICE_CONFIGURATION::driverDefault();
    state_.mode = 0;
}

// Callers hold mutex_. Records pair with owner reads in the order they were parked. The loop stops
// when no session is running, the queue is empty, or no owner read is left; the search resumes
// after the last match, skipping other handles' reads.
void WiredDevice::drain(std::vector<std::pair<Read, std::vector<std::uint8_t>>>& done)
{
    // Only the owner's reads take records; another handle's wait, in their place.
    auto read = reads_.begin();
    while (session_.running() && !records_.empty()) {
        read = std::find_if(read, reads_.end(), [&](const Read& waiting) { return waiting.session == session_.owner(); });
        if (read == reads_.end())
            return;
        std::vector<std::uint8_t> bytes(DEVICE_EVENT::kSize);
        records_.front().record.encode(std::span<std::uint8_t, DEVICE_EVENT::kSize>(bytes.data(), bytes.size()));
        // lastSender is set as the record is delivered, not when it is queued.
        read->session->lastSender = records_.front().sender;
        records_.pop_front();
        done.emplace_back(std::move(*read), std::move(bytes));
        read = reads_.erase(read);
    }
}

// Called from the Session destructor: that handle's reads are taken out under the lock and
// completed as cancelled after it is released.
void WiredDevice::closeSession(const Session* session)
{
    std::vector<Read> cancelled;
    {
        std::lock_guard lock(mutex_);
        for (auto it = reads_.begin(); it != reads_.end();) {
            if (it->session == session) {
                cancelled.push_back(std::move(*it));
                it = reads_.erase(it);
            } else {
                ++it;
            }
        }
        // Only the owner's handle closing ends the session, as on the filter drivers' raw
        // children; another handle takes its own reads with it and, while a session runs,
        // nothing else. Without a session, what such a handle configured goes with it.
        if (session_.closed(session)) {
            state_.clientActive = false;
            records_.clear();
        }
        // This holds after any close, by the owner or not: whenever no session is left running,
        // configuration and mode go back to the defaults.
        if (!session_.running())
            restoreDefaultLocked();
    }
    for (Read& read : cancelled)
        read.complete({STATUS_CANCELLED, 0, {}});
}

// A copy taken under the lock, with the number of parked reads and queued records added.
WiredDevice::State WiredDevice::state() const
{
    std::lock_guard lock(mutex_);
    State state = state_;
    state.readsWaiting = reads_.size();
    state.recordsWaiting = records_.size();
    return state;
}

} // namespace driverhost
