#pragma once
// The program-wide settings that are not per-device preferences, kept in the small key=value file
// "ApplicationSettings.ini" in the user data folder, and the software's version and build number,
// which come from two stamp strings built into each program.
//
// The configuration program reads the file at start-up and rewrites it whenever a setter changes
// a value; the executive only reads it (at start-up and on each settings-update message). Reading
// never fails as a whole: a missing or unreadable file, unknown keys and bad values leave the
// settings as they were.

#include "common/catalogue/DeviceCatalogue.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace platform {
class AtomicFileWriter;
} // namespace platform

// Which service endpoints the cloud services talk to.
enum class CloudEnvironment : std::int32_t {
    Production = 0,
    Test = 1,  // file value "TEST"
    Local = 2, // file value "LOCAL"
};

class ApplicationSettings {
public:
    static constexpr const char* kFileName = "ApplicationSettings.ini";
    // The stamps a release tool may patch in the built programs: markers around fixed-width text.
    static constexpr const char* kVersionStamp = "####STAMP_START####00003.00003.00000####STAMP_END####";
    static constexpr const char* kBuildStamp = "####STAMP_B_START####00116####STAMP_B_END####";

    // The process's settings, built on first use with the initial values and the stamped version;
    // the file is read only by load().
    static ApplicationSettings& instance();

    ApplicationSettings();
    // Settings that save through `writer` and take their version from the given stamps (tests).
    explicit ApplicationSettings(platform::AtomicFileWriter& writer, std::string versionStamp = kVersionStamp,
                                 std::string buildStamp = kBuildStamp);

    // Applies every line of the file, in order; keys the file lacks keep their values.
    void load();
    // Applies one "key=value" line (keys in any case, blanks around key and value ignored).
    void parseLine(const std::string& line);
    // Rewrites the whole file from the current values; false (logged) when it could not be saved.
    bool save();
    // <user data folder>/ApplicationSettings.ini; "" while the user data folder is unset.
    std::string filePath() const;
    // Fills the version and build number from the stamps; a stamp that is not well formed gives 0.
    void parseVersionStamps();

    std::string versionString() const; // "3.3.0"
    std::string buildString() const;   // "116"

    Language language() const { return language_; }
    std::string installDir() const;
    std::int32_t checkForUpdatesInterval() const { return updateInterval_; }
    std::int32_t checkForNotificationsInterval() const { return notificationInterval_; }
    bool checkForUpdatesPermission() const { return checkForUpdatesPermission_; }
    bool downloadPermission() const { return downloadPermission_; }
    bool installPermission() const { return installPermission_; }
    bool configSyncPermission() const { return configSyncPermission_; }
    CloudEnvironment cloudEnvironment() const { return cloudEnvironment_; }
    std::int32_t uiTheme() const { return uiTheme_; }
    std::string logDir() const;
    bool isLoggingEnabled() const { return loggingEnabled_; }
    std::vector<std::int32_t> allowedUpdateIntervals() const { return kAllowedUpdateIntervals; }
    std::vector<std::int32_t> allowedNotificationIntervals() const { return kAllowedNotificationIntervals; }

    // Each setter stores and saves a changed value and does nothing for the stored one.
    // setLanguage also saves the stored language when the file does not exist yet, so the first
    // choice of a language always creates the file. The interval setters ignore a value that is
    // not in its allowed list. setUiTheme accepts 0 and 1 and returns whether it stored the value.
    void setLanguage(Language language);
    void setCheckForUpdatesInterval(std::int32_t seconds);
    void setCheckForNotificationsInterval(std::int32_t seconds);
    void setCheckForUpdatesPermission(bool allowed);
    void setDownloadPermission(bool allowed);
    void setInstallPermission(bool allowed);
    void setConfigSyncPermission(bool allowed);
    bool setUiTheme(std::uint32_t theme);

private:
    inline static const std::vector<std::int32_t> kAllowedUpdateIntervals{43200, 86400, 172800, 259200};
    inline static const std::vector<std::int32_t> kAllowedNotificationIntervals{0, 300, 600, 900, 1200};

    // The file's content for the current values.
    std::string fileText() const;
    template <typename T, typename V>
    void storeAndSave(std::atomic<T>& field, V value);

    platform::AtomicFileWriter& writer_;
    const std::string versionStamp_;
    const std::string buildStamp_;

    std::atomic<Language> language_{Language::English};
    std::int32_t versionMajor_ = 0;
    std::int32_t versionMinor_ = 0;
    std::int32_t versionPatch_ = 0;
    std::int32_t buildNumber_ = 0;
    std::atomic<bool> downloadPermission_{false};
    std::atomic<bool> installPermission_{false};
    std::atomic<bool> checkForUpdatesPermission_{false};
    std::atomic<std::int32_t> updateInterval_{86400};
    std::atomic<std::int32_t> notificationInterval_{300};
    std::atomic<bool> configSyncPermission_{true};
    std::atomic<bool> loggingEnabled_{false};
    std::atomic<CloudEnvironment> cloudEnvironment_{CloudEnvironment::Production};
    std::atomic<std::int32_t> uiTheme_{0};

    mutable std::mutex stringsMutex_; // guards the two strings
    std::string installDir_;
    std::string logDir_;
};
