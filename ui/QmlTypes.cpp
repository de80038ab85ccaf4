#include "ui/QmlTypes.h"

#include "cloud/auth/AuthAccount.h"
#include "ui/AlertsController.h"
#include "ui/ApplicationController.h"
#include "ui/AuthController.h"
#include "ui/ConfigSyncController.h"
#include "ui/DeviceButtonController.h"
#include "ui/DeviceController.h"
#include "ui/LocalizationController.h"
#include "ui/MacroController.h"
#include "ui/MaskedMouseArea.h"
#include "ui/NotificationsController.h"
#include "ui/PlatformInfo.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QUrl>

void registerQmlTypes()
{
    // Every engine gets the program's own object and leaves it alive when it goes.
    qmlRegisterSingletonType<PlatformInfo>("PlatformInfo", 1, 0, "PlatformInfo",
                                           [](QQmlEngine*, QJSEngine*) -> QObject* {
                                               PlatformInfo* info = PlatformInfo::instance();
                                               QJSEngine::setObjectOwnership(info, QJSEngine::CppOwnership);
                                               return info;
                                           });

    qmlRegisterSingletonType(QUrl(QStringLiteral("qrc:/Ui/Themes/VelmoraThemesManager.qml")), "VelmoraApp", 1, 0,
                             "VelmoraThemesManager");
    qmlRegisterSingletonType(QUrl(QStringLiteral("qrc:/Ui/Localization/Strings.qml")), "VelmoraApp", 1, 0,
                             "Strings");

    // VelmoraUI 1.0, one row per type in this order; the rows of types still to come are kept at
    // their places.
    qmlRegisterType<ApplicationController>("VelmoraUI", 1, 0, "ApplicationController");
    qmlRegisterType<DeviceController>("VelmoraUI", 1, 0, "DeviceController");
    qmlRegisterType<LocalizationController>("VelmoraUI", 1, 0, "LocalizationController");
    qmlRegisterType<DeviceButtonController>("VelmoraUI", 1, 0, "DeviceButtonController");
    // SoftwareUpdateController
    qmlRegisterType<AuthController>("VelmoraUI", 1, 0, "AuthController");
    qmlRegisterType<AuthAccount>("VelmoraUI", 1, 0, "AuthAccount");
    qmlRegisterType<NotificationsController>("VelmoraUI", 1, 0, "NotificationsController");
    // NotifController
    qmlRegisterType<ConfigSyncController>("VelmoraUI", 1, 0, "ConfigSyncController");
    qmlRegisterType<MacroController>("VelmoraUI", 1, 0, "MacroController");
    // MacroGroupController
    // MacroGroupActionController
    qmlRegisterType<AlertsController>("VelmoraUI", 1, 0, "AlertsController");
    qmlRegisterType<MaskedMouseArea>("VelmoraUI", 1, 0, "MaskedMouseArea");
}
