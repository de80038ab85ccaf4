#pragma once
// The keyboard class driver's interface below it: the packets in which the port side hands key
// strokes up, the service callback that receives them in batches, and the connect data through
// which the class driver hands that callback down the stack at IOCTL_INTERNAL_KEYBOARD_CONNECT.

#include "drivers/framework/WdfTypes.h"

#include <cstdint>

// A key stroke in the system's 12-byte layout.
struct KEYBOARD_INPUT_DATA {
    std::uint16_t UnitId;
    std::uint16_t MakeCode;
    std::uint16_t Flags;
    std::uint16_t Reserved;
    std::uint32_t ExtraInformation;
};
static_assert(sizeof(KEYBOARD_INPUT_DATA) == 12);

// Flags of a key stroke.
constexpr std::uint16_t KEY_MAKE = 0;
constexpr std::uint16_t KEY_BREAK = 1;
constexpr std::uint16_t KEY_E0 = 2;

// The system's device object. Drivers never look inside it; the class driver and the filters
// know each other by it. Here a filter's device object is its framework device.
struct DEVICE_OBJECT;
using PDEVICE_OBJECT = DEVICE_OBJECT*;

inline PDEVICE_OBJECT WdfDeviceWdmGetDeviceObject(WDFDEVICE device)
{
    return reinterpret_cast<PDEVICE_OBJECT>(device);
}

inline WDFDEVICE WdfWdmDeviceGetWdfDeviceHandle(PDEVICE_OBJECT deviceObject)
{
    return reinterpret_cast<WDFDEVICE>(deviceObject);
}

// Receives the packets [start, end); the callee adds the number it took to *consumed.
using PSERVICE_CALLBACK_ROUTINE = void (*)(PDEVICE_OBJECT deviceObject, KEYBOARD_INPUT_DATA* start,
                                           KEYBOARD_INPUT_DATA* end, std::uint32_t* consumed);

// The input buffer of IOCTL_INTERNAL_KEYBOARD_CONNECT.
struct CONNECT_DATA {
    PDEVICE_OBJECT ClassDeviceObject;
    PSERVICE_CALLBACK_ROUTINE ClassService;
};
