#pragma once
// One step of a macro group as the views show and edit it: a stored step, or the new step its
// group controller is composing (MacroGroupController::editMacroAction). The controller edits its
// record in place. Only the wait time after the step is saved and sent to the executive at once;
// the other edits concern the step in composition, which the group controller stores when it is
// applied.
//
// The views speak in main macro action values, one list per device kind (MacroActionValues.h),
// and in Qt key codes; the record holds action types and virtual-key codes. The kind is the family
// of the macro the parent group controller belongs to: keyboard, else touchpad, else mouse (also
// without a parent). Without a record every operation does nothing and every reading is neutral
// (0, false, "", or the kind's none value).
//
// Lives on the interface thread. A stored step is shared with the preferences store, which other
// threads write out: its fields change only under the store's data lock.

#include "common/preferences/ActionPreference.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class ApplicationManager;
class MacroGroupController;

class MacroGroupActionController : public QObject {
    Q_OBJECT

public:
    // The mice's list of macro actions; the numbers without an enumerator are separators.
    enum MainMacroActionEnum {
        MacroAction_PrimaryClick = 0,
        MacroAction_SecondaryClick = 1,
        MacroAction_MiddleClick = 2,
        MacroAction_FourthClick = 3,
        MacroAction_FifthClick = 4,
        MacroAction_DoubleClick = 5,
        MacroAction_ClickLock = 6,
        MacroAction_ShiftClick = 7,
        MacroAction_ControlClick = 8,
        MacroAction_AltClick = 9,
        MacroAction_Copy = 11,
        MacroAction_Paste = 12,
        MacroAction_Undo = 13,
        MacroAction_VolumeUp = 15,
        MacroAction_VolumeDown = 16,
        MacroAction_Mute = 17,
        MacroAction_Pan = 18,
        MacroAction_ShowDesktop = 19,
        MacroAction_CustomAction = 21,
        MacroAction_ScrollUp = 22,
        MacroAction_ScrollDown = 23,
        MacroAction_PressKey = 24,
        MacroAction_RunProgram = 25,
        MacroAction_MainActionsNone = 26,
    };
    Q_ENUM(MainMacroActionEnum)

    // The keyboards' list of macro actions.
    enum MainMacroActionEnumKbd {
        MacroAction_CopyKbd = 0,
        MacroAction_PasteKbd = 1,
        MacroAction_PasteWithoutFormattingKbd = 2,
        MacroAction_UndoKbd = 3,
        MacroAction_RedoKbd = 4,
        MacroAction_CutKbd = 5,
        MacroAction_SelectAllKbd = 6,
        MacroAction_SaveKbd = 7,
        MacroAction_SaveAsKbd = 8,
        MacroAction_PrintKbd = 9,
        MacroAction_FindTextKbd = 10,
        MacroAction_FindTextAndReplaceKbd = 11,
        MacroAction_BackKbd = 12,
        MacroAction_ForwardKbd = 13,
        MacroAction_ScrollLockKbd = 14,
        MacroAction_ShowDesktopKbd = 15,
        MacroAction_TaskViewKbd = 16,
        MacroAction_SwitchWindowsKbd = 17,
        MacroAction_SwitchTabsKbd = 18,
        MacroAction_ZoomInKbd = 19,
        MacroAction_ZoomOutKbd = 20,
        MacroAction_VolumeUpKbd = 21,
        MacroAction_VolumeDownKbd = 22,
        MacroAction_MuteSoundKbd = 23,
        MacroAction_MuteMicKbd = 24,
        MacroAction_PrevTrackKbd = 25,
        MacroAction_PlayPauseKbd = 26,
        MacroAction_NextTrackKbd = 27,
        MacroAction_BrightnessUpKbd = 28,
        MacroAction_BrightnessDownKbd = 29,
        MacroAction_SnippingToolKbd = 30,
        MacroAction_ClearEntryKbd = 31,
        MacroAction_NegativeNumberToggleKbd = 32,
        MacroAction_CloseWindowKbd = 33,
        MacroAction_NewWindowKbd = 34,
        MacroAction_CloseBrowserTabKbd = 35,
        MacroAction_NewBrowserTabKbd = 36,
        MacroAction_RefreshKbd = 37,
        MacroAction_EmojisKbd = 38,
        MacroAction_ChangeKeyboardLayoutKbd = 39,
        MacroAction_MaximizeWindowKbd = 40,
        MacroAction_MinimizeWindowKbd = 41,
        MacroAction_LockComputerKbd = 42,
        MacroAction_OpenActionCenterKbd = 43,
        MacroAction_OpenOutlookKbd = 44,
        MacroAction_OpenPowerPointKbd = 45,
        MacroAction_OpenExcelKbd = 46,
        MacroAction_OpenWordKbd = 47,
        MacroAction_OpenOneNoteKbd = 48,
        MacroAction_OpenTeamsKbd = 49,
        MacroAction_OpenOneDriveKbd = 50,
        MacroAction_OpenMicrosoft365Kbd = 51,
        MacroAction_OpenFileExplorerKbd = 52,
        MacroAction_OpenVoiceDictationKbd = 53,
        MacroAction_OpenCalculatorKbd = 54,
        MacroAction_CustomActionKbd = 56,
        MacroAction_LeftClickKbd = 57,
        MacroAction_RightClickKbd = 58,
        MacroAction_MiddleClickKbd = 59,
        MacroAction_FourthClickKbd = 60,
        MacroAction_FifthClickKbd = 61,
        MacroAction_ScrollUpKbd = 62,
        MacroAction_ScrollDownKbd = 63,
        MacroAction_PressKeyKbd = 64,
        MacroAction_RunProgramKbd = 65,
        MacroAction_MainActionsNoneKbd = 66,
    };
    Q_ENUM(MainMacroActionEnumKbd)

