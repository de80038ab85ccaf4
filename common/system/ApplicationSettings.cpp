/*
 * Holds the application's settings in memory and keeps them in a key=value text file in the user
 * data folder. load reads that file line by line through parseLine, which takes a value only when
 * it parses and, for the intervals and the theme, lies in its allowed set. Each setter that
 * changes a value ends in save, which rebuilds the whole text with fileText and hands it to the
 * injected writer's replace. The two folder strings are guarded by stringsMutex_, while the flags
 * and intervals are atomics. Version and build numbers come from two stamp strings that the
 * constructor parses once.
 */
#include "common/system/ApplicationSettings.h"

#include "common/system/DataFolders.h"
#include "common/system/LogManager.h"
#include "common/util/Utilities.h"
#include "platform/files/AtomicFileWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

namespace {

// Matches the six characters the C locale treats as white space, with no dependence on the current
// locale.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Leading white space, an optional sign, decimal digits; whatever follows the digits is ignored.
// nullopt when no digit comes first or the number does not fit 32 bits.
std::optional<std::int32_t> readInt(std::string_view text)
{
    // Example: "  +12abc" skips the spaces and the sign, reads 12 and ignores the rest.
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size() || !isDigit(text[i]))
        return std::nullopt;
    // One more than the int32 maximum, so that -2147483648 can be read; the loop stops as soon as
    // the magnitude exceeds it, long before the 64-bit value could overflow.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kLimit)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // Only a positive 2147483648 is out of range here: "2147483648" gives nullopt, "-2147483648"
    // passes.
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// A run of decimal digits only (leading zeros allowed), as a number; nullopt otherwise.
std::optional<std::int32_t> readDigits(std::string_view text)
{
    // Unlike readInt, no sign, space or trailing text is allowed: "007" gives 7, while "7 " and
    // "-7" give nullopt.
    if (text.empty() || !std::all_of(text.begin(), text.end(), isDigit))
        return std::nullopt;
    return readInt(text);
}

// The `width` characters after `start` when `end` begins exactly `distance` characters after the
// beginning of `start`.
std::optional<std::string_view> stampText(std::string_view stamp, std::string_view start, std::string_view end,
                                          std::size_t distance, std::size_t width)
{
    // Only the first occurrence of each marker counts; both must be found, and the end marker must
    // start exactly distance characters after the start marker.
    const auto s = stamp.find(start);
    const auto e = stamp.find(end);
    if (s == std::string_view::npos || e == std::string_view::npos || e != s + distance)
        return std::nullopt;
    // With the end marker found at that spot, the width characters after the start marker exist,
    // so substr returns all of them.
    return stamp.substr(s + start.size(), width);
}

bool contains(const std::vector<std::int32_t>& list, std::int32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// A function-local static: built on the first call, with its initialisation guarded across threads
// by the language, and writing through the system file writer.
ApplicationSettings& ApplicationSettings::instance()
{
    static ApplicationSettings settings;
    return settings;
}

// Delegates with only the writer, so the stamp strings come from the default arguments of the
// three-argument constructor.
ApplicationSettings::ApplicationSettings()
    : ApplicationSettings(platform::systemFileWriter())
{
}

ApplicationSettings::ApplicationSettings(platform::AtomicFileWriter& writer, std::string versionStamp,
                                         std::string buildStamp)
    : writer_(writer)
    , versionStamp_(std::move(versionStamp))
    , buildStamp_(std::move(buildStamp))
{
    // Stamps are parsed once here; versionString and buildString only format the stored numbers.
    parseVersionStamps();
}

std::string ApplicationSettings::filePath() const
{
    const std::string folder = userDataDir();
    // No user data folder means no settings file: load then does nothing and save refuses.
    return folder.empty() ? std::string() : folder + "/" + kFileName;
}

void ApplicationSettings::parseVersionStamps()
{
    // Zero first, so a missing or malformed stamp leaves version 0.0.0 and build 0.
    versionMajor_ = versionMinor_ = versionPatch_ = buildNumber_ = 0;

    // The start marker is 19 characters, so 36 leaves exactly 17 between the markers, e.g.
    // 00001.00002.00003 for 1.2.3; padding with anything but digits makes readDigits fail.
    if (const auto text = stampText(versionStamp_, "####STAMP_START####", "####STAMP_END####", 36, 17)) {
        const auto dot1 = text->find('.');
        const auto dot2 = dot1 == std::string_view::npos ? dot1 : text->find('.', dot1 + 1);
        if (dot2 != std::string_view::npos) {
            const auto major = readDigits(text->substr(0, dot1));
            const auto minor = readDigits(text->substr(dot1 + 1, dot2 - dot1 - 1));
            const auto patch = readDigits(text->substr(dot2 + 1));
            // All three parts must parse, so a bad patch leaves the major and minor at zero too.
            if (major && minor && patch) {
                versionMajor_ = *major;
                versionMinor_ = *minor;
                versionPatch_ = *patch;
            }
        }
    }
    // The build start marker is 21 characters, so 26 leaves exactly five characters between the
    // markers, e.g. 00042 for build 42.
    if (const auto text = stampText(buildStamp_, "####STAMP_B_START####", "####STAMP_B_END####", 26, 5)) {
        if (const auto build = readDigits(*text))
            buildNumber_ = *build;
    }
}

std::string ApplicationSettings::versionString() const
{
    return std::to_string(versionMajor_) + "." + std::to_string(versionMinor_) + "." + std::to_string(versionPatch_);
}

std::string ApplicationSettings::buildString() const
{
    return std::to_string(buildNumber_);
}

std::string ApplicationSettings::installDir() const
{
    // The string fields are not atomic, so each read copies them under stringsMutex_, the same
    // lock parseLine writes them under.
    std::lock_guard lock(stringsMutex_);
    return installDir_;
}

std::string ApplicationSettings::logDir() const
{
    std::lock_guard lock(stringsMutex_);
    return logDir_;
}

void ApplicationSettings::load()
{
    const std::string path = filePath();
    if (path.empty())
        return;
    std::error_code ec;
    // A missing path, a directory, or an error while checking all leave the current values as they
    // are.
    if (!std::filesystem::is_regular_file(path, ec) || ec)
        return;
    try {
        std::ifstream in(path, std::ios::binary);
        std::string line;
        // Lines without an equals sign, such as the section header fileText writes, are skipped by
        // parseLine; a later line for the same key overrides an earlier one.
        while (std::getline(in, line))
            parseLine(line);
    } catch (const std::exception& e) {
        logMessage('W', "Cannot read %s: %s", path.c_str(), e.what());
    }
}

void ApplicationSettings::parseLine(const std::string& line)
{
    // Splits at the first equals sign, so the value itself may contain more of them.
    const auto eq = line.find('=');
    if (eq == std::string::npos)
        return;
    std::string key = line.substr(0, eq);
    std::string value = line.substr(eq + 1);
    trim(key);
    trim(value);

    // Any nonzero integer sets the flag; a value that does not parse leaves it unchanged.
    const auto setFlag = [&](std::atomic<bool>& flag) {
        if (const auto n = readInt(value))
            flag = *n != 0;
    };
    // A value outside the allowed list is ignored just like an unreadable one.
    const auto setFromList = [&](std::atomic<std::int32_t>& field, const std::vector<std::int32_t>& allowed) {
        if (const auto n = readInt(value); n && contains(allowed, *n))
            field = *n;
    };

    // fileText writes capitalised keys, so reading them back relies on iequals matching them
    // against these lower-case names.
    if (iequals(key, "language")) {
        language_ = languageFromCode(value);
    } else if (iequals(key, "installdir")) {
        std::lock_guard lock(stringsMutex_);
        installDir_ = value;
    } else if (iequals(key, "enablelogging")) {
        // Unlike the flags, this is always assigned: a value starting with true, as iequals
        // compares it, such as TrueX, gives true, and anything else, including an empty value,
        // gives false.
        loggingEnabled_ = value.size() >= 4 && iequals(std::string_view(value).substr(0, 4), "true");
    } else if (iequals(key, "installpermission")) {
        setFlag(installPermission_);
    } else if (iequals(key, "downloadpermission")) {
        setFlag(downloadPermission_);
    } else if (iequals(key, "checkforupdatespermission")) {
        setFlag(checkForUpdatesPermission_);
    } else if (iequals(key, "configsyncpermission")) {
        setFlag(configSyncPermission_);
    } else if (iequals(key, "checkforupdatesinterval")) {
        setFromList(updateInterval_, kAllowedUpdateIntervals);
    } else if (iequals(key, "checkfornotificationsinterval")) {
        setFromList(notificationInterval_, kAllowedNotificationIntervals);
    } else if (iequals(key, "logdir")) {
        std::lock_guard lock(stringsMutex_);
        logDir_ = value;
    } else if (iequals(key, "cloudenv")) {
        // Any value other than TEST or LOCAL, including an empty one, selects production.
        cloudEnvironment_ = iequals(value, "TEST")    ? CloudEnvironment::Test
                            : iequals(value, "LOCAL") ? CloudEnvironment::Local
                                                      : CloudEnvironment::Production;
    } else if (iequals(key, "uitheme")) {
        // Only 0 and 1 are taken; other numbers and unreadable text leave the theme as it is.
        if (const auto n = readInt(value); n && (*n == 0 || *n == 1))
            uiTheme_ = *n;
    }
}

std::string ApplicationSettings::fileText() const
{
    // Line ends are CR LF, as the Windows build writes the file in text mode.
    const auto flag = [](bool b) { return b ? "1" : "0"; };
    std::string text = "[ApplicationSettings]\r\n";
    text += "Language=" + languageCode(language_) + "\r\n";
    text += "InstallDir=" + installDir() + "\r\n";
    text += std::string("DownloadPermission=") + flag(downloadPermission_) + "\r\n";
    text += std::string("InstallPermission=") + flag(installPermission_) + "\r\n";
    text += std::string("CheckForUpdatesPermission=") + flag(checkForUpdatesPermission_) + "\r\n";
    text += "CheckForUpdatesInterval=" + std::to_string(updateInterval_) + "\r\n";
    text += "CheckForNotificationsInterval=" + std::to_string(notificationInterval_) + "\r\n";
    text += std::string("ConfigSyncPermission=") + flag(configSyncPermission_) + "\r\n";
    text += "UiTheme=" + std::to_string(uiTheme_) + "\r\n";
    // Logging, the log folder and the cloud environment are written only when they differ from
    // false, empty and production, so a file holding those values has no such lines.
    if (loggingEnabled_)
        text += "EnableLogging=True\r\n";
    if (const std::string dir = logDir(); !dir.empty())
        text += "LogDir=" + dir + "\r\n";
    if (cloudEnvironment_ == CloudEnvironment::Test)
        text += "CloudEnv=TEST\r\n";
    else if (cloudEnvironment_ == CloudEnvironment::Local)
        text += "CloudEnv=LOCAL\r\n";
    return text;
}

bool ApplicationSettings::save()
{
    const std::string path = filePath();
    if (path.empty()) {
        logMessage('W', "Cannot save the settings: the user data folder is not set");
        return false;
    }
    // A crash or a full disk leaves the old file whole; a reader never sees half a file.
    if (const std::error_code ec = writer_.replace(path, fileText())) {
        logMessage('W', "Cannot save %s: %s", path.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

template <typename T, typename V>
void ApplicationSettings::storeAndSave(std::atomic<T>& field, V value)
{
    // An unchanged value writes nothing; the result of save is not passed on, so a failed write
    // shows only in the log.
    if (field == value)
        return;
    field = value;
    save();
}

void ApplicationSettings::setLanguage(Language language)
{
    // An unchanged language is still saved when the file does not exist yet, which creates it.
    if (language == language_ && fileExists(filePath()))
        return;
    language_ = language;
    save();
}

void ApplicationSettings::setCheckForUpdatesInterval(std::int32_t seconds)
{
    // The current value passes even when it is not in the allowed list, and storeAndSave then
    // finds nothing to change; any other value must be allowed.
    if (seconds != updateInterval_ && !contains(kAllowedUpdateIntervals, seconds)) {
        logMessage('W', "Update check interval %d is not allowed", seconds);
        return;
    }
    storeAndSave(updateInterval_, seconds);
}

void ApplicationSettings::setCheckForNotificationsInterval(std::int32_t seconds)
{
    if (seconds != notificationInterval_ && !contains(kAllowedNotificationIntervals, seconds)) {
        logMessage('W', "Notification check interval %d is not allowed", seconds);
        return;
    }
    storeAndSave(notificationInterval_, seconds);
}

void ApplicationSettings::setCheckForUpdatesPermission(bool allowed)
{
    storeAndSave(checkForUpdatesPermission_, allowed);
}

void ApplicationSettings::setDownloadPermission(bool allowed)
{
    storeAndSave(downloadPermission_, allowed);
}

void ApplicationSettings::setInstallPermission(bool allowed)
{
    storeAndSave(installPermission_, allowed);
}

void ApplicationSettings::setConfigSyncPermission(bool allowed)
{
    storeAndSave(configSyncPermission_, allowed);
}

bool ApplicationSettings::setUiTheme(std::uint32_t theme)
{
    // Returns true whenever the theme changed, even if the save that follows fails.
    if (theme > 1 || static_cast<std::int32_t>(theme) == uiTheme_)
        return false;
    uiTheme_ = static_cast<std::int32_t>(theme);
    save();
    return true;
}
