#pragma once
// Small free functions both programs link: file tests and removal, the clock and time parsing,
// a URL check, MD5 digests, string helpers, a byte-wise XOR, UTF-8/UTF-16 conversion and the
// resolution of a start-menu shortcut.
//
// Strings are byte strings. Character classes are those of the C locale whatever locale the
// program has set: white space is blank, tab, line feed, vertical tab, form feed and carriage
// return, and case folding touches only the ASCII letters A to Z. Nothing here throws and
// nothing keeps state, so every function may run on any thread.

#include "platform/errors/HResult.h"
#include "platform/files/ShortcutResolver.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// True when `path` names an existing regular file, following symbolic links. False for an
// empty path, a path holding a NUL byte, and a path whose status cannot be read.
bool fileExists(const std::string& path);

// Removes the file when fileExists(path); a file that cannot be removed stays.
void removeIfExists(const std::string& path);

// The system clock in milliseconds since 1970-01-01 00:00:00 UTC.
std::int64_t currentTimeMs();

// Parses `text` with the strftime-style `format` and converts it as local standard time (the
// daylight-saving flag stays 0) to seconds since 1970, narrowed to 32 bits. 0 for an empty text
// or one that does not fit the format; -1 when the conversion fails.
std::int32_t parseTime(const std::string& text, std::string format);

// Longest text isUrl() examines; longer texts are refused without matching.
constexpr std::size_t kMaxUrlLength = 2048;

// Whether the whole text is a URL or a host-relative path to a named resource (a host, an
// optional port, a path that ends in "/", then a name of two or more characters).
bool isUrl(const std::string& text);

// MD5 digests as 32 upper-case hexadecimal digits. md5OfFile gives "" for an empty path, for
// anything but a regular file (a FIFO or a device is never waited on nor read without end) and for
// a file that cannot be opened or read to its end; md5OfString gives "" for an empty text.
std::string md5OfFile(const std::string& path);
std::string md5OfString(const std::string& text);

// Reads the whole of a regular file into `content`. Opening never blocks; a FIFO, device, folder
// or socket is NotRegular, and a file of more than `maxBytes` bytes (also one that grows past it
// while being read) is TooLarge, without reading it. `content` is empty unless the result is Ok.
enum class FileReadResult { Ok, CannotOpen, NotRegular, TooLarge, ReadError };
FileReadResult readRegularFile(const std::string& path, std::uint64_t maxBytes, std::string& content);

// Compares two dot-separated version texts part by part: negative when `a` is older, 0 when
// equal, positive when newer. A missing or empty part counts as 0 ("1.5" equals "1.5.0"); two parts made of
// digits only compare as numbers of any length ("1.10" is newer than "1.9", leading zeros do not
// count); any other pair of parts compares byte by byte ("1.9a" is newer than "1.9").
int compareVersions(std::string_view a, std::string_view b);

// Replaces every occurrence of `from` by `to`, left to right; inserted text is not searched
// again. Nothing happens for an empty `from`.
void replaceAll(std::string& text, std::string_view from, std::string_view to);

// Same length and equal byte by byte after ASCII case folding.
bool iequals(std::string_view a, std::string_view b);

// Removes white space at both ends.
void trim(std::string& text);

// Element i is a[i] ^ b[i]; the length is the smaller of the two.
std::vector<std::uint8_t> xorBytes(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);

// Length of the UTF-8 sequence at `p` (p < end) when it is one well-formed code point (no
// overlong forms, no surrogates, nothing above U+10FFFF); 0 otherwise.
std::size_t utf8SequenceLength(const unsigned char* p, const unsigned char* end);
// True when the whole text is well-formed UTF-8.
bool isValidUtf8(std::string_view text);
// Appends the UTF-8 form of a code point (at most U+10FFFF, not a surrogate).
void appendUtf8(std::string& out, char32_t codePoint);

// Conversions between UTF-8 and UTF-16. A lone surrogate, a malformed or overlong UTF-8
// sequence or an encoded surrogate gives nullopt.
std::optional<std::string> utf16ToUtf8(std::u16string_view text);
std::optional<std::u16string> utf8ToUtf16(std::string_view text);

// Resolves the shortcut at `path` to the path of its target. On success returns S_OK and sets
// `target` (UTF-8); on failure returns the failing step's code and leaves `target` unchanged.
// A path that is not valid UTF-16 gives E_INVALIDARG; a target that is not valid UTF-8 E_FAIL.
platform::HRESULT resolveShortcutTarget(const std::u16string& path, std::string& target);
platform::HRESULT resolveShortcutTarget(platform::ShortcutResolver& resolver, const std::u16string& path,
                                        std::string& target);