    // The touchpad's list of macro actions.
    enum MainMacroActionEnumTouch {
        MacroAction_PrimaryClickTouch = 0,
        MacroAction_SecondaryClickTouch = 1,
        MacroAction_MiddleClickTouch = 2,
        MacroAction_FourthClickTouch = 3,
        MacroAction_FifthClickTouch = 4,
        MacroAction_DoubleClickTouch = 5,
        MacroAction_ClickLockTouch = 6,
        MacroAction_ShiftClickTouch = 7,
        MacroAction_ControlClickTouch = 8,
        MacroAction_AltClickTouch = 9,
        MacroAction_CopyTouch = 11,
        MacroAction_PasteTouch = 12,
        MacroAction_PasteWithoutFormattingTouch = 13,
        MacroAction_UndoTouch = 14,
        MacroAction_RedoTouch = 15,
        MacroAction_CutTouch = 16,
        MacroAction_SelectAllTouch = 17,
        MacroAction_SaveTouch = 18,
        MacroAction_SaveAsTouch = 19,
        MacroAction_PrintTouch = 20,
        MacroAction_FindTextTouch = 21,
        MacroAction_FindTextAndReplaceTouch = 22,
        MacroAction_BackTouch = 24,
        MacroAction_ForwardTouch = 25,
        MacroAction_HomeTouch = 26,
        MacroAction_EndTouch = 27,
        MacroAction_PageUpTouch = 28,
        MacroAction_PageDownTouch = 29,
        MacroAction_InsertTouch = 30,
        MacroAction_DeleteTouch = 31,
        MacroAction_BackspaceTouch = 32,
        MacroAction_ShowDesktopTouch = 33,
        MacroAction_TaskViewTouch = 34,
        MacroAction_SwitchWindowsTouch = 35,
        MacroAction_SwitchTabsTouch = 36,
        MacroAction_VolumeUpTouch = 38,
        MacroAction_VolumeDownTouch = 39,
        MacroAction_MuteSoundTouch = 40,
        MacroAction_MuteMicTouch = 41,
        MacroAction_PrevTrackTouch = 42,
        MacroAction_PlayPauseTouch = 43,
        MacroAction_NextTrackTouch = 44,
        MacroAction_BrightnessUpTouch = 45,
        MacroAction_BrightnessDownTouch = 46,
        MacroAction_SnippingToolTouch = 47,
        MacroAction_LockComputerTouch = 48,
        MacroAction_OpenCopilotTouch = 50,
        MacroAction_OpenSettingsTouch = 51,
        MacroAction_OpenActionCenterTouch = 52,
        MacroAction_OpenOutlookTouch = 53,
        MacroAction_OpenPowerPointTouch = 54,
        MacroAction_OpenExcelTouch = 55,
        MacroAction_OpenWordTouch = 56,
        MacroAction_OpenOneNoteTouch = 57,
        MacroAction_OpenTeamsTouch = 58,
        MacroAction_OpenOneDriveTouch = 59,
        MacroAction_OpenMicrosoft365Touch = 60,
        MacroAction_OpenFileExplorerTouch = 61,
        MacroAction_OpenVoiceDictationTouch = 62,
        MacroAction_CustomActionTouch = 64,
        MacroAction_ScrollUpTouch = 65,
        MacroAction_ScrollDownTouch = 66,
        MacroAction_PressKeyTouch = 67,
        MacroAction_RunProgramTouch = 68,
        MacroAction_MainActionsNoneTouch = 69,
    };
    Q_ENUM(MainMacroActionEnumTouch)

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

