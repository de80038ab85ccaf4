#pragma once
// Raw devices for tests. The test adds a device per interface path and scripts it: the answer
// to each control code, one-off failures, records for the reads, the device going away. Reads
// stay in flight until the test posts a record (or fails them); control requests complete at
// once, as the drivers complete them. Every request is recorded per device. Thread-safe: the
// code under test may wait on its reader thread while the test posts from its own. The channel
// must outlive the handles it opened.
//
//     FakeDriverChannel channel;
//     auto& mouse = channel.addDevice(path);
//     mouse.answer(IOCTL_GET_DEVICE_ID, ERROR_SUCCESS, {40, 0, 0, 0});
//     ... the code under test opens the path and starts a read ...
//     ASSERT_TRUE(mouse.waitForReads(1));
//     mouse.postRecord(record57);
//     EXPECT_EQ(mouse.calls()[1].code, IOCTL_SET_MODE);

#include "platform/devices/DriverChannel.h"
#include "platform/errors/Win32Error.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

namespace platform {

class FakeDriverChannel final : public DriverChannel {
public:
    struct Call {
        enum class Kind { Control, Read, Cancel };
        Kind kind = Kind::Control;
        std::uint32_t code = 0;          // Control
        std::vector<std::uint8_t> input; // Control
        std::uint32_t length = 0;        // Control: output length; Read: length

        friend bool operator==(const Call&, const Call&) = default;
    };

private:
    struct RequestState {
        bool done = false;
        ChannelResult result{ERROR_IO_INCOMPLETE, 0, {}};
        std::uint32_t length = 0;
        const void* handle = nullptr; // the handle a read was started on
    };

    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
    };

    static void finish(RequestState& request, std::uint32_t error, std::vector<std::uint8_t> output = {})
    {
        request.done = true;
        request.result.error = error;
        request.result.bytes = error == ERROR_SUCCESS ? static_cast<std::uint32_t>(output.size()) : 0;
        request.result.output = error == ERROR_SUCCESS ? std::move(output) : std::vector<std::uint8_t>{};
    }

public:
    class Device {
    public:
        // Every later control request with `code` completes with `error` and, when it succeeds,
        // returns `output` (a request with less room than that fails with
        // ERROR_INSUFFICIENT_BUFFER). Codes without an answer succeed with no output.
        void answer(std::uint32_t code, std::uint32_t error, std::vector<std::uint8_t> output = {})
        {
            std::lock_guard lock(shared_->mutex);
            answers_[code] = Answer{error, std::move(output)};
        }
        // The next control request with `code` fails with `error` (queued per code).
        void failNext(std::uint32_t code, std::uint32_t error)
        {
            std::lock_guard lock(shared_->mutex);
            failures_[code].push_back(error);
        }
        // Completes the oldest read in flight with the record; with none in flight the record
        // waits for the next read. A read shorter than the record fails with
        // ERROR_INSUFFICIENT_BUFFER and spends it.
        void postRecord(std::vector<std::uint8_t> record)
        {
            std::lock_guard lock(shared_->mutex);
            records_.push_back(std::move(record));
            deliverLocked();
        }
        // Completes the oldest read in flight with `error`; false when none is in flight.
        bool failRead(std::uint32_t error)
        {
            std::lock_guard lock(shared_->mutex);
            if (reads_.empty())
                return false;
            finish(*reads_.front(), error);
            reads_.pop_front();
            shared_->changed.notify_all();
            return true;
        }
        // The device goes away: reads in flight fail with ERROR_DEVICE_NOT_CONNECTED, as do
        // later requests on handles still open; later opens fail with ERROR_FILE_NOT_FOUND.
        void unplug()
        {
            std::lock_guard lock(shared_->mutex);
            present_ = false;
            endReadsLocked(ERROR_DEVICE_NOT_CONNECTED);
        }

        std::size_t readsInFlight() const
        {
            std::lock_guard lock(shared_->mutex);
            return reads_.size();
        }
        // Waits (at most `guard`) until `count` reads are in flight.
        bool waitForReads(std::size_t count, std::chrono::milliseconds guard = std::chrono::seconds(10)) const
        {
            std::unique_lock lock(shared_->mutex);
            return shared_->changed.wait_for(lock, guard, [&] { return reads_.size() >= count; });
        }
        std::vector<Call> calls() const
        {
            std::lock_guard lock(shared_->mutex);
            return calls_;
        }
        // The input of each control request with `code`, in order.
        std::vector<std::vector<std::uint8_t>> inputsOf(std::uint32_t code) const
        {
            std::lock_guard lock(shared_->mutex);
            std::vector<std::vector<std::uint8_t>> inputs;
            for (const Call& call : calls_)
                if (call.kind == Call::Kind::Control && call.code == code)
                    inputs.push_back(call.input);
            return inputs;
        }
        int opens() const
        {
            std::lock_guard lock(shared_->mutex);
            return opens_;
        }
        int closes() const
        {
            std::lock_guard lock(shared_->mutex);
            return closes_;
        }
        int openHandles() const
        {
            std::lock_guard lock(shared_->mutex);
            return opens_ - closes_;
        }

    private:
        friend class FakeDriverChannel;
        struct Answer {
            std::uint32_t error = ERROR_SUCCESS;
            std::vector<std::uint8_t> output;
        };

