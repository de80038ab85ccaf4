/*
 * Simulates HID interfaces keyed by path for tests. The test registers a Script per path that sets
 * the attributes, the preparsed data and which steps fail, and it can queue failures for the next
 * opens. open hands out Handle objects that share the bus's State through a shared_ptr and look
 * their interface up by path on every call, so removing an interface makes later calls on handles
 * already open fail. Reports are logged even when the step is scripted to fail, and opens and
 * handle destructions are counted so tests can check for handles left open. One mutex in State
 * guards all of it.
 */
#pragma once
// HID interfaces for tests. The test adds an interface per path with its attributes and
// capabilities and can make each step fail; every report sent to it is recorded. Thread-safe;
// the bus must outlive the handles it opened.
//
//     FakeHidBus hid;
//     hid.addInterface(path, {0x7E3A, 0x2106, 0x0101});
//     ... the code under test sends a command ...
//     EXPECT_EQ(hid.sent(path), (std::vector<FakeHidBus::Report>{{FakeHidBus::Report::Kind::OutputReport, bytes}}));

#include "platform/devices/HidBus.h"
#include "platform/errors/Win32Error.h"

#include <deque>
#include <map>
#include <mutex>

namespace platform {

class FakeHidBus final : public HidBus {
public:
    // One entry of an interface's log: which call delivered the bytes and a copy of them.
    // Defaulted equality lets a test compare whole logs at once.
    struct Report {
        enum class Kind { OutputReport, Feature, Write };
        Kind kind = Kind::OutputReport;
        std::vector<std::uint8_t> bytes;

        friend bool operator==(const Report&, const Report&) = default;
    };

    // Preparsed data of a vendor collection with 64-byte input and 16-byte output and feature
    // reports.
    static HidPreparsedData vendorCollection()
    {
        // Sets only these fields and encodes them with hidbus::encodePreparsedData, so the result
        // decodes through hidGetCaps, as the fakes test checks.
        HidCaps caps;
        caps.usage = 1;
        caps.usagePage = 0xFF00;
        caps.inputReportByteLength = 64;
        caps.outputReportByteLength = 16;
        caps.featureReportByteLength = 16;
        return hidbus::encodePreparsedData(caps);
    }

    // What each step of an interface does; all succeed unless told otherwise.
    struct Script {
        // Returned by getAttributes while failAttributes is false. When a test passes only a
        // Script, this is whatever HidAttributes default-constructs to.
        HidAttributes attributes;
        // The default member initializer calls vendorCollection for every Script, so each
        // interface decodes to the 64/16/16 collection unless the test replaces it.
        HidPreparsedData preparsedData = vendorCollection();
        bool failAttributes = false;
        bool failPreparsedData = false;
        // The fail flags for the two report setters decide only the return value: record logs the
        // bytes before it checks them.
        bool failOutputReport = false;
        bool failFeature = false;
        // Any value other than ERROR_SUCCESS is returned by write after the bytes are logged, with
        // written left at 0.
        std::uint32_t writeError = ERROR_SUCCESS;
    };

    // A convenience overload. Every step succeeds and only the attributes are chosen.
    void addInterface(const std::string& path, const HidAttributes& attributes)
    {
        Script script;
        script.attributes = attributes;
        addInterface(path, script);
    }
    void addInterface(const std::string& path, const Script& script)
    {
        std::lock_guard lock(state_->mutex);
        // operator[] creates the entry when it is missing. Adding a path again replaces only its
        // script and keeps its sent log and its open and close counts.
        state_->interfaces[path].script = script;
    }
    void removeInterface(const std::string& path)
    {
        std::lock_guard lock(state_->mutex);
        // Erasing also drops the log and the counters. Handles still open then fail every call,
        // and write returns ERROR_DEVICE_NOT_CONNECTED.
        state_->interfaces.erase(path);
    }
    // The next open of `path` fails with `error`.
    void failNextOpen(const std::string& path, std::uint32_t error)
    {
        std::lock_guard lock(state_->mutex);
        // Failures queue per path in FIFO order. open takes them before it looks for the
        // interface, so they also apply to a path that has no interface yet.
        state_->openFailures[path].push_back(error);
    }

    // The reports sent to an interface, in order.
    std::vector<Report> sent(const std::string& path) const
    {
        std::lock_guard lock(state_->mutex);
        const auto it = state_->interfaces.find(path);
        // An unknown or removed path gives an empty log, not an error.
        return it == state_->interfaces.end() ? std::vector<Report>{} : it->second.sent;
    }
    int opens(const std::string& path) const
    {
        std::lock_guard lock(state_->mutex);
        const auto it = state_->interfaces.find(path);
        return it == state_->interfaces.end() ? 0 : it->second.opens;
    }
    int openHandles(const std::string& path) const
    {
        std::lock_guard lock(state_->mutex);
        const auto it = state_->interfaces.find(path);
        // Handles still alive are opens minus handle destructions. For example, two opens and one
        // destroyed handle give 1.
        return it == state_->interfaces.end() ? 0 : it->second.opens - it->second.closes;
    }

