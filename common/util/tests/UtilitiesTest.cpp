/*
 * Google Test cases for the helpers of Utilities.h. Most cases are a table of inputs and expected
 * results, run in a loop with the input in the failure message. File cases build files, folders,
 * links and FIFOs in a testsupport::TempDir, and several pass a path cut by a NUL byte to show it
 * is refused. The shortcut cases use a fake resolver that records each path it receives, plus one
 * run through the system resolver on a plain text file.
 */
#include "common/util/Utilities.h"

#include "TempDir.h"
#include "platform/files/fakes/FakeShortcutResolver.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using platform::HRESULT;

namespace {

// A path with a NUL byte inside: the system would see only the part before it.
std::string withNul(const fs::path& path, const std::string& tail = "junk")
{
    // The NUL is added as std::string(1, '\0') because a string literal would end at it; the
    // system would see only the path before it.
    return path.string() + std::string(1, '\0') + tail;
}

} // namespace

TEST(Utilities, FileExistsOnlyForRegularFiles)
{
    testsupport::TempDir dir;
    const fs::path file = dir.write("file.txt", "x");
    fs::create_directory(dir / "folder");
    // One link to a real file and one to a missing name show that links are followed: the first
    // counts as a file, the dangling one does not.
    fs::create_symlink(file, dir / "link-to-file");
    fs::create_symlink(dir / "missing", dir / "dangling");

    const struct {
        std::string path;
        bool exists;
    } cases[] = {
        {"", false},
        {file.string(), true},
        {(dir / "folder").string(), false},
        {(dir / "missing").string(), false},
        {(dir / "link-to-file").string(), true},
        {(dir / "dangling").string(), false},
        {withNul(file), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileExists(c.path), c.exists) << c.path;
}

TEST(Utilities, RemoveIfExistsRemovesFilesOnly)
{
    testsupport::TempDir dir;
    const fs::path file = dir.write("file.txt", "x");
    const fs::path kept = dir.write("kept.txt", "x");
    fs::create_directory(dir / "folder");

    removeIfExists(file.string());
    removeIfExists((dir / "folder").string());
    // If this path reached unlink() it would remove kept.txt, the part before the NUL; the later
    // check that kept.txt exists catches that.
    removeIfExists(withNul(kept));
    removeIfExists((dir / "missing").string());
    removeIfExists("");

    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_TRUE(fs::exists(kept));
}

TEST(Utilities, CurrentTimeMsIsTheSystemClock)
{
    using namespace std::chrono;
    // Reading the same clock just before and after brackets the result, as long as the system
    // clock is not set back during the test.
    const auto before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::int64_t now = currentTimeMs();
    const auto after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

TEST(Utilities, ParseTimeReadsLocalStandardTime)
{
    // Central European time, daylight-saving time from the end of March to the end of October;
    // given as a rule so the test needs no time-zone database.
    testsupport::ScopedEnv tz("TZ", std::string("CET-1CEST,M3.5.0,M10.5.0/3"));
    // Makes the C library read the TZ value just set before parseTime calls mktime.
    tzset();
    const std::string format = "%d-%m-%Y %H:%M:%S";

    // The last three texts do not fit the day-first format: plain words, year-first order, and a
    // day of 32 that the test expects to be refused; each gives 0 like the empty text.
    const struct {
        const char* text;
        std::int32_t seconds;
    } cases[] = {
        {"15-01-2021 12:00:00", 1610708400}, // 11:00 UTC
        // In summer the wall-clock time is still read as standard time: 11:00 UTC, one hour
        // later than the daylight-saving reading (10:00 UTC).
        {"15-07-2021 12:00:00", 1626346800},
        {"", 0},
        {"not a date", 0},
        {"2021-01-15 12:00:00", 0},
        {"32-01-2021 12:00:00", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseTime(c.text, format), c.seconds) << c.text;
}

TEST(Utilities, IsUrl)
{
    const std::string longName(kMaxUrlLength - std::string("http://h.com/").size(), 'a');
    // The "h/" case is 2 + 2045 + 1 = 2048 bytes and fails only at its final line feed, the slow
    // input for a backtracking matcher; the 100000-byte case is refused by length alone.
    const struct {
        std::string text;
        bool url;
    } cases[] = {
        {"", false},
        {"http://example.com", false},              // nothing after the host
        {"http://example.com/a", false},            // a one-character name
        {"http://example.com:8080/dl/file.zip", true},
        {"https://example.com/dir/sub/setup.exe?x=1#top", true},
        {"example.com/ab", true},                   // no scheme
        {"ftp:/host/ab", true},
        {"http://exa mple.com/ab", false},
        {"http://example.com/ab\n", false},
        {"http://h.com/" + longName, true},         // exactly the longest examined
        {"http://h.com/" + longName + "a", false},  // one byte more is refused
        {"h/" + std::string(kMaxUrlLength - 3, 'a') + "\n", false}, // fails only at its last byte
        {"http://h.com/" + std::string(100000, 'a'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isUrl(c.text), c.url) << c.text.substr(0, 60) << " (" << c.text.size() << " bytes)";
}

TEST(Utilities, Md5OfString)
{
    // The empty text gives "" rather than a digest, unlike the empty file in the next test.
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", ""},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"The quick brown fox jumps over the lazy dog", "9E107D9D372BB6826BD81D3542A419D6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(md5OfString(c.text), c.digest) << c.text;
}

TEST(Utilities, Md5OfFile)
{
    testsupport::TempDir dir;
    // Raw bytes over several read blocks with a short last one: CR LF, NUL and high bytes kept.
    std::string content;
    // Adds the bytes i * 7 as char until there are 32773, NUL and bytes above 0x7F among them,
    // then CR LF, for 32775 in all.
    for (int i = 0; content.size() < 2 * 16384 + 5; ++i)
        content += static_cast<char>(i * 7);
    content += "\r\n";
    const fs::path big = dir.write("big.bin", content);
    const fs::path empty = dir.write("empty.bin", "");
    const fs::path abc = dir.write("abc.txt", "abc");
    fs::create_directory(dir / "folder");

    // The streamed file digest must equal the one-shot digest of the same bytes.
    EXPECT_EQ(md5OfFile(big.string()), md5OfString(content));
    EXPECT_EQ(md5OfFile(abc.string()), "900150983CD24FB0D6963F7D28E17F72");
    // An empty regular file is hashed and gives the digest of zero bytes, unlike md5OfString("").
    EXPECT_EQ(md5OfFile(empty.string()), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(md5OfFile(""), "");
    EXPECT_EQ(md5OfFile((dir / "missing").string()), "");
    EXPECT_EQ(md5OfFile((dir / "folder").string()), "");
    EXPECT_EQ(md5OfFile(withNul(abc)), "");

    // Only regular files are hashed: a FIFO without a writer is not waited on, and a device that
    // never ends is not read.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(md5OfFile((dir / "fifo").string()), "");
    // /dev/zero never reaches its end and /dev/null is empty, yet neither is a regular file, so
    // both give "".
    EXPECT_EQ(md5OfFile("/dev/zero"), "");
    EXPECT_EQ(md5OfFile("/dev/null"), "");
}

TEST(Utilities, ReadRegularFile)
{
    testsupport::TempDir dir;
    const fs::path abc = dir.write("abc.txt", "abc");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    struct Case {
        std::string path;
        std::uint64_t max;
        FileReadResult result;
        std::string content;
    };
    // A limit equal to the file size is Ok and one less is TooLarge; "/dev/zero" is refused by
    // type before its size matters.
    const Case cases[] = {
        {abc.string(), 3, FileReadResult::Ok, "abc"},
        {abc.string(), 2, FileReadResult::TooLarge, ""},
        {(dir / "missing").string(), 10, FileReadResult::CannotOpen, ""},
        {"", 10, FileReadResult::CannotOpen, ""},
        {withNul(abc), 10, FileReadResult::CannotOpen, ""},
        {(dir / "fifo").string(), 10, FileReadResult::NotRegular, ""},
        {(dir / "folder").string(), 10, FileReadResult::NotRegular, ""},
        {"/dev/zero", 10, FileReadResult::NotRegular, ""},
    };
    for (const Case& c : cases) {
        // Starting each call with "stale" shows that every result, failures included, replaces
        // what content held.
        std::string content = "stale";
        EXPECT_EQ(readRegularFile(c.path, c.max, content), c.result) << c.path;
        EXPECT_EQ(content, c.content) << c.path;
    }
}

TEST(Utilities, ReplaceAll)
{
    // In the "%1" case the inserted "%10" contains "%1" and is not replaced again; "aaa" with "aa"
    // matches once from the left, leaving "ba".
    const struct {
        std::string text, from, to, result;
    } cases[] = {
        {"aaa", "a", "aa", "aaaaaa"}, // inserted text is not searched again
        {"abc", "", "x", "abc"},
        {"a.b.c", ".", "", "abc"},
        {"aaa", "aa", "b", "ba"},
        {"abab", "ab", "ba", "baba"},
        {"%1 of %1", "%1", "%10", "%10 of %10"},
        {"", "a", "b", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        replaceAll(text, c.from, c.to);
        EXPECT_EQ(text, c.result) << c.text << " / " << c.from << " -> " << c.to;
    }
}

TEST(Utilities, IequalsFoldsAsciiLettersOnly)
{
    // The punctuation pair differs by 0x20 like upper and lower case letters but must stay
    // unequal, and equal high bytes still match.
    const struct {
        std::string a, b;
        bool equal;
    } cases[] = {
        {"", "", true},
        {"Ferrando", "fERRANDO", true},
        {"abc", "abcd", false},
        {"@[\\]^_", "`{|}~\x7f", false}, // differ by 0x20 like letters, but are not letters
        {"\xC9t\xC9", "\xE9T\xE9", false}, // bytes above 0x7F are not folded
        {"\xFF\x80", "\xFF\x80", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(iequals(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(Utilities, TrimRemovesAsciiWhiteSpaceAtBothEnds)
{
    const struct {
        std::string text, result;
    } cases[] = {
        {" \t\n\v\f\rabc \t\r\n", "abc"},
        {" \t \t", ""},
        {"", ""},
        {"a \t b", "a \t b"},
        {"\xA0x\x85", "\xA0x\x85"}, // bytes above 0x7F are not white space
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        trim(text);
        EXPECT_EQ(text, c.result) << c.text;
    }
}

TEST(Utilities, XorBytesUsesTheShorterLength)
{
    using Bytes = std::vector<std::uint8_t>;
    // In the first case, 0x01 ^ 0xFF = 0xFE, 0x02 ^ 0x02 = 0x00 and 0xFF ^ 0x0F = 0xF0, and the
    // last two bytes of a are dropped.
    const struct {
        Bytes a, b, result;
    } cases[] = {
        {{0x01, 0x02, 0xFF, 0x80, 0x55}, {0xFF, 0x02, 0x0F}, {0xFE, 0x00, 0xF0}},
        {{0x0F}, {0xF0, 0x11}, {0xFF}},
        {{}, {0x01}, {}},
        {{}, {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xorBytes(c.a, c.b), c.result);
}

TEST(Utilities, Utf8AndUtf16Conversions)
{
    // U+07FF, U+0800, U+FFFF and U+10FFFF are the last or first code points of each UTF-8 length,
    // and each pair is checked in both directions.
    const struct {
        std::u16string utf16;
        std::string utf8;
    } valid[] = {
        {u"", ""},
        {u"C:/Users/a b/tool", "C:/Users/a b/tool"},
        {u"caf\u00E9", "caf\xC3\xA9"},
        {u"\u20AC\u07FF\u0800\uFFFF", "\xE2\x82\xAC\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
        {u"\U0001F600\U0010FFFF", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : valid) {
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8);
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    }

    // In the third case the high surrogate is followed by an ordinary unit, so the low surrogate
    // after it never becomes its partner.
    const std::u16string badUtf16[] = {
        {u'a', char16_t(0xD83D)},               // high surrogate at the end
        {char16_t(0xDE00), u'a'},               // low surrogate alone
        {char16_t(0xD83D), u'a', char16_t(0xDE00)},
    };
    for (const auto& s : badUtf16)
        EXPECT_EQ(utf16ToUtf8(s), std::nullopt);

    const std::string badUtf8[] = {
        "\x80", "\xFF", "\xC0\xAF", "\xE0\x80\xAF", "\xF0\x80\x80\xAF", // stray byte, invalid, overlong
        "\xED\xA0\x80",     // an encoded surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xE2\x82",         // cut short
        "\xE2\x28\xA1",     // a byte that does not continue the sequence
    };
    // Each text must be refused by both functions, since both rest on utf8SequenceLength.
    for (const auto& s : badUtf8) {
        EXPECT_EQ(utf8ToUtf16(s), std::nullopt) << testing::PrintToString(s);
        EXPECT_FALSE(isValidUtf8(s)) << testing::PrintToString(s);
    }
}

TEST(Utilities, ResolveShortcutTargetConvertsThePath)
{
    platform::FakeShortcutResolver resolver;
    // Entries are keyed by the UTF-8 form of the path, so the converted path must match byte for
    // byte.
    resolver.entries["/menu/caf\xC3\xA9.lnk"] = {platform::S_OK, "/opt/caf\xC3\xA9/run"};
    resolver.entries["/menu/broken.lnk"] = {platform::E_FAIL, ""};
    // This target holds a lone byte above 0x7F, which is not valid UTF-8.
    resolver.entries["/menu/latin1.lnk"] = {platform::S_OK, "/opt/caf\xE9/run"};

    const struct {
        std::u16string path;
        HRESULT code;
        std::string target;
    } cases[] = {
        {u"/menu/caf\u00E9.lnk", platform::S_OK, "/opt/caf\xC3\xA9/run"},
        {u"/menu/broken.lnk", platform::E_FAIL, "unchanged"},
        {u"/menu/missing.lnk", resolver.missingResult, "unchanged"},
        {u"/menu/latin1.lnk", platform::E_FAIL, "unchanged"}, // a target that is not text
        {std::u16string(u"/menu/") + char16_t(0xD800) + u".lnk", platform::E_INVALIDARG, "unchanged"},
    };
    for (const auto& c : cases) {
        // Starting from "unchanged" shows that every failing case leaves target alone.
        std::string target = "unchanged";
        EXPECT_EQ(resolveShortcutTarget(resolver, c.path, target), c.code);
        EXPECT_EQ(target, c.target);
    }
    // The path that cannot be converted never reaches the resolver.
    EXPECT_EQ(resolver.calls,
              (std::vector<std::string>{"/menu/caf\xC3\xA9.lnk", "/menu/broken.lnk", "/menu/missing.lnk",
                                        "/menu/latin1.lnk"}));
}

TEST(Utilities, ResolveShortcutTargetOfANonShortcut)
{
    testsupport::TempDir dir;
    const fs::path text = dir.write("notes.txt", "just text\n");
    const auto path = utf8ToUtf16(text.string());
    // ASSERT stops the test here, since the rest needs the converted path.
    ASSERT_TRUE(path);

    std::string target = "unchanged";
    // A plain text file is no shortcut; the test expects E_FAIL from the system resolver and
    // target left as it was.
    EXPECT_EQ(resolveShortcutTarget(*path, target), platform::E_FAIL);
    EXPECT_EQ(target, "unchanged");
}

TEST(Utilities, CompareVersions)
{
    // The last pair has parts longer than any 64-bit integer; compared by digit count, the shorter
    // one is the smaller number. "1..2" shows that an empty part counts as 0.
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"1.9", "1.10", -1},      {"1.10", "1.9", 1},      {"9.0", "10.0", -1},
        {"2.0", "1.99", 1},       {"1.5", "1.6", -1},      {"1.5", "1.5", 0},
        {"1.5", "1.5.0", 0},      {"1.5.1", "1.5", 1},     {"1.05", "1.5", 0},
        {"1.9", "1.9a", -1},      {"1.9a", "1.10", 1},     {"", "1.0", -1},
        {"", "", 0},              {"1..2", "1.0.2", 0},
        {"1.99999999999999999999999", "1.100000000000000000000000", -1}, // no overflow
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
        // Each case also runs with the arguments swapped, so the result must change sign.
        EXPECT_EQ(compareVersions(c.b, c.a), -c.order) << c.b << " vs " << c.a;
    }
}
