#pragma once
// What the two notification procedures share: their states (NotifUpdateState), their listener
// (the notification manager), no progress reports, and the shape of their steps: in state 1 the
// procedure prepares and sends its one request (or ends at once), in state 2 it evaluates the
// finished request, which it then holds no more.

#include "cloud/procedures/ProcedureBase.h"
#include "cloud/procedures/ProcedureNotifyInterfaces.h"

class NotificationBaseProcedure : public ProcedureBase<NotificationProcedureNotifyInterface> {
public:
    // Started or waiting for the response.
    bool isRunning() const override;
    NotifUpdateState getNotifState() const { return static_cast<NotifUpdateState>(getState()); }

protected:
    NotificationBaseProcedure(ProcedureType type, HttpRequestManager& requests);

    // With the mutex held: state 1, the request sent (then Waiting) or a final state.
    virtual NotifUpdateState prepare() = 0;
    // With the mutex held: the final state for the finished request.
    virtual NotifUpdateState evaluate(const BaseHttpRequest& request) = 0;
    // With the mutex held, after the state reached by a step has been reported.
    virtual void stepEnded(NotifUpdateState) {}

    void step() override;
    void notifyListener(NotificationProcedureNotifyInterface& listener, int state, int progress) override;

private:
    void setState(NotifUpdateState state) { ProcedureBase::setState(static_cast<int>(state)); }
};
