#pragma once
// One button of one device as the views show and edit it. The device controller makes one per
// button of its model for the program it shows, as its Qt child, and gives it the button's applied
// action: what the store holds, or the built-in default. The controller keeps that applied action
// and an edit copy: opening a window copies the applied action into the edit copy, the window's
// choices change only the copy, applying hands the copy to the preferences store for the chosen
// program and, once stored, sends the whole preferences to the executive; resetting turns the copy
// into the model's built-in default and applies it.
//
// The views speak in main action values, one list per device kind, and in Qt key codes; the
// records hold action types and virtual-key codes (ButtonActionValues.h, KeyCodeConversion.h).
// The kind is read from the parent device controller on every use: keyboard, else touchpad, else
// mouse. Without a device controller parent the controller reads as nothing (mainActionType 29,
// editActionType 0, no custom action, no kind) and its value writes change nothing.
//
// Lives on the interface thread; takes no locks (the store and the IPC manager take their own).

#include "common/preferences/ActionPreference.h"

#include <QObject>
#include <QString>

class DeviceController;
class PreferencesManager;

class DeviceButtonController : public QObject {
    Q_OBJECT

public:
    // The buttons of the store's DeviceButton.
    enum DeviceButtonUI {
        MouseButton_1 = 0,
        MouseButton_2,
        MouseButton_3,
        MouseButton_4,
        MouseButton_5,
        MouseButton_6,
        MouseButton_7,
        MouseButton_8,
        MouseButton_9,
        MouseButton_10,
        MouseButton_11,
        MouseButton_12,
        MouseButton_13,
        MouseButton_14,
        MouseButton_15,
        MouseButton_Drevabar = 15, // the press of the rolling bar
        MouseButton_ScrollWheel = 16,
        MouseButton_Copy = 17,
        MouseButton_Paste = 18,
        MouseButton_Custom1 = 19,
        MouseButton_Custom2,
        MouseButton_Custom3,
        MouseButton_Custom4,
        MouseButton_Custom5,
        Keyboard_F1 = 24,
        Keyboard_F2,
        Keyboard_F3,
        Keyboard_F4,
        Keyboard_F5,
        Keyboard_F6,
        Keyboard_F7,
        Keyboard_F8,
        Keyboard_F9,
        Keyboard_F10,
        Keyboard_F11,
        Keyboard_F12,
        Keyboard_Custom1 = 36,
        Keyboard_Calc = 37,
        Keyboard_CE = 38,
        Keyboard_PlusMinus = 39,
        Keyboard_Lock = 40,
        Keyboard_AI = 41,
        DeviceButton_Count = 42, // no button
    };
    Q_ENUM(DeviceButtonUI)

    // The mice's list of actions; the numbers without an enumerator are the list's separators.
    enum MainActionEnum {
        DisabledAction = 0,
        PrimaryClick = 2,
        SecondaryClick = 3,
        MiddleClick = 4,
        FourthClick = 5,
        FifthClick = 6,
        DoubleClick = 7,
        ClickLock = 8,
        ShiftClick = 9,
        ControlClick = 10,
        AltClick = 11,
        Copy = 13,
        Paste = 14,
        Undo = 15,
        VolumeUp = 17,
        VolumeDown = 18,
        Mute = 19,
        Pan = 20,
        ShowDesktop = 21,
        RunMacro = 23,
        CustomAction = 24,
        ScrollUp = 25,
        ScrollDown = 26,
        PressKey = 27,
        RunProgram = 28,
        MainActionsNone = 29,
    };
    Q_ENUM(MainActionEnum)

