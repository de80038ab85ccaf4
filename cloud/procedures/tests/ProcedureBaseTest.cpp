// The procedure base, through a small procedure that downloads one URL: state changes and their
// reports, listeners, which request reports count, the in-use counter, and dropping a request.

#include "cloud/procedures/ProcedureBase.h"
#include "platform/time/fakes/FakeClock.h"

#include "CloudTestSupport.h"
#include "DownloadProcedure.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <memory>

using namespace cloudtest;
using namespace std::chrono_literals;

namespace {

// One listener call as seen from inside it; defaulted equality lets a test compare state, progress
// and the in-use flag in one assertion.
struct Report {
    int state;
    int progress;
    bool inUse; // the in-use counter was above 0 during the call
    bool operator==(const Report&) const = default;
};

class RecordingProcedureListener final : public DownloadListener {
public:
    void downloadStateUpdate(DownloadProcedure* procedure, int state, int progress) override
    {
        // Reports arrive on the request's thread while the test thread reads them, so every access
        // takes this mutex.
        std::lock_guard lock(mutex_);
        // getState() takes no lock, so a listener may read it from inside the report.
        EXPECT_EQ(procedure->getState(), state);
        // The in-use flag is true only because tellListeners holds a Retained guard around each
        // call, which is why every expected Report carries true.
        reports_.push_back(Report{state, progress, !procedure->isReleasable()});
        changed_.notify_all();
    }
    std::vector<Report> reports() const
    {
        std::lock_guard lock(mutex_);
        return reports_;
    }
    // The states reported, in order (progress reports repeat the current state).
    std::vector<int> states() const
    {
        std::lock_guard lock(mutex_);
        return statesIn(reports_);
    }
    bool waitForState(int state)
    {
        std::unique_lock lock(mutex_);
        // Gives up after 20 s and returns false, so the caller's ASSERT fails instead of hanging.
        return changed_.wait_for(lock, 20s, [&] {
            return std::any_of(reports_.begin(), reports_.end(), [&](const Report& r) { return r.state == state; });
        });
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Report> reports_;
};

// Each test gets fresh loopback services and a manager aimed at them; listener is shared by tests
// that need only one recorder.
struct ProcedureTest : testing::Test {
    std::string url(const std::string& path) const { return services.http.baseUrl() + path; }

