/*
 * Turns a shortcut path into the path it points to. resolve first reads the path's own status
 * without following links. A link's text is read and, when relative, joined to the link's folder.
 * A regular file is read whole and parsed as a desktop entry, whose URL is decoded to a local path
 * or whose program is looked up in PATH. The helpers only turn error numbers into result codes or
 * do one parsing step, and none keeps state between calls.
 */
#include "platform/files/ShortcutResolver.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// A larger regular file is refused with E_FAIL before any of it is read.
constexpr std::size_t kMaxDesktopEntryBytes = 64 * 1024;

HRESULT codeForErrno(int err)
{
    switch (err) {
    case ENOENT:
        return hresultFromWin32(ERROR_FILE_NOT_FOUND);
    case ENOTDIR:
        return hresultFromWin32(ERROR_PATH_NOT_FOUND);
    case EACCES:
    case EPERM:
        return E_ACCESSDENIED;
    default:
        return E_FAIL;
    }
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // "link" gives ".", "/link" gives "/" and "/a/link" gives "/a".
    return slash == 0 ? "/" : path.substr(0, slash);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "file:///a%20b" -> "/a b"; nullopt for anything but a local file URL.
std::optional<std::string> localPathOfUrl(std::string_view url)
{
    constexpr std::string_view scheme = "file://";
    if (url.substr(0, scheme.size()) != scheme)
        return std::nullopt;
    url.remove_prefix(scheme.size());
    if (url.substr(0, 9) == "localhost")
        url.remove_prefix(9);
    if (url.empty() || url.front() != '/')
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '%') {
            // A '%' needs two characters after it; "%2" at the end is refused rather than read
            // past.
            if (i + 2 >= url.size())
                return std::nullopt;
            const int hi = hexValue(url[i + 1]);
            const int lo = hexValue(url[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(url[i]);
        }
    }
    // A decoded %00 would end the path early once it is passed to the system as a C string, so it
    // is refused.
    if (out.find('\0') != std::string::npos)
        return std::nullopt;
    return out;
}

// The program of an Exec line: its first field, with the line's quoting rules.
std::string firstExecField(std::string_view exec)
{
    std::size_t i = 0;
    while (i < exec.size() && (exec[i] == ' ' || exec[i] == '\t'))
        ++i;
    std::string field;
    if (i < exec.size() && exec[i] == '"') {
        // Inside quotes a backslash takes the next character as it is, so \" gives a quote; a
        // missing closing quote takes the rest of the line.
        for (++i; i < exec.size() && exec[i] != '"'; ++i) {
            if (exec[i] == '\\' && i + 1 < exec.size())
                ++i;
            field.push_back(exec[i]);
        }
        return field;
    }
    // Unquoted, the field ends at the first blank: "env X=1 tool" gives "env".
    for (; i < exec.size() && exec[i] != ' ' && exec[i] != '\t'; ++i)
        field.push_back(exec[i]);
    return field;
}

bool isExecutableFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> findInPath(const std::string& program)
{
    if (program.empty())
        return std::nullopt;
    // An absolute program is returned without checking that it exists or can run.
    if (program.front() == '/')
        return program;
    // A relative path with a separator would depend on the current folder, so it is refused.
    if (program.find('/') != std::string::npos)
        return std::nullopt;
    const char* pathEnv = std::getenv("PATH");
    std::string_view dirs = pathEnv ? pathEnv : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        const auto colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
        // Empty and relative entries are skipped, so the current folder is never searched; PATH
        // set to "" finds nothing.
        if (dir.empty() || dir.front() != '/')
            continue;
        std::string candidate = std::string(dir) + "/" + program;
        if (isExecutableFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

struct DesktopEntry {
    bool found = false; // the file has a [Desktop Entry] group
    std::string type, url, exec, tryExec;
};

DesktopEntry parseDesktopEntry(const std::string& text)
{
    DesktopEntry entry;
    bool inGroup = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // Keys count only inside the [Desktop Entry] group. Any other header closes it, and
            // found stays true once that group has appeared.
            inGroup = line == "[Desktop Entry]";
            entry.found = entry.found || inGroup;
            continue;
        }
        if (!inGroup)
            continue;
        const auto eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        std::string_view key = line.substr(0, eq);
        std::string_view value = line.substr(eq + 1);
        // Blanks around the '=' are dropped. A key repeated later in the group replaces the
        // earlier value, and keys such as Exec[de] match none.
        while (!key.empty() && key.back() == ' ')
            key.remove_suffix(1);
        while (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
        if (key == "Type")
            entry.type = value;
        else if (key == "URL")
            entry.url = value;
        else if (key == "Exec")
            entry.exec = value;
        else if (key == "TryExec")
            entry.tryExec = value;
    }
    return entry;
}

} // namespace

HRESULT PosixShortcutResolver::resolve(const std::string& shortcutPath, std::string& target)
{
    if (shortcutPath.empty() || shortcutPath.find('\0') != std::string::npos)
        return E_INVALIDARG;

    struct stat st {};
    // lstat reads the path itself, so a link is handled as a link rather than as the file it
    // names.
    if (lstat(shortcutPath.c_str(), &st) != 0)
        return codeForErrno(errno);

    std::string resolved;
    if (S_ISLNK(st.st_mode)) {
        // One byte more than the reported length, because a result that fills the buffer may be
        // cut short; then the buffer doubles and the read repeats. A reported size of 0 starts at
        // 257 bytes.
        std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 256) + 1);
        for (;;) {
            const ssize_t n = readlink(shortcutPath.c_str(), buf.data(), buf.size());
            if (n < 0)
                return codeForErrno(errno);
            if (static_cast<std::size_t>(n) < buf.size()) {
                resolved.assign(buf.data(), static_cast<std::size_t>(n));
                break;
            }
            buf.resize(buf.size() * 2);
        }
        if (resolved.empty())
            return E_FAIL;
        // Joined as it stands: "../bin/app" under "/opt/x/link" gives "/opt/x/../bin/app". The
        // result is neither cleaned nor followed further.
        if (resolved.front() != '/')
            resolved = folderOf(shortcutPath) + "/" + resolved;
    } else if (S_ISREG(st.st_mode)) {
        if (static_cast<std::size_t>(st.st_size) > kMaxDesktopEntryBytes)
            return E_FAIL;
        std::ifstream in(shortcutPath, std::ios::binary);
        if (!in)
            return E_ACCESSDENIED;
        std::string text(static_cast<std::size_t>(st.st_size), '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // The file may have shrunk since lstat, so the text keeps only the bytes actually read.
        text.resize(static_cast<std::size_t>(in.gcount()));
        const DesktopEntry entry = parseDesktopEntry(text);
        if (!entry.found)
            return E_FAIL;
        std::optional<std::string> path;
        if (entry.type == "Link")
            path = localPathOfUrl(entry.url);
        else if (entry.type == "Application")
            path = findInPath(!entry.tryExec.empty() ? entry.tryExec : firstExecField(entry.exec));
        if (!path)
            return E_FAIL;
        resolved = std::move(*path);
    } else {
        return E_FAIL;
    }

    target = std::move(resolved);
    return S_OK;
}

ShortcutResolver& systemShortcutResolver()
{
    static PosixShortcutResolver resolver;
    return resolver;
}

} // namespace platform
