/*
 * Turns the main-action choice of a macro step into an action record and back, with one table for
 * each device kind. kindOfDeviceType maps a device type number to a kind, tableFor picks that
 * kind's table, and noneValue, customValue, readValue and writeValue pass straight to the table.
 * Each table is a function-local static built on first use and shared afterwards; its rows pair a
 * controller choice value with an action type, a rule and, for modifier clicks, a flag, and two
 * markers hold the custom and the empty choice. isCustomAction decides whether a record is a
 * custom action, and the last two functions convert between wait indexes and rows.
 */
#include "ui/macros/MacroActionValues.h"

#include "common/catalogue/ActionCatalogue.h"
#include "common/catalogue/DeviceCatalogue.h"
#include "common/preferences/ActionPreference.h"
#include "ui/macros/MacroGroupActionController.h"

namespace macroactions {

namespace {

using A = MacroGroupActionController;
using T = ActionType;
using R = ActionRule;
using M = ModifierFlag;

using namespace mainactionrows;

// The repetition clearAction leaves: only such a step is ever a custom action of a mouse macro.
constexpr int kClearedRepeatType = 2;

} // namespace

// Any type number other than keyboard or touchpad gives Mouse, including numbers outside
// DeviceType, since the cast checks no range.
DeviceKind kindOfDeviceType(int deviceType)
{
    switch (static_cast<DeviceType>(deviceType)) {
    case DeviceType::Keyboard:
        return DeviceKind::Keyboard;
    case DeviceType::TouchPad:
        return DeviceKind::Touchpad;
    default:
        return DeviceKind::Mouse;
    }
}

// The seven plain click rows use Reset; Shift, Control and Alt click share T::Click with the
// primary click and differ only by their modifier flag. Copy, Paste, Mute and ShowDesktop are this
// table's KeepSameType rows; the custom marker sits before ScrollUp and the none marker is last.
const MainActionTable& mouseTable()
{
    static const MainActionTable table {
        row(A::MacroAction_PrimaryClick, T::Click, R::Reset),
        row(A::MacroAction_SecondaryClick, T::RightClick, R::Reset),
        row(A::MacroAction_MiddleClick, T::MiddleClick, R::Reset),
        row(A::MacroAction_FourthClick, T::FourthClick, R::Reset),
        row(A::MacroAction_FifthClick, T::FifthClick, R::Reset),
        row(A::MacroAction_DoubleClick, T::DoubleClick, R::Reset),
        row(A::MacroAction_ClickLock, T::ClickLock, R::Reset),
        row(A::MacroAction_ShiftClick, T::Click, R::ModifierClick, M::Shift),
        row(A::MacroAction_ControlClick, T::Click, R::ModifierClick, M::Ctrl),
        row(A::MacroAction_AltClick, T::Click, R::ModifierClick, M::Alt),
        row(A::MacroAction_Copy, T::Copy, R::KeepSameType),
        row(A::MacroAction_Paste, T::Paste, R::KeepSameType),
        row(A::MacroAction_Undo, T::Undo, R::Reset),
        row(A::MacroAction_VolumeUp, T::VolumeUp, R::Reset),
        row(A::MacroAction_VolumeDown, T::VolumeDown, R::Reset),
        row(A::MacroAction_Mute, T::Mute, R::KeepSameType),
        row(A::MacroAction_Pan, T::Pan, R::Reset),
        row(A::MacroAction_ShowDesktop, T::ShowDesktop, R::KeepSameType),
        marker(A::MacroAction_CustomAction, R::Custom),
        row(A::MacroAction_ScrollUp, T::ScrollUp, R::Reset),
        row(A::MacroAction_ScrollDown, T::ScrollDown, R::Reset),
        row(A::MacroAction_PressKey, T::Keypress, R::Reset),
        row(A::MacroAction_RunProgram, T::Command, R::Reset),
        marker(A::MacroAction_MainActionsNone, R::None),
    };
    return table;
}

// Every keyboard row uses KeepSameType, Undo included, which is Reset in the mouse table; there
// are no double-click, click-lock or modifier-click rows, and the clicks, scrolls, key press and
// program come after the custom marker.
const MainActionTable& keyboardTable()
{
    static const MainActionTable table {
        row(A::MacroAction_CopyKbd, T::Copy, R::KeepSameType),
        row(A::MacroAction_PasteKbd, T::Paste, R::KeepSameType),
        row(A::MacroAction_PasteWithoutFormattingKbd, T::PasteWithoutFormatting, R::KeepSameType),
        row(A::MacroAction_UndoKbd, T::Undo, R::KeepSameType),
        row(A::MacroAction_RedoKbd, T::Redo, R::KeepSameType),
        row(A::MacroAction_CutKbd, T::Cut, R::KeepSameType),
        row(A::MacroAction_SelectAllKbd, T::SelectAll, R::KeepSameType),
        row(A::MacroAction_SaveKbd, T::Save, R::KeepSameType),
        row(A::MacroAction_SaveAsKbd, T::SaveAs, R::KeepSameType),
        row(A::MacroAction_PrintKbd, T::Print, R::KeepSameType),
        row(A::MacroAction_FindTextKbd, T::Find, R::KeepSameType),
        row(A::MacroAction_FindTextAndReplaceKbd, T::FindAndReplace, R::KeepSameType),
        row(A::MacroAction_BackKbd, T::Back, R::KeepSameType),
        row(A::MacroAction_ForwardKbd, T::Forward, R::KeepSameType),
        row(A::MacroAction_ScrollLockKbd, T::ScrollLock, R::KeepSameType),
        row(A::MacroAction_ShowDesktopKbd, T::ShowDesktop, R::KeepSameType),
        row(A::MacroAction_TaskViewKbd, T::TaskView, R::KeepSameType),
        row(A::MacroAction_SwitchWindowsKbd, T::SwitchWindows, R::KeepSameType),
        row(A::MacroAction_SwitchTabsKbd, T::SwitchTabs, R::KeepSameType),
        row(A::MacroAction_ZoomInKbd, T::ZoomIn, R::KeepSameType),
        row(A::MacroAction_ZoomOutKbd, T::ZoomOut, R::KeepSameType),
        row(A::MacroAction_VolumeUpKbd, T::VolumeUp, R::KeepSameType),
        row(A::MacroAction_VolumeDownKbd, T::VolumeDown, R::KeepSameType),
        row(A::MacroAction_MuteSoundKbd, T::Mute, R::KeepSameType),
        row(A::MacroAction_MuteMicKbd, T::MuteMic, R::KeepSameType),
        row(A::MacroAction_PrevTrackKbd, T::PrevTrack, R::KeepSameType),
        row(A::MacroAction_PlayPauseKbd, T::Play, R::KeepSameType),
        row(A::MacroAction_NextTrackKbd, T::NextTrack, R::KeepSameType),
        row(A::MacroAction_BrightnessUpKbd, T::BrightnessUp, R::KeepSameType),
        row(A::MacroAction_BrightnessDownKbd, T::BrightnessDown, R::KeepSameType),
        row(A::MacroAction_SnippingToolKbd, T::SnippingTool, R::KeepSameType),
        row(A::MacroAction_ClearEntryKbd, T::ClearEntry, R::KeepSameType),
        row(A::MacroAction_NegativeNumberToggleKbd, T::NegativeNumToggle, R::KeepSameType),
        row(A::MacroAction_CloseWindowKbd, T::Close, R::KeepSameType),
        row(A::MacroAction_NewWindowKbd, T::New, R::KeepSameType),
        row(A::MacroAction_CloseBrowserTabKbd, T::CloseBrowserTab, R::KeepSameType),
        row(A::MacroAction_NewBrowserTabKbd, T::NewBrowserTab, R::KeepSameType),
        row(A::MacroAction_RefreshKbd, T::Refresh, R::KeepSameType),
        row(A::MacroAction_EmojisKbd, T::Emojis, R::KeepSameType),
        row(A::MacroAction_ChangeKeyboardLayoutKbd, T::ChangeKeyboardLayout, R::KeepSameType),
        row(A::MacroAction_MaximizeWindowKbd, T::Maximize, R::KeepSameType),
        row(A::MacroAction_MinimizeWindowKbd, T::Minimise, R::KeepSameType),
        row(A::MacroAction_LockComputerKbd, T::LockComputer, R::KeepSameType),
        row(A::MacroAction_OpenActionCenterKbd, T::OpenActionCenter, R::KeepSameType),
        row(A::MacroAction_OpenOutlookKbd, T::OpenOutlook, R::KeepSameType),
        row(A::MacroAction_OpenPowerPointKbd, T::OpenPowerPoint, R::KeepSameType),
        row(A::MacroAction_OpenExcelKbd, T::OpenExcel, R::KeepSameType),
        row(A::MacroAction_OpenWordKbd, T::OpenWord, R::KeepSameType),
        row(A::MacroAction_OpenOneNoteKbd, T::OpenOneNote, R::KeepSameType),
        row(A::MacroAction_OpenTeamsKbd, T::OpenTeams, R::KeepSameType),
        row(A::MacroAction_OpenOneDriveKbd, T::OpenOneDrive, R::KeepSameType),
        row(A::MacroAction_OpenMicrosoft365Kbd, T::OpenMicrosoft365, R::KeepSameType),
        row(A::MacroAction_OpenFileExplorerKbd, T::OpenFileExplorer, R::KeepSameType),
        row(A::MacroAction_OpenVoiceDictationKbd, T::OpenVoiceDictation, R::KeepSameType),
        row(A::MacroAction_OpenCalculatorKbd, T::OpenCalculator, R::KeepSameType),
        marker(A::MacroAction_CustomActionKbd, R::Custom),
        row(A::MacroAction_LeftClickKbd, T::Click, R::KeepSameType),
        row(A::MacroAction_RightClickKbd, T::RightClick, R::KeepSameType),
        row(A::MacroAction_MiddleClickKbd, T::MiddleClick, R::KeepSameType),
        row(A::MacroAction_FourthClickKbd, T::FourthClick, R::KeepSameType),
        row(A::MacroAction_FifthClickKbd, T::FifthClick, R::KeepSameType),
        row(A::MacroAction_ScrollUpKbd, T::ScrollUp, R::KeepSameType),
        row(A::MacroAction_ScrollDownKbd, T::ScrollDown, R::KeepSameType),
        row(A::MacroAction_PressKeyKbd, T::Keypress, R::KeepSameType),
        row(A::MacroAction_RunProgramKbd, T::Command, R::KeepSameType),
        marker(A::MacroAction_MainActionsNoneKbd, R::None),
    };
    return table;
}

// Matches the mouse table's ten click rows, Reset and ModifierClick alike, then uses KeepSameType
// for every other row; it adds keys such as Home, End and Backspace and has no calculator row.
const MainActionTable& touchpadTable()
{
    static const MainActionTable table {
        row(A::MacroAction_PrimaryClickTouch, T::Click, R::Reset),
        row(A::MacroAction_SecondaryClickTouch, T::RightClick, R::Reset),
        row(A::MacroAction_MiddleClickTouch, T::MiddleClick, R::Reset),
        row(A::MacroAction_FourthClickTouch, T::FourthClick, R::Reset),
        row(A::MacroAction_FifthClickTouch, T::FifthClick, R::Reset),
        row(A::MacroAction_DoubleClickTouch, T::DoubleClick, R::Reset),
        row(A::MacroAction_ClickLockTouch, T::ClickLock, R::Reset),
        row(A::MacroAction_ShiftClickTouch, T::Click, R::ModifierClick, M::Shift),
        row(A::MacroAction_ControlClickTouch, T::Click, R::ModifierClick, M::Ctrl),
        row(A::MacroAction_AltClickTouch, T::Click, R::ModifierClick, M::Alt),
        row(A::MacroAction_CopyTouch, T::Copy, R::KeepSameType),
        row(A::MacroAction_PasteTouch, T::Paste, R::KeepSameType),
        row(A::MacroAction_PasteWithoutFormattingTouch, T::PasteWithoutFormatting, R::KeepSameType),
        row(A::MacroAction_UndoTouch, T::Undo, R::KeepSameType),
        row(A::MacroAction_RedoTouch, T::Redo, R::KeepSameType),
        row(A::MacroAction_CutTouch, T::Cut, R::KeepSameType),
        row(A::MacroAction_SelectAllTouch, T::SelectAll, R::KeepSameType),
        row(A::MacroAction_SaveTouch, T::Save, R::KeepSameType),
        row(A::MacroAction_SaveAsTouch, T::SaveAs, R::KeepSameType),
        row(A::MacroAction_PrintTouch, T::Print, R::KeepSameType),
        row(A::MacroAction_FindTextTouch, T::Find, R::KeepSameType),
        row(A::MacroAction_FindTextAndReplaceTouch, T::FindAndReplace, R::KeepSameType),
        row(A::MacroAction_BackTouch, T::Back, R::KeepSameType),
        row(A::MacroAction_ForwardTouch, T::Forward, R::KeepSameType),
        row(A::MacroAction_HomeTouch, T::Home, R::KeepSameType),
        row(A::MacroAction_EndTouch, T::End, R::KeepSameType),
        row(A::MacroAction_PageUpTouch, T::PageUp, R::KeepSameType),
        row(A::MacroAction_PageDownTouch, T::PageDown, R::KeepSameType),
        row(A::MacroAction_InsertTouch, T::Insert, R::KeepSameType),
        row(A::MacroAction_DeleteTouch, T::Delete, R::KeepSameType),
        row(A::MacroAction_BackspaceTouch, T::Backspace, R::KeepSameType),
        row(A::MacroAction_ShowDesktopTouch, T::ShowDesktop, R::KeepSameType),
        row(A::MacroAction_TaskViewTouch, T::TaskView, R::KeepSameType),
        row(A::MacroAction_SwitchWindowsTouch, T::SwitchWindows, R::KeepSameType),
        row(A::MacroAction_SwitchTabsTouch, T::SwitchTabs, R::KeepSameType),
        row(A::MacroAction_VolumeUpTouch, T::VolumeUp, R::KeepSameType),
        row(A::MacroAction_VolumeDownTouch, T::VolumeDown, R::KeepSameType),
        row(A::MacroAction_MuteSoundTouch, T::Mute, R::KeepSameType),
        row(A::MacroAction_MuteMicTouch, T::MuteMic, R::KeepSameType),
        row(A::MacroAction_PrevTrackTouch, T::PrevTrack, R::KeepSameType),
        row(A::MacroAction_PlayPauseTouch, T::Play, R::KeepSameType),
        row(A::MacroAction_NextTrackTouch, T::NextTrack, R::KeepSameType),
        row(A::MacroAction_BrightnessUpTouch, T::BrightnessUp, R::KeepSameType),
        row(A::MacroAction_BrightnessDownTouch, T::BrightnessDown, R::KeepSameType),
        row(A::MacroAction_SnippingToolTouch, T::SnippingTool, R::KeepSameType),
        row(A::MacroAction_LockComputerTouch, T::LockComputer, R::KeepSameType),
        row(A::MacroAction_OpenCopilotTouch, T::OpenCopilot, R::KeepSameType),
        row(A::MacroAction_OpenSettingsTouch, T::OpenSettings, R::KeepSameType),
        row(A::MacroAction_OpenActionCenterTouch, T::OpenActionCenter, R::KeepSameType),
        row(A::MacroAction_OpenOutlookTouch, T::OpenOutlook, R::KeepSameType),
        row(A::MacroAction_OpenPowerPointTouch, T::OpenPowerPoint, R::KeepSameType),
        row(A::MacroAction_OpenExcelTouch, T::OpenExcel, R::KeepSameType),
        row(A::MacroAction_OpenWordTouch, T::OpenWord, R::KeepSameType),
        row(A::MacroAction_OpenOneNoteTouch, T::OpenOneNote, R::KeepSameType),
        row(A::MacroAction_OpenTeamsTouch, T::OpenTeams, R::KeepSameType),
        row(A::MacroAction_OpenOneDriveTouch, T::OpenOneDrive, R::KeepSameType),
        row(A::MacroAction_OpenMicrosoft365Touch, T::OpenMicrosoft365, R::KeepSameType),
        row(A::MacroAction_OpenFileExplorerTouch, T::OpenFileExplorer, R::KeepSameType),
        row(A::MacroAction_OpenVoiceDictationTouch, T::OpenVoiceDictation, R::KeepSameType),
        marker(A::MacroAction_CustomActionTouch, R::Custom),
        row(A::MacroAction_ScrollUpTouch, T::ScrollUp, R::KeepSameType),
        row(A::MacroAction_ScrollDownTouch, T::ScrollDown, R::KeepSameType),
        row(A::MacroAction_PressKeyTouch, T::Keypress, R::KeepSameType),
        row(A::MacroAction_RunProgramTouch, T::Command, R::KeepSameType),
        marker(A::MacroAction_MainActionsNoneTouch, R::None),
    };
    return table;
}

// The Mouse case breaks out to the final return, so a value outside the three kinds also gets the
// mouse table.
const MainActionTable& tableFor(DeviceKind kind)
{
    switch (kind) {
    case DeviceKind::Keyboard:
        return keyboardTable();
    case DeviceKind::Touchpad:
        return touchpadTable();
    case DeviceKind::Mouse:
        break;
    }
    return mouseTable();
}

// Each of these four asks tableFor(kind) afresh; the tables are statics, so repeated calls build
// nothing new.
int noneValue(DeviceKind kind)
{
    return macroactions::tableFor(kind).noneValue();
}

int customValue(DeviceKind kind)
{
    return macroactions::tableFor(kind).customValue();
}

int readValue(DeviceKind kind, const ActionPreference& record)
{
    return macroactions::tableFor(kind).read(record);
}

// The record and the marker are passed by reference for the table's write to fill; its result is
// returned as it is.
bool writeValue(DeviceKind kind, int value, ActionPreference& record, int& marker)
{
    return macroactions::tableFor(kind).write(value, record, marker);
}

// Keyboard and touchpad decide by the marker alone, custom when it is at or above that kind's
// custom value, without reading the record; a mouse step decides by the record and ignores the
// marker.
bool isCustomAction(DeviceKind kind, const ActionPreference& record, int marker)
{
    if (kind != DeviceKind::Mouse)
        return marker >= macroactions::customValue(kind);
    // A mouse step counts only when it carries clearAction's repetition; a record with repeat type
    // 0, say, returns false at once.
    if (record.getRepeatType() != kClearedRepeatType)
        return false;
    // Click types are judged by isCustomClick instead of the table read.
    if (isClickActionType(record.getActionType()))
        return isCustomClick(record);
    // readValue goes through the mouse table here; any value above the custom marker's value other
    // than the none value counts as custom.
    const int value = macroactions::readValue(kind, record);
    return value > A::MacroAction_CustomAction && value != A::MacroAction_MainActionsNone;
}

// Maps wait index 1 to 13 to its row, skipping every fourth row from row 1: 1 gives 2, 3 gives 4,
// 4 gives 6, 7 gives 10 and 13 gives 18. Zero, negatives and 14 or more give row 0.
int waitRowOfIndex(int waitIndex)
{
    if (waitIndex <= 0 || waitIndex >= 14)
        return 0;
    // (waitIndex + 2) / 3 counts the skipped rows before the index's row: one for indexes 1 to 3,
    // two for 4 to 6.
    return waitIndex + (waitIndex + 2) / 3;
}

// Inverse of waitRowOfIndex for the rows it produces: 6 gives 4 and 18 gives 13. A skipped row
// gives the index of the row before it (5 gives 3, row 1 gives 0), and no upper bound applies, so
// 22 gives 16.
int waitIndexOfRow(int row)
{
    if (row <= 0)
        return 0;
    // (row - 1) / 4 plus the final 1 counts the skipped rows up to this row, row 1 being the
    // first; for row 6 that is 1 + 1, leaving 4.
    return row - (row - 1) / 4 - 1;
}

} // namespace macroactions
