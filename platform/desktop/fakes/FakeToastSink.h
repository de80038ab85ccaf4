#pragma once
// Toast kit for tests: records the initialisation and every toast with its handler, refuses on
// demand, and lets the test click a toast.

#include "platform/desktop/ToastSink.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class FakeToastSink final : public ToastSink {
public:
    struct Shown {
        Toast toast;
        std::int64_t id = -1; // negative: refused
    };

    int initialise(const std::string& appName, const std::string& appUserModelId) override
    {
        std::lock_guard lock(mutex_);
        initialisedWith_.push_back(appName + "|" + appUserModelId);
        return initError_;
    }

    std::int64_t show(const Toast& toast, std::unique_ptr<ToastHandler> handler) override
    {
        std::lock_guard lock(mutex_);
        const std::int64_t id = refuse_ ? -1 : nextId_++;
        shown_.push_back({toast, id});
        handlers_.push_back(std::move(handler));
        return id;
    }

    // What initialise answers (0: ready).
    void setInitError(int error)
    {
        std::lock_guard lock(mutex_);
        initError_ = error;
    }
    // Whether the next toasts are refused.
    void setRefuse(bool refuse)
    {
        std::lock_guard lock(mutex_);
        refuse_ = refuse;
    }

    // Every toast handed over, refused ones included, in order.
    std::vector<Shown> shown() const
    {
        std::lock_guard lock(mutex_);
        return shown_;
    }
    // The toasts accepted.
    std::vector<Toast> accepted() const
    {
        std::lock_guard lock(mutex_);
        std::vector<Toast> toasts;
        for (const Shown& s : shown_)
            if (s.id >= 0)
                toasts.push_back(s.toast);
        return toasts;
    }
    // "<application name>|<user model id>" per initialise call.
    std::vector<std::string> initialisedWith() const
    {
        std::lock_guard lock(mutex_);
        return initialisedWith_;
    }

    // The user clicks the body of the `index`-th toast handed over.
    void click(std::size_t index)
    {
        ToastHandler* handler = nullptr;
        {
            std::lock_guard lock(mutex_);
            if (index < handlers_.size())
                handler = handlers_[index].get();
        }
        if (handler != nullptr)
            handler->toastActivated();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> initialisedWith_;
    std::vector<Shown> shown_;
    std::vector<std::unique_ptr<ToastHandler>> handlers_;
    std::int64_t nextId_ = 0;
    int initError_ = 0;
    bool refuse_ = false;
};

} // namespace platform
