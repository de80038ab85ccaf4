/*
 * Keeps one group's step controllers matched to the store's steps and sends the views' edits
 * through the store. Binding and every prefsUpdated call rebuildActionControllers, which reuses
 * the controller of each step object still in the group and makes controllers for new steps. Each
 * edit runs through changeAndSend: the store operation, whose notification rebuilds the list
 * before the call returns, then the preferences are sent over IPC. The action in edit stays
 * outside the list until applyEditSettings appends it, ahead of the store change.
 */
#include "ui/macros/MacroGroupController.h"

#include "common/ipc/IPCManager.h"
#include "common/preferences/PreferencesManager.h"
#include "common/system/LogManager.h"
#include "ui/app/ApplicationManager.h"
#include "ui/macros/MacroController.h"
#include "ui/macros/SharedViewController.h"

#include <QJSEngine>
#include <algorithm>
#include <utility>

namespace {

// The click without wait that a new step starts as.
constexpr int kNewStepActionType = 1;
constexpr int kNewStepWaitIndex = 0;

} // namespace

MacroGroupController::MacroGroupController(QObject* parent)
    : QObject(parent)
{
    // Its macro controller owns it, whichever way the views reached it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

MacroGroupController::~MacroGroupController()
{
    // Adopting each step controller makes the deleter delete it at once, not through deleteLater
    // after this object is gone; the list is cleared too.
    releaseWithParent(this, actions_);
    // The action in edit gets the same treatment by hand, so resetting it deletes it now.
    if (actionInEdit_)
        actionInEdit_->setParent(this);
    actionInEdit_.reset();
}

ApplicationManager* MacroGroupController::applicationManager() const
{
    // parent_ is a QPointer, so this is null before binding and also once the macro controller is
    // destroyed.
    return parent_ ? &parent_->applicationManager() : nullptr;
}

PreferencesManager* MacroGroupController::store() const
{
    const ApplicationManager* app = applicationManager();
    return app != nullptr ? app->preferencesManager() : nullptr;
}

int MacroGroupController::macroDeviceType() const
{
    return parent_ ? parent_->macroDeviceType() : 0;
}

// --- Binding and rebuilding -------------------------------------------------------------------------------

void MacroGroupController::setMacroGroup(std::shared_ptr<MacroGroupPreference> group, MacroController* parent,
                                         bool notify)
{
    // Rebinding the same group object keeps the old parent_ and every controller; only a different
    // object replaces the parent and drops the controllers, which have no Qt parent and are
    // deleted later.
    if (group != group_) {
        group_ = std::move(group);
        parent_ = parent;
        actions_.clear();
    }
    rebuildActionControllers();
    if (notify)
        emit macroGroupChanged();
}

void MacroGroupController::connectToPreferencesUpdates(QObject* controller)
{
    if (controller == nullptr)
        return;
    applicationController_ = controller;
    // The string-based connect is checked only at run time; a failure is logged, and
    // applicationController_ stays set all the same.
    if (!connect(controller, SIGNAL(prefsUpdated()), this, SLOT(onPrefsUpdated())))
        logMessage('W', "Error connecting Macro Group Controller - preferences update");
}

void MacroGroupController::disconnectFromPreferencesUpdates()
{
    // Removes every connection from that controller to this receiver, not only prefsUpdated.
    if (applicationController_)
        applicationController_->disconnect(this);
    applicationController_ = nullptr;
}

void MacroGroupController::onPrefsUpdated()
{
    rebuildActionControllers();
    emit macroGroupChanged();
}

void MacroGroupController::rebuildActionControllers()
{
    std::vector<std::shared_ptr<ActionPreference>> steps;
    // Without a group, steps stays empty, so the rematch drops every controller.
    if (group_) {
        // With a store the steps are read under asCurrent; without one, straight from the group.
        if (const PreferencesManager* preferences = store())
            steps = preferences->asCurrent([this] { return group_->getActions(); });
        else
            steps = group_->getActions();
    }

    // The step controllers left over go with the returned list.
    rematchControllers(
        actions_, std::move(steps), [](const MacroGroupActionController& controller) { return controller.macroAction(); },
        [this](std::shared_ptr<ActionPreference> step) {
            // A controller made here has no Qt parent, so the deleter schedules it with
            // deleteLater when a later rebuild drops it.
            auto controller = makeSharedViewController<MacroGroupActionController>();
            controller->setMacroAction(std::move(step), this);
            return controller;
        });
}

// --- Editing ------------------------------------------------------------------------------------------------

template <typename Operation>
void MacroGroupController::changeAndSend(Operation operation)
{
    PreferencesManager* preferences = store();
    // Without a store nothing runs and nothing is sent.
    if (preferences == nullptr)
        return;
    // The store's notification rebuilds the lists on the way.
    operation(*preferences);
    // applicationManager() cannot be null here, because a store was found through it; a null IPC
    // manager only skips the send.
    if (const std::shared_ptr<IPCManager> ipc = applicationManager()->ipcManager())
        ipc->sendPreferences();
}

void MacroGroupController::generateNewMacroActionInEdit()
{
    auto step = std::make_shared<ActionPreference>();
    step->setActionType(kNewStepActionType);
    step->setWaitTimeIndex(kNewStepWaitIndex);
    step->setParentGroup(group_);

    // Replacing the pointer drops the previous composition; its controller is scheduled for
    // deletion.
    actionInEdit_ = makeSharedViewController<MacroGroupActionController>();
    actionInEdit_->setMacroAction(std::move(step), this);
    emit macroActionEditChanged();
}

void MacroGroupController::applyEditSettings()
{
    // Moved out first, so every return below leaves no action in edit.
    const std::shared_ptr<MacroGroupActionController> edited = std::move(actionInEdit_);
    actionInEdit_.reset();
    const std::shared_ptr<ActionPreference> step = edited ? edited->macroAction() : nullptr;
    // A rejected step is not stored; its controller is released when edited goes out of scope.
    if (!step || !step->isValid() || !group_ || store() == nullptr)
        return;
    // Listed before the store tells its subscribers, so that the rebuild keeps this controller.
    actions_.push_back(edited);
    // The lambda captures these locals by reference, and they outlive the store call.
    const std::shared_ptr<MacroGroupPreference> group = group_;
    changeAndSend([&group, &step](PreferencesManager& store) {
        store.changeMacro([&] { group->addAction(step); }, true);
    });
}

void MacroGroupController::moveActionFromToIndex(int fromIndex, int toIndex)
{
    const std::shared_ptr<MacroGroupPreference> group = group_;
    // The indexes reach moveGroupAction unchecked; the store decides what an out-of-range index
    // does.
    changeAndSend([&](PreferencesManager& store) { store.moveGroupAction(group, fromIndex, toIndex, true); });
}

void MacroGroupController::deleteActionController(MacroGroupActionController* actionControllerToDelete)
{
    if (actionControllerToDelete == nullptr || !group_)
        return;
    // Matched by pointer identity, so a controller of another group is never found here.
    const auto it = std::find_if(actions_.begin(), actions_.end(), [actionControllerToDelete](const auto& controller) {
        return controller.get() == actionControllerToDelete;
    });
    if (it == actions_.end())
        return;
    // The rebuild inside the store call lets go of the controller: only the step is used.
    const std::shared_ptr<ActionPreference> step = (*it)->macroAction();
    const std::shared_ptr<MacroGroupPreference> group = group_;
    changeAndSend([&group, &step](PreferencesManager& store) {
        store.changeMacro([&] { group->removeAction(step); }, true);
    });
}

// --- Properties -----------------------------------------------------------------------------------------------

void MacroGroupController::setExtended(bool extended)
{
    if (extended == extended_)
        return;
    extended_ = extended;
    emit macroGroupChanged();
}

QQmlListProperty<MacroGroupActionController> MacroGroupController::listMacroGroupActionControllers()
{
    // data points at actions_, so the two static callbacks cast it back to that vector.
    return {this, &actions_, &MacroGroupController::actionControllerCount, &MacroGroupController::actionControllerAt};
}

qsizetype MacroGroupController::actionControllerCount(QQmlListProperty<MacroGroupActionController>* list)
{
    return static_cast<qsizetype>(
        static_cast<const std::vector<std::shared_ptr<MacroGroupActionController>>*>(list->data)->size());
}

MacroGroupActionController* MacroGroupController::actionControllerAt(QQmlListProperty<MacroGroupActionController>* list,
                                                                     qsizetype index)
{
    const auto* controllers = static_cast<const std::vector<std::shared_ptr<MacroGroupActionController>>*>(list->data);
    // An out-of-range index yields null; with three controllers, index 3 or -1 gives null.
    if (index < 0 || index >= static_cast<qsizetype>(controllers->size()))
        return nullptr;
    return (*controllers)[static_cast<std::size_t>(index)].get();
}
