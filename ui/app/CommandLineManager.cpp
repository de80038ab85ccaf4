/*
 * Reads the configuration program's arguments in order and acts on each one at once. Value
 * switches fill the fields that the getters report. -installerMode registers an event-log source,
 * which the destructor releases. -upgradeFromOld rewrites stored settings through the preferences
 * store. The installer switches are looked up in a table of member-function pointers and run on
 * the installer with this object. Because actions run during parsing, an action sees only the
 * state set by earlier arguments.
 */
#include "ui/app/CommandLineManager.h"

#include "common/catalogue/DeviceCatalogue.h"
#include "common/preferences/PreferencesManager.h"
#include "common/system/DataFolders.h"
#include "ui/installer/InstallerActions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

constexpr int kDrevano = 2;
constexpr int kAnyDeviceType = 0;
// The first version whose scroll speeds are on the 0 to 10 scale and whose Drevano settings know
// cursor drift.
constexpr int kFirstMigratedVersion = 101;

// atoi without its undefined overflow: leading blanks, a sign and leading digits; 0 when there
// are no digits, and a value outside the int range counts as out of any model's range.
int leadingNumber(const char* text)
{
    // strtol sets errno only on failure, so errno is cleared first; a stale ERANGE left by an
    // earlier call would otherwise turn a valid number into -1.
    errno = 0;
    const long value = std::strtol(text, nullptr, 10);
    // Where long is wider than int, strtol accepts values such as 3000000000 without error, so the
    // explicit bounds catch them; the -1 then falls outside 1 to 18 and parse rejects it.
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return -1;
    return static_cast<int>(value);
}

using InstallerEntry = void (InstallerActions::*)(CommandLineManager&);

struct InstallerSwitch {
    std::string_view name;
    InstallerEntry entry;
};

// Searched from the start by parse for any argument that no other branch matched; the first equal
// name wins.
constexpr InstallerSwitch kInstallerSwitches[] = {
    {"-deleteAllVelmoraDrivers", &InstallerActions::deleteAllVelmoraDrivers},
    {"-installDriver64", &InstallerActions::installDriver64},
    {"-installDriver32", &InstallerActions::installDriver32},
    {"-uninstallDriver64", &InstallerActions::uninstallDriver64},
    {"-uninstallDriver32", &InstallerActions::uninstallDriver32},
    {"-generateTaskSchedulerXML", &InstallerActions::generateTaskSchedulerXml},
    {"-createHelperScheduler", &InstallerActions::createHelperScheduler},
    {"-deleteHelperScheduler", &InstallerActions::deleteHelperScheduler},
    {"-removeAdminFromHelper", &InstallerActions::removeAdminFromHelper},
    {"-createStartMenuShortcut", &InstallerActions::createStartMenuShortcut},
    {"-deleteStartMenuShortCut", &InstallerActions::deleteStartMenuShortcut},
};

} // namespace

CommandLineManager::CommandLineManager(Services services)
    : services_(services)
{
}

CommandLineManager::~CommandLineManager()
{
    deregisterEventSource();
}

void CommandLineManager::parse(int argc, const char* const* argv)
{
    // Only the device model is reset; the language, the tab and the flags keep whatever an earlier
    // parse call set.
    deviceModel_ = kNoModel;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i] != nullptr ? argv[i] : "";
        // A switch's value is consumed even when it is rejected: "-devModel 25 -updateComplete"
        // skips 25, leaves the model at kNoModel and still handles -updateComplete.
        const bool hasValue = i + 1 < argc && argv[i + 1] != nullptr;
        if (argument == "-devModel") {
            if (!hasValue)
                continue;
            const int model = leadingNumber(argv[++i]);
            if (model >= 1 && model <= 18)
                deviceModel_ = model;
        } else if (argument == "-lang") {
            if (!hasValue)
                continue;
            const int language = static_cast<int>(languageFromCode(argv[++i]));
            if (language != kNoLanguage)
                language_ = language;
        } else if (argument == "-updateComplete") {
            updateComplete_ = true;
        } else if (argument == "-updateDriver") {
            initialTab_ = kAboutTab;
        } else if (argument == "-installerMode") {
            installerMode_ = true;
            registerEventSource();
        } else if (argument == "-upgradeFromOld") {
            migrateOldPreferences();
        } else {
            for (const InstallerSwitch& s : kInstallerSwitches) {
                if (argument == s.name) {
                    (services_.installer->*s.entry)(*this);
                    break;
                }
            }
        }
    }
}

void CommandLineManager::registerEventSource()
{
    // Deregistering first means a repeated -installerMode keeps only one registration.
    deregisterEventSource();
    eventSource_ = services_.eventLog->registerSource(kEventSourceName);
}

void CommandLineManager::deregisterEventSource()
{
    if (eventSource_ == platform::kNoEventSource)
        return;
    services_.eventLog->deregisterSource(eventSource_);
    eventSource_ = platform::kNoEventSource;
}

void CommandLineManager::migrateOldPreferences()
{
    PreferencesManager* store = services_.preferences;
    if (store == nullptr || !store->loadDirectory(userDataDir()))
        return;
    const int version = store->loadedVersion();
    // Version 101 and above, and the current version, already use the new scales; without this
    // check, a second run would scale scroll speeds down again.
    if (version == PreferencesManager::currentVersion() || version >= kFirstMigratedVersion)
        return;

    for (SettingPreference setting : store->getSettingsOfType(kDrevano)) {
        // The list starts with the built-in default of every family, which is left alone.
        if (setting.getDeviceType() != kDrevano)
            continue;
        // The setting is rewritten in place, passed to updateSetting as both its old and its new
        // value.
        setting.setCursorDrift(CursorDriftOff);
        store->updateSetting(setting, setting, true);
    }
    for (SettingPreference setting : store->getSettingsOfType(kAnyDeviceType)) {
        // The result is floored, not rounded: an old speed of 37 gives 370 / 50 = 7.4, stored as
        // 7, and 50 gives 10.
        const float scaled = static_cast<float>(setting.getScrollSpeed()) * 10.0f / 50.0f;
        setting.setScrollSpeed(static_cast<int>(std::floor(scaled)));
        // The built-in default is refused by the store.
        store->updateSetting(setting, setting, true);
    }
}
