#include "platform/devices/DriverChannel.h"

#include "platform/devices/DeviceBusClient.h"
#include "platform/errors/Win32Error.h"

namespace platform {
namespace {

using devicebus::BusClient;
using devicebus::FrameType;

// One request object: the id of its current request on the client (0: none yet), replaced by
// the next one it carries.
class BusChannelRequest final : public ChannelRequest {
public:
    explicit BusChannelRequest(std::shared_ptr<BusClient> client) : client_(std::move(client)) {}
    ~BusChannelRequest() override
    {
        if (id_ != 0)
            client_->release(id_);
    }

    std::uint32_t issue(FrameType type, std::uint32_t code, std::span<const std::uint8_t> input,
                        std::uint32_t outputLength)
    {
        return client_->restart(type, code, input, outputLength, id_);
    }
    bool owner(const BusClient& client) const { return client_.get() == &client; }

    bool wait(std::chrono::milliseconds timeout) override { return id_ == 0 || client_->wait(id_, timeout); }

    ChannelResult result() const override
    {
        devicebus::RequestState state = client_->state(id_);
        return ChannelResult{state.error, state.bytes, std::move(state.output)};
    }

    ChannelStatus resultInto(std::span<std::uint8_t> output) const override
    {
        ChannelStatus status;
        status.error = client_->stateInto(id_, output, status.bytes);
        return status;
    }

    void cancel() override
    {
        if (id_ != 0)
            client_->cancel(id_);
    }

private:
    std::shared_ptr<BusClient> client_;
    std::uint32_t id_ = 0;
};

class BusChannelHandle final : public ChannelHandle {
public:
    explicit BusChannelHandle(std::shared_ptr<BusClient> client) : client_(std::move(client)) {}
    ~BusChannelHandle() override { client_->close(); }

    std::unique_ptr<ChannelRequest> newRequest() override { return std::make_unique<BusChannelRequest>(client_); }

    std::uint32_t issueIoControl(ChannelRequest& request, std::uint32_t code, std::span<const std::uint8_t> input,
                                 std::uint32_t outputLength) override
    {
        return issue(request, FrameType::Control, code, input, outputLength);
    }

    std::uint32_t issueRead(ChannelRequest& request, std::uint32_t length) override
    {
        return issue(request, FrameType::Read, 0, {}, length);
    }

    void close() override { client_->close(); }

private:
    std::uint32_t issue(ChannelRequest& request, FrameType type, std::uint32_t code,
                        std::span<const std::uint8_t> input, std::uint32_t outputLength)
    {
        auto* own = dynamic_cast<BusChannelRequest*>(&request);
        if (own == nullptr || !own->owner(*client_))
            return ERROR_INVALID_PARAMETER; // a request of another handle
        return own->issue(type, code, input, outputLength);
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
