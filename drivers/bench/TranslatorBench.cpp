// Cost of each translator per report (per packet for the keyboard filter), over a stream of
// generated input that presses, holds and releases buttons and keys, moves, scrolls and tilts.
// Target: well under 100 ns per mouse report.

#include "drivers/translators/KeyboardClassFilter.h"
#include "drivers/translators/MouseReportTranslator.h"
#include "drivers/translators/SpecialKeyTranslator.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

// Keeps the last record so that posting costs what a copy costs.
class BenchHost final : public TranslatorHost {
public:
    // Each benchmark overrides only the slots and fields it measures on top of this default.
    DEVICE_CONFIGURATION config = DEVICE_CONFIGURATION::driverDefault();
    std::int32_t model = 0;
    DEVICE_EVENT last{};
    std::size_t posted = 0;

    const DEVICE_CONFIGURATION& configuration() const override { return config; }
    std::int32_t modelCode() const override { return model; }
    void setModelCode(std::int32_t value) override { model = value; }
    void post(const DEVICE_EVENT& record) override
    {
        last = record;
        // The total posts for the whole run, which runMouse publishes.
        ++posted;
    }
    // Reports a hold timer as present but ignores every start, so timer paths cost just the call
    // and never fire.
    bool hasHoldTimer() const override { return true; }
    void startHoldTimer(std::uint32_t) override {}
};

using Report = std::array<std::uint8_t, 16>;

// Translates the reports round and round, each from a fresh copy (the translator rewrites it).
template <typename Translator>
void runReports(benchmark::State& state, Translator& translator, BenchHost& host, const std::vector<Report>& reports)
{
    std::size_t i = 0;
    for (auto _ : state) {
        // The index wraps modulo the list size, and the fresh copy keeps the source list intact
        // for the next lap.
        Report report = reports[i++ % reports.size()];
        translator.translate(host, report.data(), report.size());
        benchmark::DoNotOptimize(report);
    }
    state.SetItemsProcessed(state.iterations());
}

std::vector<Report> pointerReports(bool extended)
{
    std::vector<Report> reports;
    for (int i = 0; i < 256; ++i) {
        Report r{};
        r[0] = 1;
        const std::size_t base = extended ? 9 : 1;
        // Buttons are held for 8 reports and released for 8; while held, bit 3 joins bit 0 when i
        // is a multiple of 3, so i = 9 gives 0x09.
        r[base] = static_cast<std::uint8_t>((i / 8) % 2 ? 0x01 | (i % 3 == 0 ? 0x08 : 0) : 0);
        // X runs from -3 to 3 as a little-endian 16-bit value: for i = 9, 9 % 7 - 3 = -1 and the
        // next byte is 0xFF.
        r[base + 1] = static_cast<std::uint8_t>(i % 7 - 3);
        r[base + 2] = static_cast<std::uint8_t>(i % 7 < 3 ? 0xFF : 0);
        r[base + 3] = static_cast<std::uint8_t>(i % 5);
        r[base + 5] = static_cast<std::uint8_t>(i % 16 == 0 ? 1 : 0);
        if (extended && i % 64 >= 40 && i % 64 < 48) {
            r[2] = 20; // a tilt now and then
        }
        reports.push_back(r);
    }
    return reports;
}

void runMouse(benchmark::State& state, bool extended)
{
    BenchHost host;
    host.model = 39;
    // Slot 3 is taken out of the report and sent as a record, and wheel speed 20 means a factor of
    // 2.0, since the field counts tenths.
    host.config.actionCodes[3] = DEVICE_CONFIGURATION::kCodeReport;
    host.config.actionCodes[4] = DEVICE_CONFIGURATION::kCodeClickLockButton0;
    host.config.wheelSpeed = 20;
    host.config.pointerScale = 1.25f;
    host.config.flags = DEVICE_CONFIGURATION::kFlagNoPointerHold;
    MouseReportTranslator translator;
    // The mode follows the layout choice, so the extended stream, with buttons at byte 9, runs in
    // mode 1 and the plain one in mode 0.
    translator.setMode(extended ? 1 : 0);
    runReports(state, translator, host, pointerReports(extended));
    state.counters["posted"] = static_cast<double>(host.posted);
}

void BM_MouseReportPlain(benchmark::State& state) { runMouse(state, false); }
void BM_MouseReportExtended(benchmark::State& state) { runMouse(state, true); }

void BM_SpecialKeyReport(benchmark::State& state)
{
    BenchHost host;
    host.model = 58;
    for (std::size_t slot = 0; slot < SpecialKeyTranslator::kSpecialKeyCount; ++slot) {
        host.config.actionCodes[slot] = DEVICE_CONFIGURATION::kCodeReport;
    }
    SpecialKeyTranslator translator;
    // Most press reports are followed by an all-zero report with the same first byte, so releases
    // are timed alongside presses.
    const std::vector<Report> reports = {
        {2, 0xE2}, {2}, {1, 0x08, 0x01, 0x2B}, {1}, {1, 0x00, 0x00, 0x04}, {1}, {5, 0x00, 0x12}, {2, 0x92, 0x01}, {2},
    };
    runReports(state, translator, host, reports);
}

void BM_KeyboardPacket(benchmark::State& state)
{
    BenchHost host;
    host.model = 58;
    // Slot 9 is reported and slot 15 swallowed; the other slots keep the driver default.
    host.config.actionCodes[9] = DEVICE_CONFIGURATION::kCodeReport;
    host.config.actionCodes[15] = DEVICE_CONFIGURATION::kCodeSwallow;
    KeyboardClassFilter filter;
    // Win+Tab, F9, then ordinary typing.
    const std::vector<KEYBOARD_INPUT_DATA> stream = {
        {0, 0x5B, KEY_E0, 0, 0}, {0, 0x0F, KEY_MAKE, 0, 0}, {0, 0x0F, KEY_BREAK, 0, 0}, {0, 0x5B, KEY_E0 | KEY_BREAK, 0, 0},
        {0, 0x43, KEY_MAKE, 0, 0}, {0, 0x43, KEY_BREAK, 0, 0}, {0, 0x1E, KEY_MAKE, 0, 0}, {0, 0x1E, KEY_BREAK, 0, 0},
    };
    std::size_t i = 0;
    for (auto _ : state) {
        KEYBOARD_INPUT_DATA packet = stream[i++ % stream.size()];
        // One packet per call, as the half-open range [packet, packet + 1), so per-packet cost is
        // timed; the filter's own state carries over between calls and laps.
        filter.filter(host, &packet, &packet + 1);
        benchmark::DoNotOptimize(packet);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_MouseReportPlain);
BENCHMARK(BM_MouseReportExtended);
BENCHMARK(BM_SpecialKeyReport);
BENCHMARK(BM_KeyboardPacket);
