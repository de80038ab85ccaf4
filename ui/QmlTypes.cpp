#include "ui/QmlTypes.h"

#include "ui/LocalizationController.h"
#include "ui/PlatformInfo.h"

#include <QJSEngine>
#include <QQmlEngine>

void registerQmlTypes()
{
    // The engines share the one object with the program's own code and never own it.
    qmlRegisterSingletonType<PlatformInfo>("PlatformInfo", 1, 0, "PlatformInfo",
                                           [](QQmlEngine*, QJSEngine*) -> QObject* {
                                               PlatformInfo* info = PlatformInfo::instance();
                                               QJSEngine::setObjectOwnership(info, QJSEngine::CppOwnership);
                                               return info;
                                           });
    qmlRegisterType<LocalizationController>("VelmoraUI", 1, 0, "LocalizationController");
}
