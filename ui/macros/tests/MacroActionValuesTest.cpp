// The macro action values through the step controller of each kind of macro: the enumerations the
// views index their label lists with, every value of each list written onto a few starting records
// (the record, the marker, the change report and the value read back), reading records back,
// which steps count as custom actions, the wait-time rows, keys, programs and modifiers, and the
// controller without a record.

#include "ui/buttons/DeviceButtonController.h"
#include "ui/buttons/KeyCodeConversion.h"
#include "ui/macros/MacroActionValues.h"

#include "ActionListTestSupport.h"
#include "MacroTestSupport.h"
#include "UiTestRegistry.h"

#include <QSignalSpy>
#include <QtTest>
#include <string>
#include <vector>

using namespace uitest;
using A = MacroGroupActionController;
using namespace actionlists;

namespace {

// One row of a list: the enumerator, its value, the action type it writes and its rule
// ('C' keeps a record of the same type, 'R' resets, 'M' a click with a modifier, 'U' custom,
// 'N' none).
struct ListRow {
    const char* name;
    int value;
    int type;
    char rule;
    ModifierFlag modifier = ModifierFlag::None;
};

const std::vector<ListRow> kMouseRows = {
    {"MacroAction_PrimaryClick", 0, 1, 'R'},     {"MacroAction_SecondaryClick", 1, 2, 'R'},
    {"MacroAction_MiddleClick", 2, 3, 'R'},      {"MacroAction_FourthClick", 3, 4, 'R'},
    {"MacroAction_FifthClick", 4, 5, 'R'},       {"MacroAction_DoubleClick", 5, 6, 'R'},
    {"MacroAction_ClickLock", 6, 8, 'R'},
    {"MacroAction_ShiftClick", 7, 1, 'M', ModifierFlag::Shift},
    {"MacroAction_ControlClick", 8, 1, 'M', ModifierFlag::Ctrl},
    {"MacroAction_AltClick", 9, 1, 'M', ModifierFlag::Alt},
    {"MacroAction_Copy", 11, 11, 'C'},           {"MacroAction_Paste", 12, 12, 'C'},
    {"MacroAction_Undo", 13, 13, 'R'},           {"MacroAction_VolumeUp", 15, 17, 'R'},
    {"MacroAction_VolumeDown", 16, 18, 'R'},     {"MacroAction_Mute", 17, 19, 'C'},
    {"MacroAction_Pan", 18, 24, 'R'},            {"MacroAction_ShowDesktop", 19, 15, 'C'},
    {"MacroAction_CustomAction", 21, -1, 'U'},   {"MacroAction_ScrollUp", 22, 22, 'R'},
    {"MacroAction_ScrollDown", 23, 23, 'R'},     {"MacroAction_PressKey", 24, 14, 'R'},
    {"MacroAction_RunProgram", 25, 10, 'R'},     {"MacroAction_MainActionsNone", 26, -1, 'N'},
};

const std::vector<ListRow> kKeyboardRows = {
    {"MacroAction_CopyKbd", 0, 11, 'C'},                  {"MacroAction_PasteKbd", 1, 12, 'C'},
    {"MacroAction_PasteWithoutFormattingKbd", 2, 37, 'C'}, {"MacroAction_UndoKbd", 3, 13, 'C'},
    {"MacroAction_RedoKbd", 4, 41, 'C'},                  {"MacroAction_CutKbd", 5, 40, 'C'},
    {"MacroAction_SelectAllKbd", 6, 42, 'C'},             {"MacroAction_SaveKbd", 7, 43, 'C'},
    {"MacroAction_SaveAsKbd", 8, 44, 'C'},                {"MacroAction_PrintKbd", 9, 45, 'C'},
    {"MacroAction_FindTextKbd", 10, 46, 'C'},             {"MacroAction_FindTextAndReplaceKbd", 11, 47, 'C'},
    {"MacroAction_BackKbd", 12, 49, 'C'},                 {"MacroAction_ForwardKbd", 13, 48, 'C'},
    {"MacroAction_ScrollLockKbd", 14, 50, 'C'},           {"MacroAction_ShowDesktopKbd", 15, 15, 'C'},
    {"MacroAction_TaskViewKbd", 16, 30, 'C'},             {"MacroAction_SwitchWindowsKbd", 17, 59, 'C'},
    {"MacroAction_SwitchTabsKbd", 18, 60, 'C'},           {"MacroAction_ZoomInKbd", 19, 61, 'C'},
    {"MacroAction_ZoomOutKbd", 20, 62, 'C'},              {"MacroAction_VolumeUpKbd", 21, 17, 'C'},
    {"MacroAction_VolumeDownKbd", 22, 18, 'C'},           {"MacroAction_MuteSoundKbd", 23, 19, 'C'},
    {"MacroAction_MuteMicKbd", 24, 26, 'C'},              {"MacroAction_PrevTrackKbd", 25, 27, 'C'},
    {"MacroAction_PlayPauseKbd", 26, 29, 'C'},            {"MacroAction_NextTrackKbd", 27, 28, 'C'},
    {"MacroAction_BrightnessUpKbd", 28, 38, 'C'},         {"MacroAction_BrightnessDownKbd", 29, 39, 'C'},
    {"MacroAction_SnippingToolKbd", 30, 63, 'C'},         {"MacroAction_ClearEntryKbd", 31, 33, 'C'},
    {"MacroAction_NegativeNumberToggleKbd", 32, 34, 'C'}, {"MacroAction_CloseWindowKbd", 33, 64, 'C'},
    {"MacroAction_NewWindowKbd", 34, 65, 'C'},            {"MacroAction_CloseBrowserTabKbd", 35, 67, 'C'},
    {"MacroAction_NewBrowserTabKbd", 36, 66, 'C'},        {"MacroAction_RefreshKbd", 37, 68, 'C'},
    {"MacroAction_EmojisKbd", 38, 69, 'C'},               {"MacroAction_ChangeKeyboardLayoutKbd", 39, 70, 'C'},
    {"MacroAction_MaximizeWindowKbd", 40, 71, 'C'},       {"MacroAction_MinimizeWindowKbd", 41, 72, 'C'},
    {"MacroAction_LockComputerKbd", 42, 35, 'C'},         {"MacroAction_OpenActionCenterKbd", 43, 73, 'C'},
    {"MacroAction_OpenOutlookKbd", 44, 74, 'C'},          {"MacroAction_OpenPowerPointKbd", 45, 75, 'C'},
    {"MacroAction_OpenExcelKbd", 46, 76, 'C'},            {"MacroAction_OpenWordKbd", 47, 77, 'C'},
    {"MacroAction_OpenOneNoteKbd", 48, 78, 'C'},          {"MacroAction_OpenTeamsKbd", 49, 79, 'C'},
    {"MacroAction_OpenOneDriveKbd", 50, 80, 'C'},         {"MacroAction_OpenMicrosoft365Kbd", 51, 81, 'C'},
    {"MacroAction_OpenFileExplorerKbd", 52, 82, 'C'},     {"MacroAction_OpenVoiceDictationKbd", 53, 83, 'C'},
    {"MacroAction_OpenCalculatorKbd", 54, 20, 'C'},       {"MacroAction_CustomActionKbd", 56, -1, 'U'},
    {"MacroAction_LeftClickKbd", 57, 1, 'C'},             {"MacroAction_RightClickKbd", 58, 2, 'C'},
    {"MacroAction_MiddleClickKbd", 59, 3, 'C'},           {"MacroAction_FourthClickKbd", 60, 4, 'C'},
    {"MacroAction_FifthClickKbd", 61, 5, 'C'},            {"MacroAction_ScrollUpKbd", 62, 22, 'C'},
    {"MacroAction_ScrollDownKbd", 63, 23, 'C'},           {"MacroAction_PressKeyKbd", 64, 14, 'C'},
    {"MacroAction_RunProgramKbd", 65, 10, 'C'},           {"MacroAction_MainActionsNoneKbd", 66, -1, 'N'},
};

const std::vector<ListRow> kTouchpadRows = {
    {"MacroAction_PrimaryClickTouch", 0, 1, 'R'},         {"MacroAction_SecondaryClickTouch", 1, 2, 'R'},
    {"MacroAction_MiddleClickTouch", 2, 3, 'R'},          {"MacroAction_FourthClickTouch", 3, 4, 'R'},
    {"MacroAction_FifthClickTouch", 4, 5, 'R'},           {"MacroAction_DoubleClickTouch", 5, 6, 'R'},
    {"MacroAction_ClickLockTouch", 6, 8, 'R'},
    {"MacroAction_ShiftClickTouch", 7, 1, 'M', ModifierFlag::Shift},
    {"MacroAction_ControlClickTouch", 8, 1, 'M', ModifierFlag::Ctrl},
    {"MacroAction_AltClickTouch", 9, 1, 'M', ModifierFlag::Alt},
    {"MacroAction_CopyTouch", 11, 11, 'C'},               {"MacroAction_PasteTouch", 12, 12, 'C'},
    {"MacroAction_PasteWithoutFormattingTouch", 13, 37, 'C'}, {"MacroAction_UndoTouch", 14, 13, 'C'},
    {"MacroAction_RedoTouch", 15, 41, 'C'},               {"MacroAction_CutTouch", 16, 40, 'C'},
    {"MacroAction_SelectAllTouch", 17, 42, 'C'},          {"MacroAction_SaveTouch", 18, 43, 'C'},
    {"MacroAction_SaveAsTouch", 19, 44, 'C'},             {"MacroAction_PrintTouch", 20, 45, 'C'},
    {"MacroAction_FindTextTouch", 21, 46, 'C'},           {"MacroAction_FindTextAndReplaceTouch", 22, 47, 'C'},
    {"MacroAction_BackTouch", 24, 49, 'C'},               {"MacroAction_ForwardTouch", 25, 48, 'C'},
    {"MacroAction_HomeTouch", 26, 51, 'C'},               {"MacroAction_EndTouch", 27, 52, 'C'},
    {"MacroAction_PageUpTouch", 28, 53, 'C'},             {"MacroAction_PageDownTouch", 29, 54, 'C'},
    {"MacroAction_InsertTouch", 30, 55, 'C'},             {"MacroAction_DeleteTouch", 31, 56, 'C'},
    {"MacroAction_BackspaceTouch", 32, 57, 'C'},          {"MacroAction_ShowDesktopTouch", 33, 15, 'C'},
    {"MacroAction_TaskViewTouch", 34, 30, 'C'},           {"MacroAction_SwitchWindowsTouch", 35, 59, 'C'},
    {"MacroAction_SwitchTabsTouch", 36, 60, 'C'},         {"MacroAction_VolumeUpTouch", 38, 17, 'C'},
    {"MacroAction_VolumeDownTouch", 39, 18, 'C'},         {"MacroAction_MuteSoundTouch", 40, 19, 'C'},
    {"MacroAction_MuteMicTouch", 41, 26, 'C'},            {"MacroAction_PrevTrackTouch", 42, 27, 'C'},
    {"MacroAction_PlayPauseTouch", 43, 29, 'C'},          {"MacroAction_NextTrackTouch", 44, 28, 'C'},
    {"MacroAction_BrightnessUpTouch", 45, 38, 'C'},       {"MacroAction_BrightnessDownTouch", 46, 39, 'C'},
    {"MacroAction_SnippingToolTouch", 47, 63, 'C'},       {"MacroAction_LockComputerTouch", 48, 35, 'C'},
    {"MacroAction_OpenCopilotTouch", 50, 36, 'C'},        {"MacroAction_OpenSettingsTouch", 51, 86, 'C'},
    {"MacroAction_OpenActionCenterTouch", 52, 73, 'C'},   {"MacroAction_OpenOutlookTouch", 53, 74, 'C'},
    {"MacroAction_OpenPowerPointTouch", 54, 75, 'C'},     {"MacroAction_OpenExcelTouch", 55, 76, 'C'},
    {"MacroAction_OpenWordTouch", 56, 77, 'C'},           {"MacroAction_OpenOneNoteTouch", 57, 78, 'C'},
    {"MacroAction_OpenTeamsTouch", 58, 79, 'C'},          {"MacroAction_OpenOneDriveTouch", 59, 80, 'C'},
    {"MacroAction_OpenMicrosoft365Touch", 60, 81, 'C'},   {"MacroAction_OpenFileExplorerTouch", 61, 82, 'C'},
    {"MacroAction_OpenVoiceDictationTouch", 62, 83, 'C'}, {"MacroAction_CustomActionTouch", 64, -1, 'U'},
    {"MacroAction_ScrollUpTouch", 65, 22, 'C'},           {"MacroAction_ScrollDownTouch", 66, 23, 'C'},
    {"MacroAction_PressKeyTouch", 67, 14, 'C'},           {"MacroAction_RunProgramTouch", 68, 10, 'C'},
    {"MacroAction_MainActionsNoneTouch", 69, -1, 'N'},
};

struct List {
    const char* label;
    macroactions::DeviceKind kind;
    const char* macro; // of macros.json
    const std::vector<ListRow>* rows;
    int customValue;
    int noneValue;
    std::vector<int> separators; // the values without an enumerator (the label lists' empty entries)
};

const List kLists[] = {
    {"mouse", macroactions::DeviceKind::Mouse, "Zoom", &kMouseRows, 21, 26, {10, 14, 20}},
    {"keyboard", macroactions::DeviceKind::Keyboard, "Type", &kKeyboardRows, 56, 66, {55}},
    {"touchpad", macroactions::DeviceKind::Touchpad, "Swipe", &kTouchpadRows, 64, 69, {10, 23, 37, 49, 63}},
};

// A step with a type and everything a rule may keep or clear (Ctrl, a key, a program, a wait).
ActionPreference loaded(int type)
{
    ActionPreference r(0, 0, false, false, "", type, 42, 0x41, true, false, false, false, "/usr/bin/true", "", "",
                       /*repeat*/ 1, /*startDelay*/ 0, /*delayRepeat*/ 500, "--fast");
    return r;
}

// The step's record is set to `start` and its marker to `marker` (the kind's none or custom value).
void prepare(A& step, const ActionPreference& start, int marker, const List& list)
{
    *step.macroAction() = start;
    step.setEditActionType(marker == list.customValue ? list.customValue : list.noneValue);
}

ActionPreference clickWith(const char* flags)
{
    ActionPreference click = loaded(1);
    const std::string f = flags;
    click.setUseShift(f.find('s') != std::string::npos);
    click.setUseAlt(f.find('a') != std::string::npos);
    click.setUseCtrl(f.find('c') != std::string::npos);
    click.setUseSpecial(f.find('w') != std::string::npos);
    return click;
}

} // namespace

