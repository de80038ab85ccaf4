#pragma once
// Program icons for tests: the test says which paths are files (with their stamps) and which of
// them have an icon; every icon read is recorded, so a test sees what was decoded.

#include "platform/desktop/ProgramIconSource.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class FakeProgramIconSource final : public ProgramIconSource {
public:
    QSize size {16, 16};

    // `path` is a file with that stamp, with `icon` as its icon (a null image: no icon).
    void addFile(const std::string& path, std::int64_t stamp, QImage icon = {})
    {
        std::lock_guard lock(mutex_);
        files_[path] = {stamp, std::move(icon)};
    }
    void removeFile(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        files_.erase(path);
    }
    // The paths loadIcon was asked for, in order.
    std::vector<std::string> loads() const
    {
        std::lock_guard lock(mutex_);
        return loads_;
    }
    void clearLoads()
    {
        std::lock_guard lock(mutex_);
        loads_.clear();
    }

    QSize smallIconSize() const override { return size; }
    std::optional<std::int64_t> fileStamp(const std::string& path) const override
    {
        std::lock_guard lock(mutex_);
        const auto it = files_.find(path);
        return it == files_.end() ? std::nullopt : std::optional<std::int64_t>(it->second.stamp);
    }
    QImage loadIcon(const std::string& path, QSize wanted) override
    {
        std::lock_guard lock(mutex_);
        loads_.push_back(path);
        const auto it = files_.find(path);
        if (it == files_.end() || it->second.icon.isNull())
            return {};
        return it->second.icon.scaled(wanted);
    }

private:
    struct File {
        std::int64_t stamp = 0;
        QImage icon;
    };
    mutable std::mutex mutex_;
    std::map<std::string, File> files_;
    std::vector<std::string> loads_;
};

} // namespace platform
