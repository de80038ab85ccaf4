#pragma once
// The operations every concrete procedure shares: its state and listeners, its one current HTTP
// request, and the rules for locking, reporting and lifetime.
//
// A concrete procedure derives from ProcedureBase<its notify interface> and supplies
//   - step(): the state machine, run with the procedure mutex held. It reads getState(), does
//     that state's work and either moves on (setState, then loop) or waits: for its request
//     (sendRequest, then return; requestStateUpdate runs step() again once the request finished)
//     or for the user (a setter of the kind takes the mutex, checks the question state, sets the
//     follow-up state and runs step());
//   - notifyListener(): one call of its notify interface's operation;
//   - isRunning(): its running range.
//
// Threads: start() and the user-answer setters run on their caller's thread, request reports on
// the request's thread, aborts on theirs; every one takes the mutex for the whole step, so steps
// never overlap. Listeners are called with the mutex held, between retain() and release().
//
// Lock order: a request's listener lock, then this mutex, then a manager's lock. Hence never
// call removeListener or cancel on a running request while holding this mutex: abandonRequest()
// does both outside it.
//
// Lifetime: a request calls its procedure through a plain pointer, so a procedure must stop
// listening before any part of it is destroyed. makeProcedure() builds a procedure whose owner
// (a manager) may drop it at any time: its deleter detaches it from its request first. The base
// destructor detaches too, but by then the concrete procedure's parts are already gone.

#include "cloud/http/BaseHttpRequest.h"
#include "cloud/http/HttpRequestManager.h"
#include "cloud/http/HttpRequestStatusNotifyInterface.h"
#include "cloud/http/ListenerList.h"
#include "cloud/procedures/UpProcedure.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

template <typename Listener>
class ProcedureBase : public HttpRequestStatusNotifyInterface, public UpProcedure {
public:
    ~ProcedureBase() override
    {
        std::shared_ptr<BaseHttpRequest> request;
        {
            std::lock_guard lock(mutex_);
            request = std::move(currentRequest_);
        }
        if (request)
            request->removeListener(this);
    }

    // Appends `listener` unless it is null or already listed.
    void addListener(Listener* listener)
    {
        std::lock_guard lock(mutex_);
        addOnce(listeners_, listener);
    }
    void removeListener(Listener* listener)
    {
        std::lock_guard lock(mutex_);
        removeEvery(listeners_, listener);
    }

    // WITHOUT the mutex held: stops listening to the current request (waiting while it is
    // calling this procedure) and forgets it; the transfer runs on.
    void detachFromRequest() { abandonRequest(false); }

    // The current and the previous state, readable from any thread (also from a listener).
    int getState() const { return state_.load(); }
    int getPreviousState() const { return previousState_.load(); }

    // State 1, then the first step, on the caller's thread.
    void start() override
    {
        std::lock_guard lock(mutex_);
        setState(1);
        step();
    }
    // Never started: the current and the previous state are both 0.
    bool isIdle() const override { return state_.load() == 0 && previousState_.load() == 0; }

    // The current request finished: the next step, on the request's thread. Reports of any other
    // request (one already released or replaced) and of other states are ignored.
    void requestStateUpdate(BaseHttpRequest* request, int state) override
    {
        if (state != BaseHttpRequest::Finished || request == nullptr)
            return;
        std::lock_guard lock(mutex_);
        if (request != currentRequest_.get())
            return;
        step();
    }
    void requestStatusCodeUpdate(BaseHttpRequest*, int) override {}
    // The current request's download progress, passed on when it changed (at most 1001 reports
    // a request) while progress reporting is on. Upload progress is not reported.
    void requestProgressUpdate(BaseHttpRequest* request, int downloadPerMille, int) override
    {
        if (!reportsProgress_.load() || request == nullptr)
            return;
        std::lock_guard lock(mutex_);
        if (request != currentRequest_.get() || downloadPerMille == lastProgress_)
            return;
        lastProgress_ = downloadPerMille;
        notifyProgress(downloadPerMille);
    }

protected:
    // `requests` creates and runs the procedure's requests. With `stampsStateTime`, every state
    // change stamps the time of the last state change (`clock`, or the system clock when null).
    ProcedureBase(ProcedureType type, HttpRequestManager& requests, bool stampsStateTime,
                  platform::Clock* clock = nullptr)
        : UpProcedure(type, clock), requests_(requests), stampsStateTime_(stampsStateTime)
    {
    }