    // The keyboards' list of actions.
    enum MainActionEnumKbd {
        DisabledActionKbd = 0,
        DefaultKbd = 2,
        CopyKbd = 4,
        PasteKbd = 5,
        PasteWithoutFormattingKbd = 6,
        UndoKbd = 7,
        RedoKbd = 8,
        CutKbd = 9,
        SelectAllKbd = 10,
        SaveKbd = 11,
        SaveAsKbd = 12,
        PrintKbd = 13,
        FindTextKbd = 14,
        FindTextAndReplaceKbd = 15,
        BackKbd = 16,
        ForwardKbd = 17,
        ScrollLockKbd = 18,
        ContextMenuKbd = 19,
        ShowDesktopKbd = 20,
        TaskViewKbd = 21,
        SwitchWindowsKbd = 22,
        SwitchTabsKbd = 23,
        ZoomInKbd = 24,
        ZoomOutKbd = 25,
        VolumeUpKbd = 26,
        VolumeDownKbd = 27,
        MuteSoundKbd = 28,
        MuteMicKbd = 29,
        PrevTrackKbd = 30,
        PlayPauseKbd = 31,
        NextTrackKbd = 32,
        BrightnessUpKbd = 33,
        BrightnessDownKbd = 34,
        SnippingToolKbd = 35,
        ClearEntryKbd = 36,
        NegativeNumberToggleKbd = 37,
        CloseWindowKbd = 38,
        NewWindowKbd = 39,
        CloseBrowserTabKbd = 40,
        NewBrowserTabKbd = 41,
        RefreshKbd = 42,
        EmojisKbd = 43,
        ChangeKeyboardLayoutKbd = 44,
        MaximizeWindowKbd = 45,
        MinimizeWindowKbd = 46,
        LockComputerKbd = 47,
        OpenActionCenterKbd = 48,
        OpenOutlookKbd = 49,
        OpenPowerPointKbd = 50,
        OpenExcelKbd = 51,
        OpenWordKbd = 52,
        OpenOneNoteKbd = 53,
        OpenTeamsKbd = 54,
        OpenOneDriveKbd = 55,
        OpenMicrosoft365Kbd = 56,
        OpenFileExplorerKbd = 57,
        OpenVoiceDictationKbd = 58,
        OpenCalculatorKbd = 59,
        RunMacroKbd = 61,
        CustomActionKbd = 62,
        LeftClickKbd = 63,
        RightClickKbd = 64,
        MiddleClickKbd = 65,
        FourthClickKbd = 66,
        FifthClickKbd = 67,
        ScrollUpKbd = 68,
        ScrollDownKbd = 69,
        PressKeyKbd = 70,
        RunProgramKbd = 71,
        MainActionsNoneKbd = 72,
    };
    Q_ENUM(MainActionEnumKbd)

    // The touchpad's list of actions.
    enum MainActionEnumTouch {
        DisabledActionTouch = 0,
        PrimaryClickTouch = 2,
        SecondaryClickTouch = 3,
        MiddleClickTouch = 4,
        FourthClickTouch = 5,
        FifthClickTouch = 6,
        DoubleClickTouch = 7,
        ClickLockTouch = 8,
        ShiftClickTouch = 9,
        ControlClickTouch = 10,
        AltClickTouch = 11,
        CopyTouch = 13,
        PasteTouch = 14,
        PasteWithoutFormattingTouch = 15,
        UndoTouch = 16,
        RedoTouch = 17,
        CutTouch = 18,
        SelectAllTouch = 19,
        SaveTouch = 20,
        SaveAsTouch = 21,
        PrintTouch = 22,
        FindTextTouch = 23,
        FindTextAndReplaceTouch = 24,
        BackTouch = 26,
        ForwardTouch = 27,
        HomeTouch = 28,
        EndTouch = 29,
        PageUpTouch = 30,
        PageDownTouch = 31,
        InsertTouch = 32,
        DeleteTouch = 33,
        BackspaceTouch = 34,
        ShowDesktopTouch = 35,
        TaskViewTouch = 36,
        SwitchWindowsTouch = 37,
        SwitchTabsTouch = 38,
        VolumeUpTouch = 40,
        VolumeDownTouch = 41,
        MuteSoundTouch = 42,
        MuteMicTouch = 43,
        PrevTrackTouch = 44,
        PlayPauseTouch = 45,
        NextTrackTouch = 46,
        BrightnessUpTouch = 47,
        BrightnessDownTouch = 48,
        SnippingToolTouch = 49,
        LockComputerTouch = 50,
        OpenCopilotTouch = 52,
        OpenSettingsTouch = 53,
        OpenActionCenterTouch = 54,
        OpenOutlookTouch = 55,
        OpenPowerPointTouch = 56,
        OpenExcelTouch = 57,
        OpenWordTouch = 58,
        OpenOneNoteTouch = 59,
        OpenTeamsTouch = 60,
        OpenOneDriveTouch = 61,
        OpenMicrosoft365Touch = 62,
        OpenFileExplorerTouch = 63,
        OpenVoiceDictationTouch = 64,
        RunMacroTouch = 66,
        CustomActionTouch = 67,
        ScrollUpTouch = 68,
        ScrollDownTouch = 69,
        PressKeyTouch = 70,
        RunProgramTouch = 71,
        MainActionsNoneTouch = 72,
    };
    Q_ENUM(MainActionEnumTouch)

