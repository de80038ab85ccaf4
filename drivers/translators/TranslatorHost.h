#pragma once
// What a report translator may use of the filter device it runs on. The driver core implements
// it over the device's context, raw child and timer; tests implement it with a recording fake.
// Every call runs on the report path: none may allocate, block or throw.

#include "drivers/channel/DeviceConfiguration.h"
#include "drivers/channel/DeviceEvent.h"

#include <cstdint>

class TranslatorHost {
public:
    // The button configuration in force.
    virtual const DEVICE_CONFIGURATION& configuration() const = 0;

    // The driver model code of the device, 0 while unknown; a translator that learns the model
    // from the device's own reports stores it with setModelCode.
    virtual std::int32_t modelCode() const = 0;
    virtual void setModelCode(std::int32_t model) = 0;

    // Hands a record to the raw child. Nothing happens without a raw child; a record the child
    // refuses (no active client, full ring) is lost, and the translator carries on regardless.
    virtual void post(const DEVICE_EVENT& record) = 0;

    // The one-shot timer of the pointer hold: whether the device has one, and (re)starting it.
    virtual bool hasHoldTimer() const = 0;
    virtual void startHoldTimer(std::uint32_t milliseconds) = 0;

protected:
    ~TranslatorHost() = default;
};
