// The main action values of the buttons: the enumerations the views index their lists with, every
// row of the four lists written onto a few starting records, reading records back (the click
// rule), the custom rule per kind, and the repetition values.

#include "common/catalogue/ActionCatalogue.h"
#include "common/preferences/ActionPreference.h"
#include "ui/buttons/ButtonActionValues.h"
#include "ui/buttons/DeviceButtonController.h"

#include "ActionListTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using buttonactions::DeviceKind;
using namespace actionlists;
using B = DeviceButtonController;

namespace {

// One row of a list: the enumerator, its value, the action type it writes and its rule
// ('C' keeps a record of the same type, 'R' resets, 'M' a click with a modifier, 'U' custom,
// 'N' none, 'I' ignored).
struct ListRow {
    // The enumerator's name as the views' enumeration spells it; null for a row that only the
    // table has, as the scroll wheel's ignored 24 and its none 29.
    const char* name;
    // The index the view's list uses. Gaps between values (1, 12, 16 and 22 in the mouse list)
    // have no row, and WritingEveryValue expects them to behave as the none rule.
    int value;
    // The action type the row writes; -1 for the custom, ignored and none rows, which touch no
    // record.
    int type;
    // One of the letters listed above. WritingEveryValue turns it into the expected record and
    // marker. ReadingEveryType skips 'M' rows, because a click without a single flag reads as the
    // plain click row.
    char rule;
    // Set only on 'M' rows: the one flag the written click carries. Every other row leaves it
    // None.
    ModifierFlag modifier = ModifierFlag::None;
};

// Mouse list: 29 is the none value and 24 the custom one, as kLists states. Type 1 is written by
// four rows (2 with the reset rule, 9 to 11 as modifier clicks), so reading a click depends on its
// flags.
const std::vector<ListRow> kMouseRows = {
    {"DisabledAction", 0, 0, 'C'},   {"PrimaryClick", 2, 1, 'R'},    {"SecondaryClick", 3, 2, 'R'},
    {"MiddleClick", 4, 3, 'R'},      {"FourthClick", 5, 4, 'R'},     {"FifthClick", 6, 5, 'R'},
    {"DoubleClick", 7, 6, 'R'},      {"ClickLock", 8, 8, 'R'},
    {"ShiftClick", 9, 1, 'M', ModifierFlag::Shift},
    {"ControlClick", 10, 1, 'M', ModifierFlag::Ctrl},
    {"AltClick", 11, 1, 'M', ModifierFlag::Alt},
    {"Copy", 13, 11, 'C'},           {"Paste", 14, 12, 'C'},         {"Undo", 15, 13, 'R'},
    {"VolumeUp", 17, 17, 'R'},       {"VolumeDown", 18, 18, 'R'},    {"Mute", 19, 19, 'C'},
    {"Pan", 20, 24, 'R'},            {"ShowDesktop", 21, 15, 'C'},   {"RunMacro", 23, 87, 'R'},
    {"CustomAction", 24, -1, 'U'},   {"ScrollUp", 25, 22, 'R'},      {"ScrollDown", 26, 23, 'R'},
    {"PressKey", 27, 14, 'R'},       {"RunProgram", 28, 10, 'R'},    {"MainActionsNone", 29, -1, 'N'},
};

// Wheel-button list: only three values write a record. 24 is ignored, so the mouse custom value
// leaves the marker as it was here. 29 is the none value it shares with the mouse list.
const std::vector<ListRow> kScrollWheelRows = {
    {"ScrollActionMiddle_Disabled", 0, 0, 'C'},
    {"ScrollActionMiddle_Scroll", 2, 21, 'C'},
    {"ScrollActionMiddle_Volume", 3, 16, 'C'},
    {nullptr, 24, -1, 'I'},
    {nullptr, 29, -1, 'N'},
};

// Keyboard list: every writing row keeps a record of its own type, the five clicks 63 to 67
// included. It has no 'M' rows, so any click reads as 63 whatever its flags (see ReadingClicks).
const std::vector<ListRow> kKeyboardRows = {
    {"DisabledActionKbd", 0, 0, 'C'},         {"DefaultKbd", 2, 25, 'C'},
    {"CopyKbd", 4, 11, 'C'},                  {"PasteKbd", 5, 12, 'C'},
    {"PasteWithoutFormattingKbd", 6, 37, 'C'}, {"UndoKbd", 7, 13, 'C'},
    {"RedoKbd", 8, 41, 'C'},                  {"CutKbd", 9, 40, 'C'},
    {"SelectAllKbd", 10, 42, 'C'},            {"SaveKbd", 11, 43, 'C'},
    {"SaveAsKbd", 12, 44, 'C'},               {"PrintKbd", 13, 45, 'C'},
    {"FindTextKbd", 14, 46, 'C'},             {"FindTextAndReplaceKbd", 15, 47, 'C'},
    {"BackKbd", 16, 49, 'C'},                 {"ForwardKbd", 17, 48, 'C'},
    {"ScrollLockKbd", 18, 50, 'C'},           {"ContextMenuKbd", 19, 58, 'C'},
    {"ShowDesktopKbd", 20, 15, 'C'},          {"TaskViewKbd", 21, 30, 'C'},
    {"SwitchWindowsKbd", 22, 59, 'C'},        {"SwitchTabsKbd", 23, 60, 'C'},
    {"ZoomInKbd", 24, 61, 'C'},               {"ZoomOutKbd", 25, 62, 'C'},
    {"VolumeUpKbd", 26, 17, 'C'},             {"VolumeDownKbd", 27, 18, 'C'},
    {"MuteSoundKbd", 28, 19, 'C'},            {"MuteMicKbd", 29, 26, 'C'},
    {"PrevTrackKbd", 30, 27, 'C'},            {"PlayPauseKbd", 31, 29, 'C'},
    {"NextTrackKbd", 32, 28, 'C'},            {"BrightnessUpKbd", 33, 38, 'C'},
    {"BrightnessDownKbd", 34, 39, 'C'},       {"SnippingToolKbd", 35, 63, 'C'},
    {"ClearEntryKbd", 36, 33, 'C'},           {"NegativeNumberToggleKbd", 37, 34, 'C'},
    {"CloseWindowKbd", 38, 64, 'C'},          {"NewWindowKbd", 39, 65, 'C'},
    {"CloseBrowserTabKbd", 40, 67, 'C'},      {"NewBrowserTabKbd", 41, 66, 'C'},
    {"RefreshKbd", 42, 68, 'C'},              {"EmojisKbd", 43, 69, 'C'},
    {"ChangeKeyboardLayoutKbd", 44, 70, 'C'}, {"MaximizeWindowKbd", 45, 71, 'C'},
    {"MinimizeWindowKbd", 46, 72, 'C'},       {"LockComputerKbd", 47, 35, 'C'},
    {"OpenActionCenterKbd", 48, 73, 'C'},     {"OpenOutlookKbd", 49, 74, 'C'},
    {"OpenPowerPointKbd", 50, 75, 'C'},       {"OpenExcelKbd", 51, 76, 'C'},
    {"OpenWordKbd", 52, 77, 'C'},             {"OpenOneNoteKbd", 53, 78, 'C'},
    {"OpenTeamsKbd", 54, 79, 'C'},            {"OpenOneDriveKbd", 55, 80, 'C'},
    {"OpenMicrosoft365Kbd", 56, 81, 'C'},     {"OpenFileExplorerKbd", 57, 82, 'C'},
    {"OpenVoiceDictationKbd", 58, 83, 'C'},   {"OpenCalculatorKbd", 59, 20, 'C'},
    {"RunMacroKbd", 61, 87, 'C'},             {"CustomActionKbd", 62, -1, 'U'},
    {"LeftClickKbd", 63, 1, 'C'},             {"RightClickKbd", 64, 2, 'C'},
    {"MiddleClickKbd", 65, 3, 'C'},           {"FourthClickKbd", 66, 4, 'C'},
    {"FifthClickKbd", 67, 5, 'C'},            {"ScrollUpKbd", 68, 22, 'C'},
    {"ScrollDownKbd", 69, 23, 'C'},           {"PressKeyKbd", 70, 14, 'C'},
    {"RunProgramKbd", 71, 10, 'C'},           {"MainActionsNoneKbd", 72, -1, 'N'},
};

// Touchpad list: the clicks 2 to 8 reset and 9 to 11 are modifier clicks, as on the mouse. Every
// other writing row keeps a same-type record. 67 is custom and 72 is none.
const std::vector<ListRow> kTouchpadRows = {
    {"DisabledActionTouch", 0, 0, 'C'},       {"PrimaryClickTouch", 2, 1, 'R'},
    {"SecondaryClickTouch", 3, 2, 'R'},       {"MiddleClickTouch", 4, 3, 'R'},
    {"FourthClickTouch", 5, 4, 'R'},          {"FifthClickTouch", 6, 5, 'R'},
    {"DoubleClickTouch", 7, 6, 'R'},          {"ClickLockTouch", 8, 8, 'R'},
    {"ShiftClickTouch", 9, 1, 'M', ModifierFlag::Shift},
    {"ControlClickTouch", 10, 1, 'M', ModifierFlag::Ctrl},
    {"AltClickTouch", 11, 1, 'M', ModifierFlag::Alt},
    {"CopyTouch", 13, 11, 'C'},               {"PasteTouch", 14, 12, 'C'},
    {"PasteWithoutFormattingTouch", 15, 37, 'C'}, {"UndoTouch", 16, 13, 'C'},
    {"RedoTouch", 17, 41, 'C'},               {"CutTouch", 18, 40, 'C'},
    {"SelectAllTouch", 19, 42, 'C'},          {"SaveTouch", 20, 43, 'C'},
    {"SaveAsTouch", 21, 44, 'C'},             {"PrintTouch", 22, 45, 'C'},
    {"FindTextTouch", 23, 46, 'C'},           {"FindTextAndReplaceTouch", 24, 47, 'C'},
    {"BackTouch", 26, 49, 'C'},               {"ForwardTouch", 27, 48, 'C'},
    {"HomeTouch", 28, 51, 'C'},               {"EndTouch", 29, 52, 'C'},
    {"PageUpTouch", 30, 53, 'C'},             {"PageDownTouch", 31, 54, 'C'},
    {"InsertTouch", 32, 55, 'C'},             {"DeleteTouch", 33, 56, 'C'},
    {"BackspaceTouch", 34, 57, 'C'},          {"ShowDesktopTouch", 35, 15, 'C'},
    {"TaskViewTouch", 36, 30, 'C'},           {"SwitchWindowsTouch", 37, 59, 'C'},
    {"SwitchTabsTouch", 38, 60, 'C'},         {"VolumeUpTouch", 40, 17, 'C'},
    {"VolumeDownTouch", 41, 18, 'C'},         {"MuteSoundTouch", 42, 19, 'C'},
    {"MuteMicTouch", 43, 26, 'C'},            {"PrevTrackTouch", 44, 27, 'C'},
    {"PlayPauseTouch", 45, 29, 'C'},          {"NextTrackTouch", 46, 28, 'C'},
    {"BrightnessUpTouch", 47, 38, 'C'},       {"BrightnessDownTouch", 48, 39, 'C'},
    {"SnippingToolTouch", 49, 63, 'C'},       {"LockComputerTouch", 50, 35, 'C'},
    {"OpenCopilotTouch", 52, 36, 'C'},        {"OpenSettingsTouch", 53, 86, 'C'},
    {"OpenActionCenterTouch", 54, 73, 'C'},   {"OpenOutlookTouch", 55, 74, 'C'},
    {"OpenPowerPointTouch", 56, 75, 'C'},     {"OpenExcelTouch", 57, 76, 'C'},
    {"OpenWordTouch", 58, 77, 'C'},           {"OpenOneNoteTouch", 59, 78, 'C'},
    {"OpenTeamsTouch", 60, 79, 'C'},          {"OpenOneDriveTouch", 61, 80, 'C'},
    {"OpenMicrosoft365Touch", 62, 81, 'C'},   {"OpenFileExplorerTouch", 63, 82, 'C'},
    {"OpenVoiceDictationTouch", 64, 83, 'C'}, {"RunMacroTouch", 66, 87, 'C'},
    {"CustomActionTouch", 67, -1, 'U'},       {"ScrollUpTouch", 68, 22, 'C'},
    {"ScrollDownTouch", 69, 23, 'C'},         {"PressKeyTouch", 70, 14, 'C'},
    {"RunProgramTouch", 71, 10, 'C'},         {"MainActionsNoneTouch", 72, -1, 'N'},
};

// One list as the tests drive it: the kind passed to writeValue and readValue, the button the test
// records carry, the rows, and the two marker values the table must report.
struct List {
    const char* label;
    DeviceKind kind;
    int button; // of the records written (16: the scroll wheel)
    const std::vector<ListRow>* rows;
    // -1 for the scroll wheel, so WritingEveryValue also runs that list with a starting marker of
    // -1.
    int customValue; // -1 none
    int noneValue;
};

// The mouse kind appears twice. Only the button of the written record (16 against 0) tells the
// wheel list from the mouse list. The keyboard records carry 24, its F1.
const List kLists[] = {
    {"mouse", DeviceKind::Mouse, 0, &kMouseRows, 24, 29},
    {"scroll wheel", DeviceKind::Mouse, 16, &kScrollWheelRows, -1, 29},
    {"keyboard", DeviceKind::Keyboard, 24, &kKeyboardRows, 62, 72},
    {"touchpad", DeviceKind::Touchpad, 0, &kTouchpadRows, 67, 72},
};

// A record of a button with a type and everything a rule may keep or clear.
ActionPreference loaded(int button, int type)
{
    // Every field is set away from its cleared state (key 0x41, a program path, repeat type 10
    // with repeat 5, start delay 0, delay repeat 1, and arguments "--fast"). A cleared record
    // therefore differs from a kept one field by field.
    ActionPreference r(2, 7, false, false, "", type, button, 0x41, true, false, false, true, "C:\\tool.exe",
                       "", "", /*repeat*/ 5, /*startDelay*/ 0, /*delayRepeat*/ 1, "--fast");
    return r;
}

} // namespace