class MacroActionValuesTest : public QObject {
    Q_OBJECT

private slots:
    void namesAndNumbers();
    void writingEveryValue();
    void theRulesCases();
    void readingEveryType();
    void readingClicks();
    void customActions_data();
    void customActions();
    void aNewStepPerKind();
    void waitRows();
    void aWaitTimeIsSavedAndSent();
    void keysProgramsAndModifiers();
    void withoutARecord();
};

// The views index their label lists with these numbers: names, values and separators as the
// lists have them; the shared enumerations are the button editing's.
void MacroActionValuesTest::namesAndNumbers()
{
    QCOMPARE(keysOf<A::MainMacroActionEnum>(), keysOf(kMouseRows));
    QCOMPARE(keysOf<A::MainMacroActionEnumKbd>(), keysOf(kKeyboardRows));
    QCOMPARE(keysOf<A::MainMacroActionEnumTouch>(), keysOf(kTouchpadRows));
    QCOMPARE(keysOf<A::ModifierType>(), keysOf<DeviceButtonController::ModifierType>());
    QCOMPARE(keysOf<A::RepetitionUI>(), keysOf<DeviceButtonController::RepetitionUI>());

    for (const List& list : kLists) {
        std::vector<int> gaps;
        for (int value = 0; value < list.noneValue; ++value)
            if (rowOf(list, value) == nullptr)
                gaps.push_back(value);
        QCOMPARE(gaps, list.separators);
        QCOMPARE(macroactions::noneValue(list.kind), list.noneValue);
        QCOMPARE(macroactions::customValue(list.kind), list.customValue);
    }
    // The kind of a macro's family.
    QCOMPARE(macroactions::kindOfDeviceType(5), macroactions::DeviceKind::Keyboard);
    QCOMPARE(macroactions::kindOfDeviceType(3), macroactions::DeviceKind::Touchpad);
    for (const int mouse : {0, 1, 2, 4, 6, 99})
        QCOMPARE(macroactions::kindOfDeviceType(mouse), macroactions::DeviceKind::Mouse);
}