        explicit Device(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

        void deliverLocked()
        {
            while (!reads_.empty() && !records_.empty()) {
                RequestState& read = *reads_.front();
                std::vector<std::uint8_t> record = std::move(records_.front());
                records_.pop_front();
                if (read.length < record.size())
                    finish(read, ERROR_INSUFFICIENT_BUFFER);
                else
                    finish(read, ERROR_SUCCESS, std::move(record));
                reads_.pop_front();
            }
            shared_->changed.notify_all();
        }

        // Ends the reads in flight (of one handle, or all of them).
        void endReadsLocked(std::uint32_t error, const void* handle = nullptr)
        {
            std::erase_if(reads_, [&](const std::shared_ptr<RequestState>& read) {
                if (handle && read->handle != handle)
                    return false;
                finish(*read, error);
                return true;
            });
            shared_->changed.notify_all();
        }

        std::shared_ptr<Shared> shared_;
        std::map<std::uint32_t, Answer> answers_;
        std::map<std::uint32_t, std::deque<std::uint32_t>> failures_;
        std::deque<std::shared_ptr<RequestState>> reads_;
        std::deque<std::vector<std::uint8_t>> records_;
        std::vector<Call> calls_;
        int opens_ = 0;
        int closes_ = 0;
        bool present_ = true;
    };

    // Adds a device (or returns the one with this path).
    Device& addDevice(const std::string& path)
    {
        std::lock_guard lock(shared_->mutex);
        auto& device = devices_[path];
        if (!device)
            device.reset(new Device(shared_));
        return *device;
    }
    // The next open of `path` fails with `error`.
    void failNextOpen(const std::string& path, std::uint32_t error)
    {
        std::lock_guard lock(shared_->mutex);
        openFailures_[path].push_back(error);
    }

    std::unique_ptr<ChannelHandle> open(const std::string& path, std::uint32_t& error) override
    {
        std::lock_guard lock(shared_->mutex);
        auto& failures = openFailures_[path];
        if (!failures.empty()) {
            error = failures.front();
            failures.pop_front();
            return nullptr;
        }
        const auto it = devices_.find(path);
        if (it == devices_.end() || !it->second->present_) {
            error = ERROR_FILE_NOT_FOUND;
            return nullptr;
        }
        ++it->second->opens_;
        error = ERROR_SUCCESS;
        return std::make_unique<Handle>(shared_, *it->second);
    }

private:
    class Request final : public ChannelRequest {
    public:
        Request(std::shared_ptr<Shared> shared, Device& device, std::shared_ptr<RequestState> state)
            : shared_(std::move(shared)), device_(device), state_(std::move(state))
        {
        }
        ~Request() override { cancel(); }

        bool wait(std::chrono::milliseconds timeout) override
        {
            std::unique_lock lock(shared_->mutex);
            if (timeout.count() < 0) {
                shared_->changed.wait(lock, [&] { return state_->done; });
                return true;
            }
            return shared_->changed.wait_for(lock, timeout, [&] { return state_->done; });
        }
        ChannelResult result() const override
        {
            std::lock_guard lock(shared_->mutex);
            return state_->result;
        }
        void cancel() override
        {
            std::lock_guard lock(shared_->mutex);
            if (state_->done)
                return;
            device_.calls_.push_back({Call::Kind::Cancel, 0, {}, 0});
            std::erase(device_.reads_, state_);
            finish(*state_, ERROR_OPERATION_ABORTED);
            shared_->changed.notify_all();
        }

    private:
        std::shared_ptr<Shared> shared_;
        Device& device_;
        std::shared_ptr<RequestState> state_;
    };

    class Handle final : public ChannelHandle {
    public:
        Handle(std::shared_ptr<Shared> shared, Device& device) : shared_(std::move(shared)), device_(device) {}
        ~Handle() override { close(); }

        std::unique_ptr<ChannelRequest> startIoControl(std::uint32_t code, std::span<const std::uint8_t> input,
                                                       std::uint32_t outputLength, std::uint32_t& error) override
        {
            std::lock_guard lock(shared_->mutex);
            if ((error = refusal()) != ERROR_SUCCESS)
                return nullptr;
            device_.calls_.push_back({Call::Kind::Control, code, {input.begin(), input.end()}, outputLength});
            auto state = std::make_shared<RequestState>();
            auto& failures = device_.failures_[code];
            if (!failures.empty()) {
                finish(*state, failures.front());
                failures.pop_front();
            } else if (const auto it = device_.answers_.find(code); it == device_.answers_.end()) {
                finish(*state, ERROR_SUCCESS);
            } else if (it->second.error == ERROR_SUCCESS && it->second.output.size() > outputLength) {
                finish(*state, ERROR_INSUFFICIENT_BUFFER);
            } else {
                finish(*state, it->second.error, it->second.output);
            }
            shared_->changed.notify_all();
            return std::make_unique<Request>(shared_, device_, std::move(state));
        }

        std::unique_ptr<ChannelRequest> startRead(std::uint32_t length, std::uint32_t& error) override
        {
            std::lock_guard lock(shared_->mutex);
            if ((error = refusal()) != ERROR_SUCCESS)
                return nullptr;
            device_.calls_.push_back({Call::Kind::Read, 0, {}, length});
            auto state = std::make_shared<RequestState>();
            state->length = length;
            state->handle = this;
            device_.reads_.push_back(state);
            device_.deliverLocked();
            return std::make_unique<Request>(shared_, device_, std::move(state));
        }

        void close() override
        {
            std::lock_guard lock(shared_->mutex);
            if (closed_)
                return;
            closed_ = true;
            ++device_.closes_;
            device_.endReadsLocked(ERROR_OPERATION_ABORTED, this);
        }

    private:
        std::uint32_t refusal() const
        {
            if (closed_)
                return ERROR_INVALID_HANDLE;
            return device_.present_ ? ERROR_SUCCESS : ERROR_DEVICE_NOT_CONNECTED;
        }

        std::shared_ptr<Shared> shared_;
        Device& device_;
        bool closed_ = false;
    };

    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::map<std::string, std::unique_ptr<Device>> devices_;
    std::map<std::string, std::deque<std::uint32_t>> openFailures_;
};

} // namespace platform
