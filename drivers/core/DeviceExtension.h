#pragma once
// The per-device state of a filter device (its typed framework context, zeroed at creation) and
// the driver-wide state (the driver object's context).

#include "drivers/channel/DeviceEvent.h"
#include "drivers/core/DriverProfile.h"
#include "drivers/core/SharedConfiguration.h"
#include "drivers/framework/Wdf.h"

#include <array>
#include <atomic>
#include <cstdint>

// Tilt state machine of the mouse translator.
constexpr std::int32_t TILT_STATE_OFF = 0;
constexpr std::int32_t TILT_STATE_IN_PROGRESS = 1;
constexpr std::int32_t TILT_STATE_ARMED = 2;
constexpr std::int32_t TILT_DIRECTION_RIGHT = 1;
constexpr std::int32_t TILT_DIRECTION_LEFT = 2;

// Report layouts of the mouse translator.
constexpr std::int32_t REPORT_MODE_PLAIN = 0;
constexpr std::int32_t REPORT_MODE_EXTENDED = 1;

constexpr std::size_t BLUETOOTH_ADDRESS_LENGTH = 12;

struct DEVICE_EXTENSION {
    const DriverProfile* profile;
    // The raw child: null until created, then kept for the life of the filter device.
    std::atomic<WDFDEVICE> rawChild;
    SharedConfiguration configuration;

    // Translator state. The report path runs for one device at a time (its reads complete one
    // after another), so what only the translator touches is not guarded.
    std::array<std::uint8_t, DEVICE_CONFIGURATION::kSlotCount> pressTimeCodes;
    DEVICE_EVENT lastPosted;
    DEVICE_EVENT previousInput;
    DEVICE_EVENT previousOutput;
    std::int32_t tiltDirection;
    std::uint8_t tiltLatch;
    std::uint32_t clickLockMask;

    // Shared with the control requests and the timer.
    std::atomic<std::int32_t> tiltState;
    std::atomic<std::int32_t> reportMode;
    std::atomic<std::uint8_t> pointerHold;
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