// Every value of every list (and the values around them) written onto a record of the row's own
// type, one of a type no list writes ("volume") and a click with Shift, with the marker at none and
// at custom: the record, the marker, the change report and the value read back.
void MacroActionValuesTest::writingEveryValue()
{
    MacroFixture f;
    for (const List& list : kLists) {
        A* step = f.newStep(list.macro);
        QVERIFY(step != nullptr);
        for (int value = -2; value <= list.noneValue + 3; ++value) {
            const ListRow* r = rowOf(list, value);
            const char rule = r != nullptr ? r->rule : 'N';
            std::vector<ActionPreference> starts = {loaded(16), clickWith("s")};
            if (r != nullptr && r->type >= 0)
                starts.push_back(loaded(r->type));
            for (const ActionPreference& start : starts) {
                for (const int markerBefore : {list.noneValue, list.customValue}) {
                    const QByteArray where = QByteArray(list.label) + " value " + QByteArray::number(value)
                        + " on type " + QByteArray::number(start.getActionType()) + ", marker "
                        + QByteArray::number(markerBefore);
                    prepare(*step, start, markerBefore, list);
                    QSignalSpy changed(step, &A::macroActionChanged);
                    step->setEditActionType(value);

                    ActionPreference expected = start;
                    bool expectChange = false;
                    int expectedRead = value;
                    switch (rule) {
                    case 'C':
                        expectChange = start.getActionType() != r->type;
                        if (expectChange)
                            expected = cleared(start, r->type);
                        break;
                    case 'R':
                        expectChange = start.getActionType() != r->type;
                        expected = cleared(start, r->type);
                        break;
                    case 'M':
                        expectChange = start.getActionType() != 1 || !modifierFlag(start, r->modifier);
                        expected = cleared(start, 1);
                        setModifierFlag(expected, r->modifier, true);
                        break;
                    case 'U':
                        expectChange = markerBefore != list.customValue;
                        break;
                    default:
                        expectedRead = macroactions::readValue(list.kind, start);
                        break;
                    }
                    QVERIFY2(*step->macroAction() == expected, where);
                    QVERIFY2(step->actionMarker() == (rule == 'U' ? list.customValue : list.noneValue), where);
                    QVERIFY2(changed.count() == (expectChange ? 1 : 0), where);
                    QVERIFY2(step->editActionType() == expectedRead, where);
                }
            }
        }
    }
}

