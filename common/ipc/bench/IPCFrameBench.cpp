// Writing and reassembling a large preferences frame (type 3) as the reader receives it, in
// reads of 2048 bytes. Reassembly must run at memory speed and grow linearly with the size of
// the frame, whatever the number of reads.

#include "common/ipc/IPCFrameReassembler.h"
#include "common/ipc/IPCPrefsUpdateMessage.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr std::size_t kReadSize = 2048;

// Preferences-like text of `size` bytes, with frame markers inside as real documents can have.
std::string documentText(std::size_t size)
{
    const std::string sample = R"({"ActionType":42,"Command":"run #_ now","Comment":"macro #_copy","DeviceButton":"Left"},)";
    std::string text;
    text.reserve(size + sample.size());
    while (text.size() < size)
        text += sample;
    text.resize(size);
    return text;
}

std::vector<std::uint8_t> frameOfSize(std::size_t size)
{
    IPCPrefsUpdateMessage message;
    message.setMessageText(documentText(size));
    return message.toBytes();
}

void BM_EncodePrefsFrame(benchmark::State& state)
{
    IPCPrefsUpdateMessage message;
    message.setMessageText(documentText(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        std::vector<std::uint8_t> frame = message.toBytes();
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_ReassemblePrefsFrame(benchmark::State& state)
{
    const std::vector<std::uint8_t> frame = frameOfSize(static_cast<std::size_t>(state.range(0)));
    IPCFrameReassembler frames;
    std::size_t handed = 0;
    for (auto _ : state) {
        for (std::size_t at = 0; at < frame.size(); at += kReadSize) {
            frames.append(frame.data() + at, std::min(kReadSize, frame.size() - at));
            for (auto f = frames.next(); !f.empty(); f = frames.next())
                handed += f.size();
        }
    }
    if (handed != frame.size() * state.iterations())
        state.SkipWithError("a frame was lost");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.size()));
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_EncodePrefsFrame)->Arg(1 << 20);
// 1 MiB is the target; the other sizes show that the time grows linearly with the reads.
BENCHMARK(BM_ReassemblePrefsFrame)->Arg(1 << 16)->Arg(1 << 20)->Arg(1 << 23)->Complexity(benchmark::oN);
