/*
 * Holds the macro bound to this controller and re-emits macroChanged on every prefsUpdated from
 * the application controller set on it. The name, key and family readers return empty or zero
 * values while no macro is bound.
 */
#include "ui/MacroController.h"

#include "common/system/LogManager.h"

#include <QJSEngine>
#include <utility>

MacroController::MacroController(QObject* parent)
    : QObject(parent)
{
    // Marked even before any macro is bound, so no QML result can pass it to the engine first.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

void MacroController::setMacro(std::shared_ptr<MacroPreference> macro, bool notify)
{
    macro_ = std::move(macro);
    if (notify)
        emit macroChanged();
}

void MacroController::setApplicationController(QObject* controller)
{
    // Drops every connection from the previous controller to this one. QPointer is null if that
    // controller was destroyed, and then nothing is disconnected.
    if (applicationController_)
        applicationController_->disconnect(this);
    applicationController_ = controller;
    // The string-based connect is checked only at run time; failure is logged and the controller
    // stays set.
    if (controller != nullptr && !connect(controller, SIGNAL(prefsUpdated()), this, SLOT(onPrefsUpdated())))
        logMessage('W', "Error connecting Macro Controller - preferences update");
}

std::string MacroController::macroKey() const
{
    return macro_ ? macro_->key() : std::string();
}

int MacroController::macroDeviceType() const
{
    return macro_ ? macro_->getDeviceType() : 0;
}

QString MacroController::name() const
{
    return macro_ ? QString::fromStdString(macro_->getName()) : QString();
}

void MacroController::onPrefsUpdated()
{
    emit macroChanged();
}
