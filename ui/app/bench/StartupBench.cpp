// Start-up of the configuration program on the large preference document: the application
// manager's construction (folders, settings, managers), parsing a command line, and init (the
// user's document loaded, the IPC client started, the start language applied). Target on the
// development machine: under 100 ms for the three together.
#include "common/preferences/bench/LargePreferencesDocument.h"
#include "common/system/ApplicationSettings.h"
#include "platform/sockets/fakes/FakeLocalSocketLayer.h"
#include "platform/time/fakes/FakeSleeper.h"
#include "ui/app/ApplicationManager.h"
#include "ui/app/CommandLineManager.h"

#include "UiBenchSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// A private user folder holding the large document as the user's preference file.
struct Fixture : uibench::UserFolder {
    Fixture()
    {
        PreferencesManager store(storeServices());
        store.applyRoot(prefsbench::largeDocument());
        store.saveDefault();
    }
};

Fixture& fixture()
{
    uibench::application("ui_startup_bench"); // the language's catalogue is installed into it
    static Fixture f;
    return f;
}

void BM_ConstructParseInit(benchmark::State& state)
{
    Fixture& f = fixture();
    const char* arguments[] = {"velmoraUi", "-devModel", "4", "-lang", "de"};
    for (auto _ : state) {
        state.PauseTiming();
        auto sockets = std::make_unique<platform::FakeLocalSocketLayer>();
        auto sleeper = std::make_unique<platform::FakeSleeper>();
        state.ResumeTiming();

        PreferencesManager store(f.storeServices());
        ApplicationSettings settings(f.writer);
        auto manager = std::make_unique<ApplicationManager>(f.managerServices(store, settings, *sockets, *sleeper));
        manager->commandLineManager()->parse(5, arguments);
        benchmark::DoNotOptimize(manager->init());

        state.PauseTiming();
        if (store.loadedVersion() != 102)
            state.SkipWithError("the large document was not loaded");
        manager->cleanup();
        manager.reset();
        sleeper->release();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConstructParseInit)->Unit(benchmark::kMillisecond);

} // namespace
