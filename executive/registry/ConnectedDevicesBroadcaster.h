#pragma once
// Where the registry sends the connected-device list when its devices change: the IPC server,
// which passes it to every connected configuration program.

namespace VelmoraGeneric {

class ConnectedDevicesBroadcaster {
public:
    virtual ~ConnectedDevicesBroadcaster() = default;
    // Sends the current list to every client. Callable from any thread, also while the caller
    // holds the registry lock; it never waits for a client.
    virtual void broadcastConnectedDevices() = 0;
};

} // namespace VelmoraGeneric
