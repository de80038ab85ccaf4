#pragma once
// What the two notification procedures share: their states (NotifUpdateState), their listener
// (the notification manager) and no progress reports.

#include "cloud/procedures/ProcedureBase.h"
#include "cloud/procedures/ProcedureNotifyInterfaces.h"

class NotificationBaseProcedure : public ProcedureBase<NotificationProcedureNotifyInterface> {
public:
    // Started or waiting for the response.
    bool isRunning() const override;
    NotifUpdateState getNotifState() const { return static_cast<NotifUpdateState>(getState()); }

protected:
    NotificationBaseProcedure(ProcedureType type, HttpRequestManager& requests);

    using ProcedureBase::setState;
    void setState(NotifUpdateState state) { setState(static_cast<int>(state)); }
    void notifyListener(NotificationProcedureNotifyInterface& listener, int state, int progress) override;
};