    // The state machine, with the mutex held.
    virtual void step() = 0;
    // Calls `listener` with this procedure, `state` and `progress`.
    virtual void notifyListener(Listener& listener, int state, int progress) = 0;

    // With the mutex held: nothing when `state` is the current state; otherwise the current state
    // becomes the previous one, the change is stamped when the kind stamps, and every listener
    // hears (this, state, 0) in the order added.
    void setState(int state)
    {
        if (state == state_.load())
            return;
        previousState_ = state_.load();
        state_ = state;
        if (stampsStateTime_)
            markStateChanged();
        tellListeners(state, 0);
    }
    // With the mutex held: every listener hears (this, current state, progress).
    void notifyProgress(int progress) { tellListeners(state_.load(), progress); }

    // With the mutex held: releases the current request and asks the manager for a new one of
    // `type`; the caller completes it and hands it to sendRequest().
    std::shared_ptr<BaseHttpRequest> newRequest(int type)
    {
        releaseRequest();
        return requests_.createRequest(type);
    }
    std::shared_ptr<BaseHttpRequest> newRequest(HttpRequestType type) { return newRequest(static_cast<int>(type)); }
    // With the mutex held: makes `request` the current request, listens to it and hands it to
    // the manager, which performs it on a thread of its own.
    void sendRequest(std::shared_ptr<BaseHttpRequest> request)
    {
        currentRequest_ = request;
        lastProgress_ = -1;
        request->addListener(this);
        requests_.addRequest(std::move(request));
    }
    // With the mutex held: forgets the current request (a running one still finishes on its
    // thread, whose reports are then ignored).
    void releaseRequest() { currentRequest_.reset(); }
    // With the mutex held: the current request; null when none is outstanding.
    const std::shared_ptr<BaseHttpRequest>& currentRequest() const { return currentRequest_; }

    // WITHOUT the mutex held (an abort): forgets the current request, stops listening to it
    // (waiting while it is calling this procedure) and, with `cancel`, cancels its transfer.
    void abandonRequest(bool cancel)
    {
        std::shared_ptr<BaseHttpRequest> request;
        {
            std::lock_guard lock(mutex_);
            request = std::move(currentRequest_);
            lastProgress_ = -1;
        }
        if (!request)
            return;
        request->removeListener(this);
        if (cancel)
            request->cancel();
    }

    // Whether request progress is passed on to the listeners (on unless switched off).
    void setProgressReporting(bool on) { reportsProgress_ = on; }
    HttpRequestManager& requestManager() const { return requests_; }

    // The procedure mutex: guards the listeners, the current request and the kind's members.
    mutable std::mutex mutex_;

private:
    // Keeps the in-use counter above 0 while listeners are called, also when one throws.
    struct Retained {
        explicit Retained(UpProcedure& p) : procedure(p) { procedure.retain(); }
        ~Retained() { procedure.release(); }
        UpProcedure& procedure;
    };

    void tellListeners(int state, int progress)
    {
        Retained retained(*this);
        for (Listener* listener : listeners_)
            notifyListener(*listener, state, progress);
    }

    HttpRequestManager& requests_;
    const bool stampsStateTime_;
    std::atomic<bool> reportsProgress_{true};
    std::atomic<int> state_{0};
    std::atomic<int> previousState_{0};
    std::vector<Listener*> listeners_;
    std::shared_ptr<BaseHttpRequest> currentRequest_;
    int lastProgress_ = -1; // the last download progress passed on for the current request
};

// A new procedure owned by a shared pointer whose deleter first detaches it from its request, so
// that no request calls a procedure being destroyed.
template <typename Procedure, typename... Args>
std::shared_ptr<Procedure> makeProcedure(Args&&... args)
{
    return std::shared_ptr<Procedure>(new Procedure(std::forward<Args>(args)...), [](Procedure* procedure) {
        procedure->detachFromRequest();
        delete procedure;
    });
}