// The views index their label lists with these numbers: names, values and gaps as the lists have them.
TEST(ButtonActionEnumerations, NamesAndNumbers)
{
    // keysOf yields (name, value) pairs in order. Each enumeration must match its list's rows, so
    // a renamed, renumbered or missing enumerator fails here.
    EXPECT_EQ(keysOf<B::MainActionEnum>(), keysOf(kMouseRows));
    EXPECT_EQ(keysOf<B::ScrollWheelAction>(), keysOf(kScrollWheelRows));
    EXPECT_EQ(keysOf<B::MainActionEnumKbd>(), keysOf(kKeyboardRows));
    EXPECT_EQ(keysOf<B::MainActionEnumTouch>(), keysOf(kTouchpadRows));

    // The numbers modifierFlagOfType reads: 0 to 3 map to Shift, Alt, Ctrl and the Windows key.
    // None (-1) and Count (4) fall outside and name no flag.
    const std::vector<std::pair<std::string, int>> modifiers = {
        {"ModifierType_None", -1},   {"ModifierType_Shift", 0},   {"ModifierType_Alt", 1},
        {"ModifierType_Control", 2}, {"ModifierType_Special", 3}, {"ModifierType_Count", 4}};
    EXPECT_EQ(keysOf<B::ModifierType>(), modifiers);

    // Each repetition value names the store's preset of that number, where there is one.
    const std::vector<std::pair<std::string, int>> repetitions = {
        {"OnceOnly", 1},           {"SyncWithClick", 2},       {"HoldDownAndAutoRepeat", 3},
        {"AsFastAsPosible", 4},    {"Repeat60TimesPerSec", 5}, {"Repeat45TimesPerSec", 6},
        {"Repeat30TimesPerSec", 7}, {"Repeat15TimesPerSec", 8}, {"Repeat10TimesPerSec", 9},
        {"Repeat5TimesPerSec", 10}, {"Repeat2TimesPerSec", 11}, {"OnceEverySec", 12},
        {"OnceEvery2Sec", 13},     {"OnceEvery3Sec", 14},      {"Repeat2Times", 15},
        {"Repeat3Times", 16},      {"Repeat4Times", 17},       {"Repeat5Times", 18},
        {"Repeat6Times", 19},      {"Repeat7Times", 20},       {"Custom", 41},
        {"RepetitionUICount", 42}};
    // Values run 1 to 20 and then jump to 41. RepetitionValues matches this gap: it visits only 1
    // to 21 and 41.
    EXPECT_EQ(keysOf<B::RepetitionUI>(), repetitions);

    // The buttons are the store's, named as the preference files name them.
    const auto buttons = keysOf<B::DeviceButtonUI>();
    // 43 entries: buttons 0 to 41 plus DeviceButton_Count at 42. Only the ends of each named range
    // are sampled below.
    ASSERT_EQ(buttons.size(), 43u);
    // Mouse buttons 0 to 14 are named one higher than their value, MouseButton_1 to
    // MouseButton_15.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(buttons[i], std::make_pair("MouseButton_" + std::to_string(i + 1), i));
    EXPECT_EQ(buttons[15], std::make_pair(std::string("MouseButton_Drevabar"), 15));
    // 16 is the wheel button whose records take the scroll wheel list in kLists.
    EXPECT_EQ(buttons[16], std::make_pair(std::string("MouseButton_ScrollWheel"), 16));
    // 24, the first keyboard button, is the button the keyboard list's test records carry.
    EXPECT_EQ(buttons[24], std::make_pair(std::string("Keyboard_F1"), 24));
    EXPECT_EQ(buttons[36], std::make_pair(std::string("Keyboard_Custom1"), 36));
    EXPECT_EQ(buttons[41], std::make_pair(std::string("Keyboard_AI"), 41));
    EXPECT_EQ(buttons[42], std::make_pair(std::string("DeviceButton_Count"), 42));
}

