/*
 * Adapts the device-bus client to the channel interfaces: open connects a BusClient to the
 * interface path, and the handle starts Control and Read requests on it. Each request shares the
 * client with the handle and names its request by id, so the client lives as long as the handle or
 * any of its requests.
 */
#include "platform/devices/DriverChannel.h"

#include "platform/devices/DeviceBusClient.h"
#include "platform/errors/Win32Error.h"

namespace platform {
namespace {

using devicebus::BusClient;
using devicebus::FrameType;

class BusChannelRequest final : public ChannelRequest {
public:
    BusChannelRequest(std::shared_ptr<BusClient> client, std::uint32_t id) : client_(std::move(client)), id_(id) {}
    // Releases the request's id in the client when the request object goes.
    ~BusChannelRequest() override { client_->release(id_); }

    bool wait(std::chrono::milliseconds timeout) override { return client_->wait(id_, timeout); }

    ChannelResult result() const override
    {
        devicebus::RequestState state = client_->state(id_);
        // The client returns the state by value, so its output is moved into the result.
        return ChannelResult{state.error, state.bytes, std::move(state.output)};
    }

    void cancel() override { client_->cancel(id_); }

private:
    std::shared_ptr<BusClient> client_;
    std::uint32_t id_;
};

class BusChannelHandle final : public ChannelHandle {
public:
    explicit BusChannelHandle(std::shared_ptr<BusClient> client) : client_(std::move(client)) {}
    // Destroying the handle closes the client even while requests still hold it.
    ~BusChannelHandle() override { client_->close(); }

    std::unique_ptr<ChannelRequest> startIoControl(std::uint32_t code, std::span<const std::uint8_t> input,
                                                   std::uint32_t outputLength, std::uint32_t& error) override
    {
        return start(FrameType::Control, code, input, outputLength, error);
    }

    std::unique_ptr<ChannelRequest> startRead(std::uint32_t length, std::uint32_t& error) override
    {
        // A read carries no control code and no input.
        return start(FrameType::Read, 0, {}, length, error);
    }

    void close() override { client_->close(); }

private:
    std::unique_ptr<ChannelRequest> start(FrameType type, std::uint32_t code, std::span<const std::uint8_t> input,
                                          std::uint32_t outputLength, std::uint32_t& error)
    {
        std::uint32_t id = 0;
        // On success the client fills id, which names the request in every later call.
        error = client_->start(type, code, input, outputLength, id);
        if (error != ERROR_SUCCESS)
            return nullptr;
        return std::make_unique<BusChannelRequest>(client_, id);
    }

    std::shared_ptr<BusClient> client_;
};

} // namespace

PosixDriverChannel::PosixDriverChannel(std::string busFolder) : busFolder_(std::move(busFolder)) {}

std::unique_ptr<ChannelHandle> PosixDriverChannel::open(const std::string& path, std::uint32_t& error)
{
    std::shared_ptr<BusClient> client = BusClient::open(busFolder_, path, systemLocalSocketLayer(), error);
    if (!client)
        return nullptr;
    return std::make_unique<BusChannelHandle>(std::move(client));
}

} // namespace platform
