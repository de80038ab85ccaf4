/*
 * Adapts the TranslatorHost interface to a filter device's context. Each call reads or writes the
 * DEVICE_EXTENSION, except configuration(), which returns the copy taken at construction.
 */
#include "drivers/core/FilterTranslatorHost.h"

#include "drivers/core/RawChild.h"

FilterTranslatorHost::FilterTranslatorHost(DEVICE_EXTENSION& device)
    : device_(device), config_(device.configuration.load())
{
}

std::int32_t FilterTranslatorHost::modelCode() const
{
    return device_.modelCode.load(std::memory_order_relaxed);
}

void FilterTranslatorHost::setModelCode(std::int32_t model)
{
    device_.modelCode.store(model);
}

void FilterTranslatorHost::post(const DEVICE_EVENT& record)
{
    // Without an active client the record is lost; the translator carries on all the same.
    if (const WDFDEVICE child = device_.rawChild.load())
        RawChildPostRecord(child, record);
}

// The context is zeroed at creation and the timer is created only when the profile asks for it, so
// null means no timer.
bool FilterTranslatorHost::hasHoldTimer() const
{
    return device_.timer != nullptr;
}

void FilterTranslatorHost::startHoldTimer(std::uint32_t milliseconds)
{
    WdfTimerStart(device_.timer, WDF_REL_TIMEOUT_IN_MS(milliseconds));
}
