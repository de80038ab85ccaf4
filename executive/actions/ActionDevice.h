#pragma once
// What an action reads of the device whose button it performs. The device layer implements this;
// the scheduler tells devices apart by the address of this interface, so one device object is
// one identity for cancelling its pending actions.

#include "common/catalogue/DeviceCatalogue.h"

namespace VelmoraGeneric {

// The wheel settings of a device, as its current profile sets them.
struct ScrollSettings {
    int scrollSpeed = 10; // ScrollSpeed: wheel speed in tenths
    bool invertScroll = false;
};

class ActionDevice {
public:
    virtual ~ActionDevice() = default;

    virtual DeviceType deviceType() const = 0;
    // Connected over Bluetooth (directly, not through a receiver).
    virtual bool isBluetooth() const = 0;
    // Called from the reader and runner threads while the profile may change: the device
    // answers under its own lock.
    virtual ScrollSettings scrollSettings() const = 0;
};

} // namespace VelmoraGeneric
