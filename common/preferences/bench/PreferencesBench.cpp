// The preferences store on a large document: 20 program contexts, every button of 15 models bound
// in each, plus 50 macros. Targets on the development machine: load and save each under 50 ms,
// the actions of one device (getActions, run for every device whenever the foreground program
// changes) under 50 microseconds.
#include "common/catalogue/DeviceCatalogue.h"
#include "common/catalogue/KeyCatalogue.h"
#include "common/preferences/PreferencesManager.h"
#include "platform/fakes/FakeKnownFolders.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kContexts = 20;
constexpr int kMacros = 50;
const int kModels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 17, 18};

std::string programPath(int context)
{
    return "C:\\Program Files\\Vendor " + std::to_string(context) + "\\program.exe";
}

json largeDocument()
{
    json contexts = json::array();
    for (int c = 0; c < kContexts; ++c)
        contexts.push_back({{"ConfigName", "Program " + std::to_string(c)}, {"ProgramContextPath", programPath(c)}});

    json macros = json::array();
    for (int m = 0; m < kMacros; ++m) {
        json groups = json::array();
        for (int g = 1; g <= 3; ++g) {
            json steps = json::array();
            for (int s = 0; s < 4; ++s)
                steps.push_back({{"ActionType", "keypress"}, {"KeyCode", "KEY_A"}, {"UseCtrl", s % 2 == 0}});
            groups.push_back({{"MacroGroupID", g}, {"Actions", steps}});
        }
        macros.push_back({{"Name", "Macro " + std::to_string(m)}, {"DeviceType", "drevano"}, {"MacroGroups", groups}});
    }

    json actions = json::array();
    const char* types[] = {"click", "keypress", "copy", "paste", "RunMacro", "command"};
    for (int c = 0; c < kContexts; ++c) {
        for (const int model : kModels) {
            const auto family = modelDeviceTypes().at(static_cast<DeviceModel>(model));
            for (int button = 0; button < 42; ++button) {
                const char* type = types[(c + model + button) % 6];
                actions.push_back({
                    {"DeviceType", deviceTypeName(family)},
                    {"DeviceModel", deviceModelName(static_cast<DeviceModel>(model))},
                    {"DeviceButton", deviceButtonName(static_cast<DeviceButton>(button))},
                    {"ActionType", type},
                    {"KeyCode", "KEY_F5"},
                    {"MacroToRun", "Macro " + std::to_string(button)},
                    {"Command", "C:\\Tools\\tool.exe"},
                    {"AppContextConfig", "Program " + std::to_string(c)},
                    {"AppWindowName", button % 7 == 0 ? "Document - Editor" : ""},
                });
            }
        }
    }
    json settings = json::array();
    for (const int model : kModels) {
        const auto family = modelDeviceTypes().at(static_cast<DeviceModel>(model));
        settings.push_back({{"DeviceType", deviceTypeName(family)},
                            {"DeviceModel", deviceModelName(static_cast<DeviceModel>(model))},
                            {"Sensitivity", 40 + model}});
    }
    return {{"MajorVersion", 1}, {"MinorVersion", 2}, {"Comment", "benchmark"},
            {"AppContextConfigurations", contexts}, {"Macros", macros},
            {"CustomPreferences", {{"Settings", settings}, {"Actions", actions}}}};
}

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
