/*
 * Binds a stored macro, keeps one group controller per group of it, and carries the views' group
 * edits to the store. Each edit calls the store, which rebuilds the list through onPrefsUpdated
 * before returning, and then sends the preferences over IPC. rebuildGroupControllers pairs
 * existing controllers with the macro's current groups by object, makes controllers only for new
 * groups, and hands whatever rematchControllers returns to release. Reads of the macro's groups
 * and name go through inStore, so they run with the store as current.
 */
#include "ui/macros/MacroController.h"

#include "common/ipc/IPCManager.h"
#include "common/preferences/PreferencesManager.h"
#include "common/system/LogManager.h"
#include "ui/app/ApplicationManager.h"
#include "ui/macros/SharedViewController.h"

#include <QJSEngine>
#include <utility>

MacroController::MacroController(QObject* parent)
    : MacroController(nullptr, parent)
{
}

MacroController::MacroController(ApplicationManager* app, QObject* parent)
    : QObject(parent)
    , app_(app)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

MacroController::~MacroController()
{
    releaseWithParent(this, groups_);
}

ApplicationManager& MacroController::applicationManager() const
{
    // Resolved on every call, so a controller built without a manager follows the process-wide
    // instance.
    return app_ != nullptr ? *app_ : ApplicationManager::instance();
}

PreferencesManager& MacroController::store() const
{
    // Dereferenced without a check: the application manager must already have its preferences
    // manager.
    return *applicationManager().preferencesManager();
}

template <typename Use>
decltype(auto) MacroController::inStore(Use use) const
{
    return store().asCurrent(use);
}

void MacroController::sendPreferences() const
{
    // Without an IPC manager nothing is sent, but the store change has already been made.
    if (const std::shared_ptr<IPCManager> ipc = applicationManager().ipcManager())
        ipc->sendPreferences();
}

// --- Binding and rebuilding -------------------------------------------------------------------------------

void MacroController::setMacro(std::shared_ptr<MacroPreference> macro, bool notify)
{
    // Only a different object drops the controllers. Rebinding the same macro keeps them, and the
    // rebuild below refreshes them.
    if (macro != macro_) {
        macro_ = std::move(macro);
        // std::exchange leaves groups_ empty before release runs, so the rebuild starts from no
        // controllers.
        release(std::exchange(groups_, {}));
    }
    rebuildGroupControllers();
    if (notify)
        emit macroChanged();
}

void MacroController::setApplicationController(QObject* controller)
{
    // Drops every connection from the previous controller to this object, not only prefsUpdated.
    if (applicationController_)
        applicationController_->disconnect(this);
    applicationController_ = controller;
    // The string-based connection is checked only at run time. A failure is logged and leaves the
    // controller unbound to updates.
    if (controller != nullptr && !connect(controller, SIGNAL(prefsUpdated()), this, SLOT(onPrefsUpdated())))
        logMessage('W', "Error connecting Macro Controller - preferences update");
}

void MacroController::onPrefsUpdated()
{
    rebuildGroupControllers();
    emit macroChanged();
}

void MacroController::release(std::vector<std::shared_ptr<MacroGroupController>> controllers)
{
    for (const std::shared_ptr<MacroGroupController>& controller : controllers)
        controller->disconnectFromPreferencesUpdates();
    controllers.clear();
}

void MacroController::rebuildGroupControllers()
{
    std::vector<std::shared_ptr<MacroGroupPreference>> groups;
    // With no bound macro the list stays empty, so every existing controller is let go.
    if (macro_)
        groups = inStore([this] { return macro_->getGroups(); });

    // For example, with groups A, B, C and B deleted in the store, the controllers of A and C are
    // kept in their new order and B's alone is released.
    release(rematchControllers(
        groups_, std::move(groups), [](const MacroGroupController& controller) { return controller.macroGroup(); },
        [this](std::shared_ptr<MacroGroupPreference> group) {
            auto controller = makeSharedViewController<MacroGroupController>();
            // false: a new controller emits nothing while the list is being rebuilt.
            controller->setMacroGroup(std::move(group), this, false);
            controller->connectToPreferencesUpdates(applicationController_);
            return controller;
        }));
}

// --- Editing ------------------------------------------------------------------------------------------------

void MacroController::addNewMacroGroup()
{
    store().addMacroGroup(macro_, true);
    sendPreferences();
}

void MacroController::deleteMacroGroup(int index)
{
    // Checked before indexing, because the views may pass any int.
    if (index < 0 || index >= static_cast<int>(groups_.size()))
        return;
    // The rebuild inside the store call changes the list: only the group is used.
    const std::shared_ptr<MacroGroupPreference> group = groups_[static_cast<std::size_t>(index)]->macroGroup();
    store().removeMacroGroup(macro_, group, true);
    sendPreferences();
}

void MacroController::moveGroupFromToIndex(int fromIndex, int toIndex)
{
    // The indexes are not checked here; the store decides what an out-of-range move does.
    store().moveMacroGroup(macro_, fromIndex, toIndex, true);
    sendPreferences();
}

// --- Properties -----------------------------------------------------------------------------------------------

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
    return macro_ ? QString::fromStdString(inStore([this] { return macro_->getName(); })) : QString();
}

QQmlListProperty<MacroGroupController> MacroController::listMacroGroupControllers()
{
    // The list's data is groups_ itself, so each QML read sees the current vector.
    return {this, &groups_, &MacroController::groupControllerCount, &MacroController::groupControllerAt};
}

qsizetype MacroController::groupControllerCount(QQmlListProperty<MacroGroupController>* list)
{
    return static_cast<qsizetype>(static_cast<const std::vector<std::shared_ptr<MacroGroupController>>*>(list->data)->size());
}

MacroGroupController* MacroController::groupControllerAt(QQmlListProperty<MacroGroupController>* list, qsizetype index)
{
    const auto* controllers = static_cast<const std::vector<std::shared_ptr<MacroGroupController>>*>(list->data);
    // An index outside the list gives null instead of reading past the end.
    if (index < 0 || index >= static_cast<qsizetype>(controllers->size()))
        return nullptr;
    return (*controllers)[static_cast<std::size_t>(index)].get();
}
