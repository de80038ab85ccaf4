#pragma once
// The bookkeeping of a manager that runs procedures one at a time: the queue of procedures not
// yet made current, the procedure made current last (overall and of each kind), and the list of
// procedures that were current and have been replaced by a newer one of their kind.
//
// Ownership is shared: the manager's caller may copy a current procedure under the manager's
// mutex and go on using it after releasing the mutex, so a procedure is destroyed only once
// neither the queue nor any caller holds it. Procedures the queue lets go of (dropped from the
// queue, purged from the finished list) are handed to the caller in a `Released` list, which the
// caller destroys after releasing its mutex: destroying a procedure waits for its request to
// stop calling it, and that call may be waiting for the manager's mutex.
//
// Not thread-safe: the owner's mutex guards every call.

#include "cloud/procedures/UpProcedure.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class ProcedureQueue {
public:
    using Released = std::vector<std::shared_ptr<UpProcedure>>;
    // Whether the front of the queue is to be dropped instead of made current.
    using DropRule = std::function<bool(const UpProcedure& front, const UpProcedure* current)>;

    // Appends `procedure` (a null one is ignored).
    void append(std::shared_ptr<UpProcedure> procedure);
    // Whether a procedure of `type` waits in the queue.
    bool holds(ProcedureType type) const;

    // The procedure made current last; null at first.
    const std::shared_ptr<UpProcedure>& current() const { return current_; }
    // The procedure of `type` made current last; null when none was.
    std::shared_ptr<UpProcedure> currentOf(ProcedureType type) const;

    // Makes the next queued procedure current unless the current one runs, waits for the user or
    // has not been started yet (isRunning or isIdle). A front procedure that `drop` refuses is
    // removed (into `released`) and the next one is looked at. The new current procedure's
    // predecessor of its kind moves to the finished list. True when a procedure was made current:
    // the caller starts it after releasing its mutex.
    bool startNext(Released& released, const DropRule& drop = {});

    // Moves every finished procedure other than `reporting` that is not in use (isReleasable)
    // into `released`; the others stay for a later call.
    void purgeFinished(const UpProcedure* reporting, Released& released);

    // Every procedure the queue holds (queued, current and finished), leaving it empty.
    Released takeAll();

    std::size_t queuedCount() const { return queue_.size(); }
    std::size_t finishedCount() const { return finished_.size(); }

private:
    std::deque<std::shared_ptr<UpProcedure>> queue_;
    std::shared_ptr<UpProcedure> current_;
    std::map<ProcedureType, std::shared_ptr<UpProcedure>> currentByType_;
    std::vector<std::shared_ptr<UpProcedure>> finished_;
};
