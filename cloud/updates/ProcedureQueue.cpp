/*
 * Implements the queue bookkeeping: procedures wait in a deque until startNext moves the front
 * into current_ and into the per-kind map. The procedure it replaces of that kind goes to
 * finished_. Procedures leave the queue only through a Released list, by dropping, purgeFinished
 * or takeAll, so the caller can destroy them after unlocking.
 */
#include "cloud/updates/ProcedureQueue.h"

#include <algorithm>
#include <utility>

void ProcedureQueue::append(std::shared_ptr<UpProcedure> procedure)
{
    if (procedure)
        queue_.push_back(std::move(procedure));
}

bool ProcedureQueue::holds(ProcedureType type) const
{
    return std::any_of(queue_.begin(), queue_.end(), [type](const auto& p) { return p->getType() == type; });
}

std::shared_ptr<UpProcedure> ProcedureQueue::currentOf(ProcedureType type) const
{
    const auto it = currentByType_.find(type);
    return it == currentByType_.end() ? nullptr : it->second;
}

bool ProcedureQueue::startNext(Released& released, const DropRule& drop)
{
    // A current procedure blocks the queue until it reaches a final state; one that is idle has
    // not been started yet, so it blocks too.
    if (current_ && (current_->isRunning() || current_->isIdle()))
        return false;
    while (!queue_.empty()) {
        std::shared_ptr<UpProcedure> front = std::move(queue_.front());
        queue_.pop_front();
        // The rule also sees the current procedure, which is null before the first start; a
        // dropped procedure is handed out, not destroyed here.
        if (drop && drop(*front, current_.get())) {
            released.push_back(std::move(front));
            continue; // the next queued procedure may run
        }
        // operator[] inserts a null entry the first time a kind is seen.
        std::shared_ptr<UpProcedure>& ofKind = currentByType_[front->getType()];
        // The same procedure queued again while current of its kind is not moved to the finished
        // list.
        if (ofKind && ofKind != front)
            finished_.push_back(std::move(ofKind));
        // False when the same procedure comes round again, so the caller does not start it a
        // second time.
        const bool changed = front != current_;
        ofKind = front;
        current_ = std::move(front);
        return changed;
    }
    return false;
}

void ProcedureQueue::purgeFinished(const UpProcedure* reporting, Released& released)
{
    // stable_partition puts the procedures to keep first, in their order; the rest follow and are
    // moved out below.
    const auto keep = std::stable_partition(finished_.begin(), finished_.end(), [reporting](const auto& p) {
        return p.get() == reporting || !p->isReleasable();
    });
    std::move(keep, finished_.end(), std::back_inserter(released));
    finished_.erase(keep, finished_.end());
}

ProcedureQueue::Released ProcedureQueue::takeAll()
{
    Released all(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
    queue_.clear();
    for (auto& [type, procedure] : currentByType_)
        if (procedure)
            all.push_back(std::move(procedure));
    currentByType_.clear();
    current_.reset();
    std::move(finished_.begin(), finished_.end(), std::back_inserter(all));
    finished_.clear();
    return all;
}