// Mouse and wheel share the none value 29. Keyboard and touchpad share 72 but differ in custom (62
// against 67). The mouse kind reports custom 24 even though its wheel list has no custom row.
TEST(ButtonActionValues, MarkerValuesPerKind)
{
    EXPECT_EQ(buttonactions::noneValue(DeviceKind::Mouse), 29);
    EXPECT_EQ(buttonactions::noneValue(DeviceKind::Keyboard), 72);
    EXPECT_EQ(buttonactions::noneValue(DeviceKind::Touchpad), 72);
    EXPECT_EQ(buttonactions::customValue(DeviceKind::Mouse), 24);
    EXPECT_EQ(buttonactions::customValue(DeviceKind::Keyboard), 62);
    EXPECT_EQ(buttonactions::customValue(DeviceKind::Touchpad), 67);
}

// Every value of every list (and the values around them) written onto a record of the row's own
// type, one of another type and a fresh one, with the marker at custom and at none.
TEST(ButtonActionValues, WritingEveryValue)
{
    // The wheel list runs under the mouse kind as well. Only the record's button (16) sets its
    // writes apart from the mouse list's writes.
    for (const List& list : kLists) {
        // The range reaches past both ends, so negative and too-high indexes are checked as none
        // too. For the mouse the loop runs from -2 to 32.
        for (int value = -2; value <= list.noneValue + 3; ++value) {
            // A null row (a gap or an out-of-range value) is expected to act as the none rule on
            // no type.
            const ListRow* r = rowOf(list, value);
            const char rule = r != nullptr ? r->rule : 'N';
            const int rowType = r != nullptr ? r->type : -1;
            // The starts: a record of type 19 (a 'C' row on mouse, keyboard and touchpad, no row
            // on the wheel), a default record, and, below, one of the row's own type.
            std::vector<ActionPreference> starts = {loaded(list.button, 19), ActionPreference()};
            // Only rows that write a type get a same-type start. This start separates 'C', which
            // keeps the record whole, from 'R', which still clears it.
            if (rowType >= 0)
                starts.push_back(loaded(list.button, rowType));
            for (const ActionPreference& start : starts) {
                // The marker starts at none and at custom, to show that every rule sets it except
                // 'I', which alone leaves it as it was.
                for (const int markerBefore : {list.noneValue, list.customValue}) {
                    SCOPED_TRACE(std::string(list.label) + " value " + std::to_string(value) + " on type "
                                 + std::to_string(start.getActionType()) + ", marker "
                                 + std::to_string(markerBefore));
                    ActionPreference record = start;
                    // The scroll wheel's list is the one of a record of the wheel button.
                    if (start.getDeviceButton() == 42 && list.button == 16)
                        continue;
                    int marker = markerBefore;
                    buttonactions::writeValue(list.kind, value, record, marker);

                    // The expectation starts as an untouched record with the none marker. Each
                    // case states only what its rule changes.
                    ActionPreference expected = start;
                    int expectedMarker = list.noneValue;
                    switch (rule) {
                    case 'C':
                        // A same-type record keeps every field; Copy on a loaded type-11 record
                        // keeps key 0x41, for example. Any other type becomes cleared(start,
                        // rowType).
                        if (start.getActionType() != rowType)
                            expected = cleared(start, rowType);
                        break;
                    case 'R':
                        // A reset clears even a record already of the row's type.
                        expected = cleared(start, rowType);
                        break;
                    case 'M':
                        // The record becomes a cleared click (type 1) with the row's flag. The
                        // count check confirms that exactly one flag is on in the written record.
                        expected = cleared(start, 1);
                        setModifierFlag(expected, r->modifier, true);
                        EXPECT_EQ(modifierFlagCount(record), 1);
                        break;
                    case 'U':
                        // The record stays as it was; only the marker becomes the list's custom
                        // value.
                        expectedMarker = list.customValue;
                        break;
                    case 'I':
                        // Neither record nor marker changes.
                        expectedMarker = markerBefore;
                        break;
                    default:
                        // 'N' and values without a row: the record stays and the marker falls to
                        // none.
                        break;
                    }
                    // The written record is compared with the expectation as a whole, so losing a
                    // field that a rule keeps fails here.
                    EXPECT_TRUE(record == expected);
                    EXPECT_EQ(marker, expectedMarker);
                }
            }
        }
    }
}

