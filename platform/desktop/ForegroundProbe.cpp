/*
 * Reads and writes the foreground file. A reading fills a cache of window, path and title that the
 * two lookups answer from, and writing builds the same three lines and replaces the file through
 * the system file writer.
 */
#include "platform/desktop/ForegroundProbe.h"

#include "platform/files/AtomicFileWriter.h"
#include "platform/files/RuntimeFolder.h"

#include <charconv>
#include <fstream>
#include <iterator>

namespace platform {
namespace {

// The line of `text` that starts at `pos` (without its end), moving `pos` past it.
std::string nextLine(const std::string& text, std::size_t& pos)
{
    // Past the end gives an empty line, so a file with fewer than three lines leaves the path or
    // title empty.
    if (pos >= text.size())
        return {};
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos)
        end = text.size();
    std::string line = text.substr(pos, end - pos);
    // This may put pos one past the size when the last line has no end; the check above then
    // yields an empty line.
    pos = end + 1;
    // Dropping a trailing carriage return makes a file with CRLF line ends read the same.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace

FileForegroundProbe::FileForegroundProbe(std::string file) : file_(std::move(file)) {}

WindowId FileForegroundProbe::foregroundRootWindow()
{
    // The cache is cleared first, so any failed reading leaves programPath and windowTitle
    // answering "".
    window_ = 0;
    path_.clear();
    title_.clear();
    std::ifstream in(file_, std::ios::binary);
    if (!in)
        return 0;
    std::string text;
    // Reading one byte more than the limit shows an overlong file: 8193 bytes read means it is
    // larger than kMaxFileSize.
    text.resize(kMaxFileSize + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileSize)
        return 0;

    std::size_t pos = 0;
    const std::string window = nextLine(text, pos);
    WindowId id = 0;
    // The whole first line must be the number: "42" passes, while "42 ", "0x2a" and "0" give no
    // window.
    const auto [end, error] = std::from_chars(window.data(), window.data() + window.size(), id);
    if (error != std::errc() || end != window.data() + window.size() || id == 0)
        return 0;
    window_ = id;
    path_ = nextLine(text, pos);
    title_ = nextLine(text, pos);
    return window_;
}

std::string FileForegroundProbe::programPath(WindowId window)
{
    // Only the window of the last reading, and never window 0, gets the cached answer.
    return window != 0 && window == window_ ? path_ : std::string();
}

std::string FileForegroundProbe::windowTitle(WindowId window)
{
    return window != 0 && window == window_ ? title_ : std::string();
}

std::optional<std::string> defaultForegroundFile()
{
    const std::optional<std::string> folder = runtimeFolder();
    if (!folder)
        return std::nullopt;
    return *folder + "/vlmforeground";
}

bool writeForegroundFile(const std::string& file, WindowId window, const std::string& programPath,
                         const std::string& title)
{
    // A line break would shift the three-line layout the reader expects.
    if (programPath.find_first_of("\r\n") != std::string::npos || title.find_first_of("\r\n") != std::string::npos)
        return false;
    const std::string content = std::to_string(window) + "\n" + programPath + "\n" + title + "\n";
    // replace yields a zero value when it succeeds, which the negation turns into true.
    return !systemFileWriter().replace(file, content);
}

} // namespace platform