    LoopbackServices services;
    HttpRequestManager manager{CloudEnvironment::Local, services.endpoints(), services.settings()};
    RecordingProcedureListener listener;
};

TEST_F(ProcedureTest, SetStateReportsChangesOnlyAndStampsThemWhenTheKindDoes)
{
    // The fake clock starts at 1700000000 s; after advance(5s) the last stamped change reads
    // 1700000005.
    platform::FakeClock clock(std::chrono::system_clock::time_point(1700000000s));
    for (const bool stamps : {true, false}) {
        SCOPED_TRACE(stamps ? "stamping" : "not stamping");
        RecordingProcedureListener reports;
        // The procedure is only moved through changeState here, so no step runs and the empty
        // target is never written.
        DownloadProcedure procedure(manager, url("/x"), "", stamps, &clock);
        procedure.addListener(&reports);

        // 0 is already the current state, so setState returns early: no report, no stamp, and the
        // previous state stays 0, keeping isIdle true.
        procedure.changeState(0); // the current state: nothing happens
        EXPECT_TRUE(reports.reports().empty());
        EXPECT_TRUE(procedure.isIdle());
        procedure.changeState(7);
        // A repeat of the current state: no second report.
        procedure.changeState(7);
        clock.advance(5s);
        // Trace: 7 made previous 0 and current 7; this 0 makes previous 7 and current 0, so
        // isIdle, which needs both at 0, turns false.
        procedure.changeState(0);

        EXPECT_EQ(reports.reports(), (std::vector<Report>{{7, 0, true}, {0, 0, true}}));
        EXPECT_EQ(procedure.getState(), 0);
        EXPECT_EQ(procedure.getPreviousState(), 7);
        EXPECT_FALSE(procedure.isIdle()); // back in state 0, but it has been elsewhere
        EXPECT_TRUE(procedure.isReleasable());
        // The stamp comes from the last change, made after the clock advanced; without stamping it
        // keeps its initial 0.
        EXPECT_EQ(procedure.getStateTime(), stamps ? 1700000005 : 0);
    }
}

TEST_F(ProcedureTest, ListenersAreKeptOnceEachAndCalledInTheOrderAdded)
{
    RecordingProcedureListener second;
    DownloadProcedure procedure(manager, url("/x"));
    procedure.addListener(&listener);
    // Null is dropped, and the second add of listener below is a duplicate, so listener hears each
    // state once.
    procedure.addListener(nullptr);
    procedure.addListener(&second);
    procedure.addListener(&listener);
    procedure.changeState(3);
    // Removed after state 3, so only listener hears 4.
    procedure.removeListener(&second);
    procedure.changeState(4);

    EXPECT_EQ(listener.states(), (std::vector<int>{3, 4}));
    EXPECT_EQ(second.states(), (std::vector<int>{3}));
}

TEST_F(ProcedureTest, StartRunsTheStepsToTheEndOfTheConversation)
{
    services.http.serveFile("/files/ok.bin", services.dir.write("served/ok.bin", "payload").string());
    struct Case {
        const char* path;
        int finalState;
        int errorCode;
    };
    // A served file ends Done with error code 0; a missing path ends Failed with the server's 404
    // as error code.
    for (const Case& c : {Case{"/files/ok.bin", DownloadProcedure::Done, 0},
                          Case{"/files/missing.bin", DownloadProcedure::Failed, 404}}) {
        SCOPED_TRACE(c.path);
        RecordingProcedureListener reports;
        const auto target = services.dir / "target.bin";
        auto procedure = makeProcedure<DownloadProcedure>(manager, url(c.path), target.string());
        procedure->addListener(&reports);
        EXPECT_TRUE(procedure->isIdle());
        EXPECT_FALSE(procedure->isRunning());

        procedure->start();
        // start() set state 1 on this thread before returning, so the procedure is no longer idle
        // even while its request runs.
        EXPECT_FALSE(procedure->isIdle());
        // The final state is reported on the request's thread, so the checks below must wait for
        // it first.
        ASSERT_TRUE(reports.waitForState(c.finalState));
        EXPECT_EQ(reports.states(), (std::vector<int>{1, 2, c.finalState}));
        EXPECT_EQ(procedure->errorCode(), c.errorCode);
        EXPECT_FALSE(procedure->isRunning());
        EXPECT_FALSE(procedure->isIdle());
        EXPECT_EQ(procedure->request(), nullptr); // a finished procedure holds no request
        if (c.errorCode == 0) {
            EXPECT_EQ(testsupport::readFile(target), "payload");
        }
    }
}

TEST_F(ProcedureTest, OnlyTheCurrentRequestsFinishAndChangedProgressCount)
{
    // A manager that takes no work: the procedure's request stays unperformed, and the test
    // delivers the request reports itself.
    manager.shutdown();
    DownloadProcedure procedure(manager, url("/x"));
    procedure.addListener(&listener);
    procedure.start();
    ASSERT_EQ(procedure.getState(), DownloadProcedure::Waiting);
    // Kept so its raw pointer can be handed back as the current request's in the reports below.
    const auto current = procedure.request();
    ASSERT_NE(current, nullptr);
    BaseHttpRequest other(url("/x"));

    // Ignored in turn: another request, a non-Finished state of the current request, and a null
    // request.
    procedure.requestStateUpdate(&other, BaseHttpRequest::Finished);
    procedure.requestStateUpdate(current.get(), BaseHttpRequest::Running);
    procedure.requestStateUpdate(nullptr, BaseHttpRequest::Finished);
    procedure.requestProgressUpdate(&other, 500, 0);
    // Progress 10 differs from the reset value -1 and is passed on; 950 upload is not looked at.
    procedure.requestProgressUpdate(current.get(), 10, 900);
    procedure.requestProgressUpdate(current.get(), 10, 950); // upload progress alone is not passed on
    // 11 differs from the last 10, so it is passed on.
    procedure.requestProgressUpdate(current.get(), 11, 950);
    EXPECT_EQ(procedure.getState(), DownloadProcedure::Waiting);

    // Only this report runs step(); the unperformed request leads to Failed, reported as state 3
    // with progress 0.
    procedure.requestStateUpdate(current.get(), BaseHttpRequest::Finished);
    EXPECT_EQ(procedure.getState(), DownloadProcedure::Failed);
    EXPECT_EQ(procedure.errorCode(), BaseHttpRequest::kNotPerformed);
    EXPECT_EQ(listener.reports(), (std::vector<Report>{{1, 0, true}, {2, 0, true}, {2, 10, true}, {2, 11, true},
                                                       {3, 0, true}}));
    // The released request's late reports change nothing.
    procedure.requestStateUpdate(current.get(), BaseHttpRequest::Finished);
    // The request was released, so currentRequest_ no longer matches and the progress is dropped.
    procedure.requestProgressUpdate(current.get(), 12, 0);
    EXPECT_EQ(listener.reports().size(), 5u);
}

TEST_F(ProcedureTest, TheInUseCounterNeverGoesBelowZero)
{
    DownloadProcedure procedure(manager, url("/x"));
    // Released at 0 the counter stays 0, so one retain then makes it non-releasable and one
    // release restores it.
    procedure.release();
    EXPECT_TRUE(procedure.isReleasable());
    procedure.retain();
    EXPECT_FALSE(procedure.isReleasable());
    procedure.release();
    EXPECT_TRUE(procedure.isReleasable());
}

TEST_F(ProcedureTest, AnAbandonedRequestNeverCallsTheProcedureAgain)
{
    // The scripted answer stalls, keeping the request running until something ends it.
    services.http.script("GET", "/files/held.bin", Answer::stalled(std::string(100, 'h'), 10));
    auto procedure = std::make_unique<DownloadProcedure>(manager, url("/files/held.bin"));
    procedure->addListener(&listener);
    procedure->start();
    // Ensures the transfer is under way before the abort.
    ASSERT_TRUE(services.http.waitForStalls(1));
    const auto request = procedure->request();
    // A listener on the request itself observes its end independently of the procedure.
    RecordingListener requestEnd;
    request->addListener(&requestEnd);

    procedure->abort();
    ASSERT_TRUE(requestEnd.waitForFinishes());
    // curl's aborted-by-callback code shows the transfer itself was cancelled, not just forgotten.
    EXPECT_EQ(requestEnd.lastFinish().errorCode, CURLE_ABORTED_BY_CALLBACK);
    EXPECT_EQ(listener.states(), (std::vector<int>{1, 2, DownloadProcedure::Aborted}));
    EXPECT_EQ(procedure->request(), nullptr);
}

TEST_F(ProcedureTest, AProcedureDestroyedWhileItsRequestRunsIsNotCalledAfterwards)
{
    services.http.script("GET", "/files/held.bin", Answer::stalled(std::string(100, 'h'), 10));
    // makeProcedure, so reset() runs the deleter, which detaches from the request before deleting.
    auto procedure = makeProcedure<DownloadProcedure>(manager, url("/files/held.bin"));
    procedure->start();
    ASSERT_TRUE(services.http.waitForStalls(1));
    const auto request = procedure->request();
    RecordingListener requestEnd;
    request->addListener(&requestEnd);

    procedure.reset(); // stops listening first; the request runs on
    // Lets the held request finish after the procedure is gone; a procedure still listening would
    // be called through a dangling pointer.
    services.http.releaseStalls();
    ASSERT_TRUE(requestEnd.waitForFinishes());
    // The request reaches its end on its own listener, while the deleted procedure received no
    // call.
    EXPECT_EQ(requestEnd.states(), (std::vector<int>{2}));
}

} // namespace
