/*
 * Chooses journal file paths, formats journal arguments, and appends text to a journal file. A
 * path comes from an environment variable when that holds an absolute path, otherwise from the
 * runtime folder, otherwise it is empty. JournalFile opens its file lazily on the first append
 * under its mutex and keeps the descriptor open. It reports at most one warning through its log
 * hook over its lifetime.
 */
#include "platform/files/JournalFile.h"
#include "platform/files/Environment.h"
#include "platform/files/RuntimeFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace platform {

std::string journalPath(const char* variable, const char* fileName)
{
    if (std::string path = absolutePathFromEnv(variable); !path.empty())
        return path;
    if (const std::optional<std::string> folder = runtimeFolder())
        return *folder + '/' + fileName;
    return {};
}

namespace {

// An empty argument is quoted so that it stays visible in the line; bytes of 0x80 and above pass
// unquoted.
bool needsQuotes(std::string_view text)
{
    if (text.empty())
        return true;
    for (const unsigned char c : text) {
        if (c <= ' ' || c == '"' || c == '\\' || c == 0x7f)
            return true;
    }
    return false;
}

} // namespace

void appendJournalArgument(std::string& line, std::string_view text)
{
    line += ' ';
    if (!needsQuotes(text)) {
        line += text;
        return;
    }
    line += '"';
    for (const unsigned char c : text) {
        switch (c) {
        case '"': line += "\\\""; break;
        case '\\': line += "\\\\"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        case '\t': line += "\\t"; break;
        default:
            // The byte 0x01 becomes \x01: four characters plus the NUL that snprintf needs.
            if (c < ' ' || c == 0x7f) {
                char escaped[5];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
                line += escaped;
            } else {
                line += static_cast<char>(c);
            }
        }
    }
    line += '"';
}

JournalFile::JournalFile(std::string path, std::string what, LogHook log)
    : path_(std::move(path)), what_(std::move(what)), log_(std::move(log))
{
}

JournalFile::~JournalFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// Callers hold mutex_; after a failure fd_ stays negative, so the open is tried again on the next
// append.
bool JournalFile::openLocked()
{
    if (fd_ >= 0)
        return true;
    if (path_.empty()) {
        warnOnceLocked("No folder for " + what_);
        return false;
    }
    // O_APPEND puts every write at the current end of the file.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        warnOnceLocked("Cannot open " + what_ + " " + path_ + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

void JournalFile::warnOnceLocked(const std::string& text)
{
    if (warned_ || !log_)
        return;
    warned_ = true;
    log_('W', text);
}

std::size_t JournalFile::append(std::string_view text)
{
    std::lock_guard lock(mutex_);
    if (text.empty() || !openLocked())
        return 0;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes stops the loop; the caller gets the count written so far.
        if (n <= 0) {
            warnOnceLocked("Cannot write " + what_ + " " + path_ + ": "
                           + (n < 0 ? std::strerror(errno) : "nothing written"));
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    return written;
}

} // namespace platform
