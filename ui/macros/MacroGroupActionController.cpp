/*
 * Connects one macro step's record to the views. Values from the views are turned into record
 * fields through macroactions (action lists, wait rows) and keycodes (Qt to virtual keys). The
 * device family and the application manager both come through the group controller, so without one
 * the step acts as a mouse step with no store. Most record writes go through changeRecord. The
 * wait time goes through the store's changeMacro instead, followed by an IPC send. marker_ holds
 * the views' custom choice for this controller only, and every setMacroAction resets it.
 */
#include "ui/macros/MacroGroupActionController.h"

#include "common/catalogue/ActionCatalogue.h"
#include "common/catalogue/DeviceCatalogue.h"
#include "common/ipc/IPCManager.h"
#include "common/preferences/PreferencesManager.h"
#include "ui/app/ApplicationManager.h"
#include "ui/buttons/KeyCodeConversion.h"
#include "ui/macros/MacroActionValues.h"
#include "ui/macros/MacroGroupController.h"

#include <QJSEngine>
#include <utility>

using macroactions::DeviceKind;

MacroGroupActionController::MacroGroupActionController(QObject* parent)
    : QObject(parent)
    , marker_(macroactions::noneValue(DeviceKind::Mouse))
{
    // Its group controller owns it, whichever way the views reached it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

void MacroGroupActionController::setMacroAction(std::shared_ptr<ActionPreference> action, MacroGroupController* group)
{
    action_ = std::move(action);
    group_ = group;
    // Any earlier custom choice is forgotten. A keyboard group (device type 5), for example, gives
    // 66.
    marker_ = macroactions::noneValue(macroactions::kindOfDeviceType(deviceType()));
}

int MacroGroupActionController::deviceType() const
{
    // group_ is a QPointer, so a deleted group reads as null here, giving 0 and the mouse kind.
    return group_ ? group_->macroDeviceType() : 0;
}

ApplicationManager* MacroGroupActionController::applicationManager() const
{
    return group_ ? group_->applicationManager() : nullptr;
}

template <typename Change>
void MacroGroupActionController::changeRecord(Change change)
{
    // A stored step is written out by other threads (the IPC reader, a configuration sync); the
    // step in composition is in no store yet, and the lock costs it nothing.
    const ApplicationManager* app = applicationManager();
    // With no manager or no store, the change runs unlocked on the record.
    if (const PreferencesManager* store = app != nullptr ? app->preferencesManager() : nullptr)
        store->asCurrent(change);
    else
        change();
}

// --- For the views ---------------------------------------------------------------------------------------

int MacroGroupActionController::getPressKey() const
{
    return editPressKey();
}

void MacroGroupActionController::setRunProgramWithArgs(const QString& programPathToRun, const QString& args)
{
    if (!action_)
        return;
    // Both fields change in one locked call, so a document written meanwhile never holds the new
    // command with the old arguments.
    changeRecord([&] {
        action_->setCommand(programPathToRun.toStdString());
        action_->setCommandArgs(args.toStdString());
    });
}

bool MacroGroupActionController::getModifierStatus(ModifierType modif) const
{
    return action_ && modifierFlag(*action_, modifierFlagOfType(modif));
}

void MacroGroupActionController::setEditModifierStatus(ModifierType modif, bool status)
{
    if (!action_)
        return;
    changeRecord([&] { setModifierFlag(*action_, modifierFlagOfType(modif), status); });
}

void MacroGroupActionController::resetEditModifiersStatus()
{
    if (!action_)
        return;
    changeRecord([&] { resetModifiersToWindowsKey(*action_); });
}

void MacroGroupActionController::setEditCommandAndCommandArgs(const QString& command, const QString& commandArgs)
{
    if (!action_)
        return;
    // A record of another type is left as it is, yet the signal below is still emitted.
    if (action_->getActionType() == static_cast<int>(ActionType::Command)) {
        changeRecord([&] {
            action_->setCommand(command.toStdString());
            action_->setCommandArgs(commandArgs.toStdString());
        });
    }
    emit macroActionChanged();
}

QString MacroGroupActionController::getCommandName() const
{
    return action_ ? QString::fromStdString(action_->getCommand()) : QString();
}

// --- Properties ------------------------------------------------------------------------------------------

int MacroGroupActionController::editPressKey() const
{
    return action_ ? keycodes::qtKeyFromVirtualKey(action_->getKeyCode()) : 0;
}

void MacroGroupActionController::setEditPressKey(int qtKey)
{
    if (!action_)
        return;
    const int virtualKey = keycodes::virtualKeyFromQtKey(qtKey);
    // The virtual keys are compared, so a Qt key that maps to the record's current key changes
    // nothing and emits nothing.
    if (virtualKey == action_->getKeyCode())
        return;
    changeRecord([&] { action_->setKeyCode(virtualKey); });
    emit macroActionChanged();
}

int MacroGroupActionController::editActionType() const
{
    const DeviceKind kind = macroactions::kindOfDeviceType(deviceType());
    if (!action_)
        return macroactions::noneValue(kind);
    // The marker wins over the record. A mouse step whose marker is 21 reads as 21 whatever its
    // record holds.
    if (marker_ == macroactions::customValue(kind))
        return marker_;
    return macroactions::readValue(kind, *action_);
}

void MacroGroupActionController::setEditActionType(int value)
{
    if (!action_)
        return;
    bool changed = false;
    changeRecord([&] {
        // writeValue may change marker_ as well as the record. Both happen under the lock, and the
        // result comes back through the captured flag.
        changed = macroactions::writeValue(macroactions::kindOfDeviceType(deviceType()), value, *action_, marker_);
    });
    if (changed)
        emit macroActionChanged();
}

int MacroGroupActionController::indexWaitTimeType() const
{
    // Index 14, a step whose timing is no wait time, shows as row 0, the same as index 0.
    return action_ ? macroactions::waitRowOfIndex(action_->getWaitTimeIndex()) : 0;
}

void MacroGroupActionController::setIndexWaitTimeType(int row)
{
    if (!action_)
        return;
    const int waitIndex = macroactions::waitIndexOfRow(row);
    ApplicationManager* app = applicationManager();
    PreferencesManager* store = app != nullptr ? app->preferencesManager() : nullptr;
    if (store == nullptr) {
        // A step with no store only has its field set: nothing is saved or sent and no signal is
        // emitted.
        action_->setWaitTimeIndex(waitIndex);
        return;
    }
    // Saved and sent at once: the step is (usually) stored, and the executive runs it as written.
    // The change is made under the data lock, so no document written meanwhile holds half of it.
    // The notification may rebuild this step's group: nothing of this object is used after it.
    const std::shared_ptr<ActionPreference> action = action_;
    store->changeMacro([&action, waitIndex] { action->setWaitTimeIndex(waitIndex); }, true);
    if (const std::shared_ptr<IPCManager> ipc = app->ipcManager())
        ipc->sendPreferences();
}

bool MacroGroupActionController::isKeyboard() const
{
    // The raw family is compared here, so a step without a group is neither keyboard nor touchpad.
    return deviceType() == static_cast<int>(DeviceType::Keyboard);
}

bool MacroGroupActionController::isTouchpad() const
{
    return deviceType() == static_cast<int>(DeviceType::TouchPad);
}

bool MacroGroupActionController::isCustomAction() const
{
    // Without a record the step never counts as custom, whatever the marker holds.
    return action_ && macroactions::isCustomAction(macroactions::kindOfDeviceType(deviceType()), *action_, marker_);
}
