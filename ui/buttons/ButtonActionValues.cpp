/*
 * Builds one static table of main action rows per device list and sends each read or write of a
 * button's ActionPreference to the table its device kind and button select. Each row pairs a
 * DeviceButtonController value with an ActionType, a rule and, for modifier clicks, a modifier
 * flag; a marker carries only a value and a rule. tableFor makes the choice of table, and
 * readValue, writeValue and isCustomAction all go through it, so they agree on which list a record
 * belongs to. The tables are function-local statics, built on first call and then shared by every
 * caller. isCustomAction adds per-kind tests on top of the table read.
 */
#include "ui/buttons/ButtonActionValues.h"

#include "common/catalogue/ActionCatalogue.h"
#include "common/catalogue/DeviceCatalogue.h"
#include "common/preferences/ActionPreference.h"
#include "ui/buttons/DeviceButtonController.h"

namespace buttonactions {

namespace {

using B = DeviceButtonController;
using T = ActionType;
using R = ActionRule;
using M = ModifierFlag;

using namespace mainactionrows;

// The repetition of every built-in default (the "sync with click" preset).
constexpr int kDefaultRepeatType = B::SyncWithClick;

// Decides the wheel list by the record's stored button alone, whatever its model or type, by
// comparing it with the wheel button's integer value.
bool isScrollWheelRecord(const ActionPreference& record)
{
    return record.getDeviceButton() == static_cast<int>(DeviceButton::MouseButton_ScrollWheel);
}

} // namespace

// The click rows, from primary click to click lock, use Reset, while Disabled, Copy, Paste, Mute
// and ShowDesktop keep the same type. The three modifier clicks share the Click type and differ
// only by the flag they carry, so reading them depends on the modifiers as well as the type. The
// custom marker sits between RunMacro and ScrollUp, and isCustomAction counts the rows after it as
// custom on mice.
const MainActionTable& mouseTable()
{
    // Only two entries are markers, the custom entry and the none value; they name no action type.
    static const MainActionTable table {
        row(B::DisabledAction, T::Disabled, R::KeepSameType),
        row(B::PrimaryClick, T::Click, R::Reset),
        row(B::SecondaryClick, T::RightClick, R::Reset),
        row(B::MiddleClick, T::MiddleClick, R::Reset),
        row(B::FourthClick, T::FourthClick, R::Reset),
        row(B::FifthClick, T::FifthClick, R::Reset),
        row(B::DoubleClick, T::DoubleClick, R::Reset),
        row(B::ClickLock, T::ClickLock, R::Reset),
        row(B::ShiftClick, T::Click, R::ModifierClick, M::Shift),
        row(B::ControlClick, T::Click, R::ModifierClick, M::Ctrl),
        row(B::AltClick, T::Click, R::ModifierClick, M::Alt),
        row(B::Copy, T::Copy, R::KeepSameType),
        row(B::Paste, T::Paste, R::KeepSameType),
        row(B::Undo, T::Undo, R::Reset),
        row(B::VolumeUp, T::VolumeUp, R::Reset),
        row(B::VolumeDown, T::VolumeDown, R::Reset),
        row(B::Mute, T::Mute, R::KeepSameType),
        row(B::Pan, T::Pan, R::Reset),
        row(B::ShowDesktop, T::ShowDesktop, R::KeepSameType),
        row(B::RunMacro, T::RunMacro, R::Reset),
        marker(B::CustomAction, R::Custom),
        row(B::ScrollUp, T::ScrollUp, R::Reset),
        row(B::ScrollDown, T::ScrollDown, R::Reset),
        row(B::PressKey, T::Keypress, R::Reset),
        row(B::RunProgram, T::Command, R::Reset),
        marker(B::MainActionsNone, R::None),
    };
    return table;
}

// Used in place of the mouse list for any mouse record on the wheel button. Its markers reuse the
// mouse enumerators, so noneValue and customValue need no wheel case. Its three rows all keep the
// same type.
const MainActionTable& scrollWheelTable()
{
    // The mice's custom entry does nothing here, not even to the marker; the wheel's none value
    // is the mice's.
    static const MainActionTable table {
        row(B::ScrollActionMiddle_Disabled, T::Disabled, R::KeepSameType),
        row(B::ScrollActionMiddle_Scroll, T::Scroll, R::KeepSameType),
        row(B::ScrollActionMiddle_Volume, T::Volume, R::KeepSameType),
        marker(B::CustomAction, R::Ignore),
        marker(B::MainActionsNone, R::None),
    };
    return table;
}

// Every keyboard row keeps the same type, where the mouse list resets on clicks. The click,
// scroll, key press and program rows follow the custom marker, which matches isCustomAction
// counting any keyboard click type as custom.
const MainActionTable& keyboardTable()
{
    static const MainActionTable table {
        row(B::DisabledActionKbd, T::Disabled, R::KeepSameType),
        row(B::DefaultKbd, T::Default, R::KeepSameType),
        row(B::CopyKbd, T::Copy, R::KeepSameType),
        row(B::PasteKbd, T::Paste, R::KeepSameType),
        row(B::PasteWithoutFormattingKbd, T::PasteWithoutFormatting, R::KeepSameType),
        row(B::UndoKbd, T::Undo, R::KeepSameType),
        row(B::RedoKbd, T::Redo, R::KeepSameType),
        row(B::CutKbd, T::Cut, R::KeepSameType),
        row(B::SelectAllKbd, T::SelectAll, R::KeepSameType),
        row(B::SaveKbd, T::Save, R::KeepSameType),
        row(B::SaveAsKbd, T::SaveAs, R::KeepSameType),
        row(B::PrintKbd, T::Print, R::KeepSameType),
        row(B::FindTextKbd, T::Find, R::KeepSameType),
        row(B::FindTextAndReplaceKbd, T::FindAndReplace, R::KeepSameType),
        row(B::BackKbd, T::Back, R::KeepSameType),
        row(B::ForwardKbd, T::Forward, R::KeepSameType),
        row(B::ScrollLockKbd, T::ScrollLock, R::KeepSameType),
        row(B::ContextMenuKbd, T::ContextMenu, R::KeepSameType),
        row(B::ShowDesktopKbd, T::ShowDesktop, R::KeepSameType),
        row(B::TaskViewKbd, T::TaskView, R::KeepSameType),
        row(B::SwitchWindowsKbd, T::SwitchWindows, R::KeepSameType),
        row(B::SwitchTabsKbd, T::SwitchTabs, R::KeepSameType),
        row(B::ZoomInKbd, T::ZoomIn, R::KeepSameType),
        row(B::ZoomOutKbd, T::ZoomOut, R::KeepSameType),
        row(B::VolumeUpKbd, T::VolumeUp, R::KeepSameType),
        row(B::VolumeDownKbd, T::VolumeDown, R::KeepSameType),
        row(B::MuteSoundKbd, T::Mute, R::KeepSameType),
        row(B::MuteMicKbd, T::MuteMic, R::KeepSameType),
        row(B::PrevTrackKbd, T::PrevTrack, R::KeepSameType),
        row(B::PlayPauseKbd, T::Play, R::KeepSameType),
        row(B::NextTrackKbd, T::NextTrack, R::KeepSameType),
        row(B::BrightnessUpKbd, T::BrightnessUp, R::KeepSameType),
        row(B::BrightnessDownKbd, T::BrightnessDown, R::KeepSameType),
        row(B::SnippingToolKbd, T::SnippingTool, R::KeepSameType),
        row(B::ClearEntryKbd, T::ClearEntry, R::KeepSameType),
        row(B::NegativeNumberToggleKbd, T::NegativeNumToggle, R::KeepSameType),
        row(B::CloseWindowKbd, T::Close, R::KeepSameType),
        row(B::NewWindowKbd, T::New, R::KeepSameType),
        row(B::CloseBrowserTabKbd, T::CloseBrowserTab, R::KeepSameType),
        row(B::NewBrowserTabKbd, T::NewBrowserTab, R::KeepSameType),
        row(B::RefreshKbd, T::Refresh, R::KeepSameType),
        row(B::EmojisKbd, T::Emojis, R::KeepSameType),
        row(B::ChangeKeyboardLayoutKbd, T::ChangeKeyboardLayout, R::KeepSameType),
        row(B::MaximizeWindowKbd, T::Maximize, R::KeepSameType),
        row(B::MinimizeWindowKbd, T::Minimise, R::KeepSameType),
        row(B::LockComputerKbd, T::LockComputer, R::KeepSameType),
        row(B::OpenActionCenterKbd, T::OpenActionCenter, R::KeepSameType),
        row(B::OpenOutlookKbd, T::OpenOutlook, R::KeepSameType),
        row(B::OpenPowerPointKbd, T::OpenPowerPoint, R::KeepSameType),
        row(B::OpenExcelKbd, T::OpenExcel, R::KeepSameType),
        row(B::OpenWordKbd, T::OpenWord, R::KeepSameType),
        row(B::OpenOneNoteKbd, T::OpenOneNote, R::KeepSameType),
        row(B::OpenTeamsKbd, T::OpenTeams, R::KeepSameType),
        row(B::OpenOneDriveKbd, T::OpenOneDrive, R::KeepSameType),
        row(B::OpenMicrosoft365Kbd, T::OpenMicrosoft365, R::KeepSameType),
        row(B::OpenFileExplorerKbd, T::OpenFileExplorer, R::KeepSameType),
        row(B::OpenVoiceDictationKbd, T::OpenVoiceDictation, R::KeepSameType),
        row(B::OpenCalculatorKbd, T::OpenCalculator, R::KeepSameType),
        row(B::RunMacroKbd, T::RunMacro, R::KeepSameType),
        marker(B::CustomActionKbd, R::Custom),
        row(B::LeftClickKbd, T::Click, R::KeepSameType),
        row(B::RightClickKbd, T::RightClick, R::KeepSameType),
        row(B::MiddleClickKbd, T::MiddleClick, R::KeepSameType),
        row(B::FourthClickKbd, T::FourthClick, R::KeepSameType),
        row(B::FifthClickKbd, T::FifthClick, R::KeepSameType),
        row(B::ScrollUpKbd, T::ScrollUp, R::KeepSameType),
        row(B::ScrollDownKbd, T::ScrollDown, R::KeepSameType),
        row(B::PressKeyKbd, T::Keypress, R::KeepSameType),
        row(B::RunProgramKbd, T::Command, R::KeepSameType),
        marker(B::MainActionsNoneKbd, R::None),
    };
    return table;
}

// Mixes both rules: the click and modifier click rows reset as on mice, and the rest keep the same
// type. As on keyboards, the scroll, key press and program rows come after the custom marker.
const MainActionTable& touchpadTable()
{
    static const MainActionTable table {
        row(B::DisabledActionTouch, T::Disabled, R::KeepSameType),
        row(B::PrimaryClickTouch, T::Click, R::Reset),
        row(B::SecondaryClickTouch, T::RightClick, R::Reset),
        row(B::MiddleClickTouch, T::MiddleClick, R::Reset),
        row(B::FourthClickTouch, T::FourthClick, R::Reset),
        row(B::FifthClickTouch, T::FifthClick, R::Reset),
        row(B::DoubleClickTouch, T::DoubleClick, R::Reset),
        row(B::ClickLockTouch, T::ClickLock, R::Reset),
        row(B::ShiftClickTouch, T::Click, R::ModifierClick, M::Shift),
        row(B::ControlClickTouch, T::Click, R::ModifierClick, M::Ctrl),
        row(B::AltClickTouch, T::Click, R::ModifierClick, M::Alt),
        row(B::CopyTouch, T::Copy, R::KeepSameType),
        row(B::PasteTouch, T::Paste, R::KeepSameType),
        row(B::PasteWithoutFormattingTouch, T::PasteWithoutFormatting, R::KeepSameType),
        row(B::UndoTouch, T::Undo, R::KeepSameType),
        row(B::RedoTouch, T::Redo, R::KeepSameType),
        row(B::CutTouch, T::Cut, R::KeepSameType),
        row(B::SelectAllTouch, T::SelectAll, R::KeepSameType),
        row(B::SaveTouch, T::Save, R::KeepSameType),
        row(B::SaveAsTouch, T::SaveAs, R::KeepSameType),
        row(B::PrintTouch, T::Print, R::KeepSameType),
        row(B::FindTextTouch, T::Find, R::KeepSameType),
        row(B::FindTextAndReplaceTouch, T::FindAndReplace, R::KeepSameType),
        row(B::BackTouch, T::Back, R::KeepSameType),
        row(B::ForwardTouch, T::Forward, R::KeepSameType),
        row(B::HomeTouch, T::Home, R::KeepSameType),
        row(B::EndTouch, T::End, R::KeepSameType),
        row(B::PageUpTouch, T::PageUp, R::KeepSameType),
        row(B::PageDownTouch, T::PageDown, R::KeepSameType),
        row(B::InsertTouch, T::Insert, R::KeepSameType),
        row(B::DeleteTouch, T::Delete, R::KeepSameType),
        row(B::BackspaceTouch, T::Backspace, R::KeepSameType),
        row(B::ShowDesktopTouch, T::ShowDesktop, R::KeepSameType),
        row(B::TaskViewTouch, T::TaskView, R::KeepSameType),
        row(B::SwitchWindowsTouch, T::SwitchWindows, R::KeepSameType),
        row(B::SwitchTabsTouch, T::SwitchTabs, R::KeepSameType),
        row(B::VolumeUpTouch, T::VolumeUp, R::KeepSameType),
        row(B::VolumeDownTouch, T::VolumeDown, R::KeepSameType),
        row(B::MuteSoundTouch, T::Mute, R::KeepSameType),
        row(B::MuteMicTouch, T::MuteMic, R::KeepSameType),
        row(B::PrevTrackTouch, T::PrevTrack, R::KeepSameType),
        row(B::PlayPauseTouch, T::Play, R::KeepSameType),
        row(B::NextTrackTouch, T::NextTrack, R::KeepSameType),
        row(B::BrightnessUpTouch, T::BrightnessUp, R::KeepSameType),
        row(B::BrightnessDownTouch, T::BrightnessDown, R::KeepSameType),
        row(B::SnippingToolTouch, T::SnippingTool, R::KeepSameType),
        row(B::LockComputerTouch, T::LockComputer, R::KeepSameType),
        row(B::OpenCopilotTouch, T::OpenCopilot, R::KeepSameType),
        row(B::OpenSettingsTouch, T::OpenSettings, R::KeepSameType),
        row(B::OpenActionCenterTouch, T::OpenActionCenter, R::KeepSameType),
        row(B::OpenOutlookTouch, T::OpenOutlook, R::KeepSameType),
        row(B::OpenPowerPointTouch, T::OpenPowerPoint, R::KeepSameType),
        row(B::OpenExcelTouch, T::OpenExcel, R::KeepSameType),
        row(B::OpenWordTouch, T::OpenWord, R::KeepSameType),
        row(B::OpenOneNoteTouch, T::OpenOneNote, R::KeepSameType),
        row(B::OpenTeamsTouch, T::OpenTeams, R::KeepSameType),
        row(B::OpenOneDriveTouch, T::OpenOneDrive, R::KeepSameType),
        row(B::OpenMicrosoft365Touch, T::OpenMicrosoft365, R::KeepSameType),
        row(B::OpenFileExplorerTouch, T::OpenFileExplorer, R::KeepSameType),
        row(B::OpenVoiceDictationTouch, T::OpenVoiceDictation, R::KeepSameType),
        row(B::RunMacroTouch, T::RunMacro, R::KeepSameType),
        marker(B::CustomActionTouch, R::Custom),
        row(B::ScrollUpTouch, T::ScrollUp, R::KeepSameType),
        row(B::ScrollDownTouch, T::ScrollDown, R::KeepSameType),
        row(B::PressKeyTouch, T::Keypress, R::KeepSameType),
        row(B::RunProgramTouch, T::Command, R::KeepSameType),
        marker(B::MainActionsNoneTouch, R::None),
    };
    return table;
}

// Keyboard and touchpad return from inside the switch. Mouse breaks out so the wheel test runs
// after it, and a kind value outside the three enumerators reaches that test too.
const MainActionTable& tableFor(DeviceKind kind, const ActionPreference& record)
{
    switch (kind) {
    case DeviceKind::Keyboard:
        return keyboardTable();
    case DeviceKind::Touchpad:
        return touchpadTable();
    case DeviceKind::Mouse:
        break;
    }
    // Example: a mouse record whose button is the scroll wheel reads and writes with the wheel
    // list, so it gets a wheel value and never a mouse click value.
    return isScrollWheelRecord(record) ? scrollWheelTable() : mouseTable();
}

int noneValue(DeviceKind kind)
{
    // Any kind other than Mouse, the touchpad included, gets the keyboard enumerator here, not
    // MainActionsNoneTouch.
    return kind == DeviceKind::Mouse ? int(B::MainActionsNone) : int(B::MainActionsNoneKbd);
}

int customValue(DeviceKind kind)
{
    // Mouse breaks out to the shared return, as in tableFor. The wheel needs no case of its own
    // because its list's custom marker is the mouse one.
    switch (kind) {
    case DeviceKind::Keyboard:
        return B::CustomActionKbd;
    case DeviceKind::Touchpad:
        return B::CustomActionTouch;
    case DeviceKind::Mouse:
        break;
    }
    return B::CustomAction;
}

int readValue(DeviceKind kind, const ActionPreference& record)
{
    // The list is picked from the record itself, so two records of one kind can read with
    // different lists when their buttons differ.
    return tableFor(kind, record).read(record);
}

void writeValue(DeviceKind kind, int value, ActionPreference& record, int& marker)
{
    // The list is chosen from the record's button before the write changes anything, and that
    // list's write applies the row of value to both the record and marker.
    tableFor(kind, record).write(value, record, marker);
}

bool isCustomAction(DeviceKind kind, const ActionPreference& record)
{
    // The action type is read once. Keyboard and touchpad return inside the switch, so only mouse
    // records reach the checks after it.
    const int t = record.getActionType();
    switch (kind) {
    case DeviceKind::Keyboard:
        // On a keyboard any click type is custom, even where a keyboard row exists for it.
        // Otherwise a record is custom when its value is at or after the custom marker.
        return isClickActionType(t) || readValue(kind, record) >= B::CustomActionKbd;
    case DeviceKind::Touchpad:
        // On a touchpad a click type alone does not make the record custom, unlike on keyboards;
        // isCustomClick judges its modifiers. Other types are custom from the custom marker on.
        return isClickActionType(t) ? isCustomClick(record) : readValue(kind, record) >= B::CustomActionTouch;
    case DeviceKind::Mouse:
        break;
    }
    // The wheel list has no custom rows, so a wheel record is never custom, even with another
    // repetition; this test runs before the repetition test for that reason.
    if (isScrollWheelRecord(record))
        return false;
    // Example: a mouse button set to Copy with any repetition other than sync with click is
    // custom, though Copy has a row in the mouse list.
    if (record.getRepeatType() != kDefaultRepeatType)
        return true;
    // With the default repetition, click types are judged by their modifiers, as on the touchpad.
    if (isClickActionType(t))
        return isCustomClick(record);
    const int value = readValue(kind, record);
    // A range test on enumerator values that takes every value from ScrollUp to RunProgram. In the
    // mouse list these are the four rows after the custom marker: scroll up, scroll down, key
    // press and run program.
    return value >= B::ScrollUp && value <= B::RunProgram;
}

} // namespace buttonactions