// The rules on the fields they keep: an equal "copy" keeps its Ctrl; a click with Shift written
// as the primary click loses it; the reset of a key press keeps only the type.
TEST(ButtonActionValues, WhatTheRulesKeep)
{
    // The mouse none value; the writes below share this marker.
    int marker = 29;
    ActionPreference copy = loaded(0, 11);
    // Copy is a 'C' row for type 11, so the loaded type-11 record is left untouched: Ctrl and key
    // 0x41 remain.
    buttonactions::writeValue(DeviceKind::Mouse, B::Copy, copy, marker);
    EXPECT_TRUE(copy.getUseCtrl());
    EXPECT_EQ(copy.getKeyCode(), 0x41);

    // A click: ReadingClicks reads the same default, with no flags, as the primary click.
    ActionPreference shiftClick = ActionPreference::defaultFor(7, 0);
    shiftClick.setUseShift(true);
    // PrimaryClick is an 'R' row, so even a click is cleared and its Shift is dropped.
    buttonactions::writeValue(DeviceKind::Mouse, B::PrimaryClick, shiftClick, marker);
    EXPECT_EQ(shiftClick.getActionType(), 1);
    EXPECT_FALSE(shiftClick.getUseShift());

    ActionPreference key = loaded(0, 14);
    // PressKey resets a record already of type 14. The key and command clear, and the repetition
    // goes from the loaded 10 back to 2 (SyncWithClick).
    buttonactions::writeValue(DeviceKind::Mouse, B::PressKey, key, marker);
    EXPECT_EQ(key.getActionType(), 14);
    EXPECT_EQ(key.getKeyCode(), 0);
    EXPECT_EQ(key.getCommand(), "");
    EXPECT_EQ(key.getCommandArgs(), "--fast"); // not part of what clearing resets
    EXPECT_EQ(key.getRepeatType(), B::SyncWithClick);

    // The custom entry holds until another value is written.
    buttonactions::writeValue(DeviceKind::Mouse, B::CustomAction, key, marker);
    // The record stays type 14; only the marker moves to the custom 24.
    EXPECT_EQ(marker, 24);
    // Writing any other value puts the marker back to none 29, here together with the reset to a
    // program (type 10).
    buttonactions::writeValue(DeviceKind::Mouse, B::RunProgram, key, marker);
    EXPECT_EQ(marker, 29);
}

