#include "ui/qml/SystemSettingsUrlHandler.h"

#include "common/system/LogManager.h"
#include "ui/qml/PlatformInfo.h"

#include <QDesktopServices>

SystemSettingsUrlHandler::SystemSettingsUrlHandler(QObject* parent)
    : QObject(parent)
{
    QDesktopServices::setUrlHandler(QString::fromLatin1(kScheme), this, "openUrl");
}

SystemSettingsUrlHandler::~SystemSettingsUrlHandler()
{
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(kScheme));
}

void SystemSettingsUrlHandler::openUrl(const QUrl& url)
{
    // The page name comes from the views; it reaches the log only as an argument.
    logMessage('W', "No system settings page \"%s\" on this platform", url.toString().toUtf8().constData());
    emit PlatformInfo::instance()->systemSettingsPageMissing(url.toString());
}
