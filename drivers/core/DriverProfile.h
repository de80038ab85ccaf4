#pragma once
// What sets the three drivers apart. They share one core; each driver is this record.

#include "drivers/framework/WdfTypes.h"

#include <cstddef>
#include <cstdint>

struct DEVICE_EXTENSION;

// Rewrites an input report in place (it may post a record to the raw child): `length` is the
// number of bytes the device delivered.
using ReportTranslator = void (*)(DEVICE_EXTENSION& device, std::uint8_t* report, std::size_t length);

enum class InputPath {
    ReadCompletion,       // the device's reads are forwarded down and translated on completion
    ClassServiceCallback, // the class driver's service callback is hooked (internal control requests)
};

enum class RawChildPolicy {
    EveryDevice,         // also a device whose model was not identified
    IdentifiedModelOnly, // only a device with an identified model
};

enum class ModeRequest {
    SetsReportMode,          // IOCTL_SET_MODE sets the translator's report mode and tilt state
    CompletesWithoutReading, // IOCTL_SET_MODE succeeds without looking at its input
};

struct DriverProfile {
    const char16_t* name;
    DEVICE_TYPE deviceType;
    InputPath input;
    const char16_t* childDeviceId;
    RawChildPolicy childPolicy;
    bool createsTimer; // the one-shot timer of the pointer hold after a tilt
    ModeRequest modeRequest;
    // ReadCompletion drivers: called for every successful read; null leaves reports unchanged.
    ReportTranslator translateReport;
    // ClassServiceCallback drivers: the default queue's internal control handler; null passes
    // every request down unchanged.
    PFN_WDF_IO_QUEUE_IO_INTERNAL_DEVICE_CONTROL internalDeviceControl;
};
