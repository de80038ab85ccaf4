#pragma once
// Shared by the procedures' tests: what a procedure reported to a listener, in order, with waits
// for a state or a progress report.

#include "CloudTestSupport.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <vector>

namespace cloudtest {

struct Report {
    int state;
    int progress;
    bool operator==(const Report&) const = default;
};

// What a procedure reported to a listener, for the tests' listeners to record.
class ProcedureReports {
public:
    void record(int state, int progress)
    {
        std::lock_guard lock(mutex_);
        reports_.push_back({state, progress});
        changed_.notify_all();
    }
    std::vector<Report> all() const
    {
        std::lock_guard lock(mutex_);
        return reports_;
    }
    std::vector<int> states() const
    {
        std::lock_guard lock(mutex_);
        return statesIn(reports_);
    }
    // The progress values reported while in `state`, in order.
    std::vector<int> progressIn(int state) const
    {
        std::lock_guard lock(mutex_);
        std::vector<int> values;
        for (const Report& r : reports_)
            if (r.state == state && r.progress != 0)
                values.push_back(r.progress);
        return values;
    }
    // Waits until `condition` holds for the reports so far; false after 20 s.
    template <typename Condition>
    bool waitFor(Condition condition) const
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return condition(reports_); });
    }
    // Waits until one of `states` was reported; false after 20 s.
    bool waitForAny(std::initializer_list<int> states) const
    {
        return waitFor([&](const std::vector<Report>& reports) {
            return std::any_of(reports.begin(), reports.end(), [&](const Report& r) {
                return std::find(states.begin(), states.end(), r.state) != states.end();
            });
        });
    }
    // Waits for a progress report in `state`; false after 20 s.
    bool waitForProgressIn(int state) const
    {
        return waitFor([&](const std::vector<Report>& reports) {
            return std::any_of(reports.begin(), reports.end(),
                               [&](const Report& r) { return r.state == state && r.progress != 0; });
        });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Report> reports_;
};

} // namespace cloudtest