void MacroActionValuesTest::theRulesCases()
{
    MacroFixture f;
    A* mouse = f.newStep("Zoom");
    QSignalSpy mouseChanged(mouse, &A::macroActionChanged);

    // Shift click on a plain click: a change; the primary click afterwards clears Shift but is none.
    mouse->setEditActionType(A::MacroAction_ShiftClick);
    QVERIFY(mouse->macroAction()->getUseShift());
    QCOMPARE(mouse->editActionType(), int(A::MacroAction_ShiftClick));
    mouse->setEditActionType(A::MacroAction_PrimaryClick);
    QVERIFY(!mouse->macroAction()->getUseShift());
    QCOMPARE(mouse->editActionType(), int(A::MacroAction_PrimaryClick));
    QCOMPARE(mouseChanged.count(), 1);

    // A value without an enumerator changes nothing.
    mouseChanged.clear();
    const ActionPreference before = *mouse->macroAction();
    mouse->setEditActionType(10);
    QVERIFY(*mouse->macroAction() == before);
    QCOMPARE(mouse->actionMarker(), 26);
    QCOMPARE(mouseChanged.count(), 0);

    // The custom entry reads as itself while the record keeps its action, once; any table value ends it.
    mouse->setEditActionType(A::MacroAction_CustomAction);
    mouse->setEditActionType(A::MacroAction_CustomAction);
    QCOMPARE(mouseChanged.count(), 1);
    QCOMPARE(mouse->editActionType(), int(A::MacroAction_CustomAction));
    QCOMPARE(mouse->macroAction()->getActionType(), 1);
    mouse->setEditActionType(A::MacroAction_ScrollUp);
    QCOMPARE(mouse->actionMarker(), 26);
    QCOMPARE(mouse->editActionType(), int(A::MacroAction_ScrollUp));

    // Copy twice on a keyboard step: one change; the second write keeps key and modifiers.
    A* keyboard = f.newStep("Type");
    QSignalSpy keyboardChanged(keyboard, &A::macroActionChanged);
    keyboard->setEditActionType(A::MacroAction_CopyKbd);
    keyboard->macroAction()->setKeyCode(0x43);
    keyboard->macroAction()->setUseCtrl(true);
    keyboard->setEditActionType(A::MacroAction_CopyKbd);
    QCOMPARE(keyboardChanged.count(), 1);
    QCOMPARE(keyboard->macroAction()->getKeyCode(), 0x43);
    QVERIFY(keyboard->macroAction()->getUseCtrl());
}

