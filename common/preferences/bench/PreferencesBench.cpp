// The preferences store on a large document: 20 program contexts, every button of 15 models bound
// in each, plus 50 macros. Targets on the development machine: load and save each under 50 ms,
// the actions of one device (getActions, run for every device whenever the foreground program
// changes) under 50 microseconds.
#include "common/catalogue/DeviceCatalogue.h"
#include "common/catalogue/KeyCatalogue.h"
#include "common/preferences/bench/LargePreferencesDocument.h"
#include "common/preferences/PreferencesManager.h"
#include "platform/files/fakes/FakeKnownFolders.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using prefsbench::largeDocument;

// A private folder with the large document saved in it, and a store holding it.
struct Fixture {
    Fixture()
    {
        fillKeyCodeByName();
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/velmora-bench-XXXXXX";
        folder = mkdtemp(pattern.data());
        PreferencesManager::Services s;
        s.folders = &folders;
        s.defaultPreferencesPath = folder + "/velmora_default.json";
        services = s;
        store = std::make_unique<PreferencesManager>(services);
        store->applyRoot(largeDocument());
        store->saveDefault();
    }
    ~Fixture() { std::filesystem::remove_all(folder); }

    platform::FakeKnownFolders folders; // no default program contexts
    std::string folder;
    PreferencesManager::Services services;
    std::unique_ptr<PreferencesManager> store;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_Load(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        PreferencesManager store(f.services);
        benchmark::DoNotOptimize(store.loadDirectory(f.folder));
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.store->saveDefault());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_ToJsonText(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.store->toJsonText());
}
BENCHMARK(BM_ToJsonText)->Unit(benchmark::kMillisecond);

void BM_GetActionsByProgram(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.store->getActionsByProgram(3));
}
BENCHMARK(BM_GetActionsByProgram)->Unit(benchmark::kMillisecond);

// The foreground program has a context of its own, and then one that has none.
void BM_GetActions(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::string path = state.range(0) != 0 ? "C:/Program Files/Vendor 7/program.exe" : "/usr/bin/other";
    for (auto _ : state)
        benchmark::DoNotOptimize(f.store->getActions(2, 3, path, "Document - Editor"));
}
BENCHMARK(BM_GetActions)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
