#pragma once
// The per-device state of a filter device (its typed framework context, zeroed at creation) and
// the driver-wide state (the driver object's context).

#include "drivers/core/DriverProfile.h"
#include "drivers/core/SharedConfiguration.h"
#include "drivers/framework/KeyboardClass.h"
#include "drivers/framework/Wdf.h"
#include "drivers/translators/KeyboardClassFilter.h"
#include "drivers/translators/MouseReportTranslator.h"
#include "drivers/translators/SpecialKeyTranslator.h"

#include <atomic>
#include <cstdint>

constexpr std::size_t BLUETOOTH_ADDRESS_LENGTH = 12;

struct DEVICE_EXTENSION {
    const DriverProfile* profile;
    // The raw child: null until created, then kept for the life of the filter device.
    std::atomic<WDFDEVICE> rawChild;
    SharedConfiguration configuration;

    // Translator state: each driver uses its own translator's. The report path runs for one
    // device at a time (its reads complete one after another); what the control requests, the
    // closing of the channel and the timer touch is atomic inside the translators.
    MouseReportTranslator mouse;
    SpecialKeyTranslator specialKeys;
    KeyboardClassFilter keyboard;
    // The keyboard class driver's connection: its device object and service callback, saved at
    // IOCTL_INTERNAL_KEYBOARD_CONNECT (connected while the callback is set).
    PDEVICE_OBJECT classDeviceObject;
    std::atomic<PSERVICE_CALLBACK_ROUTINE> classService;

    // Shared with the control requests.
    std::atomic<std::int32_t> modelCode; // driver model code, 0 until identified
    std::atomic<std::uint8_t> ready;     // set once the raw child exists; mode requests wait for it

    WDFTIMER timer;                      // the pointer hold's one-shot timer, when the driver has one
    std::int32_t collection;             // HID collection 1..4 from the instance ID, 0 when none
    char16_t address[BLUETOOTH_ADDRESS_LENGTH + 1]; // from the instance ID, empty when none
};

struct DRIVER_CONTEXT {
    const DriverProfile* profile;
    std::atomic<std::uint32_t> childCounter; // incremented before each raw child is created
};

inline DEVICE_EXTENSION* FilterGetData(WDFDEVICE device)
{
    return WdfObjectGetTypedContext<DEVICE_EXTENSION>(device);
}

inline DRIVER_CONTEXT* DriverGetData(WDFDRIVER driver)
{
    return WdfObjectGetTypedContext<DRIVER_CONTEXT>(driver);
}