// A record of each type a row writes reads back as that row's value; types no row writes (the
// cleared action's 88 included) read as the list's none value.
void MacroActionValuesTest::readingEveryType()
{
    MacroFixture f;
    for (const List& list : kLists) {
        A* step = f.newStep(list.macro);
        for (int type = -1; type <= 89; ++type) {
            ActionPreference record = loaded(type);
            record.setUseCtrl(false);
            *step->macroAction() = record;
            int expected = list.noneValue;
            for (const ListRow& r : *list.rows)
                if (r.type >= 0 && r.type == type && r.rule != 'M') {
                    expected = r.value;
                    break;
                }
            QVERIFY2(step->editActionType() == expected,
                     QByteArray(list.label) + " type " + QByteArray::number(type));
        }
    }
    // Named in the lists' description: "volume" on a mouse, "OpenSettings" on the touchpad and on a
    // keyboard.
    A* mouse = f.newStep("Zoom");
    *mouse->macroAction() = loaded(16);
    QCOMPARE(mouse->editActionType(), 26);
    A* touchpad = f.newStep("Swipe");
    *touchpad->macroAction() = loaded(86);
    QCOMPARE(touchpad->editActionType(), 51);
    A* keyboard = f.newStep("Type");
    *keyboard->macroAction() = loaded(86);
    QCOMPARE(keyboard->editActionType(), 66);
}

