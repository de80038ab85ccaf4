#pragma once
// Enumeration for tests: the test says which interfaces are present and can make the next
// enumeration fail; every enumeration is counted.

#include "platform/devices/DeviceBusProtocol.h"
#include "platform/devices/DeviceInterfaceEnumerator.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace platform {

class FakeDeviceInterfaceEnumerator final : public DeviceInterfaceEnumerator {
public:
    void add(const std::string& interfaceClass, const std::string& path)
    {
        std::lock_guard lock(mutex_);
        present_.emplace_back(interfaceClass, path);
    }
    void remove(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        std::erase_if(present_, [&](const auto& entry) { return entry.second == path; });
    }
    // The next enumeration fails with `error` and lists nothing.
    void failNext(std::uint32_t error)
    {
        std::lock_guard lock(mutex_);
        nextError_ = error;
    }
    int enumerations() const
    {
        std::lock_guard lock(mutex_);
        return enumerations_;
    }

    std::uint32_t presentInterfaces(const std::string& interfaceClass, std::vector<std::string>& paths) override
    {
        std::lock_guard lock(mutex_);
        ++enumerations_;
        paths.clear();
        const std::uint32_t error = std::exchange(nextError_, 0);
        if (error != 0)
            return error;
        for (const auto& [entryClass, path] : present_)
            if (devicebus::equalsIgnoringCase(entryClass, interfaceClass))
                paths.push_back(path);
        return 0;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> present_;
    std::uint32_t nextError_ = 0;
    int enumerations_ = 0;
};

} // namespace platform
