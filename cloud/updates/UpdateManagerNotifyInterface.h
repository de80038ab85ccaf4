#pragma once
// What an observer of the updates manager is told: every state change and progress report of the
// current software update procedure and of the current firmware upgrade procedure, on the thread
// that advanced the procedure, with the manager's and the procedure's locks held (an observer
// must not call back into operations that take them).

class UpdateManagerNotifyInterface {
public:
    virtual ~UpdateManagerNotifyInterface() = default;

    // A report of the current software update procedure (state and per-mille progress).
    virtual void updateStateUpdate(int state, int progress) = 0;
    // A report of the current firmware upgrade procedure.
    virtual void firmwareUpgradeStateUpdate(int state, int progress) = 0;

protected:
    UpdateManagerNotifyInterface() = default;
    UpdateManagerNotifyInterface(const UpdateManagerNotifyInterface&) = default;
    UpdateManagerNotifyInterface& operator=(const UpdateManagerNotifyInterface&) = default;
};
