// Cost of the catalogue lookups the executive makes on its input path, and of the URL check on
// the longest text it examines.

#include "common/catalogue/DeviceCatalogue.h"
#include "common/catalogue/KeyCatalogue.h"
#include "common/util/Utilities.h"

#include <benchmark/benchmark.h>

namespace {

void keyNameForCodeAllCodes(benchmark::State& state)
{
    fillKeyCodeByName();
    for (auto _ : state) {
        for (std::int32_t code = 0; code < 256; ++code)
            benchmark::DoNotOptimize(keyNameForCode(code).size());
    }
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(keyNameForCodeAllCodes);

void keyCodeForNameAllNames(benchmark::State& state)
{
    fillKeyCodeByName();
    std::vector<std::string> names;
    for (const auto& [name, code] : keyCodeByName())
        names.push_back(name);
    for (auto _ : state) {
        for (const std::string& name : names)
            benchmark::DoNotOptimize(keyCodeForName(name));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
}
BENCHMARK(keyCodeForNameAllNames);

void modelHasButtonAllPairs(benchmark::State& state)
{
    for (auto _ : state) {
        for (std::int32_t model = 0; model < 20; ++model)
            for (std::int32_t button = 0; button < 43; ++button)
                benchmark::DoNotOptimize(
                    modelHasButton(static_cast<DeviceModel>(model), static_cast<DeviceButton>(button)));
    }
    state.SetItemsProcessed(state.iterations() * 20 * 43);
}
BENCHMARK(modelHasButtonAllPairs);

void deviceButtonFromNameLastRow(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(deviceButtonFromName("keyboard_ai"));
}
BENCHMARK(deviceButtonFromNameLastRow);

// A text of the longest examined length that fails only at its last byte: the worst case for a
// backtracking matcher.
void isUrlLongestNearMiss(benchmark::State& state)
{
    const std::string text = "h/" + std::string(kMaxUrlLength - 3, 'a') + "\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(isUrl(text));
}
BENCHMARK(isUrlLongestNearMiss)->Unit(benchmark::kMillisecond);

} // namespace