    // The modifier flags of a record: UseShift, UseAlt, UseCtrl, UseSpecial (the Windows key).
    enum ModifierType {
        ModifierType_None = -1,
        ModifierType_Shift = 0,
        ModifierType_Alt = 1,
        ModifierType_Control = 2,
        ModifierType_Special = 3,
        ModifierType_Count = 4,
    };
    Q_ENUM(ModifierType)

    // A record's repeat type: each value names the store's repetition preset of that number.
    // 3, 41 and 42 have no preset; neither has 21.
    enum RepetitionUI {
        OnceOnly = 1,
        SyncWithClick = 2,
        HoldDownAndAutoRepeat = 3,
        AsFastAsPosible = 4,
        Repeat60TimesPerSec = 5,
        Repeat45TimesPerSec = 6,
        Repeat30TimesPerSec = 7,
        Repeat15TimesPerSec = 8,
        Repeat10TimesPerSec = 9,
        Repeat5TimesPerSec = 10,
        Repeat2TimesPerSec = 11,
        OnceEverySec = 12,
        OnceEvery2Sec = 13,
        OnceEvery3Sec = 14,
        Repeat2Times = 15,
        Repeat3Times = 16,
        Repeat4Times = 17,
        Repeat5Times = 18,
        Repeat6Times = 19,
        Repeat7Times = 20,
        Custom = 41,
        RepetitionUICount = 42,
    };
    Q_ENUM(RepetitionUI)

    // The scroll wheel's list of actions (replacing the mice's list on that button).
    enum ScrollWheelAction {
        ScrollActionMiddle_Disabled = 0,
        ScrollActionMiddle_Scroll = 2,
        ScrollActionMiddle_Volume = 3,
    };
    Q_ENUM(ScrollWheelAction)

    Q_PROPERTY(DeviceButtonUI buttonType READ buttonType NOTIFY buttonTypeChanged)
    Q_PROPERTY(int mainActionType READ mainActionType NOTIFY mainActionTypeChanged)
    Q_PROPERTY(int editActionType READ editActionType WRITE setEditActionType NOTIFY editActionTypeChanged)
    Q_PROPERTY(int editPressKey READ editPressKey WRITE setEditPressKey NOTIFY editPressKeyUpdated)
    Q_PROPERTY(QString actionDescription READ actionDescription NOTIFY actionDescriptionChanged)
    Q_PROPERTY(bool isScrollWheel READ isScrollWheel NOTIFY buttonTypeChanged)
    Q_PROPERTY(bool isCustomAction READ isCustomAction NOTIFY mainActionTypeChanged)
    // Read from the edit copy: it changes with the row chosen in the window.
    Q_PROPERTY(bool isCustomActionEdit READ isCustomActionEdit NOTIFY editActionTypeChanged)
    Q_PROPERTY(bool isKeyboard READ isKeyboard NOTIFY buttonDeviceTypeChanged)
    Q_PROPERTY(bool isTouchpad READ isTouchpad NOTIFY buttonDeviceTypeChanged)
    Q_PROPERTY(bool isHandheld READ isHandheld NOTIFY buttonDeviceTypeChanged)
    Q_PROPERTY(QString macroNameSelected READ macroNameSelected NOTIFY macroNameSelectedChanged)

    // The parent is the owning device controller; both records start as default records and the
    // marker at the parent kind's none value.
    explicit DeviceButtonController(QObject* parent = nullptr);