    // The checks run in a fixed order. A queued failure comes first, then a missing path gives
    // ERROR_FILE_NOT_FOUND, and otherwise the open is counted and a Handle sharing state_ is
    // returned. error is set on every path.
    std::unique_ptr<HidHandle> open(const std::string& path, std::uint32_t& error) override
    {
        std::lock_guard lock(state_->mutex);
        // operator[] leaves an empty queue behind for paths that were never scripted. The
        // emptiness check below then skips it.
        auto& failures = state_->openFailures[path];
        if (!failures.empty()) {
            error = failures.front();
            failures.pop_front();
            return nullptr;
        }
        const auto it = state_->interfaces.find(path);
        if (it == state_->interfaces.end()) {
            error = ERROR_FILE_NOT_FOUND;
            return nullptr;
        }
        ++it->second.opens;
        error = ERROR_SUCCESS;
        return std::make_unique<Handle>(state_, path);
    }

private:
    struct Interface {
        Script script;
        std::vector<Report> sent;
        int opens = 0;
        int closes = 0;
    };
    // The bus and every Handle hold this through a shared_ptr, so the map and the mutex stay alive
    // as long as any of them exists.
    struct State {
        mutable std::mutex mutex;
        std::map<std::string, Interface> interfaces;
        std::map<std::string, std::deque<std::uint32_t>> openFailures;
    };

    // Keeps only the path, not a pointer to its Interface, because removeInterface can erase the
    // map entry. Each call finds the entry again while holding the lock.
    class Handle final : public HidHandle {
    public:
        Handle(std::shared_ptr<State> state, std::string path) : state_(std::move(state)), path_(std::move(path)) {}
        // Destruction counts as a close only if the interface is still registered.
        ~Handle() override
        {
            std::lock_guard lock(state_->mutex);
            if (Interface* target = find())
                ++target->closes;
        }

        bool getAttributes(HidAttributes& attributes) override
        {
            std::lock_guard lock(state_->mutex);
            Interface* target = find();
            if (!target || target->script.failAttributes)
                return false;
            attributes = target->script.attributes;
            return true;
        }
        bool getPreparsedData(HidPreparsedData& data) override
        {
            std::lock_guard lock(state_->mutex);
            Interface* target = find();
            if (!target || target->script.failPreparsedData)
                return false;
            data = target->script.preparsedData;
            return true;
        }
        bool setOutputReport(std::span<const std::uint8_t> report) override
        {
            // The lambda reads the script to decide the return value after the report has been
            // logged.
            return record(Report::Kind::OutputReport, report, [](const Script& s) { return !s.failOutputReport; });
        }
        bool setFeature(std::span<const std::uint8_t> report) override
        {
            return record(Report::Kind::Feature, report, [](const Script& s) { return !s.failFeature; });
        }
        // Returns a Win32 error code rather than a bool. written is zeroed first, so every failure
        // reports 0 bytes.
        std::uint32_t write(std::span<const std::uint8_t> bytes, std::uint32_t& written) override
        {
            std::lock_guard lock(state_->mutex);
            written = 0;
            Interface* target = find();
            if (!target)
                return ERROR_DEVICE_NOT_CONNECTED;
            target->sent.push_back({Report::Kind::Write, {bytes.begin(), bytes.end()}});
            if (target->script.writeError != ERROR_SUCCESS)
                return target->script.writeError;
            written = static_cast<std::uint32_t>(bytes.size());
            return ERROR_SUCCESS;
        }

    private:
        // Callers must hold state_->mutex. The pointer into the map stays valid only while that
        // lock is held, because removeInterface can erase the entry.
        Interface* find()
        {
            const auto it = state_->interfaces.find(path_);
            return it == state_->interfaces.end() ? nullptr : &it->second;
        }
        // Shared by the two report setters. A missing interface gives false without logging
        // anything. Otherwise the bytes are logged and accepts(script) decides success.
        template <typename Accepts>
        bool record(Report::Kind kind, std::span<const std::uint8_t> bytes, Accepts accepts)
        {
            std::lock_guard lock(state_->mutex);
            Interface* target = find();
            if (!target)
                return false;
            target->sent.push_back({kind, {bytes.begin(), bytes.end()}});
            return accepts(target->script);
        }

        std::shared_ptr<State> state_;
        std::string path_;
    };

    // Created along with the bus and passed into every Handle it opens.
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace platform
