/*
 * Registers QuickFlux 1.0: a factory making a new AppDispatcher for each engine, plus three
 * creatable types. AppDispatcher::of finds the singleton by this exact module name and version.
 */
#include "ui/QuickFlux/QuickFluxTypes.h"

#include "ui/QuickFlux/ActionCreator.h"
#include "ui/QuickFlux/AppDispatcher.h"
#include "ui/QuickFlux/AppListener.h"

#include <QQmlEngine>

void registerQuickFluxTypes()
{
    constexpr const char* uri = "QuickFlux";
    // Owned by its engine, which deletes it when it goes.
    qmlRegisterSingletonType<AppDispatcher>(uri, 1, 0, "AppDispatcher",
                                            [](QQmlEngine*, QJSEngine*) -> QObject* { return new AppDispatcher(); });
    qmlRegisterType<AppListener>(uri, 1, 0, "AppListener");
    qmlRegisterType<Filter>(uri, 1, 0, "Filter");
    qmlRegisterType<ActionCreator>(uri, 1, 0, "ActionCreator");
}
