/*
 * Registers the program's QML types in one call. A singleton factory hands the process-wide
 * PlatformInfo to every engine that asks, marked as C++-owned so the engines only borrow it. The
 * controller types become elements the views create themselves.
 */
#include "ui/QmlTypes.h"

#include "cloud/auth/AuthAccount.h"
#include "ui/AlertsController.h"
#include "ui/ApplicationController.h"
#include "ui/AuthController.h"
#include "ui/ConfigSyncController.h"
#include "ui/LocalizationController.h"
#include "ui/MacroController.h"
#include "ui/NotifController.h"
#include "ui/NotificationsController.h"
#include "ui/PlatformInfo.h"
#include "ui/SoftwareUpdateController.h"

#include <QJSEngine>
#include <QQmlEngine>

void registerQmlTypes()
{
    // The engines share the one object with the program's own code and never own it.
    qmlRegisterSingletonType<PlatformInfo>("PlatformInfo", 1, 0, "PlatformInfo",
                                           [](QQmlEngine*, QJSEngine*) -> QObject* {
                                               // Every engine receives this same object, never a
                                               // fresh one, so QML and instance() callers share one
                                               // PlatformInfo.
                                               PlatformInfo* info = PlatformInfo::instance();
                                               // Without this, an engine takes ownership of what a
                                               // singleton factory returns and deletes it when the
                                               // engine goes, leaving instance() with a freed
                                               // pointer.
                                               QJSEngine::setObjectOwnership(info, QJSEngine::CppOwnership);
                                               return info;
                                           });
    // Each becomes a creatable QML element named after its class, which requires a constructor
    // callable with no arguments.
    qmlRegisterType<ApplicationController>("VelmoraUI", 1, 0, "ApplicationController");
    qmlRegisterType<LocalizationController>("VelmoraUI", 1, 0, "LocalizationController");
    qmlRegisterType<SoftwareUpdateController>("VelmoraUI", 1, 0, "SoftwareUpdateController");
    qmlRegisterType<AuthController>("VelmoraUI", 1, 0, "AuthController");
    qmlRegisterType<AuthAccount>("VelmoraUI", 1, 0, "AuthAccount");
    qmlRegisterType<NotificationsController>("VelmoraUI", 1, 0, "NotificationsController");
    qmlRegisterType<NotifController>("VelmoraUI", 1, 0, "NotifController");
    qmlRegisterType<ConfigSyncController>("VelmoraUI", 1, 0, "ConfigSyncController");
    qmlRegisterType<MacroController>("VelmoraUI", 1, 0, "MacroController");
    qmlRegisterType<AlertsController>("VelmoraUI", 1, 0, "AlertsController");
    // The new notifications' signal carries its map by the type's name.
    qRegisterMetaType<QMap<int, NotifController*>>("QMap<int,NotifController*>");
}
