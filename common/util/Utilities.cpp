/*
 * Implements the helpers declared in Utilities.h on top of POSIX file calls, std::filesystem,
 * std::regex and OpenSSL's EVP digest interface. File reads go through RegularFile, which opens
 * without blocking and checks the file type on the open descriptor. md5OfFile and readRegularFile
 * both stream that descriptor in fixed blocks; md5OfFile feeds an MD5 context made by startMd5 and
 * closed by finishMd5. On the UTF-8 side, isValidUtf8 and utf8ToUtf16 both call utf8SequenceLength
 * before touching a sequence, while utf16ToUtf8 pairs surrogates itself and encodes through
 * appendUtf8.
 */
#include "common/util/Utilities.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <locale>
#include <memory>
#include <regex>
#include <sstream>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>

namespace {

// A path the system can be asked about: not empty and without a NUL byte, which would cut the
// path short and make the call act on another file.
bool isUsablePath(const std::string& path)
{
    // Checked before a path reaches open() or the file-status calls, which read c_str() only up to
    // its first NUL byte.
    return !path.empty() && path.find('\0') == std::string::npos;
}

// An open regular file, closed when it goes. Opening never blocks (a FIFO would wait for a
// writer) and anything but a regular file (FIFO, device, folder, socket) is refused after opening,
// so the test and the reading concern the same file.
class RegularFile {
public:
    // fd_ stays -1 on an unusable path or a failed open, and is reset to -1 when fstat fails, so
    // opened() is the one test callers make before regular() and size().
    explicit RegularFile(const std::string& path)
    {
        if (!isUsablePath(path))
            return;
        // Reads from regular files behave the same with O_NONBLOCK set, so the flag only changes
        // how special files open; O_CLOEXEC keeps the descriptor out of child processes and
        // O_NOCTTY keeps a terminal from becoming the controlling one.
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd_ < 0)
            return;
        struct stat st {};
        if (::fstat(fd_, &st) != 0) {
            close();
            return;
        }
        regular_ = S_ISREG(st.st_mode);
        // st_size is kept only for regular files; other types report 0, and every caller refuses
        // them before looking at the size.
        size_ = regular_ ? static_cast<std::uint64_t>(st.st_size) : 0;
    }
    ~RegularFile() { close(); }
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool opened() const { return fd_ >= 0; }
    bool regular() const { return regular_; }
    std::uint64_t size() const { return size_; }

    // Reads up to `size` bytes; the count read, 0 at the end, -1 on an error.
    ssize_t read(char* buffer, std::size_t size)
    {
        // A read interrupted by a signal is retried; every other result, a short count included,
        // goes back to the caller, which loops until 0.
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, size);
            if (n >= 0 || errno != EINTR)
                return n;
        }
    }

private:
    void close()
    {
        // Runs both after a failed fstat and in the destructor; resetting fd_ to -1 makes the
        // second call do nothing.
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    int fd_ = -1;
    bool regular_ = false;
    std::uint64_t size_ = 0;
};

bool isSpace(unsigned char c)
{
    // The C-locale white space: blank, plus the control bytes tab through carriage return, which
    // sit next to one another in ASCII.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

unsigned char foldCase(unsigned char c)
{
    // Every byte outside 'A'..'Z', including all bytes above 0x7F, comes back unchanged.
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// The pattern of isUrl(), matched against the whole text.
const std::regex& urlPattern()
{
    // libstdc++ matches by backtracking unless asked for its automaton matcher, and backtracking
    // through this pattern takes time cubic in the text's length (tens of seconds for 2 KB that
    // fail near the end). The automaton accepts exactly the same texts in linear time.
#if defined(__GLIBCXX__)
    constexpr auto flags = std::regex::ECMAScript | std::regex_constants::__polynomial;
#else
    constexpr auto flags = std::regex::ECMAScript;
#endif
    // Compiled on the first call only; a function-local static is initialised once even when
    // threads race, and later calls share it read-only.
    static const std::regex pattern(
        R"(^((http[s]?|ftp):\/)?\/?([^:\/\s]+)(\:[0-9]{0,5})?((\/\w+)*\/)([\w\-\.]+[^#?\s]+)(.*)?(#[\w\-]+)?$)",
        flags);
    return pattern;
}

struct DigestContextDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextDeleter>;

// Gives an empty pointer when allocation or EVP_DigestInit_ex fails, so callers test one value and
// the deleter still frees a context that failed to initialise.
DigestContext startMd5()
{
    DigestContext ctx(EVP_MD_CTX_new());
    if (ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1)
        ctx.reset();
    return ctx;
}

// The finished digest as upper-case hexadecimal; "" when the digest cannot be finished.
std::string finishMd5(EVP_MD_CTX* ctx)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    // The buffer holds any digest size; for MD5, length comes back as 16, giving 32 digits.
    if (EVP_DigestFinal_ex(ctx, digest.data(), &length) != 1)
        return {};
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        // Each byte becomes two digits, high nibble first: 0x9E gives "9E".
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0x0F]);
    }
    return out;
}

