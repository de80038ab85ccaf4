/*
 * Connects a published bus endpoint to a filter driver's raw child on the framework's bus. open()
 * opens the child with the connecting user's token, so the child's descriptor decides, and wraps
 * the handle in a session. Each session request becomes a read, write or device control on that
 * handle, and its completion passes back status, information and output. Operations in flight are
 * kept in a map keyed by the client's request id. The session and every completion callback share
 * that map through a shared_ptr, so cancel() can find operations and late callbacks still have a
 * valid map.
 */
#include "drivers/host/RawChildEndpoint.h"

#include "drivers/framework/IoOperation.h"
#include "drivers/host/PeerAccess.h"

#include <map>
#include <mutex>

namespace driverhost {
namespace {

// The requests of one session that are in flight, by the client's id; shared with their
// completions, which may run after the session has gone.
struct InFlight {
    std::mutex mutex;
    std::map<std::uint32_t, std::shared_ptr<wdf::IoOperation>> operations;
};

class RawChildSession final : public platform::BusSession {
public:
    explicit RawChildSession(std::unique_ptr<wdf::DeviceHandle> handle) : handle_(std::move(handle)) {}
    // Destroying the session closes the handle, which ends the child's file for this connection.
    ~RawChildSession() override { handle_->close(); } // cancels what waits, then the driver's file close

    void start(platform::BusRequest request, platform::BusCompletionHandler complete) override
    {
        // The switch covers all three request kinds, so operation is always set.
        std::shared_ptr<wdf::IoOperation> operation;
        switch (request.kind) {
        case platform::BusRequest::Kind::Read:
            operation = handle_->read(request.outputLength);
            break;
        case platform::BusRequest::Kind::Write:
            operation = handle_->write(request.input);
            break;
        case platform::BusRequest::Kind::Control:
            operation = handle_->deviceIoControl(request.code, request.input, request.outputLength);
            break;
        }
        {
            // The operation is registered before its completion is attached, so the callback's
            // erase cannot come before this insert. A request id already in the map replaces the
            // earlier entry.
            std::lock_guard lock(inFlight_->mutex);
            inFlight_->operations[request.id] = operation;
        }
        // The callback captures the shared map rather than the session, so it stays valid after
        // the session is gone. information is cut down to 32 bits.
        operation->whenDone([inFlight = inFlight_, id = request.id, complete = std::move(complete)](
                                const wdf::IoOperation& done) {
            {
                std::lock_guard lock(inFlight->mutex);
                inFlight->operations.erase(id);
            }
            complete(platform::BusCompletion{done.status(), static_cast<std::uint32_t>(done.information()),
                                             done.output()});
        });
    }

    // An id that is unknown, or already completed, is ignored.
    void cancel(std::uint32_t id) override
    {
        std::shared_ptr<wdf::IoOperation> operation;
        {
            std::lock_guard lock(inFlight_->mutex);
            const auto it = inFlight_->operations.find(id);
            if (it == inFlight_->operations.end())
                return;
            operation = it->second;
        }
        // The lock is released before cancel() because a completion run here takes the same
        // non-recursive mutex. Holding the lock would deadlock.
        operation->cancel(); // may complete it on this thread
    }

private:
    std::unique_ptr<wdf::DeviceHandle> handle_;
    std::shared_ptr<InFlight> inFlight_ = std::make_shared<InFlight>();
};

} // namespace

RawChildEndpoint::RawChildEndpoint(wdf::DeviceBus& bus, std::u16string interfacePath, uid_t sessionUser)
    : bus_(bus), interfacePath_(std::move(interfacePath)), sessionUser_(sessionUser)
{
}

// desiredAccess is ignored. The framework bus's status goes back to the caller, and a failure
// yields no session.
std::unique_ptr<platform::BusSession> RawChildEndpoint::open(uid_t peerUser, std::uint32_t, std::int32_t& status)
{
    std::unique_ptr<wdf::DeviceHandle> handle;
    status = bus_.open(interfacePath_, accessTokenFor(peerUser, sessionUser_), &handle);
    if (!NT_SUCCESS(status))
        return nullptr;
    return std::make_unique<RawChildSession>(std::move(handle));
}

} // namespace driverhost
