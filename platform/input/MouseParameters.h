#pragma once
// The system's mouse acceleration (two movement thresholds and an acceleration factor), in place
// of SystemParametersInfo with SPI_GETMOUSE and SPI_SETMOUSE.

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace platform {

// First threshold, second threshold, acceleration.
using AccelerationTriple = std::array<std::int32_t, 3>;

class MouseParameters {
public:
    virtual ~MouseParameters() = default;

    // The current values; false when they cannot be read.
    virtual bool getMouse(AccelerationTriple& out) = 0;
    // Writes new values; `persist` keeps them in the user's profile, `broadcast` tells every
    // program of the change. False when they could not be written.
    virtual bool setMouse(const AccelerationTriple& values, bool persist, bool broadcast) = 0;
};

// There is no system pointer setting on this system: the values live in memory, starting at
// the system's own default (6, 10, 1), and every write is handed to the log hook as
// "Mouse acceleration set to <t1> <t2> <acceleration>".
class InMemoryMouseParameters final : public MouseParameters {
public:
    static constexpr AccelerationTriple kSystemDefault{6, 10, 1};

    explicit InMemoryMouseParameters(std::function<void(const std::string&)> log = {}) : log_(std::move(log)) {}

    bool getMouse(AccelerationTriple& out) override;
    bool setMouse(const AccelerationTriple& values, bool persist, bool broadcast) override;

private:
    const std::function<void(const std::string&)> log_;
    std::mutex mutex_;
    AccelerationTriple values_ = kSystemDefault;
};

} // namespace platform
