#pragma once
// The raw device of the maker's wired-mouse and receiver driver, simulated: it answers the
// channel's control codes as the filter drivers' raw children do (model code, mode, the 45-byte
// configuration checked as theirs, the channel version), and delivers the records it is told to
// post, oldest first to the oldest waiting read of the session's owner, while a client is active.
// Who owns the session follows the raw children's rule (SessionOwner): the first handle that
// identifies itself while no client is active, or a later one when the owner never had a read
// waiting; any other handle's identification is answered but takes nothing, its reads wait
// without taking the owner's records, and its configuration and mode requests are refused while
// the session runs. Closing the owner's handle ends the session and restores the default
// configuration; closing any other handle cancels that handle's reads, and restores the default
// only while no session runs.
//
// A receiver serves paired devices: each record has a sender, the receiver itself or a paired
// device, and the model code query on a handle answers the sender of the record last delivered
// to that handle (the receiver's own code before the first), so that the client learns which
// device a record comes from. When a client becomes active, and when a paired device is switched
// on while one is, the receiver announces each paired device that is on with a status record of
// its model code that carries no status report.
//
// Its interface path carries an instance ID of the receiver family:
// "\\?\{716f58a6-f57c-48d2-86b7-d27a268a8d62}#vlmmou_usb#vlw_<serial>_<model>_<collection>_<n>#{940db7b1-...}".

#include "drivers/channel/DeviceConfiguration.h"
#include "drivers/channel/DeviceEvent.h"
#include "drivers/core/SessionOwner.h"
#include "platform/devices/DeviceBusPublisher.h"

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace driverhost {

class WiredDevice final : public platform::BusEndpoint {
public:
    WiredDevice(std::uint32_t modelCode, uid_t sessionUser);

    // "vlw_" serial "_" model (two digits at least) "_" collection "_" number.
    static std::u16string instanceId(const std::string& serial, std::uint32_t model, std::uint32_t collection,
                                     std::uint32_t number);
    static std::string interfacePath(const std::u16string& instanceId);

    std::unique_ptr<platform::BusSession> open(uid_t peerUser, std::uint32_t desiredAccess,
                                               std::int32_t& status) override;

    // Posts a record of `sender` (the receiver's own model code when 0): false when no client is
    // active (the record is lost). With 32 records waiting the oldest one makes room.
    bool post(const DEVICE_EVENT& record, std::uint32_t sender = 0);
    // A paired device of model `code` switched on or off.
    void setPaired(std::uint32_t code, bool on);

    struct State {
        DEVICE_CONFIGURATION configuration;
        std::uint32_t mode = 0;
        bool clientActive = false;
        std::size_t readsWaiting = 0;
        std::size_t recordsWaiting = 0;
    };
    State state() const;

private:
    class Session;
    struct Read {
        Session* session;
        std::uint32_t id;
        platform::BusCompletionHandler complete;
    };
    struct Queued {
        DEVICE_EVENT record;
        std::uint32_t sender;
    };

    // A control request of `session`; reads it lets complete are added to `done`.
    platform::BusCompletion control(const platform::BusRequest& request, Session& session,
                                    std::vector<std::pair<Read, std::vector<std::uint8_t>>>& done);
    // With mutex_ held: whether `session` has a read waiting.
    bool hasWaitingReadLocked(const Session& session) const;
    // With mutex_ held: a client is active (its session started): the paired devices that are on
    // are announced to it.
    void activateLocked(std::vector<std::pair<Read, std::vector<std::uint8_t>>>& done);
    // With mutex_ held: whether a configuration or mode request of `session` may change the device
    // (SessionOwner::configuring); STATUS_SHARING_VIOLATION while another handle's session runs.
    // A handle that identified itself before starts its session with it while none runs.
    std::int32_t claimForChangeLocked(const Session& session,
                                      std::vector<std::pair<Read, std::vector<std::uint8_t>>>& done);
    // With mutex_ held: queues a record, the oldest one making room at kRecordCapacity.
    void queueLocked(const DEVICE_EVENT& record, std::uint32_t sender);
    // With mutex_ held: the announcement of a paired device.
    void announceLocked(std::uint32_t code);
    // With mutex_ held: the default configuration and mode.
    void restoreDefaultLocked();
    // Hands waiting records to the owner's waiting reads; the completions to run once the lock is
    // released.
    void drain(std::vector<std::pair<Read, std::vector<std::uint8_t>>>& done);
    void closeSession(const Session* session);

    const std::uint32_t modelCode_;
    const uid_t sessionUser_;
    mutable std::mutex mutex_;
    State state_;
    std::deque<Read> reads_;
    std::deque<Queued> records_;
    std::map<std::uint32_t, bool> paired_; // model code -> switched on
    SessionOwner<const Session*> session_;  // the session's owner; none while no client is active
};

} // namespace driverhost
