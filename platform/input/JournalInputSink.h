#pragma once
// The input sink of this system: there is no desktop session to inject into, so each batch is
// appended to the injected-input journal, one line per input (see describeInput), and handed to
// a log hook. The journal is what people and end-to-end tests read to see what a press did.

#include "platform/input/InputSink.h"
#include "platform/files/JournalFile.h"

#include <functional>
#include <string>

namespace platform {

// The journal's file name in the runtime folder.
inline constexpr const char* kInputJournalFileName = "injected-input.log";
// Environment variable that names another journal file (an absolute path).
inline constexpr const char* kInputJournalVariable = "VELMORA_INPUT_JOURNAL";

// The journal path: $VELMORA_INPUT_JOURNAL when it is an absolute path, else
// kInputJournalFileName in the runtime folder; "" when there is neither.
std::string inputJournalPath();

class JournalInputSink final : public InputSink {
public:
    // Receives a level ('I' a batch, 'W' a journal that cannot be written) and one line of text.
    using LogHook = std::function<void(char level, const std::string& text)>;

    // Appends to the file at `path` (created with mode 0600 at the first batch). An empty path
    // or a file that cannot be opened or written injects nothing: send returns 0 and the first
    // such failure is logged.
    explicit JournalInputSink(std::string path, LogHook log = {});
    JournalInputSink(const JournalInputSink&) = delete;
    JournalInputSink& operator=(const JournalInputSink&) = delete;

    // Writes the batch's lines with one append, so batches of concurrent callers never interleave;
    // returns the number of inputs whose lines were written completely.
    std::size_t send(std::span<const InjectedInput> inputs) override;

    const std::string& path() const { return journal_.path(); }

private:
    const LogHook log_;
    JournalFile journal_;
};

} // namespace platform
