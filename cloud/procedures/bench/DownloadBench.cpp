// A 64 MiB download from the loopback web-service stand-in into a file, run by a procedure the
// way the update procedures run theirs; counts the progress reports that reach its listener.

#include "cloud/http/HttpRequestManager.h"
#include "tools/cloudservice/WebService.h"

#include "BenchFolder.h"
#include "DownloadProcedure.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>

namespace {

constexpr std::size_t kSize = 64 * 1024 * 1024;

// Records one run as its listener sees it: how many reports arrived in the Waiting state and which
// final state ended it, under its own mutex because reports arrive on the request's thread.
class Counter final : public cloudtest::DownloadListener {
public:
    void downloadStateUpdate(cloudtest::DownloadProcedure*, int state, int) override
    {
        std::lock_guard lock(mutex_);
        if (state == cloudtest::DownloadProcedure::Waiting)
            ++waitingReports_;
        // waitForEnd relies on finalState_ staying 0 until Done or Failed arrives; any other state
        // only counts or passes.
        if (state == cloudtest::DownloadProcedure::Done || state == cloudtest::DownloadProcedure::Failed) {
            finalState_ = state;
            done_.notify_all();
        }
    }
    int waitForEnd()
    {
        std::unique_lock lock(mutex_);
        // Waits with no timeout, so a procedure that never reaches Done or Failed hangs the
        // benchmark.
        done_.wait(lock, [&] { return finalState_ != 0; });
        return finalState_;
    }
    // The progress reports: every report in the waiting state but the state change itself.
    long progressReports() const { return waitingReports_ - 1; }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    long waitingReports_ = 0;
    int finalState_ = 0;
};

void BM_LoopbackDownloadIntoFile(benchmark::State& state)
{
    benchsupport::BenchFolder folder;
    const std::string source = folder.writePatternFile("source.bin", kSize);
    cloudservice::WebService service;
    service.serveFile("/files/package.bin", source);
    const EnvironmentEndpoints local{service.baseUrl(), service.baseUrl()};
    HttpRequestManager manager(CloudEnvironment::Local, ServiceEndpoints(local, local, local));

    // The largest count over all iterations is checked against 1001: download progress runs 0 to
    // 1000 per mille, and the base drops repeats, so one request can produce at most 1001 changes.
    long mostReports = 0;
    for (auto _ : state) {
        Counter counter;
        // Built through makeProcedure, so dropping it at the end of each iteration detaches it
        // from its request before deletion.
        auto procedure = makeProcedure<cloudtest::DownloadProcedure>(manager, service.baseUrl() + "/files/package.bin",
                                                                     folder / "target.bin");
        procedure->addListener(&counter);
        procedure->start();
        if (counter.waitForEnd() != cloudtest::DownloadProcedure::Done) {
            state.SkipWithError("the download failed");
            break;
        }
        mostReports = std::max(mostReports, counter.progressReports());
    }
    // Every iteration writes the same target, so only the last download's size is checked.
    if (std::filesystem::file_size(folder / "target.bin") != kSize)
        state.SkipWithError("the file has the wrong size");
    if (mostReports > 1001)
        state.SkipWithError("more than 1001 progress reports reached the listener");
    // Each iteration counts the full 64 MiB, e.g. 5 iterations give 320 MiB, so the reported rate
    // is download throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
    state.counters["progress_reports"] = static_cast<double>(mostReports);
}
BENCHMARK(BM_LoopbackDownloadIntoFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
