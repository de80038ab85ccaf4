#pragma once
// The translators' host on a filter device: the configuration in force (one snapshot for the
// whole report), the model code, the raw child and the pointer-hold timer. Made on the stack for
// each report or batch.

#include "drivers/core/DeviceExtension.h"
#include "drivers/translators/TranslatorHost.h"

class FilterTranslatorHost final : public TranslatorHost {
public:
    explicit FilterTranslatorHost(DEVICE_EXTENSION& device);

    const DEVICE_CONFIGURATION& configuration() const override { return config_; }
    std::int32_t modelCode() const override;
    void setModelCode(std::int32_t model) override;
    void post(const DEVICE_EVENT& record) override;
    bool hasHoldTimer() const override;
    void startHoldTimer(std::uint32_t milliseconds) override;

private:
    DEVICE_EXTENSION& device_;
    const DEVICE_CONFIGURATION config_;
};
