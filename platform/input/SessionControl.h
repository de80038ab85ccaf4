#pragma once
// Locking the user's session, in place of LockWorkStation.

#include <functional>
#include <string>

namespace platform {

class SessionControl {
public:
    virtual ~SessionControl() = default;

    // Asks for the session to be locked; false when the request could not be made.
    virtual bool lockSession() = 0;
};

// This system has no desktop session to lock: the request is handed to the log hook as
// "Session lock requested".
class LoggingSessionControl final : public SessionControl {
public:
    explicit LoggingSessionControl(std::function<void(const std::string&)> log = {}) : log_(std::move(log)) {}

    bool lockSession() override
    {
        if (log_)
            log_("Session lock requested");
        return true;
    }

private:
    const std::function<void(const std::string&)> log_;
};

} // namespace platform
