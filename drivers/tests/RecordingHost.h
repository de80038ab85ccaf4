#pragma once
// A translator host for tests: holds a configuration and a model code, and records the posted
// records (encoded, as the executive would read them) and the timer starts.

#include "drivers/translators/TranslatorHost.h"

#include "EventTable.h"

#include <vector>

class RecordingHost final : public TranslatorHost {
public:
    DEVICE_CONFIGURATION config = DEVICE_CONFIGURATION::driverDefault();
    std::int32_t model = 0;
    bool hasChannel = true;
    bool hasTimer = true;
    std::vector<eventtable::Record> posts;
    std::vector<std::uint32_t> arms;

    const DEVICE_CONFIGURATION& configuration() const override { return config; }
    std::int32_t modelCode() const override { return model; }
    void setModelCode(std::int32_t value) override { model = value; }
    void post(const DEVICE_EVENT& record) override
    {
        if (hasChannel) {
            eventtable::Record bytes{};
            record.encode(bytes);
            posts.push_back(bytes);
        }
    }
    bool hasHoldTimer() const override { return hasTimer; }
    void startHoldTimer(std::uint32_t milliseconds) override { arms.push_back(milliseconds); }

    // Applies the "config" words of a table line (wheel=, flags=, scale=, codeN=, codesA-B=).
    void configure(const std::vector<std::string>& words);
};
