#pragma once
// Where the executive's list of connected devices goes in the configuration program (its
// devices manager implements this).

#include "common/ipc/ConnectedDeviceInfo.h"

#include <vector>

class ConnectedDevicesReceiver {
public:
    virtual ~ConnectedDevicesReceiver() = default;

    // Applies the whole list: devices present are updated, absent ones removed, new ones
    // added; an empty list removes every device. Called on the IPC reader thread.
    virtual void updateConnectedDevices(std::vector<ConnectedDeviceInfo> devices) = 0;
};
