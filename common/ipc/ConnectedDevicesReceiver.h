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
    // Whether the executive can be reached: false when its connection ended or could not be made
    // (no device it reported can be counted on then), true when a connection is made (its list
    // follows). Called on the IPC reader thread, on each change.
    virtual void setExecutiveReachable(bool reachable) = 0;
};
