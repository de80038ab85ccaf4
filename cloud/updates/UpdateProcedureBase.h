#pragma once
// What the software update procedure and the firmware upgrade procedure share on top of the
// procedure base: the running program's version, platform and build texts, the download and
// install permissions with their two questions, the manual-check flag, the running range 1 to 8,
// and sending a download.
//
// Both kinds stamp the time of every state change (the updates manager's 5-second rule reads it).
// The permissions answer the questions: in state 3 the download answer moves on to 4 (yes) or 12
// (no), in state 6 the install answer to 7 or 12; in any other state it is only stored, and a
// stored yes lets the procedure pass the question without asking.

#include "cloud/http/HttpRequestManager.h"
#include "cloud/procedures/ProcedureBase.h"
#include "cloud/updates/UpdateStates.h"

#include <string>

template <typename Listener>
class UpdateProcedureBase : public ProcedureBase<Listener> {
public:
    // Stores the download answer; in state 3 goes on to 4 (true) or 12 (false).
    void setDownloadPermission(bool allowed)
    {
        answer(downloadPermission_, allowed, UpdateState_WaitForUserToAllowDownloadUpdate,
               UpdateState_StartDownloadUpdate);
    }
    // Stores the install answer; in state 6 goes on to 7 (true) or 12 (false).
    void setInstallPermission(bool allowed)
    {
        answer(installPermission_, allowed, UpdateState_WaitForUserToStartInstall, UpdateState_StartInstall);
    }
    // A check the user asked for ends in 9 where an automatic one ends quietly in 13.
    void setManualCheck(bool manual)
    {
        std::lock_guard lock(this->mutex_);
        manualCheck_ = manual;
    }

    // Whether the user asked for this check. With `lock` false the mutex is not taken: only for a
    // caller inside a report of this procedure, whose thread holds it already.
    bool isManualCheck(bool lock) const
    {
        std::unique_lock guard(this->mutex_, std::defer_lock);
        if (lock)
            guard.lock();
        return manualCheck_;
    }

    bool isRunning() const override
    {
        const int state = this->getState();
        return state >= UpdateState_CheckOnlineUpdates && state <= UpdateState_Installing;
    }

protected:
    UpdateProcedureBase(ProcedureType type, HttpRequestManager& requests, platform::Clock* clock)
        : ProcedureBase<Listener>(type, requests, true, clock)
    {
    }

    // Runs the action of the current state; goes on with the next state's action when that is
    // 4 (look for what to download) or 7 (install), and otherwise returns: the procedure then
    // waits for its request or the user's answer, or has finished.
    void step() override
    {
        for (;;) {
            const int state = this->getState();
            if (!act(state))
                return;
            const int next = this->getState();
            if (next == state || (next != UpdateState_StartDownloadUpdate && next != UpdateState_StartInstall))
                return;
        }
    }

    // Downloads may come over plain http only from the local environment's service.
    bool plainHttpAllowed() const { return this->requestManager().environment() == CloudEnvironment::Local; }

    // With the mutex held: sends `body` as the body of a new request of `type` (with the zero
    // byte the service expects after it) and waits in state 2; state 10 when no request can be
    // made.
    void sendCheck(HttpRequestType type, const std::string& body)
    {
        auto request = this->newRequest(type);
        if (!request) {
            this->setState(UpdateState_CheckUpdateFail);
            return;
        }
        request->setBody(body, true);
        this->sendRequest(std::move(request));
        this->setState(UpdateState_WaitResponseCheckOnlineUpdates);
    }
    // With the mutex held: downloads `url` into `file` with a new request of `type` and waits in
    // state 5; state 11 when no request can be made.
    void sendDownload(HttpRequestType type, const std::string& url, const std::string& file)
    {
        auto request = this->newRequest(type);
        if (!request) {
            this->setState(UpdateState_DownloadUpdateFail);
            return;
        }
        request->setUrl(url);
        request->setDownloadFile(file);
        this->sendRequest(std::move(request));
        this->setState(UpdateState_DownloadUpdateProgress);
    }
    // With the mutex held: the state after a check that found nothing newer.
    int nothingNewerState() const { return manualCheck_ ? UpdateState_AlreadyUpdated : UpdateState_AlreadyUpdatedNoUi; }

    // The running program's texts.
    std::string version_;
    std::string platform_;
    std::string build_;
    // Guarded by the mutex.
    bool downloadPermission_ = false;
    bool installPermission_ = false;
    bool manualCheck_ = false;

private:
    // The actions of the states that act, run with the mutex held.
    virtual void sendVersionCheck() = 0;     // 1: send the version check, then wait in 2
    virtual void evaluateVersionCheck() = 0; // 2: the check's response arrived
    virtual void startDownload() = 0;        // 4: use what is cached, or download (then wait in 5)
    virtual void verifyDownload() = 0;       // 5: the download finished
    virtual void install() = 0;              // 7: the user agreed to the installation

    // The action of `state`; false when the state has none.
    bool act(int state)
    {
        switch (state) {
        case UpdateState_CheckOnlineUpdates:
            sendVersionCheck();
            return true;
        case UpdateState_WaitResponseCheckOnlineUpdates:
            evaluateVersionCheck();
            return true;
        case UpdateState_StartDownloadUpdate:
            startDownload();
            return true;
        case UpdateState_DownloadUpdateProgress:
            verifyDownload();
            return true;
        case UpdateState_StartInstall:
            install();
            return true;
        default:
            return false;
        }
    }

    void answer(bool& permission, bool allowed, int question, int next)
    {
        std::lock_guard lock(this->mutex_);
        permission = allowed;
        if (this->getState() != question)
            return;
        this->setState(allowed ? next : UpdateState_Cancelled);
        this->step();
    }
};
