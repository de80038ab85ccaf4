#pragma once
// The raw device of the maker's wired-mouse and receiver driver, simulated: it answers the
// channel's control codes as the filter drivers' raw children do (model code, mode, the 45-byte
// configuration, the channel version), and delivers the records it is told to post, oldest
// first to the oldest waiting read, while a client is active. Closing a handle ends the client's
// session and restores the default configuration.
//
// Its interface path carries an instance ID of the receiver family:
// "\\?\{716f58a6-f57c-48d2-86b7-d27a268a8d62}#vlmmou_usb#vlw_<serial>_<model>_<collection>_<n>#{940db7b1-...}".

#include "drivers/channel/DeviceConfiguration.h"
#include "drivers/channel/DeviceEvent.h"
#include "platform/devices/DeviceBusPublisher.h"

#include <cstdint>
#include <deque>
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

    // Posts a record: false when no client is active (the record is lost). With 32 records
    // waiting the oldest one makes room.
    bool post(const DEVICE_EVENT& record);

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
        const Session* session;
        std::uint32_t id;
        platform::BusCompletionHandler complete;
    };

    platform::BusCompletion control(const platform::BusRequest& request);
    // Hands waiting records to waiting reads; the completions to run once the lock is released.
    void drain(std::vector<std::pair<Read, std::vector<std::uint8_t>>>& done);
    void closeSession(const Session* session);

    const std::uint32_t modelCode_;
    const uid_t sessionUser_;
    mutable std::mutex mutex_;
    State state_;
    std::deque<Read> reads_;
    std::deque<DEVICE_EVENT> records_;
};

} // namespace driverhost
