#pragma once
// Replacing a file's whole content at once: the new content goes to a temporary file in the same
// folder, which is flushed to disk and then renamed over the old file. A reader, a crash or a
// full disk therefore sees either the old file or the new one, never a part of either.

#include <string>
#include <string_view>
#include <system_error>

namespace platform {

class AtomicFileWriter {
public:
    virtual ~AtomicFileWriter() = default;

    // Makes `content` the content of `path`. Returns an empty code on success. On failure `path`
    // is as it was, no temporary file is left behind, and the code tells what failed.
    virtual std::error_code replace(const std::string& path, std::string_view content) = 0;
};

// The temporary file is ".<name>.XXXXXX" beside `path`, created with mode 0600 (so only the user
// can read the new file) and locked by its writer until the rename; the folder is synced after the
// rename. Before writing, the temporary files of `path` that writers killed mid-save left behind
// (the user's own regular files of that name pattern, held by no writer, at least 2 s old) are
// removed, so crashes during saves never pile up copies.
class PosixAtomicFileWriter : public AtomicFileWriter {
public:
    std::error_code replace(const std::string& path, std::string_view content) override;

protected:
    // Runs when the new content is complete and on disk in `tempPath`, before the rename. An
    // error stops the replacement there (tests stand in a crash or a failure at that point).
    virtual std::error_code beforeRename(const std::string& /*tempPath*/) { return {}; }
};

// The writer the programs use.
AtomicFileWriter& systemFileWriter();

} // namespace platform
