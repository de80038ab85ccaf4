#pragma once
// A procedure whose states a test sets: its steps do nothing of their own, but it answers
// questions, aborts and reports to its listeners like the real one (with its mutex held).

#include <mutex>
#include <tuple>

namespace cloudtest {

template <typename Procedure>
class Driven final : public Procedure {
public:
    using Procedure::Procedure;

    void moveTo(int state)
    {
        std::lock_guard lock(this->mutex_);
        this->setState(state);
    }
    void reportProgress(int perMille)
    {
        std::lock_guard lock(this->mutex_);
        this->notifyProgress(perMille);
    }
    // An update procedure's stored permissions and flag: download, install, manual.
    std::tuple<bool, bool, bool> flags() const
    {
        std::lock_guard lock(this->mutex_);
        return {this->downloadPermission_, this->installPermission_, this->manualCheck_};
    }

protected:
    void step() override {}
};

} // namespace cloudtest