// A record of each type a row writes reads back as that row's value; types no row writes read as
// the list's none value.
TEST(ButtonActionValues, ReadingEveryType)
{
    for (const List& list : kLists) {
        // -1 and 89 lie just outside the 89 type slots (0 to 88), so out-of-slot types are checked
        // to read as none too.
        for (int type = -1; type <= 89; ++type) {
            SCOPED_TRACE(std::string(list.label) + " type " + std::to_string(type));
            ActionPreference record = loaded(list.button, type);
            // Ctrl and the Windows key are turned off, so the loaded click reads as the plain
            // click row. That is what the expectation loop picks by skipping 'M' rows.
            record.setUseCtrl(false);
            record.setUseSpecial(false);
            int expected = list.noneValue;
            // The first non-'M' row of the type. In these lists each type has at most one such
            // row.
            for (const ListRow& r : *list.rows)
                if (r.type >= 0 && r.type == type && r.rule != 'M') {
                    expected = r.value;
                    break;
                }
            EXPECT_EQ(buttonactions::readValue(list.kind, record), expected);
        }
    }
}

// The click rule: exactly one modifier names the row; none or several read as the primary click;
// the Windows key alone is a primary click too. Keyboards have no such rows.
TEST(ButtonActionValues, ReadingClicks)
{
    struct Case {
        const char* flags; // of s(hift) a(lt) c(trl) w(indows)
        int mouse;
        int touchpad;
        int keyboard;
    };
    // Only a single s, c or a picks a modifier row (9, 10, 11). The Windows key alone, and every
    // combination, reads as the primary click 2. The keyboard reads 63 throughout.
    const Case cases[] = {
        {"", 2, 2, 63},  {"s", 9, 9, 63},  {"c", 10, 10, 63}, {"a", 11, 11, 63},
        {"w", 2, 2, 63}, {"sa", 2, 2, 63}, {"cw", 2, 2, 63},  {"sacw", 2, 2, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // A click; all four flags are then set on or off from the case.
        ActionPreference click = ActionPreference::defaultFor(7, 0);
        const std::string flags = c.flags;
        click.setUseShift(flags.find('s') != std::string::npos);
        click.setUseAlt(flags.find('a') != std::string::npos);
        click.setUseCtrl(flags.find('c') != std::string::npos);
        click.setUseSpecial(flags.find('w') != std::string::npos);
        EXPECT_EQ(buttonactions::readValue(DeviceKind::Mouse, click), c.mouse);
        EXPECT_EQ(buttonactions::readValue(DeviceKind::Touchpad, click), c.touchpad);
        EXPECT_EQ(buttonactions::readValue(DeviceKind::Keyboard, click), c.keyboard);
    }
}

TEST(ButtonActionValues, CustomRule)
{
    struct Case {
        const char* label;
        DeviceKind kind;
        int button;
        int type;
        const char* flags;
        int repeatType; // 2 the default
        int value;      // as read
        bool custom;
    };
    // The expectations: on the mouse a repetition other than 2 makes a plain click custom, while
    // on the touchpad it does not. A type no list row writes (7) reads as none, is not custom on
    // the mouse, and is custom on keyboard and touchpad.
    const Case cases[] = {
        {"mouse click, shift and alt", DeviceKind::Mouse, 0, 1, "sa", 2, 2, true},
        {"mouse click, windows key alone", DeviceKind::Mouse, 0, 1, "w", 2, 2, true},
        {"mouse click, ctrl alone", DeviceKind::Mouse, 0, 1, "c", 2, 10, false},
        {"mouse click", DeviceKind::Mouse, 0, 1, "", 2, 2, false},
        {"mouse right click with ctrl", DeviceKind::Mouse, 0, 2, "c", 2, 3, true},
        {"mouse click repeated 5 times a second", DeviceKind::Mouse, 0, 1, "", 10, 2, true},
        {"mouse click once only", DeviceKind::Mouse, 0, 1, "", 1, 2, true},
        {"mouse key press", DeviceKind::Mouse, 0, 14, "", 2, 27, true},
        {"mouse scroll up", DeviceKind::Mouse, 0, 22, "", 2, 25, true},
        {"mouse program", DeviceKind::Mouse, 0, 10, "", 2, 28, true},
        {"mouse copy with ctrl", DeviceKind::Mouse, 0, 11, "c", 2, 13, false},
        {"mouse right double click", DeviceKind::Mouse, 0, 7, "", 2, 29, false},
        {"scroll wheel, repeated, ctrl", DeviceKind::Mouse, 16, 21, "c", 10, 2, false},
        {"keyboard click", DeviceKind::Keyboard, 24, 1, "", 2, 63, true},
        {"keyboard fifth click", DeviceKind::Keyboard, 24, 5, "", 2, 67, true},
        {"keyboard key press", DeviceKind::Keyboard, 24, 14, "", 2, 70, true},
        {"keyboard run macro", DeviceKind::Keyboard, 24, 87, "", 2, 61, false},
        {"keyboard copy, repeated", DeviceKind::Keyboard, 24, 11, "c", 10, 4, false},
        {"keyboard right double click", DeviceKind::Keyboard, 24, 7, "", 2, 72, true},
        {"touchpad paste", DeviceKind::Touchpad, 0, 12, "", 2, 14, false},
        {"touchpad right double click", DeviceKind::Touchpad, 0, 7, "", 2, 72, true},
        {"touchpad click, alt", DeviceKind::Touchpad, 0, 1, "a", 2, 11, false},
        {"touchpad click, windows key", DeviceKind::Touchpad, 0, 1, "w", 2, 2, true},
        {"touchpad fourth click, shift", DeviceKind::Touchpad, 0, 4, "s", 2, 5, true},
        {"touchpad click, repeated", DeviceKind::Touchpad, 0, 1, "", 10, 2, false},
        {"touchpad scroll down", DeviceKind::Touchpad, 0, 23, "", 2, 69, true},
        {"touchpad run macro", DeviceKind::Touchpad, 0, 87, "", 2, 66, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // All flags are off at first. The case then sets the flags and the repetition, and the
        // assertion confirms the repetition was stored before reading.
        ActionPreference record(2, 7, false, false, "", c.type, c.button, 0, false, false, false, false, "", "",
                                "", 1, -1, 0, "");
        const std::string flags = c.flags;
        record.setUseShift(flags.find('s') != std::string::npos);
        record.setUseAlt(flags.find('a') != std::string::npos);
        record.setUseCtrl(flags.find('c') != std::string::npos);
        record.setUseSpecial(flags.find('w') != std::string::npos);
        record.setRepeatType(c.repeatType);
        ASSERT_EQ(record.getRepeatType(), c.repeatType);
        // Value and custom rule are checked on the same record. The mouse key press, for example,
        // reads as its row 27 yet is custom, while copy with Ctrl reads as 13 and is not.
        EXPECT_EQ(buttonactions::readValue(c.kind, record), c.value);
        EXPECT_EQ(buttonactions::isCustomAction(c.kind, record), c.custom);
    }
}

// Each repetition value with a preset copies it into the record and reads back; 3 (hold down),
// 21 and 41 (custom) change nothing.
TEST(ButtonActionValues, RepetitionValues)
{
    // 1 to 21 and 41; 22 to 40 are skipped, since no enumerator names them.
    for (int value = 1; value <= 41; ++value) {
        if (value > 21 && value != 41)
            continue;
        SCOPED_TRACE(value);
        ActionPreference record = loaded(0, 14); // repeat type 10: (0, 5, 1)
        const ActionPreference before = record;
        // The cast selects the overload that takes the view's repetition value.
        record.setRepeatType(static_cast<B::RepetitionUI>(value));
        const auto row = repeatTypes().find(value);
        // Hold down (3), 21 and custom (41) leave the record equal to before, repetition type
        // included.
        if (value == 3 || value == 21 || value == 41) {
            EXPECT_TRUE(record == before);
            continue;
        }
        // Every other value must have a preset in repeatTypes(). Its start delay, repeat and delay
        // repeat are copied into the record, and the value becomes the repetition type.
        ASSERT_NE(row, repeatTypes().end());
        EXPECT_EQ(record.getStartDelay(), row->second.startDelay);
        EXPECT_EQ(record.getRepeat(), row->second.repeat);
        EXPECT_EQ(record.getDelayRepeat(), row->second.delayRepeat);
        EXPECT_EQ(record.getRepeatType(), value);
    }
}
