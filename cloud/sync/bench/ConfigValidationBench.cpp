// Validating the large preference document (20 program contexts, every button of 15 models bound
// in each, 50 macros) as the configuration sync does before every upload and after every download:
// the file read, parsed and each context, setting and action read as a record. An upload answer
// runs it on the interface thread. Target on the development machine: under 100 ms.

#include "cloud/sync/ConfigSyncProcedure.h"
#include "common/catalogue/KeyCatalogue.h"
#include "common/preferences/PreferencesManager.h"
#include "common/preferences/bench/LargePreferencesDocument.h"
#include "platform/files/fakes/FakeKnownFolders.h"

#include "BenchFolder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_ValidateLargeConfigFile(benchmark::State& state)
{
    fillKeyCodeByName();
    benchsupport::BenchFolder folder;
    const std::string path = folder / "velmora_default.json";
    // The document as the preferences store writes it.
    platform::FakeKnownFolders folders; // no default program contexts
    PreferencesManager::Services services;
    services.folders = &folders;
    PreferencesManager store(services);
    store.applyRoot(prefsbench::largeDocument());
    if (!store.saveToFile(path)) {
        state.SkipWithError("the document could not be written");
        return;
    }
    for (auto _ : state) {
        if (!ConfigSyncProcedure::validateConfigFile(path)) {
            state.SkipWithError("the document did not validate");
            break;
        }
    }
}
BENCHMARK(BM_ValidateLargeConfigFile)->Unit(benchmark::kMillisecond);

} // namespace
