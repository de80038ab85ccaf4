// The application controller: the application settings as properties of the settings and About
// views, and the key input field's key texts.
//
// Every value is read from and written to ApplicationSettings, which saves the settings file on
// each change; nothing is kept here. The executive is sent the settings-update message for the
// settings it uses itself (the update check's permission and interval, the notification interval);
// a changed notification interval also reaches the notification worker at once.
#include "ui/app/ApplicationController.h"

#include "cloud/notifications/NotificationManager.h"
#include "common/ipc/IPCManager.h"
#include "platform/input/KeyPlaces.h"
#include "ui/app/ApplicationManager.h"
#include "ui/buttons/KeyCodeConversion.h"

#include <QKeySequence>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Position of the value in the allowed list; 0 when it is not there.
int indexIn(const std::vector<std::int32_t>& allowed, std::int32_t value)
{
    const auto it = std::find(allowed.begin(), allowed.end(), value);
    // Worked example: with allowed {3600, 21600, 86400} and a stored 21600, the result is 1. A
    // stored value not in the list, such as 7200, gives 0, so the view shows the first entry while
    // the setting itself is unchanged.
    return it == allowed.end() ? 0 : static_cast<int>(it - allowed.begin());
}

// The allowed value at `index`; nothing for an index off the list.
std::optional<std::int32_t> valueAt(const std::vector<std::int32_t>& allowed, int index)
{
    // An index such as −1 or the list's size yields nullopt, so the interval setters return
    // without writing.
    if (index < 0 || index >= static_cast<int>(allowed.size()))
        return std::nullopt;
    return allowed[static_cast<std::size_t>(index)];
}

} // namespace

ApplicationSettings& ApplicationController::settings() const
{
    return *app_->applicationSettings();
}

void ApplicationController::sendSettingsUpdate() const
{
    app_->ipcManager()->sendSettingsUpdate();
}

QString ApplicationController::appVersion() const
{
    return QString::fromStdString(settings().versionString());
}

QString ApplicationController::buildVersion() const
{
    return QString::fromStdString(settings().buildString());
}

// --- Permissions ------------------------------------------------------------------------------------

void ApplicationController::changePermission(bool allowed, bool (ApplicationSettings::*read)() const,
                                             void (ApplicationSettings::*write)(bool),
                                             void (ApplicationController::*changed)(), bool executiveUsesIt)
{
    // Reads and writes go through member pointers. An unchanged value returns early, so a view
    // writing back what it read causes no write, no message and no signal.
    if (allowed == (settings().*read)())
        return;
    (settings().*write)(allowed);
    // Among the four setters, only the check-updates permission passes true. Download, install and
    // config-sync only change the settings.
    if (executiveUsesIt)
        sendSettingsUpdate();
    // Emitted after the write, so a view re-reading the property on this signal sees the new
    // value.
    emit (this->*changed)();
}

bool ApplicationController::downloadPermission() const
{
    return settings().downloadPermission();
}

void ApplicationController::setDownloadPermission(bool allowed)
{
    changePermission(allowed, &ApplicationSettings::downloadPermission, &ApplicationSettings::setDownloadPermission,
                     &ApplicationController::downloadPermissionUpdated, false);
}

bool ApplicationController::installPermission() const
{
    return settings().installPermission();
}

void ApplicationController::setInstallPermission(bool allowed)
{
    changePermission(allowed, &ApplicationSettings::installPermission, &ApplicationSettings::setInstallPermission,
                     &ApplicationController::installPermissionUpdated, false);
}

bool ApplicationController::configSyncPermission() const
{
    return settings().configSyncPermission();
}

void ApplicationController::setConfigSyncPermission(bool allowed)
{
    changePermission(allowed, &ApplicationSettings::configSyncPermission, &ApplicationSettings::setConfigSyncPermission,
                     &ApplicationController::configSyncPermissionUpdated, false);
}

bool ApplicationController::checkUpdatesPermission() const
{
    return settings().checkForUpdatesPermission();
}

void ApplicationController::setCheckUpdatesPermission(bool allowed)
{
    // The executive checks for software updates too.
    changePermission(allowed, &ApplicationSettings::checkForUpdatesPermission,
                     &ApplicationSettings::setCheckForUpdatesPermission, &ApplicationController::checkUpdatesUpdated,
                     true);
}

// --- Intervals --------------------------------------------------------------------------------------