// The click rule: exactly one of Shift, Ctrl and Alt names its row; none, several or the Windows
// key alone read as the primary click; a keyboard's click is the left click whatever its flags.
void MacroActionValuesTest::readingClicks()
{
    struct Case {
        const char* flags; // of s(hift) a(lt) c(trl) w(indows)
        int mouse;
        int touchpad;
        int keyboard;
    };
    const Case cases[] = {
        {"", 0, 0, 57},  {"s", 7, 7, 57},  {"c", 8, 8, 57},  {"a", 9, 9, 57},
        {"w", 0, 0, 57}, {"sc", 0, 0, 57}, {"aw", 0, 0, 57}, {"sacw", 0, 0, 57},
    };
    MacroFixture f;
    A* mouse = f.newStep("Zoom");
    A* touchpad = f.newStep("Swipe");
    A* keyboard = f.newStep("Type");
    for (const Case& c : cases) {
        *mouse->macroAction() = clickWith(c.flags);
        *touchpad->macroAction() = clickWith(c.flags);
        *keyboard->macroAction() = clickWith(c.flags);
        QVERIFY2(mouse->editActionType() == c.mouse, c.flags);
        QVERIFY2(touchpad->editActionType() == c.touchpad, c.flags);
        QVERIFY2(keyboard->editActionType() == c.keyboard, c.flags);
    }
}

void MacroActionValuesTest::customActions_data()
{
    QTest::addColumn<QString>("macro");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<bool>("cleared"); // the repetition clearAction leaves (repeat type 2), else a wait
    QTest::addColumn<bool>("custom");

    QTest::newRow("click") << "Zoom" << 1 << "" << true << false;
    QTest::newRow("click with shift") << "Zoom" << 1 << "s" << true << false;
    QTest::newRow("click with alt") << "Zoom" << 1 << "a" << true << false;
    QTest::newRow("click with ctrl") << "Zoom" << 1 << "c" << true << false;
    QTest::newRow("click with the Windows key") << "Zoom" << 1 << "w" << true << true;
    QTest::newRow("click with shift and ctrl") << "Zoom" << 1 << "sc" << true << true;
    QTest::newRow("click with shift and ctrl, waiting") << "Zoom" << 1 << "sc" << false << false;
    QTest::newRow("right click") << "Zoom" << 2 << "" << true << false;
    QTest::newRow("right click with alt") << "Zoom" << 2 << "a" << true << true;
    QTest::newRow("fifth click with the Windows key") << "Zoom" << 5 << "w" << true << true;
    QTest::newRow("double click with ctrl") << "Zoom" << 6 << "c" << true << false;
    QTest::newRow("copy with ctrl") << "Zoom" << 11 << "c" << true << false;
    QTest::newRow("show desktop") << "Zoom" << 15 << "" << true << false;
    QTest::newRow("scroll up") << "Zoom" << 22 << "" << true << true;
    QTest::newRow("scroll down") << "Zoom" << 23 << "" << true << true;
    QTest::newRow("key press") << "Zoom" << 14 << "" << true << true;
    QTest::newRow("key press, waiting") << "Zoom" << 14 << "" << false << false;
    QTest::newRow("program") << "Zoom" << 10 << "" << true << true;
    QTest::newRow("volume (no row)") << "Zoom" << 16 << "" << true << false;
    QTest::newRow("keyboard copy") << "Type" << 11 << "" << false << true;
    QTest::newRow("keyboard click") << "Type" << 1 << "" << true << true;
    QTest::newRow("touchpad click") << "Swipe" << 1 << "" << false << true;
    QTest::newRow("touchpad scroll up") << "Swipe" << 22 << "" << true << true;
}

