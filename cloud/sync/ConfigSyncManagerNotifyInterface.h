#pragma once
// The observer of the configuration sync manager (the interface's sync controller): every state
// change and progress step of the current sync procedure, on the thread that made it, with the
// manager's and the procedure's mutexes held. An observer hands the values over to its own thread
// and must not call back into the manager's locking operations.

class ConfigSyncManagerNotifyInterface {
public:
    virtual ~ConfigSyncManagerNotifyInterface() = default;
    // `state` is a SyncUpdateState; `progress` is 0 for a state change, else the download per mille.
    virtual void configSyncStateUpdate(int state, int progress) = 0;
};
