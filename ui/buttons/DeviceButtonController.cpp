#include "ui/buttons/DeviceButtonController.h"

#include "common/catalogue/DeviceCatalogue.h"
#include "common/ipc/IPCManager.h"
#include "common/preferences/PreferencesManager.h"
#include "common/system/LogManager.h"
#include "ui/app/ApplicationManager.h"
#include "ui/buttons/ButtonActionValues.h"
#include "ui/devices/DeviceController.h"
#include "ui/buttons/KeyCodeConversion.h"

using buttonactions::DeviceKind;

namespace {

DeviceKind kindOf(const DeviceController& device)
{
    if (device.isKeyboard())
        return DeviceKind::Keyboard;
    if (device.isTouchpad())
        return DeviceKind::Touchpad;
    return DeviceKind::Mouse;
}

ModifierFlag flagOf(DeviceButtonController::ModifierType modifier)
{
    return modifierFlagOfType(modifier);
}

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

DeviceButtonController::DeviceButtonController(QObject* parent)
    : QObject(parent)
{
    const DeviceController* d = device();
    actionMarker_ = buttonactions::noneValue(d != nullptr ? kindOf(*d) : DeviceKind::Mouse);
}

DeviceController* DeviceButtonController::device() const
{
    return qobject_cast<DeviceController*>(parent());
}

PreferencesManager* DeviceButtonController::store() const
{
    const DeviceController* d = device();
    return d != nullptr ? d->applicationManager().preferencesManager() : nullptr;
}

template <typename Use>
decltype(auto) DeviceButtonController::resolvingIn(Use use) const
{
    if (const PreferencesManager* preferences = store())
        return preferences->asCurrent(use);
    return use();
}

void DeviceButtonController::setCurrentAction(const ActionPreference& action, int button)
{
    applied_ = action;
    // A button the model has no built-in default for is shown with the fresh record, which names
    // no button, family or model: stored as it is, an edit would land on no button (and never be
    // read back) or on every device's.
    const DeviceController* d = device();
    if (d != nullptr && applied_.getDeviceButton() == DeviceButton_Count && isValidDeviceButton(button)) {
        applied_.setDeviceButton(button);
        applied_.setDeviceType(d->productType());
        applied_.setDeviceModel(d->modelType());
    }
}

void DeviceButtonController::updateCurrentAction(const ActionPreference& action, int button)
{
    setCurrentAction(action, button);
    emit buttonTypeChanged();
    emit buttonDeviceTypeChanged();
    emit mainActionTypeChanged();
    emit actionDescriptionChanged();
    emit macroNameSelectedChanged();
}

// --- Editing ----------------------------------------------------------------------------------------

void DeviceButtonController::prepareForButtonEdit()
{
    edit_ = applied_;
    // The row a window chose last time without applying ("Custom action...", "Run Macro") goes
    // too: the window opens on the button's action.
    const DeviceController* d = device();
    actionMarker_ = buttonactions::noneValue(d != nullptr ? kindOf(*d) : DeviceKind::Mouse);
    emit editActionTypeChanged();
    emit macroNameSelectedChanged();
}

void DeviceButtonController::applyEditSettings()
{
    applyEditSettings(QString());
}

void DeviceButtonController::applyEditSettings(const QString& contextConfigUsed)
{
    // The context is not compared: the same action for another program is no change.
    if (edit_.hasSameAction(applied_))
        return;
    edit_.setBuiltInDefault(false);
    edit_.setGlobal(false);

    bool stored = false;
    // A key the files cannot name would be saved without it (and the button would do nothing
    // after a reload): refused as the store refuses an edit.
    if (!keycodes::storableVirtualKey(edit_.getKeyCode())) {
    } else if (PreferencesManager* preferences = store()) {
        const std::string context = contextConfigUsed.toStdString();
        preferences->asCurrent([&] { edit_.setAppContext(context); });
        stored = preferences->updateAction(applied_, edit_, true);
    }
    if (stored) {
        if (const std::shared_ptr<IPCManager> ipc = device()->applicationManager().ipcManager())
            ipc->sendPreferences();
        applied_ = edit_;
    } else {
        // Refused, or kept in memory but not saved (the executive would read the old file): the
        // views go on showing what is in force.
        logMessage('W', "Button action not stored");
    }
    emit mainActionTypeChanged();
    emit macroNameSelectedChanged();
}

void DeviceButtonController::resetToDefault(const QString& selectAppContext)
{
    if (const DeviceController* d = device()) {
        const DeviceKind kind = kindOf(*d);
        // An action stored for every model names none: the default is the device's model's.
        const int model = applied_.getDeviceModel() != 0 ? applied_.getDeviceModel() : d->modelType();
        const ActionPreference builtIn = ActionPreference::defaultFor(model, applied_.getDeviceButton());
        const int value = buttonactions::readValue(kind, builtIn);
        if (value == buttonactions::noneValue(kind)) {
            // The model has no default for the button: back to no action at all, whatever the
            // window holds.
            edit_.clearAction();
            edit_.setCommandArgs({});
            actionMarker_ = value;
        } else {
            buttonactions::writeValue(kind, value, edit_, actionMarker_);
        }
    }
    emit editActionTypeChanged();
    emit macroNameSelectedChanged();
    applyEditSettings(selectAppContext);
}

bool DeviceButtonController::getModifierStatus(ModifierType modif) const
{
    return modifierFlag(applied_, flagOf(modif));
}

void DeviceButtonController::setEditModifierStatus(ModifierType modif, bool status)
{
    setModifierFlag(edit_, flagOf(modif), status);
}

bool DeviceButtonController::getEditModifierStatus(ModifierType modif) const
{
    return modifierFlag(edit_, flagOf(modif));
}

void DeviceButtonController::resetEditModifiersStatus()
{
    resetModifiersToWindowsKey(edit_);
}

int DeviceButtonController::getEditDeviceButton() const
{
    return edit_.getDeviceButton();
}

int DeviceButtonController::getEditDeviceType() const
{
    return edit_.getActionType();
}

int DeviceButtonController::getPressKey() const
{
    return keycodes::qtKeyFromVirtualKey(applied_.getKeyCode());
}

void DeviceButtonController::setRunProgramWithArgs(const QString& programPathToRun, const QString& args)
{
    edit_.setCommand(programPathToRun.toStdString());
    edit_.setCommandArgs(args.toStdString());
}

QString DeviceButtonController::getRunProgramPath() const
{
    return fromUtf8(applied_.getCommand());
}

QString DeviceButtonController::getRunProgramArgs() const
{
    return fromUtf8(applied_.getCommandArgs());
}

QString DeviceButtonController::getEditRunProgramPath() const
{
    return fromUtf8(edit_.getCommand());
}

QString DeviceButtonController::getEditRunProgramArgs() const
{
    return fromUtf8(edit_.getCommandArgs());
}

void DeviceButtonController::setMacroToRun(const QString& macroToRun)
{
    const std::string name = macroToRun.toStdString();
    resolvingIn([&] { edit_.setMacroByName(name); });
    emit macroNameSelectedChanged();
}

DeviceButtonController::RepetitionUI DeviceButtonController::getRepeatType() const
{
    return static_cast<RepetitionUI>(applied_.getRepeatType());
}

DeviceButtonController::RepetitionUI DeviceButtonController::getEditRepeatType() const
{
    return static_cast<RepetitionUI>(edit_.getRepeatType());
}

void DeviceButtonController::setRepeatType(RepetitionUI repType)
{
    edit_.setRepeatType(repType);
}

int DeviceButtonController::convertKeyFromPlatformINV(int keyToConvert) const
{
    return keycodes::qtKeyFromVirtualKey(keyToConvert);
}

// --- Properties -------------------------------------------------------------------------------------

DeviceButtonController::DeviceButtonUI DeviceButtonController::buttonType() const
{
    return static_cast<DeviceButtonUI>(applied_.getDeviceButton());
}

int DeviceButtonController::mainActionType() const
{
    const DeviceController* d = device();
    if (d == nullptr)
        return MainActionsNone;
    // A macro action that names no stored macro (a file's action without the macro's Name) runs
    // nothing: the executive finds no step to run for it.
    if (applied_.getActionType() == static_cast<int>(ActionType::RunMacro) && macroNameSelected().isEmpty()) {
        ActionPreference disabled = applied_;
        disabled.setActionType(static_cast<int>(ActionType::Disabled));
        return buttonactions::readValue(kindOf(*d), disabled);
    }
    return buttonactions::readValue(kindOf(*d), applied_);
}

int DeviceButtonController::editActionType() const
{
    const DeviceController* d = device();
    if (d == nullptr)
        return 0;
    const DeviceKind kind = kindOf(*d);
    if (actionMarker_ > 0 && actionMarker_ < buttonactions::noneValue(kind))
        return actionMarker_;
    return buttonactions::readValue(kind, edit_);
}

void DeviceButtonController::setEditActionType(int value)
{
    if (const DeviceController* d = device())
        buttonactions::writeValue(kindOf(*d), value, edit_, actionMarker_);
    emit editActionTypeChanged();
    emit macroNameSelectedChanged();
}

int DeviceButtonController::editPressKey() const
{
    return keycodes::qtKeyFromVirtualKey(edit_.getKeyCode());
}

void DeviceButtonController::setEditPressKey(int qtKey)
{
    if (qtKey == editPressKey())
        return;
    edit_.setKeyCode(keycodes::virtualKeyFromQtKey(qtKey));
    emit editPressKeyUpdated();
}

bool DeviceButtonController::isScrollWheel() const
{
    return applied_.getDeviceButton() == MouseButton_ScrollWheel;
}

bool DeviceButtonController::isCustomAction() const
{
    const DeviceController* d = device();
    return d != nullptr && buttonactions::isCustomAction(kindOf(*d), applied_);
}

bool DeviceButtonController::isCustomActionEdit() const
{
    const DeviceController* d = device();
    return d != nullptr && buttonactions::isCustomAction(kindOf(*d), edit_);
}

bool DeviceButtonController::isKeyboard() const
{
    const DeviceController* d = device();
    return d != nullptr && d->isKeyboard();
}

bool DeviceButtonController::isTouchpad() const
{
    const DeviceController* d = device();
    return d != nullptr && d->isTouchpad();
}

bool DeviceButtonController::isHandheld() const
{
    const DeviceController* d = device();
    return d != nullptr && d->isHandedMouse();
}

QString DeviceButtonController::macroNameSelected() const
{
    return fromUtf8(resolvingIn([this] { return applied_.getMacroName(); }));
}