void MacroActionValuesTest::customActions()
{
    QFETCH(QString, macro);
    QFETCH(int, type);
    QFETCH(QString, flags);
    QFETCH(bool, cleared);
    QFETCH(bool, custom);

    MacroFixture f;
    A* step = f.newStep(macro);
    ActionPreference record = clickWith(flags.toLatin1().constData());
    record.setActionType(type);
    if (cleared)
        record.setRepeatType(2);
    else
        record.setWaitTimeIndex(4);
    *step->macroAction() = record;
    QCOMPARE(step->isCustomAction(), custom);
}

// A new step is a click without wait: on a mouse the primary click, no custom action; on a keyboard
// the left click, a custom action.
void MacroActionValuesTest::aNewStepPerKind()
{
    MacroFixture f;
    A* mouse = f.newStep("Zoom");
    QCOMPARE(mouse->editActionType(), int(A::MacroAction_PrimaryClick));
    QCOMPARE(mouse->indexWaitTimeType(), 0);
    QVERIFY(!mouse->isCustomAction());
    QVERIFY(!mouse->isKeyboard());
    QVERIFY(!mouse->isTouchpad());

    A* keyboard = f.newStep("Type");
    QCOMPARE(keyboard->editActionType(), int(A::MacroAction_LeftClickKbd));
    QVERIFY(keyboard->isCustomAction());
    QVERIFY(keyboard->isKeyboard());

    A* touchpad = f.newStep("Swipe");
    QCOMPARE(touchpad->editActionType(), int(A::MacroAction_PrimaryClickTouch));
    QCOMPARE(touchpad->actionMarker(), 69);
    QVERIFY(touchpad->isTouchpad());
}

// Rows to wait indexes and back: a separator row stores the wait of the row above it; rows beyond
// the list store nothing; a step whose timing is no wait time reads as row 0.
void MacroActionValuesTest::waitRows()
{
    // Row -> the index stored (-1: none) and the row read back.
    const int stored[] = {0, 0, 1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12, 12, 13};
    const int readBack[] = {0, 0, 2, 3, 4, 4, 6, 7, 8, 8, 10, 11, 12, 12, 14, 15, 16, 16, 18};
    for (int row = 0; row < macroactions::kWaitRows; ++row) {
        QCOMPARE(macroactions::waitIndexOfRow(row), stored[row]);
        QCOMPARE(macroactions::waitRowOfIndex(stored[row]), readBack[row]);
    }
    QCOMPARE(macroactions::waitIndexOfRow(-3), 0);
    QCOMPARE(macroactions::waitIndexOfRow(19), 14);
    QCOMPARE(macroactions::waitRowOfIndex(14), 0);

    MacroFixture f;
    A* step = f.newStep("Zoom");
    step->setIndexWaitTimeType(18);
    QCOMPARE(step->macroAction()->getDelayRepeat(), 10000);
    QCOMPARE(step->indexWaitTimeType(), 18);
    step->setIndexWaitTimeType(19); // beyond the list: the record keeps its wait
    QCOMPARE(step->indexWaitTimeType(), 18);
    step->macroAction()->setRepeatType(2); // a cleared action's timing is no wait time
    QCOMPARE(step->indexWaitTimeType(), 0);
}

// A stored step's wait is saved, announced and sent at once, also when it did not change; the
// step controller stays.
void MacroActionValuesTest::aWaitTimeIsSavedAndSent()
{
    MacroFixture f;
    QVERIFY(f.connected);
    QPointer<A> paste = f.step("Zoom", 0, 2);
    QCOMPARE(paste->indexWaitTimeType(), 18);
    QSignalSpy groupChanged(f.group("Zoom", 0), &MacroGroupController::macroGroupChanged);
    QSignalSpy stepChanged(paste.data(), &A::macroActionChanged);

    paste->setIndexWaitTimeType(5);
    QCOMPARE(f.framesOfType(3), 1);
    QCOMPARE(groupChanged.count(), 1);
    QCOMPARE(stepChanged.count(), 0);
    QCOMPARE(paste->indexWaitTimeType(), 4);
    const json saved = f.savedMacro("Zoom")["MacroGroups"][0]["Actions"][2];
    QCOMPARE(saved.value("StartDelay", -9), 0);
    QCOMPARE(saved.value("Repeat", -9), 1);
    QCOMPARE(saved.value("DelayRepeat", -9), 5);

    paste->setIndexWaitTimeType(5);
    QCOMPARE(f.framesOfType(3), 2);
    deleteScheduledObjects();
    QVERIFY(paste);
    QCOMPARE(f.step("Zoom", 0, 2), paste.data());
}

