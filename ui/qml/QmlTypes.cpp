#include "ui/qml/QmlTypes.h"

#include "ui/qml/PlatformInfo.h"

// VelmoraUI types, grouped as they are registered below.
#include "ui/app/ApplicationController.h"
#include "ui/buttons/DeviceButtonController.h"
#include "ui/devices/DeviceController.h"
#include "ui/app/LocalizationController.h"
// Account, notifications, sync and updates.
#include "cloud/auth/AuthAccount.h"
#include "ui/cloud/AuthController.h"
#include "ui/cloud/ConfigSyncController.h"
#include "ui/cloud/NotifController.h"
#include "ui/cloud/NotificationsController.h"
#include "ui/cloud/SoftwareUpdateController.h"
// Macros.
#include "ui/macros/MacroController.h"
#include "ui/macros/MacroGroupActionController.h"
#include "ui/macros/MacroGroupController.h"
// Alerts and items.
#include "ui/alerts/AlertsController.h"
#include "ui/qml/ClickShield.h"
#include "ui/qml/KeyCovers.h"
#include "ui/qml/KeyGuard.h"
#include "ui/qml/MaskedMouseArea.h"
// The views' action dispatching.
#include "ui/QuickFlux/QuickFluxTypes.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QUrl>

namespace {

constexpr const char* kUi = "VelmoraUI";

// A creatable VelmoraUI 1.0 type under its class name (which also makes its pointer type known to
// the meta-type system, for QML and queued signals).
template <typename T>
void registerUiType(const char* name)
{
    qmlRegisterType<T>(kUi, 1, 0, name);
}

} // namespace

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

    // VelmoraUI 1.0, one row per type in this order. A type whose class is still to come keeps
    // its place as a comment until it lands.

    // The application and its devices.
    registerUiType<ApplicationController>("ApplicationController");
    registerUiType<DeviceController>("DeviceController");
    registerUiType<LocalizationController>("LocalizationController");
    registerUiType<DeviceButtonController>("DeviceButtonController");

    // Account, notifications, sync and updates.
    registerUiType<SoftwareUpdateController>("SoftwareUpdateController");
    registerUiType<AuthController>("AuthController");
    registerUiType<AuthAccount>("AuthAccount");
    registerUiType<NotificationsController>("NotificationsController");
    registerUiType<NotifController>("NotifController");
    registerUiType<ConfigSyncController>("ConfigSyncController");
    // The new notifications' signal carries its map by the type's name.
    qRegisterMetaType<QMap<int, NotifController*>>("QMap<int,NotifController*>");

    // Macros.
    registerUiType<MacroController>("MacroController");
    registerUiType<MacroGroupController>("MacroGroupController");
    registerUiType<MacroGroupActionController>("MacroGroupActionController");

    // Alerts and items.
    registerUiType<AlertsController>("AlertsController");
    registerUiType<MaskedMouseArea>("MaskedMouseArea");
    registerUiType<ClickShield>("ClickShield");
    registerUiType<KeyGuard>("KeyGuard");
    // One per engine: the views' hand-over of the keys asks it for the frontmost cover.
    qmlRegisterSingletonType<KeyCovers>(kUi, 1, 0, "KeyCovers",
                                        [](QQmlEngine*, QJSEngine*) -> QObject* { return new KeyCovers; });

    // QuickFlux 1.0: the dispatcher, listeners and action creators of the alert queue.
    registerQuickFluxTypes();
}