bool isHighSurrogate(char32_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}

bool isLowSurrogate(char32_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

} // namespace

bool fileExists(const std::string& path)
{
    if (!isUsablePath(path))
        return false;
    // The error_code overload reports failure through ec instead of throwing, and is_regular_file
    // then returns false, so a missing file, an unreadable status and a dangling link all give
    // false.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

void removeIfExists(const std::string& path)
{
    // unlink() removes files only, so a folder put in the file's place in the meantime stays.
    if (fileExists(path))
        ::unlink(path.c_str());
}

std::int64_t currentTimeMs()
{
    using namespace std::chrono;
    // system_clock gives wall-clock time, so successive values can step back when the system clock
    // is set.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int32_t parseTime(const std::string& text, std::string format)
{
    if (text.empty())
        return 0;
    std::tm tm{};
    std::istringstream in(text);
    // The classic locale keeps the parse independent of the program's global locale.
    in.imbue(std::locale::classic());
    in >> std::get_time(&tm, format.c_str());
    if (in.fail())
        return 0;
    // Set after parsing so mktime reads the fields as standard time even for a summer date; -1
    // would let it decide on daylight saving itself.
    tm.tm_isdst = 0;
    const std::time_t seconds = std::mktime(&tm);
    // A failed mktime returns -1, which comes through the narrowing as -1.
    return static_cast<std::int32_t>(seconds);
}

bool isUrl(const std::string& text)
{
    // The length cap bounds matching time before the regex runs; a text of exactly kMaxUrlLength
    // bytes is still matched.
    if (text.empty() || text.size() > kMaxUrlLength)
        return false;
    try {
        return std::regex_match(text, urlPattern());
    } catch (...) {
        // The matcher gave up (complexity, stack or memory): not a URL.
        return false;
    }
}

std::string md5OfFile(const std::string& path)
{
    // Opened once and typed on that descriptor, so only what was a regular file at open time is
    // hashed.
    RegularFile file(path);
    if (!file.opened() || !file.regular())
        return {};
    DigestContext ctx = startMd5();
    if (!ctx)
        return {};
    // 1 << 18 = 262144 bytes on the heap, refilled by each read until read() returns 0.
    std::vector<char> block(1 << 18);
    for (;;) {
        const ssize_t got = file.read(block.data(), block.size());
        // Only the end of the file may stop the loop: a read error must not pass for the digest
        // of what was read before it.
        if (got < 0)
            return {};
        if (got == 0)
            break;
        if (EVP_DigestUpdate(ctx.get(), block.data(), static_cast<std::size_t>(got)) != 1)
            return {};
    }
    return finishMd5(ctx.get());
}

FileReadResult readRegularFile(const std::string& path, std::uint64_t maxBytes, std::string& content)
{
    // Cleared first so every failing return, CannotOpen included, leaves content empty.
    content.clear();
    RegularFile file(path);
    if (!file.opened())
        return FileReadResult::CannotOpen;
    if (!file.regular())
        return FileReadResult::NotRegular;
    // The open-time size is compared before any read, and a size equal to maxBytes passes: a
    // 3-byte file is Ok with maxBytes 3 and TooLarge with 2.
    if (file.size() > maxBytes)
        return FileReadResult::TooLarge;
    try {
        // Reserving the open-time size reads an unchanged file with one allocation; a bad_alloc
        // thrown here becomes ReadError in the catch below.
        content.reserve(static_cast<std::size_t>(file.size()));
        // 1 << 16 = 65536 bytes on the stack for each call, apart from content's own memory.
        char block[1 << 16];
        for (;;) {
            const ssize_t got = file.read(block, sizeof block);
            if (got < 0) {
                content.clear();
                return FileReadResult::ReadError;
            }
            if (got == 0)
                return FileReadResult::Ok;
            // The file may have grown since it was opened.
            if (content.size() + static_cast<std::size_t>(got) > maxBytes) {
                content.clear();
                // Gives back the reserved memory, which can be as large as maxBytes, since the
                // caller receives nothing.
                content.shrink_to_fit();
                return FileReadResult::TooLarge;
            }
            content.append(block, static_cast<std::size_t>(got));
        }
    } catch (const std::bad_alloc&) {
        content.clear();
        content.shrink_to_fit();
        return FileReadResult::ReadError;
    }
}

std::string md5OfString(const std::string& text)
{
    // An empty text gives "", not the digest of zero bytes that md5OfFile gives for an empty file.
    if (text.empty())
        return {};
    DigestContext ctx = startMd5();
    if (!ctx || EVP_DigestUpdate(ctx.get(), text.data(), text.size()) != 1)
        return {};
    return finishMd5(ctx.get());
}

namespace {

bool isNumber(std::string_view part)
{
    return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The next part of a version text from `pos` on (up to the next "." or the end); "0" past the end
// and for an empty part.
std::string_view versionPart(std::string_view text, std::size_t& pos)
{
    // Once a text is used up, pos is size + 1, so it keeps yielding "0" and the shorter version is
    // padded with zero parts.
    if (pos > text.size())
        return "0";
    // With no further dot, dot is size() and the part is the rest of the text; for "1.10" from pos
    // 2, dot is 4, the part is "10" and pos becomes 5.
    const std::size_t dot = std::min(text.find('.', pos), text.size());
    const std::string_view part = text.substr(pos, dot - pos);
    pos = dot + 1;
    return part.empty() ? "0" : part;
}

int sign(int value)
{
    // Maps any int to -1, 0 or 1: for -7 it is 0 - 1 = -1.
    return (value > 0) - (value < 0);
}

} // namespace

int compareVersions(std::string_view a, std::string_view b)
{
    std::size_t posA = 0;
    std::size_t posB = 0;
    // Runs while either text has parts left: "1.5" against "1.5.0" ends by comparing a padded "0"
    // with "0", and "" against "" makes one pass over "0" and "0".
    while (posA <= a.size() || posB <= b.size()) {
        std::string_view partA = versionPart(a, posA);
        std::string_view partB = versionPart(b, posB);
        if (isNumber(partA) && isNumber(partB)) {
            // Stripping leading zeros turns "05" into "5" and an all-zero part into an empty one;
            // then the count of digits orders numbers of any size without converting them, so "10"
            // with two digits beats "9" with one.
            partA.remove_prefix(std::min(partA.find_first_not_of('0'), partA.size()));
            partB.remove_prefix(std::min(partB.find_first_not_of('0'), partB.size()));
            if (partA.size() != partB.size())
                return partA.size() < partB.size() ? -1 : 1;
        }
        // Equal-length digit strings order correctly byte by byte, and any other pair lands here
        // directly: "9a" against "10" compares '9' with '1' and is newer.
        if (const int order = partA.compare(partB); order != 0)
            return sign(order);
    }
    return 0;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // An empty `from` would match at every position and the loop would never end.
    if (from.empty())
        return;
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Moving past the inserted text keeps it from being searched: "aaa" with "a" to "aa" gives
        // "aaaaaa".
        pos += to.size();
    }
}

bool iequals(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldCase(static_cast<unsigned char>(a[i])) != foldCase(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

void trim(std::string& text)
{
    std::size_t end = text.size();
    // The tail is measured first and the head only inside [0, end), so an all-space text ends with
    // end and begin both 0. Erasing the tail before the head keeps begin a valid index.
    while (end > 0 && isSpace(static_cast<unsigned char>(text[end - 1])))
        --end;
    std::size_t begin = 0;
    while (begin < end && isSpace(static_cast<unsigned char>(text[begin])))
        ++begin;
    text.erase(end);
    text.erase(0, begin);
}

std::vector<std::uint8_t> xorBytes(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    std::vector<std::uint8_t> out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(a[i] ^ b[i]);
    return out;
}

std::size_t utf8SequenceLength(const unsigned char* p, const unsigned char* end)
{
    const unsigned char lead = p[0];
    // Every continuation read is checked against `available`, so a sequence cut short by the end
    // gives 0 instead of reading past the text.
    const auto available = static_cast<std::size_t>(end - p);
    const auto inRange = [&](std::size_t i, unsigned char low, unsigned char high) {
        return i < available && p[i] >= low && p[i] <= high;
    };
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF)
        return inRange(1, 0x80, 0xBF) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // After 0xE0 the second byte must be at least 0xA0, which refuses overlong forms. After
        // 0xED it must be at most 0x9F, which refuses encoded surrogates such as "\xED\xA0\x80".
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return inRange(1, low, high) && inRange(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // After 0xF0 the second byte must be at least 0x90, which refuses overlong forms. After
        // 0xF4 it must be at most 0x8F, which stops at U+10FFFF, so "\xF4\x90\x80\x80" gives 0.
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return inRange(1, low, high) && inRange(2, 0x80, 0xBF) && inRange(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

bool isValidUtf8(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p != end) {
        const std::size_t length = utf8SequenceLength(p, end);
        if (length == 0)
            return false;
        p += length;
    }
    return true;
}

void appendUtf8(std::string& out, char32_t cp)
{
    // The code point's range picks the sequence length; U+00E9 takes the two-byte branch: 0xC0 |
    // (0xE9 >> 6) = 0xC3, then 0x80 | (0xE9 & 0x3F) = 0xA9.
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::optional<std::string> utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (isHighSurrogate(cp)) {
            if (i + 1 == text.size() || !isLowSurrogate(text[i + 1]))
                return std::nullopt;
            // The pair becomes one code point, and i moves past the low half: D83D DE00 gives
            // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (isLowSurrogate(cp)) {
            return std::nullopt;
        }
        appendUtf8(out, cp);
    }
    return out;
}

std::optional<std::u16string> utf8ToUtf16(std::string_view text)
{
    // Indexed by the sequence length, which is 1 to 4 here because a length of 0 returns first.
    static constexpr unsigned char leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    std::u16string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p != end) {
        const std::size_t length = utf8SequenceLength(p, end);
        if (length == 0)
            return std::nullopt;
        char32_t cp = p[0] & leadMask[length];
        for (std::size_t k = 1; k < length; ++k)
            cp = (cp << 6) | (p[k] & 0x3F);
        p += length;
        // Code points above U+FFFF are split into a pair: U+1F600 minus 0x10000 is 0xF600, giving
        // 0xD800 + 0x3D and 0xDC00 + 0x200.
        if (cp >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

platform::HRESULT resolveShortcutTarget(platform::ShortcutResolver& resolver, const std::u16string& path,
                                        std::string& target)
{
    // Converted before the resolver is called, so a path that is not valid UTF-16 returns
    // E_INVALIDARG with no call made.
    const std::optional<std::string> narrowPath = utf16ToUtf8(path);
    if (!narrowPath)
        return platform::E_INVALIDARG;
    // Resolving into a local leaves target untouched on every failure; it is moved in only after
    // both checks pass.
    std::string resolved;
    const platform::HRESULT code = resolver.resolve(*narrowPath, resolved);
    if (code != platform::S_OK)
        return code;
    // The target goes back to the wide-character world, so it must be text.
    if (!isValidUtf8(resolved))
        return platform::E_FAIL;
    target = std::move(resolved);
    return platform::S_OK;
}

platform::HRESULT resolveShortcutTarget(const std::u16string& path, std::string& target)
{
    // Uses the resolver from platform::systemShortcutResolver(); the other overload takes any
    // resolver, such as a test fake.
    return resolveShortcutTarget(platform::systemShortcutResolver(), path, target);
}