void MacroActionValuesTest::keysProgramsAndModifiers()
{
    MacroFixture f;
    A* step = f.newStep("Zoom");
    step->setEditActionType(A::MacroAction_PressKey);
    QSignalSpy changed(step, &A::macroActionChanged);

    // Keys travel as Qt keys and are stored as virtual keys; the same key again is no change.
    step->setEditPressKey(Qt::Key_F5);
    step->setEditPressKey(Qt::Key_F5);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(step->macroAction()->getKeyCode(), 0x74);
    QCOMPARE(step->editPressKey(), int(Qt::Key_F5));
    QCOMPARE(step->getPressKey(), int(Qt::Key_F5));
    step->setEditPressKey(keycodes::kVirtualKeyOffset + 0xF6); // a key without a Qt key (Attn)
    QCOMPARE(step->macroAction()->getKeyCode(), 0xF6);
    QCOMPARE(step->editPressKey(), keycodes::kVirtualKeyOffset + 0xF6);

    // A key press keeps its program through setEditCommandAndCommandArgs, which still announces.
    changed.clear();
    step->setEditCommandAndCommandArgs("/usr/bin/gimp", "--new");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(step->getCommandName(), QString());
    step->setRunProgramWithArgs("/usr/bin/gimp", "--new");
    QCOMPARE(step->getCommandName(), QStringLiteral("/usr/bin/gimp"));
    QCOMPARE(step->macroAction()->getCommandArgs(), std::string("--new"));
    QCOMPARE(changed.count(), 1);

    step->setEditActionType(A::MacroAction_RunProgram);
    step->setEditCommandAndCommandArgs("/usr/bin/gedit", "a b.txt");
    QCOMPARE(step->getCommandName(), QStringLiteral("/usr/bin/gedit"));
    QCOMPARE(step->macroAction()->getCommandArgs(), std::string("a b.txt"));

    // Modifiers: the four flags by number; None and Count name none.
    changed.clear();
    step->resetEditModifiersStatus();
    QVERIFY(step->getModifierStatus(A::ModifierType_Special));
    QVERIFY(!step->getModifierStatus(A::ModifierType_Shift));
    step->setEditModifierStatus(A::ModifierType_Alt, true);
    step->setEditModifierStatus(A::ModifierType_None, true);
    step->setEditModifierStatus(A::ModifierType_Count, true);
    QVERIFY(step->getModifierStatus(A::ModifierType_Alt));
    QVERIFY(!step->getModifierStatus(A::ModifierType_None));
    QVERIFY(!step->getModifierStatus(A::ModifierType_Count));
    QCOMPARE(modifierFlagCount(*step->macroAction()), 2);
    QCOMPARE(changed.count(), 0);
}

// Without a record every answer is neutral and every change does nothing; without a group the
// kind is the mouse's.
void MacroActionValuesTest::withoutARecord()
{
    MacroFixture f;
    A step;
    QSignalSpy changed(&step, &A::macroActionChanged);
    QCOMPARE(step.editActionType(), 26);
    QCOMPARE(step.actionMarker(), 26);
    QCOMPARE(step.editPressKey(), 0);
    QCOMPARE(step.getPressKey(), 0);
    QCOMPARE(step.indexWaitTimeType(), 0);
    QCOMPARE(step.getCommandName(), QString());
    QVERIFY(!step.isCustomAction());
    QVERIFY(!step.isKeyboard());
    QVERIFY(!step.isTouchpad());
    QVERIFY(!step.getModifierStatus(A::ModifierType_Shift));

    step.setEditActionType(A::MacroAction_CustomAction);
    step.setEditPressKey(Qt::Key_A);
    step.setEditCommandAndCommandArgs("/usr/bin/true", "");
    step.setRunProgramWithArgs("/usr/bin/true", "");
    step.setEditModifierStatus(A::ModifierType_Shift, true);
    step.resetEditModifiersStatus();
    step.setIndexWaitTimeType(4);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(step.editActionType(), 26);
    QCOMPARE(f.framesOfType(3), 0);

    // A record without a group: the mouse's list; its wait is set but nothing is saved or sent.
    step.setMacroAction(std::make_shared<ActionPreference>(loaded(14)), nullptr);
    QCOMPARE(step.editActionType(), int(A::MacroAction_PressKey));
    step.setIndexWaitTimeType(4);
    QCOMPARE(step.macroAction()->getWaitTimeIndex(), 3);
    QCOMPARE(f.framesOfType(3), 0);
    QVERIFY(!fs::exists(f.userFile()));
}

VELMORA_REGISTER_QT_TEST(MacroActionValuesTest)
#include "MacroActionValuesTest.moc"
