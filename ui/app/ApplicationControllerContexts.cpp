// The application controller: program profiles (application contexts) with their programs' icons,
// the macro controllers and the macro Names by family, and the preference store's notification
// that rebuilds them.
#include "ui/app/ApplicationController.h"

#include "common/catalogue/ActionCatalogue.h"
#include "common/ipc/IPCManager.h"
#include "common/preferences/PreferencesManager.h"
#include "ui/app/ApplicationManager.h"

#include <QThread>
#include <algorithm>
#include <string>

PreferencesManager& ApplicationController::store() const
{
    return *app_->preferencesManager();
}

void ApplicationController::sendPreferences() const
{
    app_->ipcManager()->sendPreferences();
}

// --- The preference notification -----------------------------------------------------------------------

void ApplicationController::onPreferencesUpdated()
{
    // A configuration sync replaces the preferences on a worker thread: the lists the views read,
    // their signals and the device controllers' buttons change on the interface thread only.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &ApplicationController::rebuildPreferenceLists, Qt::QueuedConnection);
        return;
    }
    rebuildPreferenceLists();
}

void ApplicationController::forceUpdatePrefs()
{
    onPreferencesUpdated();
}

void ApplicationController::rebuildPreferenceLists()
{
    const std::map<std::string, ApplicationContextConfiguration> contexts = store().getAppContexts();
    QStringList names;
    std::vector<std::string> paths;
    names.reserve(static_cast<qsizetype>(contexts.size()));
    paths.reserve(contexts.size());
    for (const auto& [name, context] : contexts) {
        names << QString::fromStdString(name);
        paths.push_back(context.getProgramContextPath());
    }

    appContextNames_.clear();
    emit updateMacrosEvent(); // the macro controllers follow on a later turn of the event loop
    appContextNames_ = std::move(names);
    appContextIcons_ = programIcons_.iconTexts(paths);
    emit prefsUpdated();

    // The selected profile was deleted: back to the actions for every program.
    if (!selectedAppContext_.isEmpty() && !appContextNames_.contains(selectedAppContext_)) {
        selectedAppContext_.clear();
        if (selected_)
            selected_->setCurrentProgramContext(QString());
        emit selectedAppContextUpdated();
    }
}

// --- Program profiles ----------------------------------------------------------------------------------------

void ApplicationController::setSelectedAppContext(const QString& name)
{
    if (name == selectedAppContext_)
        return;
    selectedAppContext_ = name;
    if (selected_)
        selected_->setCurrentProgramContext(name);
    emit selectedAppContextUpdated();
}

int ApplicationController::indexSelectedAppContext() const
{
    if (appContextNames_.isEmpty() || selectedAppContext_.isEmpty())
        return 0;
    const qsizetype position = appContextNames_.indexOf(selectedAppContext_);
    // Row 0 of the views is the actions for every program.
    return position < 0 ? 0 : static_cast<int>(position) + 1;
}

int ApplicationController::addApplicationContextConfiguration(QString configName, QString appPath)
{
    const int result =
        store().addAppContext(configName.toStdString(), appPath.toStdString(), selectedAppContext_.toStdString());
    // Only a profile that was added and saved reaches the executive.
    if (result == 0)
        sendPreferences();
    return result;
}

void ApplicationController::deleteConfiguration(QString configName)
{
    store().removeAppContext(configName.toStdString());
    sendPreferences();
}

void ApplicationController::clearAllPreferences()
{
    store().clear(true);
    sendPreferences();
}

void ApplicationController::resetToDefaultActionsForCurrentAppContextAndSelectedDevModel()
{
    if (selected_)
        resetToDefaultActions(selectedAppContext_, selected_->modelType());
}

void ApplicationController::resetToDefaultActions(const QString& appContext, int modelType)
{
    store().removeContextActionsForModel(appContext.toStdString(), modelType);
    sendPreferences();
}

// --- Macros ----------------------------------------------------------------------------------------------------

void ApplicationController::rebuildMacroControllers()
{
    std::map<std::string, std::shared_ptr<MacroPreference>> macros = store().getMacros();

    // A macro keeps its controller (the views' object) while its key is stored.
    std::vector<std::shared_ptr<MacroController>> controllers;
    controllers.reserve(macros.size());
    for (const std::shared_ptr<MacroController>& controller : macroControllers_) {
        const auto it = macros.find(controller->macroKey());
        if (it == macros.end())
            continue;
        controller->setMacro(it->second, true);
        controllers.push_back(controller);
        macros.erase(it);
    }
    for (auto& [key, macro] : macros) {
        auto controller = std::make_shared<MacroController>(app_);
        controller->setApplicationController(this);
        controller->setMacro(macro, true);
        controllers.push_back(std::move(controller));
    }
    macroControllers_ = std::move(controllers);

    macroNamesByType_.clear();
    for (const std::shared_ptr<MacroController>& controller : macroControllers_)
        macroNamesByType_[controller->macroDeviceType()] << controller->name();
    for (auto& [type, list] : macroNamesByType_)
        std::sort(list.begin(), list.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    emit macrosUpdated();
}

QStringList ApplicationController::listMacroNames() const
{
    const auto it = macroNamesByType_.find(selectedProductTypeOrNone());
    return it == macroNamesByType_.end() ? QStringList {} : it->second;
}

MacroController* ApplicationController::getMacroController(QString controllerName)
{
    const auto it = std::find_if(macroControllers_.begin(), macroControllers_.end(), [&](const auto& controller) {
        return controller->name() == controllerName
            && (!selected_ || controller->macroDeviceType() == selected_->productType());
    });
    return it == macroControllers_.end() ? nullptr : it->get();
}

// A macro change alters what a button bound to the macro does: once the store has taken and saved
// it, the executive is sent the preferences at once (as for every other stored edit); a change
// the store refused, or could not save, sends nothing.
void ApplicationController::addMacro(QString macroName)
{
    if (store().addMacro(macroName.toStdString(), selectedProductTypeOrNone(), selected_ ? selected_->modelType() : 0,
                         true))
        sendPreferences();
}

void ApplicationController::renameMacro(QString oldMacroName, QString macroName)
{
    const std::string key = store().macroKeyByName(oldMacroName.toStdString(), selectedProductTypeOrNone());
    if (store().renameMacro(key, macroName.toStdString(), true))
        sendPreferences();
}

void ApplicationController::deleteMacro(QString macroName)
{
    const std::string key = store().macroKeyByName(macroName.toStdString(), selectedProductTypeOrNone());
    if (store().removeMacro(key, true))
        sendPreferences();
}

bool ApplicationController::isMacroRunByAButton(QString macroName) const
{
    const int type = selectedProductTypeOrNone();
    const std::string key = store().macroKeyByName(macroName.toStdString(), type);
    if (key.empty())
        return false;
    // Every program's actions of every model of the macro's family.
    for (const DeviceController* device : deviceControllers_) {
        if (device == nullptr || device->productType() != type)
            continue;
        for (const auto& [program, actions] : store().getActionsByProgram(device->modelType())) {
            for (const auto& [button, action] : actions) {
                if (action.getActionType() == static_cast<int>(ActionType::RunMacro) && action.getMacroKey() == key)
                    return true;
            }
        }
    }
    return false;
}
