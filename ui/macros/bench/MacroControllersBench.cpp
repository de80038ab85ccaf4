// The macro controllers' rebuild on the interface thread after every preference notification, on 50
// macros of 5 groups of 10 steps each, when the notification changed nothing (every controller is
// kept). Target on the development machine:
//   the macro and group controllers' rebuild on prefsUpdated               under 1 ms
// and for comparison the whole notification as the application controller handles it (its
// profile lists, then the macro controllers rebound on the next turn of the event loop).
#include "ui/app/ApplicationController.h"
#include "ui/app/ApplicationManager.h"
#include "ui/macros/MacroController.h"

#include "UiBenchSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kMacros = 50;
constexpr int kGroups = 5;
constexpr int kSteps = 10;

json macroDocument()
{
    json macros = json::array();
    for (int m = 0; m < kMacros; ++m) {
        json groups = json::array();
        for (int g = 1; g <= kGroups; ++g) {
            json steps = json::array();
            for (int s = 0; s < kSteps; ++s)
                steps.push_back({{"ActionType", s % 2 == 0 ? "keypress" : "click"}, {"KeyCode", "KEY_A"},
                                 {"UseCtrl", s % 3 == 0}, {"StartDelay", 0}, {"Repeat", 1}, {"DelayRepeat", 10 * s}});
            groups.push_back({{"MacroGroupID", g}, {"Actions", steps}});
        }
        macros.push_back({{"Name", "Macro " + std::to_string(m)}, {"DeviceType", "drevano"}, {"MacroGroups", groups}});
    }
    return {{"MajorVersion", 1}, {"MinorVersion", 2}, {"Macros", macros}};
}

// The document in a store, and an application controller with its macro controllers following it.
struct Fixture : uibench::ControllerRig {
    Fixture() { start(macroDocument()); }

    // Every macro, group and step has its controller.
    bool looksRight()
    {
        std::size_t steps = 0;
        for (int m = 0; m < kMacros; ++m) {
            const MacroController* macro = controller->getMacroController(QString("Macro %1").arg(m));
            if (macro == nullptr)
                return false;
            for (const auto& group : macro->groupControllers())
                steps += group->actionControllers().size();
        }
        return steps == std::size_t(kMacros * kGroups * kSteps);
    }
    const MacroGroupActionController* firstStep() const
    {
        return controller->getMacroController("Macro 0")->groupControllers()[0]->actionControllers()[0].get();
    }
};

Fixture& fixture()
{
    uibench::application("ui_macro_bench");
    static Fixture f;
    return f;
}

void BM_MacroRebuildOnPrefsUpdated(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.looksRight())
        state.SkipWithError("the macro controllers were not made");
    const MacroGroupActionController* kept = f.firstStep();
    for (auto _ : state)
        emit f.controller->prefsUpdated();
    if (f.firstStep() != kept)
        state.SkipWithError("a step controller was made again");
}
BENCHMARK(BM_MacroRebuildOnPrefsUpdated)->Unit(benchmark::kMicrosecond);

void BM_WholeStoreNotification(benchmark::State& state)
{
    Fixture& f = fixture();
    const MacroGroupActionController* kept = f.firstStep();
    for (auto _ : state)
        f.notify();
    if (f.firstStep() != kept)
        state.SkipWithError("a step controller was made again");
}
BENCHMARK(BM_WholeStoreNotification)->Unit(benchmark::kMicrosecond);

} // namespace