    // The applied action becomes a copy of `action`; no signal. `button` is the button this
    // controller stands for: an action that names no button (the default of a button the model
    // has no default for) gets that button, and the device's family and model, so that what is
    // edited is stored for this button of this device.
    void setCurrentAction(const ActionPreference& action, int button = DeviceButton_Count);
    // The same, for a controller the views already show (the store changed): the edit in
    // progress stays, and every property that reads the action announces its change.
    void updateCurrentAction(const ActionPreference& action, int button);
    const ActionPreference& currentAction() const { return applied_; }
    const ActionPreference& editAction() const { return edit_; }
    int actionMarker() const { return actionMarker_; }

    // --- For the views ------------------------------------------------------------------------
    // Edit copy = applied action.
    Q_INVOKABLE void prepareForButtonEdit();
    // Stores the edit copy as this button's action for the program context of that name ("" or a
    // name without a context: every program) and sends the preferences to the executive. Nothing
    // when the copy does the same as the applied action. The copy becomes the applied action only
    // when the store took it; a refused (or unsaved) edit keeps the applied action and is logged.
    Q_INVOKABLE void applyEditSettings(const QString& contextConfigUsed);
    Q_INVOKABLE void applyEditSettings();
    Q_INVOKABLE bool getModifierStatus(ModifierType modif) const;
    Q_INVOKABLE void setEditModifierStatus(ModifierType modif, bool status);
    Q_INVOKABLE bool getEditModifierStatus(ModifierType modif) const;
    // Edit copy: Alt, Ctrl and Shift off, the Windows key on (the views then set all four for the
    // actions that use them).
    Q_INVOKABLE void resetEditModifiersStatus();
    // Edit copy = what the model's built-in default of this button does, then applied as
    // applyEditSettings does.
    Q_INVOKABLE void resetToDefault(const QString& selectAppContext);
    Q_INVOKABLE int getEditDeviceButton() const;
    Q_INVOKABLE int getEditDeviceType() const;
    // The applied action's key as a Qt key.
    Q_INVOKABLE int getPressKey() const;
    Q_INVOKABLE void setRunProgramWithArgs(const QString& programPathToRun, const QString& args);
    Q_INVOKABLE QString getRunProgramPath() const;
    Q_INVOKABLE QString getRunProgramArgs() const;
    Q_INVOKABLE QString getEditRunProgramPath() const;
    Q_INVOKABLE QString getEditRunProgramArgs() const;
    // Edit copy: the macro of that Name for the record's family (none when no such macro).
    Q_INVOKABLE void setMacroToRun(const QString& macroToRun);
    Q_INVOKABLE RepetitionUI getRepeatType() const;
    Q_INVOKABLE RepetitionUI getEditRepeatType() const;
    // Edit copy: the repetition preset of that number; nothing for 21 or a number without one.
    Q_INVOKABLE void setRepeatType(RepetitionUI repType);
    // A virtual-key code as a Qt key.
    Q_INVOKABLE int convertKeyFromPlatformINV(int keyToConvert) const;

    // --- Properties -------------------------------------------------------------------------------
    DeviceButtonUI buttonType() const;
    // The applied action's value; a macro action that names no stored macro reads as disabled.
    int mainActionType() const;
    int editActionType() const;
    // Writes the row of the value in the kind's list to the edit copy and the marker.
    void setEditActionType(int value);
    int editPressKey() const;
    // The edit copy's key becomes the virtual key of the Qt key; a signal only when it changed.
    void setEditPressKey(int qtKey);
    QString actionDescription() const { return {}; }
    bool isScrollWheel() const;
    bool isCustomAction() const;
    bool isCustomActionEdit() const;
    bool isKeyboard() const;
    bool isTouchpad() const;
    bool isHandheld() const;
    QString macroNameSelected() const;

signals:
    void buttonTypeChanged();
    void actionDescriptionChanged();
    void mainActionTypeChanged();
    void editActionTypeChanged();
    void buttonDeviceTypeChanged();
    void editPressKeyUpdated();
    void macroNameSelectedChanged();

private:
    DeviceController* device() const;
    // The store of the device's application manager; null without a device controller.
    PreferencesManager* store() const;
    // Runs `use` with the device's store as the one records look contexts and macros up in.
    template <typename Use>
    decltype(auto) resolvingIn(Use use) const;

    ActionPreference applied_; // what the store holds for this button and program, or the default
    ActionPreference edit_;    // the action being edited
    int actionMarker_;         // the kind's custom value while the custom entry is chosen, else its none value
};
