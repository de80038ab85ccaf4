/*
 * Builds each batch's journal text in memory and appends it with one call. Only inputs whose whole
 * line, newline included, fits in the bytes the journal reports written count as injected. The log
 * hook then gets those lines joined with "; ".
 */
#include "platform/input/JournalInputSink.h"

#include <utility>
#include <vector>

namespace platform {

std::string inputJournalPath()
{
    return journalPath(kInputJournalVariable, kInputJournalFileName);
}

JournalInputSink::JournalInputSink(std::string path, LogHook log)
    : log_(std::move(log)), journal_(std::move(path), "the injected-input journal", log_)
{
}

std::size_t JournalInputSink::send(std::span<const InjectedInput> inputs)
{
    if (inputs.empty())
        return 0;

    std::string text;
    std::vector<std::size_t> lineEnds;
    lineEnds.reserve(inputs.size());
    for (const InjectedInput& input : inputs) {
        text += describeInput(input);
        text += '\n';
        lineEnds.push_back(text.size());
    }

    const std::size_t written = journal_.append(text);

    std::size_t injected = 0;
    // lineEnds holds the offset just past each newline: lines of 20 and 16 bytes give 20 and 36,
    // so a 30-byte write counts one input and a 36-byte write counts two.
    while (injected < lineEnds.size() && lineEnds[injected] <= written)
        ++injected;
    if (injected > 0 && log_) {
        std::string line = "Injected input: ";
        for (std::size_t i = 0, start = 0; i < injected; start = lineEnds[i++]) {
            if (i > 0)
                line += "; ";
            line.append(text, start, lineEnds[i] - 1 - start);
        }
        log_('I', line);
    }
    return injected;
}

} // namespace platform