    // The repetition presets as the button editing names them (for the views; no operation of
    // this class takes or returns one).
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

    Q_PROPERTY(int editPressKey READ editPressKey WRITE setEditPressKey NOTIFY macroActionChanged)
    Q_PROPERTY(int editActionType READ editActionType WRITE setEditActionType NOTIFY macroActionChanged)
    Q_PROPERTY(int indexWaitTimeType READ indexWaitTimeType WRITE setIndexWaitTimeType NOTIFY macroActionChanged)
    Q_PROPERTY(bool isKeyboard READ isKeyboard NOTIFY buttonDeviceTypeChanged)
    Q_PROPERTY(bool isTouchpad READ isTouchpad NOTIFY buttonDeviceTypeChanged)
    Q_PROPERTY(bool isCustomAction READ isCustomAction NOTIFY macroActionChanged)

    // Unbound: no record, no group, the marker at the mice's none value.
    explicit MacroGroupActionController(QObject* parent = nullptr);

    // --- For the group controller -------------------------------------------------------------------
    // Binds the record and the group controller it belongs to, and sets the marker to the none
    // value of the kind the group gives. Emits nothing.
    void setMacroAction(std::shared_ptr<ActionPreference> action, MacroGroupController* group);
    std::shared_ptr<ActionPreference> macroAction() const { return action_; }
    // The marker: the kind's custom value while the views' custom entry is chosen, else its none
    // value.
    int actionMarker() const { return marker_; }

    // --- For the views ------------------------------------------------------------------------------
    // The record's key as a Qt key (as editPressKey).
    Q_INVOKABLE int getPressKey() const;
    // Command and CommandArgs, whatever the action type; no signal.
    Q_INVOKABLE void setRunProgramWithArgs(const QString& programPathToRun, const QString& args);
    Q_INVOKABLE bool getModifierStatus(ModifierType modif) const;
    // Sets one flag (None and Count set nothing); no signal.
    Q_INVOKABLE void setEditModifierStatus(ModifierType modif, bool status);
    // Alt, Ctrl and Shift off, the Windows key on; no signal.
    Q_INVOKABLE void resetEditModifiersStatus();
    // Command and CommandArgs of a "command" action (other types keep theirs); macroActionChanged
    // in either case.
    Q_INVOKABLE void setEditCommandAndCommandArgs(const QString& command, const QString& commandArgs);
    Q_INVOKABLE QString getCommandName() const;

    // --- Properties -----------------------------------------------------------------------------------
    int editPressKey() const;
    // The record's key becomes the virtual key of the Qt key; a signal only when it changed.
    void setEditPressKey(int qtKey);
    // The custom value while the marker holds it, else the record read as a value of the kind.
    int editActionType() const;
    // Writes the row of the value to the record and the marker; a signal when that counts as a
    // change.
    void setEditActionType(int value);
    // The row of the wait-time list (separators included) of the record's wait time.
    int indexWaitTimeType() const;
    // Stores the wait time of a row (a separator row: the one above it), then saves, tells the
    // store's subscribers and sends the preferences to the executive, also when nothing changed.
    // No signal: the store's notification refreshes the views.
    void setIndexWaitTimeType(int row);
    bool isKeyboard() const;
    bool isTouchpad() const;
    bool isCustomAction() const;

signals:
    // Declared for isKeyboard and isTouchpad; the family of a macro never changes.
    void buttonDeviceTypeChanged();
    void macroActionChanged();

private:
    // The family of the group's macro; 0 without a group controller.
    int deviceType() const;
    // The application manager of the group's macro controller; null without one.
    ApplicationManager* applicationManager() const;
    // Runs `change` on the record under the store's data lock (directly without a store).
    template <typename Change>
    void changeRecord(Change change);

    std::shared_ptr<ActionPreference> action_;
    QPointer<MacroGroupController> group_; // not owned; it owns this controller
    int marker_;
};