int ApplicationController::checkUpdatesInterval() const
{
    // Returns a position in the list, not seconds; it matches checkUpdatesIntervals, which lists
    // texts in the same order.
    return indexIn(settings().allowedUpdateIntervals(), settings().checkForUpdatesInterval());
}

void ApplicationController::setCheckUpdatesInterval(int index)
{
    const std::optional<std::int32_t> seconds = valueAt(settings().allowedUpdateIntervals(), index);
    // An index off the list or an unchanged value does nothing. Otherwise the order is: write the
    // setting, send the settings-update message, then signal.
    if (!seconds || *seconds == settings().checkForUpdatesInterval())
        return;
    settings().setCheckForUpdatesInterval(*seconds);
    sendSettingsUpdate();
    emit checkUpdatesIntervalUpdated();
}

QStringList ApplicationController::checkUpdatesIntervals() const
{
    QStringList texts;
    // Integer division gives whole hours; for example, 5400 seconds shows as "1 h".
    for (const std::int32_t seconds : settings().allowedUpdateIntervals())
        texts << QStringLiteral("%1 h").arg(seconds / 3600);
    return texts;
}

QStringList ApplicationController::checkNotificationsIntervals() const
{
    QStringList texts;
    // A value of 0 shows as "OFF" and is the value for which onUiReady skips the immediate check.
    // Other values are whole minutes; for example, 90 shows as "1 min".
    for (const std::int32_t seconds : settings().allowedNotificationIntervals())
        texts << (seconds == 0 ? QStringLiteral("OFF") : QStringLiteral("%1 min").arg(seconds / 60));
    return texts;
}

int ApplicationController::checkForNotificationsIntervalIndex() const
{
    return indexIn(settings().allowedNotificationIntervals(), settings().checkForNotificationsInterval());
}

void ApplicationController::setCheckForNotificationsIntervalIndex(int index)
{
    const std::optional<std::int32_t> seconds = valueAt(settings().allowedNotificationIntervals(), index);
    if (!seconds || *seconds == settings().checkForNotificationsInterval())
        return;
    settings().setCheckForNotificationsInterval(*seconds);
    sendSettingsUpdate();
    // Null when there are no cloud services; then only the settings file and the executive get the
    // new interval.
    if (NotificationManager* notifications = app_->notificationManager())
        notifications->setCheckInterval(*seconds, true);
    emit checkNotificationsIntervalIndexUpdated();
}

// --- Environment and theme ------------------------------------------------------------------------------

QString ApplicationController::cloudEnvironmentText(CloudEnvironment environment)
{
    // Any value other than Test and Local, including an unlisted one, reads as "PROD".
    switch (environment) {
    case CloudEnvironment::Test:
        return QStringLiteral("TEST");
    case CloudEnvironment::Local:
        return QStringLiteral("LOCAL");
    default:
        return QStringLiteral("PROD");
    }
}

QString ApplicationController::cloudEnvironment() const
{
    return cloudEnvironmentText(settings().cloudEnvironment());
}

int ApplicationController::currentUiThemeIndex() const
{
    // The index is the stored theme number itself.
    return settings().uiTheme();
}

// No signal is emitted when setUiTheme returns false, so the view keeps its old index.
void ApplicationController::setCurrentUiThemeIndex(int theme)
{
    // The settings accept 0 and 1 only (a negative theme reads as a huge one).
    if (settings().setUiTheme(static_cast<std::uint32_t>(theme)))
        emit currentThemeIndexChanged();
}

// --- Key texts -------------------------------------------------------------------------------------------

bool ApplicationController::isStorableKey(int keyCode) const
{
    return keycodes::storableQtKey(keyCode);
}

int ApplicationController::keyOfKeyPress(int qtKey, quint32 nativeScanCode, bool levelShifted, bool keypad) const
{
    // The native scan code is first mapped to the platform's virtual key; pressedKey then combines
    // it with the shift level and keypad flags.
    return keycodes::pressedKey(qtKey, platform::virtualKeyAtKeyCode(nativeScanCode), levelShifted, keypad);
}

QString ApplicationController::getKeyStrFromQtKeyCode(int keyCode)
{
    // A modifier pressed alone gives an empty text. Other keys use QKeySequence's portable text;
    // for example, Qt::Key_A gives "A".
    switch (keyCode) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
        return {};
    default:
        return QKeySequence(keyCode).toString(QKeySequence::PortableText);
    }
}
