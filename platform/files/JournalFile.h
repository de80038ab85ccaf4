#pragma once
// An append-only text file that stands in for a service this system does not have: what the
// program asked the service for is written to it, line by line, for a test or a person to read.
// The file is created with mode 0600 at the first append; each append is one write(), so the
// texts of concurrent callers never interleave.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

// A journal's path: the value of the environment variable `variable` when it is an absolute path,
// else `fileName` in the runtime folder; "" when there is neither.
std::string journalPath(const char* variable, const char* fileName);

// Appends a blank and `text` to a journal line, so that the line stays one line and shows where the
// argument begins and ends: in double quotes, with \" \\ \n \r \t and \xNN escapes, when it is
// empty or holds a blank, a quote, a backslash or a control character; as it is otherwise.
void appendJournalArgument(std::string& line, std::string_view text);

class JournalFile {
public:
    // Receives the warning ('W') about a journal that cannot be opened or written.
    using LogHook = std::function<void(char level, const std::string& text)>;

    // `what` names the journal in the warnings ("the injected-input journal"). An empty `path`
    // is a journal that cannot be opened.
    JournalFile(std::string path, std::string what, LogHook log = {});
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    // Appends `text` and returns the number of its bytes written (all of them unless the file
    // cannot be opened or written). The first failure is logged; later ones are not.
    std::size_t append(std::string_view text);

    const std::string& path() const { return path_; }

private:
    bool openLocked();
    void warnOnceLocked(const std::string& text);

    const std::string path_;
    const std::string what_;
    const LogHook log_;
    std::mutex mutex_;
    int fd_ = -1;
    bool warned_ = false;
};

} // namespace platform
