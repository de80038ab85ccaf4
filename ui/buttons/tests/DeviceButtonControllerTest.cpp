// The button controller under real device controllers of each kind, over a store that saves into
// a private folder and an IPC client on the scripted socket: what an applied edit stores, saves
// and sends (one type-3 frame per stored edit, none for a refused one), resetting to the built-in
// default, key strokes through the file and back, and the controller without a device.

#include "common/catalogue/KeyCatalogue.h"
#include "ui/buttons/ButtonActionValues.h"
#include "ui/buttons/DeviceButtonController.h"
#include "ui/devices/DeviceController.h"
#include "ui/devices/DevicesManager.h"
#include "ui/buttons/KeyCodeConversion.h"

#include "DeviceTestSupport.h"
#include "UiTestRegistry.h"

#include <QSignalSpy>
#include <QtTest>

using namespace uitest;
using B = DeviceButtonController;

namespace {

// Builds real DeviceController objects from catalogue entries and checks the
// DeviceButtonController each one hands out for a button index. Each test opens the edit copy with
// prepareForButtonEdit, changes it through the setEdit* calls, then applies or resets it. It then
// checks the applied action, the signal order recorded by SignalLog, the type-3 frames counted by
// preferenceFrames and the records that savedActions reads back from the saved user file. Every
// expected value rests on buttons/editing.json and on the catalogue entries of the four model
// numbers below. After a store change, tests wait on rebuilt and then fetch the button again
// through buttonOf.
constexpr int kKelvo = 7;
constexpr int kQuarnel = 12;
// In kindFromTheDevice, only kKeyboardFull reports isKeyboard and only kTouchpad reports
// isTouchpad, and both expect action marker 72 where the mice expect 29.
constexpr int kKeyboardFull = 17;
constexpr int kTouchpad = 18;

// The store holds buttons/editing.json, the devices manager has its catalogue and the IPC client
// is connected.
struct ButtonFixture : DeviceFixture {
    // Each test makes its own fixture, so frames, store and user folder start empty for it. A
    // failed connection does not stop the constructor; it lands in connected, which only
    // withoutADeviceController asserts.
    ButtonFixture()
    {
        loadPreferences("buttons/editing.json");
        devices().start();
        connected = connectIpc();
    }

    // The program context is set after the descriptor, and the empty default means no program, so
    // buttons read the records stored without one.
    std::unique_ptr<DeviceController> controllerOf(int model, const QString& program = {})
    {
        auto c = std::make_unique<DeviceController>(&app);
        c->setDeviceDescriptor(catalogueOf(model));
        c->setCurrentProgramContext(program);
        return c;
    }

    // The type-3 frames sent since the connection.
    std::size_t preferenceFrames() const
    {
        std::size_t n = 0;
        for (const std::string& frame : framesSent())
            n += frame.rfind("23 5F 03 00 00 00", 0) == 0 ? 1 : 0;
        return n;
    }

    // Tests check that this path does not exist to show nothing was saved, and
    // anUnsavedEditKeepsTheAppliedAction puts a directory here so saving fails.
    fs::path userFile() const { return services.userFolder / kDefaultPreferencesFileName; }

    // The saved file's custom actions for a button name, family and model name ("all": none).
    std::vector<json> savedActions(const std::string& button, const std::string& family,
                                   const std::string& model = "all") const
    {
        std::vector<json> found;
        std::ifstream in(userFile());
        // With exceptions off, a missing or malformed file parses to a discarded value, which is
        // not an object, so the function returns an empty list instead of throwing.
        const json document = json::parse(in, nullptr, false);
        if (!document.is_object())
            return found;
        for (const json& action : document["CustomPreferences"]["Actions"])
            if (action.value("DeviceButton", "") == button && action.value("DeviceType", "all") == family
                && action.value("DeviceModel", "all") == model)
                found.push_back(action);
        return found;
    }

    bool connected = false;
};

DeviceButtonController* buttonOf(DeviceController& c, int button)
{
    // The list is built anew on listButtonsUpdated, so callers look the button up again after
    // rebuilt rather than keep an older pointer.
    auto list = c.listButtons();
    return list.at(&list, button);
}

// Waits for the device controller to rebuild its buttons after the store's notification.
bool rebuilt(DeviceController& c)
{
    // The spy exists only from here on, so a rebuild that already happened is missed and the wait
    // gives false after five seconds.
    QSignalSpy spy(&c, &DeviceController::listButtonsUpdated);
    return spy.wait(5000);
}

// The names of the controller's signals, in the order they come.
struct SignalLog {
    explicit SignalLog(DeviceButtonController& b)
    {
        // Each slot appends the name of its own signal, so names keeps both order and repeats, as
        // the two macroNameSelectedChanged entries after a reset show.
        const auto log = [this](const char* name) { return [this, name] { names << QString::fromLatin1(name); }; };
        QObject::connect(&b, &B::buttonTypeChanged, &context, log("buttonTypeChanged"));
        QObject::connect(&b, &B::actionDescriptionChanged, &context, log("actionDescriptionChanged"));
        QObject::connect(&b, &B::mainActionTypeChanged, &context, log("mainActionTypeChanged"));
        QObject::connect(&b, &B::editActionTypeChanged, &context, log("editActionTypeChanged"));
        QObject::connect(&b, &B::buttonDeviceTypeChanged, &context, log("buttonDeviceTypeChanged"));
        QObject::connect(&b, &B::editPressKeyUpdated, &context, log("editPressKeyUpdated"));
        QObject::connect(&b, &B::macroNameSelectedChanged, &context, log("macroNameSelectedChanged"));
    }
    QStringList names;
    QObject context; // the connections end with the log
};

} // namespace

// Qt Test runs these private slots in declaration order, and each _data slot fills the row table
// for the slot of the same name without the suffix.
class DeviceButtonControllerTest : public QObject {
    Q_OBJECT

private slots:
    void withoutADeviceController();
    void kindFromTheDevice_data();
    void kindFromTheDevice();
    void applyingRightAfterOpeningDoesNothing();
    void anEditLeftUnappliedIsGoneAtTheNextOpening_data();
    void anEditLeftUnappliedIsGoneAtTheNextOpening();
    void anAppliedEditIsStoredSavedAndSent();
    void aRefusedEditKeepsTheAppliedAction();
    void anUnsavedEditKeepsTheAppliedAction();
    void aKeyTheFilesCannotNameIsNotStored_data();
    void aKeyTheFilesCannotNameIsNotStored();
    void resetOnAnActionForEveryModel();
    void aButtonWithoutDefault();
    void keyPressToJustModifiers();
    void punctuationKeysThroughTheFile_data();
    void punctuationKeysThroughTheFile();
    void editCopyOperations();
    void macroAndRepetition();
    void theScrollWheel();
};

void DeviceButtonControllerTest::withoutADeviceController()
{
    ButtonFixture f;
    QVERIFY(f.connected);
    QObject notADevice;
    auto* b = new DeviceButtonController(&notADevice);
    // Under a DeviceController the same button reads main action 2 (kindFromTheDevice's first
    // row). Under a plain QObject it reads 29, as does the marker, and every device kind is false.
    b->setCurrentAction(ActionPreference::defaultFor(kKelvo, 0), 0);
    b->prepareForButtonEdit();
    QCOMPARE(b->mainActionType(), 29);
    QCOMPARE(b->editActionType(), 0);
    QVERIFY(!b->isCustomAction());
    QVERIFY(!b->isCustomActionEdit());
    QVERIFY(!b->isKeyboard());
    QVERIFY(!b->isTouchpad());
    QVERIFY(!b->isHandheld());
    QCOMPARE(b->actionMarker(), 29);

    SignalLog log(*b);
    b->setEditActionType(B::Copy);
    // Choosing an action emits editActionTypeChanged and then macroNameSelectedChanged, and
    // afterwards the edit copy still compares equal to the applied action.
    QCOMPARE(log.names, QStringList({"editActionTypeChanged", "macroNameSelectedChanged"}));
    QVERIFY(b->editAction() == b->currentAction());

    // With no store to take it, an edit stays unapplied.
    b->setEditModifierStatus(B::ModifierType_Shift, true);
    b->applyEditSettings();
    QCOMPARE(b->getModifierStatus(B::ModifierType_Shift), false);
    QVERIFY(f.framesSent().empty());
    QVERIFY(!fs::exists(f.userFile()));
}

void DeviceButtonControllerTest::kindFromTheDevice_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("keyboard");
    QTest::addColumn<bool>("touchpad");
    QTest::addColumn<bool>("handheld");
    QTest::addColumn<int>("marker");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("custom");

    // The button column is the index into the device's button list. custom is true only for the
    // keyboard row whose stored action reads 70.
    QTest::newRow("Drevano Kelvo: click") << kKelvo << 0 << false << false << false << 29 << 2 << false;
    QTest::newRow("Drevano Kelvo: family-wide undo") << kKelvo << 3 << false << false << false << 29 << 15 << false;
    QTest::newRow("Velmora mouse: right click") << kQuarnel << 1 << false << false << true << 29 << 3 << false;
    QTest::newRow("keyboard: Ctrl+A") << kKeyboardFull << 24 << true << false << false << 72 << 70 << true;
    QTest::newRow("keyboard: default") << kKeyboardFull << 25 << true << false << false << 72 << 2 << false;
    QTest::newRow("touchpad: fourth click") << kTouchpad << 4 << false << true << false << 72 << 5 << false;
}

void DeviceButtonControllerTest::kindFromTheDevice()
{
    QFETCH(int, model);
    QFETCH(int, button);
    QFETCH(bool, keyboard);
    QFETCH(bool, touchpad);
    QFETCH(bool, handheld);
    QFETCH(int, marker);
    QFETCH(int, value);
    QFETCH(bool, custom);

    ButtonFixture f;
    auto c = f.controllerOf(model);
    DeviceButtonController* b = buttonOf(*c, button);
    QVERIFY(b != nullptr);
    QCOMPARE(b->isKeyboard(), keyboard);
    QCOMPARE(b->isTouchpad(), touchpad);
    QCOMPARE(b->isHandheld(), handheld);
    QCOMPARE(b->actionMarker(), marker);
    QCOMPARE(int(b->buttonType()), button);
    QCOMPARE(b->mainActionType(), value);
    QCOMPARE(b->isCustomAction(), custom);
    // Right after opening, the edit copy reports the same type and custom flag as the applied
    // action, and the description is empty.
    b->prepareForButtonEdit();
    QCOMPARE(b->editActionType(), value);
    QCOMPARE(b->isCustomActionEdit(), custom);
    QCOMPARE(b->actionDescription(), QString());
}

void DeviceButtonControllerTest::applyingRightAfterOpeningDoesNothing()
{
    ButtonFixture f;
    auto c = f.controllerOf(kKelvo, "Office");
    DeviceButtonController* b = buttonOf(*c, 1); // paste, for the office program
    b->prepareForButtonEdit();
    SignalLog log(*b);
    // The edit copy equals the applied action, so none of the three calls stores anything: no
    // signal, no frame and no user file.
    b->applyEditSettings("Office");
    // The program is not compared: the same action for another one is no change either.
    b->applyEditSettings("Paint");
    b->applyEditSettings();
    QVERIFY(log.names.isEmpty());
    QVERIFY(f.framesSent().empty());
    QVERIFY(!fs::exists(f.userFile()));
}

void DeviceButtonControllerTest::anEditLeftUnappliedIsGoneAtTheNextOpening_data()
{
    QTest::addColumn<int>("chosen");
    // The rows cover both custom entries and a plain action, so the discarding is shown for each
    // kind of choice.
    QTest::newRow("custom action row") << int(B::CustomAction);
    QTest::newRow("run macro row") << int(B::RunMacro);
    QTest::newRow("a ready action") << int(B::Copy);
}

void DeviceButtonControllerTest::anEditLeftUnappliedIsGoneAtTheNextOpening()
{
    QFETCH(int, chosen);
    ButtonFixture f;
    auto c = f.controllerOf(kKelvo);
    DeviceButtonController* b = buttonOf(*c, 2); // the middle click
    b->prepareForButtonEdit();
    b->setEditActionType(chosen);
    QCOMPARE(b->editActionType(), chosen);
    // The window closes without applying and opens again.
    SignalLog log(*b);
    // Reopening replaces the unapplied edit copy with the applied action and announces it through
    // editActionTypeChanged.
    b->prepareForButtonEdit();
    QCOMPARE(b->editActionType(), int(B::MiddleClick));
    QVERIFY(!b->isCustomActionEdit());
    QVERIFY(log.names.contains("editActionTypeChanged"));
    // After the reopen there is nothing to store, so applying sends no frame.
    b->applyEditSettings();
    QVERIFY(f.framesSent().empty());
}

void DeviceButtonControllerTest::anAppliedEditIsStoredSavedAndSent()
{
    ButtonFixture f;
    auto c = f.controllerOf(kKelvo);
    DeviceButtonController* b = buttonOf(*c, 2); // the middle click
    b->prepareForButtonEdit();
    b->setEditActionType(B::Copy);
    // setEditActionType changes only the edit copy; the applied action moves only through
    // applyEditSettings or resetToDefault.
    QCOMPARE(b->mainActionType(), int(B::MiddleClick)); // not applied yet
    SignalLog log(*b);
    b->applyEditSettings("Paint");

    // A stored edit emits mainActionTypeChanged and then macroNameSelectedChanged, and no
    // editActionTypeChanged.
    QCOMPARE(log.names, QStringList({"mainActionTypeChanged", "macroNameSelectedChanged"}));
    QCOMPARE(b->mainActionType(), int(B::Copy));
    QCOMPARE(b->currentAction().getContextName(), std::string("Paint"));
    QCOMPARE(f.preferenceFrames(), std::size_t(1));
    // For the mice here, button index n is saved as MOUSEBUTTON_n+1: index 2 becomes
    // MOUSEBUTTON_3, index 3 becomes MOUSEBUTTON_4, and index 0 becomes MOUSEBUTTON_1.
    const auto saved = f.savedActions("MOUSEBUTTON_3", "drevano", "drevanokelvo");
    QCOMPARE(saved.size(), std::size_t(1));
    QCOMPARE(saved[0].value("ActionType", ""), std::string("copy"));
    QCOMPARE(saved[0].value("AppContextConfig", ""), std::string("Paint"));

    // The views follow the store: the program's buttons now show it, the others do not.
    QVERIFY(rebuilt(*c));
    // Without a program context the rebuilt button still shows the middle click, because the new
    // record carries a program.
    QCOMPARE(buttonOf(*c, 2)->mainActionType(), int(B::MiddleClick));
    c->setCurrentProgramContext("Paint");
    // The list changes as soon as the program context is set, with no wait on rebuilt.
    QCOMPARE(buttonOf(*c, 2)->mainActionType(), int(B::Copy));
}

void DeviceButtonControllerTest::aRefusedEditKeepsTheAppliedAction()
{
    ButtonFixture f;
    auto c = f.controllerOf(kKelvo, "Office");
    DeviceButtonController* b = buttonOf(*c, 1); // paste, stored for the office program
    // The whole store text is kept so the test can show that the refusal left the store unchanged,
    // not just this button.
    const std::string before = f.services.store->toJsonText();
    b->prepareForButtonEdit();
    b->setEditActionType(B::Undo);
    SignalLog log(*b);
    // Another program's record would take the place of the office program's: the store refuses.
    b->applyEditSettings("Paint");

    // Even a refused apply emits the same two signals as a stored one, so views re-read it and
    // find the earlier action and its program unchanged.
    QCOMPARE(log.names, QStringList({"mainActionTypeChanged", "macroNameSelectedChanged"}));
    QCOMPARE(b->mainActionType(), int(B::Paste));
    QCOMPARE(b->currentAction().getContextName(), std::string("Office"));
    QCOMPARE(f.preferenceFrames(), std::size_t(0));
    QCOMPARE(f.services.store->toJsonText(), before);
}

void DeviceButtonControllerTest::anUnsavedEditKeepsTheAppliedAction()
{
    ButtonFixture f;
    // A folder where the preference file should be: nothing can be saved.
    fs::create_directories(f.userFile() / "taken");
    auto c = f.controllerOf(kKelvo);
    DeviceButtonController* b = buttonOf(*c, 0);
    b->prepareForButtonEdit();
    b->setEditActionType(B::SecondaryClick);
    b->applyEditSettings();

    // A failed save leaves the applied primary click in force and sends no frame, so the views
    // never show an action the file lacks.
    QCOMPARE(b->mainActionType(), int(B::PrimaryClick));
    QCOMPARE(f.preferenceFrames(), std::size_t(0));
}

void DeviceButtonControllerTest::aKeyTheFilesCannotNameIsNotStored_data()
{
    QTest::addColumn<int>("qtKey");
    // The first three rows are modifiers alone; the others are keys that the file format has no
    // name for.
    QTest::newRow("Shift alone") << int(Qt::Key_Shift);
    QTest::newRow("Ctrl alone") << int(Qt::Key_Control);
    QTest::newRow("Alt alone") << int(Qt::Key_Alt);
    QTest::newRow("Cancel") << int(Qt::Key_Cancel);
    QTest::newRow("Mode switch") << int(Qt::Key_Mode_switch);
    QTest::newRow("Launch media") << int(Qt::Key_LaunchMedia);
    QTest::newRow("Launch 1") << int(Qt::Key_Launch1);
}

// Saved, the key would be lost and the button would do nothing after a reload: the edit is refused
// as the store refuses one, and the button goes on showing what is in force.
void DeviceButtonControllerTest::aKeyTheFilesCannotNameIsNotStored()
{
    QFETCH(int, qtKey);
    ButtonFixture f;
    auto c = f.controllerOf(kKelvo);
    DeviceButtonController* b = buttonOf(*c, 2);
    const int before = b->mainActionType();
    const std::string document = f.services.store->toJsonText();
    b->prepareForButtonEdit();
    b->setEditActionType(B::PressKey);
    b->setEditPressKey(qtKey);
    SignalLog log(*b);
    const std::string logged = standardOutputOf([&] { b->applyEditSettings(); });

    // The refusal is reported as a line beginning "W: Button action not stored" on standard
    // output, which standardOutputOf captures for the check.
    QVERIFY2(logged.find("W: Button action not stored") != std::string::npos, logged.c_str());
    QCOMPARE(log.names, QStringList({"mainActionTypeChanged", "macroNameSelectedChanged"}));
    QCOMPARE(b->mainActionType(), before);
    QCOMPARE(f.preferenceFrames(), std::size_t(0));
    QCOMPARE(f.services.store->toJsonText(), document);
}

void DeviceButtonControllerTest::resetOnAnActionForEveryModel()
{
    ButtonFixture f;
    auto c = f.controllerOf(kKelvo);
    DeviceButtonController* b = buttonOf(*c, 3); // undo, stored for every Drevano model
    // Model 0 marks the record as stored for every model of the family.
    QCOMPARE(b->currentAction().getDeviceModel(), 0);
    b->prepareForButtonEdit();
    SignalLog log(*b);
    b->resetToDefault("");

    // The Kelvo's default of the button; the record stays the one for every model.
    QCOMPARE(b->mainActionType(), int(B::DoubleClick));
    // A reset first rewrites the edit copy and then applies it, and each step is followed by
    // macroNameSelectedChanged.
    QCOMPARE(log.names, QStringList({"editActionTypeChanged", "macroNameSelectedChanged", "mainActionTypeChanged",
                                     "macroNameSelectedChanged"}));
    QCOMPARE(f.preferenceFrames(), std::size_t(1));
    // The reset is saved under the family with no model field. The kKelvo model gets no record of
    // its own, as the empty result on the next line shows.
    const auto saved = f.savedActions("MOUSEBUTTON_4", "drevano");
    QCOMPARE(saved.size(), std::size_t(1));
    QCOMPARE(saved[0].value("ActionType", ""), std::string("double_click"));
    QVERIFY(f.savedActions("MOUSEBUTTON_4", "drevano", "drevanokelvo").empty());
}

void DeviceButtonControllerTest::aButtonWithoutDefault()
{
    ButtonFixture f;
    auto quarnel = f.controllerOf(kQuarnel);
    auto kelvo = f.controllerOf(kKelvo);
    // This model's catalogue gives button 2 no default, so it starts at MainActionsNone, unlike
    // the same index on kKelvo.
    DeviceButtonController* b = buttonOf(*quarnel, 2); // the model has no default for it
    QCOMPARE(int(b->buttonType()), 2);
    QCOMPARE(b->mainActionType(), int(B::MainActionsNone));

    b->prepareForButtonEdit();
    b->setEditActionType(B::Copy);
    b->applyEditSettings();
    QCOMPARE(f.preferenceFrames(), std::size_t(1));
    // Stored for this button of this device, and read back for it; other mice keep theirs.
    QCOMPARE(f.savedActions("MOUSEBUTTON_3", "velmoramouse", "velmoramouse").size(), std::size_t(1));
    QVERIFY(rebuilt(*quarnel));
    QCOMPARE(buttonOf(*quarnel, 2)->mainActionType(), int(B::Copy));
    // QTRY_COMPARE lets the event loop deliver the store's notification to the other controller,
    // which must keep its own middle click.
    QTRY_COMPARE(buttonOf(*kelvo, 2)->mainActionType(), int(B::MiddleClick));

    // Reset gives the button no action again, whatever the window had chosen meanwhile.
    b = buttonOf(*quarnel, 2);
    b->prepareForButtonEdit();
    b->setEditActionType(B::Paste);
    // resetToDefault ignores the Paste chosen in the edit copy and goes back to the catalogue
    // default, which here is no action; the record is removed from the file.
    b->resetToDefault("");
    QCOMPARE(b->mainActionType(), int(B::MainActionsNone));
    QCOMPARE(f.preferenceFrames(), std::size_t(2));
    QVERIFY(f.savedActions("MOUSEBUTTON_3", "velmoramouse", "velmoramouse").empty());
    QVERIFY(rebuilt(*quarnel));
    b = buttonOf(*quarnel, 2);
    QCOMPARE(b->mainActionType(), int(B::MainActionsNone));
    // Already so: nothing more to store.
    b->prepareForButtonEdit();
    // The button already has its default, so the reset stores nothing and the frame count stays at
    // two.
    b->resetToDefault("");
    QCOMPARE(f.preferenceFrames(), std::size_t(2));
}

void DeviceButtonControllerTest::keyPressToJustModifiers()
{
    ButtonFixture f;
    auto c = f.controllerOf(kKeyboardFull);
    DeviceButtonController* b = buttonOf(*c, 24); // Ctrl+A
    QCOMPARE(b->getPressKey(), int(Qt::Key_A));
    b->prepareForButtonEdit();
    // What the window does for "just modifiers" with Ctrl.
    b->resetEditModifiersStatus();
    b->setEditActionType(B::PressKeyKbd);
    b->setEditModifierStatus(B::ModifierType_Shift, false);
    b->setEditModifierStatus(B::ModifierType_Alt, false);
    b->setEditModifierStatus(B::ModifierType_Control, true);
    b->setEditModifierStatus(B::ModifierType_Special, false);
    b->setEditPressKey(0);
    b->applyEditSettings();

    QCOMPARE(b->getPressKey(), 0);
    QCOMPARE(f.preferenceFrames(), std::size_t(1));
    const auto saved = f.savedActions("Keyboard_F1", "velmorakeyboard", "velmorakeyboardfull");
    QCOMPARE(saved.size(), std::size_t(1));
    // Key 0 is written as an empty KeyCode rather than left out; the "?" fallback would show a
    // missing field.
    QCOMPARE(saved[0].value("KeyCode", "?"), std::string(""));
    QCOMPARE(saved[0].value("UseCtrl", false), true);
    // What the executive presses: Ctrl alone.
    QCOMPARE(f.services.store->getActions(5, kKeyboardFull, "", "")[24].getKeyCode(), 0);
}

void DeviceButtonControllerTest::punctuationKeysThroughTheFile_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("virtualKey");

    // Each row pairs a Qt key with the name stored in the file and the number the store reports.
    // The minus and slash rows are stored under the numeric pad's names.
    QTest::newRow(";") << int(Qt::Key_Semicolon) << "KEY_OEM_1" << 186;
    QTest::newRow("=") << int(Qt::Key_Equal) << "KEY_OEM_PLUS" << 187;
    QTest::newRow(",") << int(Qt::Key_Comma) << "KEY_OEM_COMMA" << 188;
    QTest::newRow("- (the numeric pad's)") << int(Qt::Key_Minus) << "KEY_SUBSTRACT" << 109;
    QTest::newRow(".") << int(Qt::Key_Period) << "KEY_OEM_PERIOD" << 190;
    QTest::newRow("/ (the numeric pad's)") << int(Qt::Key_Slash) << "KEY_DIVIDE" << 111;
    QTest::newRow("`") << int(Qt::Key_QuoteLeft) << "KEY_OEM_3" << 192;
    QTest::newRow("[") << int(Qt::Key_BracketLeft) << "KEY_OEM_4" << 219;
    QTest::newRow("\\") << int(Qt::Key_Backslash) << "KEY_OEM_5" << 220;
    QTest::newRow("]") << int(Qt::Key_BracketRight) << "KEY_OEM_6" << 221;
    QTest::newRow("'") << int(Qt::Key_Apostrophe) << "KEY_OEM_7" << 222;
}

// Ctrl and the key, chosen in the window: into the file by name, back into the program after the
// file is read again, and to the executive as the virtual key it presses.
void DeviceButtonControllerTest::punctuationKeysThroughTheFile()
{
    QFETCH(int, qtKey);
    QFETCH(QString, name);
    QFETCH(int, virtualKey);

    ButtonFixture f;
    auto c = f.controllerOf(kKelvo);
    DeviceButtonController* b = buttonOf(*c, 2);
    b->prepareForButtonEdit();
    b->resetEditModifiersStatus();
    b->setEditActionType(B::PressKey);
    // The modifier reset turns Special on, so it is turned off before Ctrl is set; otherwise the
    // saved record would carry two modifiers.
    b->setEditModifierStatus(B::ModifierType_Special, false);
    b->setEditModifierStatus(B::ModifierType_Control, true);
    b->setEditPressKey(qtKey);
    QCOMPARE(b->editPressKey(), qtKey);
    b->applyEditSettings();

    const auto saved = f.savedActions("MOUSEBUTTON_3", "drevano", "drevanokelvo");
    QCOMPARE(saved.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(saved[0].value("KeyCode", "")), name);

    // Reloading the folder reads the record back from disk, so the checks below prove the name
    // round trip, not just what is still in memory.
    QVERIFY(f.services.store->reloadDirectory(f.services.userFolder.string()));
    QVERIFY(rebuilt(*c));
    b = buttonOf(*c, 2);
    QCOMPARE(b->mainActionType(), int(B::PressKey));
    QCOMPARE(b->getPressKey(), qtKey);
    QVERIFY(b->getModifierStatus(B::ModifierType_Control));

    const ActionPreference pressed = f.services.store->getActions(2, kKelvo, "", "")[2];
    QCOMPARE(pressed.getKeyCode(), virtualKey);
    QVERIFY(pressed.getUseCtrl());
    // keyCodeForName maps the stored name to the same number the store reports, so the file, the
    // store and the lookup agree for each row.
    QCOMPARE(keyCodeForName(name.toStdString()), virtualKey);
}

void DeviceButtonControllerTest::editCopyOperations()
{
    ButtonFixture f;
    auto c = f.controllerOf(kKelvo);
    DeviceButtonController* b = buttonOf(*c, 0);
    b->prepareForButtonEdit();
    // The edit copy starts at the button's own index, 0.
    QCOMPARE(b->getEditDeviceButton(), 0);

    // The modifiers: the reset sets the Windows key; the views then set all four.
    b->resetEditModifiersStatus();
    QVERIFY(b->getEditModifierStatus(B::ModifierType_Special));
    QVERIFY(!b->getEditModifierStatus(B::ModifierType_Shift));
    b->setEditModifierStatus(B::ModifierType_Shift, true);
    b->setEditModifierStatus(B::ModifierType_Alt, false);
    b->setEditModifierStatus(B::ModifierType_Control, true);
    b->setEditModifierStatus(B::ModifierType_Special, false);
    // None and Count lie outside the four real modifiers: setting them changes nothing, and None
    // still reads false.
    b->setEditModifierStatus(B::ModifierType_None, true);
    b->setEditModifierStatus(B::ModifierType_Count, true);
    const ActionPreference& edit = b->editAction();
    QVERIFY(edit.getUseShift() && !edit.getUseAlt() && edit.getUseCtrl() && !edit.getUseSpecial());
    QVERIFY(!b->getEditModifierStatus(B::ModifierType_None));
    // The setEdit* calls touch only the edit copy, so the applied action still has no modifier.
    QVERIFY(!b->getModifierStatus(B::ModifierType_Shift)); // the applied action has none

    b->setEditActionType(B::PrimaryClick);
    QCOMPARE(b->getEditDeviceType(), 1);
    // Choosing a click clears the Shift set on the edit copy above.
    QVERIFY(!b->editAction().getUseShift());

    // The custom entry holds until another value is written.
    b->setEditActionType(B::CustomAction);
    // On this mouse the custom entry turns both the marker and the edit type into 24, where both
    // read 29 before.
    QCOMPARE(b->actionMarker(), 24);
    QCOMPARE(b->editActionType(), 24);
    b->setEditActionType(B::RunProgram);
    QCOMPARE(b->editActionType(), int(B::RunProgram));
    // RunProgram replaces the type, but the edit stays marked custom.
    QVERIFY(b->isCustomActionEdit());

    // Program and arguments as the views give them.
    const QString path = QStringLiteral("C:\\Prögramme\\tool.exe");
    const QString args = QStringLiteral("--name \"Zoë\"");
    // Non-ASCII letters and embedded quotes must come back unchanged. The applied path stays empty
    // until the edit is applied.
    b->setRunProgramWithArgs(path, args);
    QCOMPARE(b->getEditRunProgramPath(), path);
    QCOMPARE(b->getEditRunProgramArgs(), args);
    QCOMPARE(b->getRunProgramPath(), QString());

    // A key: the value it already reads is no change.
    QSignalSpy keys(b, &DeviceButtonController::editPressKeyUpdated);
    // setEditPressKey signals only when the value changes: 0 is already the key, and the second F5
    // is the same value, so the count ends at one.
    b->setEditPressKey(0);
    QCOMPARE(keys.count(), 0);
    b->setEditPressKey(Qt::Key_F5);
    b->setEditPressKey(Qt::Key_F5);
    QCOMPARE(keys.count(), 1);
    // Qt::Key_F5 is stored as 116. A value at kVirtualKeyOffset plus n is stored as n itself and
    // read back with the offset added, so 108 round-trips as offset + 108.
    QCOMPARE(b->editAction().getKeyCode(), 116);
    b->setEditPressKey(keycodes::kVirtualKeyOffset + 108);
    QCOMPARE(b->editAction().getKeyCode(), 108);
    QCOMPARE(b->editPressKey(), keycodes::kVirtualKeyOffset + 108);
    // The reverse conversion turns the stored number 112 back into Qt::Key_F1.
    QCOMPARE(b->convertKeyFromPlatformINV(112), int(Qt::Key_F1));

    b->applyEditSettings();
    QCOMPARE(b->getRunProgramPath(), path);
    QCOMPARE(b->getRunProgramArgs(), args);
    QCOMPARE(f.preferenceFrames(), std::size_t(1));
}

void DeviceButtonControllerTest::macroAndRepetition()
{
    ButtonFixture f;
    auto c = f.controllerOf(kKelvo);
    // Button 15 has the Zoom macro in the loaded document.
    QCOMPARE(buttonOf(*c, 15)->macroNameSelected(), QStringLiteral("Zoom"));
    QCOMPARE(buttonOf(*c, 15)->mainActionType(), int(B::RunMacro));

    DeviceButtonController* b = buttonOf(*c, 0);
    QCOMPARE(b->macroNameSelected(), QString());
    b->prepareForButtonEdit();
    QSignalSpy macro(b, &DeviceButtonController::macroNameSelectedChanged);
    b->setEditActionType(B::RunMacro);
    // A name that is not one of this mouse's macros leaves the macro key empty instead of storing
    // the name.
    b->setMacroToRun("Type name"); // a keyboard's macro
    QCOMPARE(b->editAction().getMacroKey(), std::string());
    b->setMacroToRun("Zoom");
    QVERIFY(!b->editAction().getMacroKey().empty());
    // Three emissions: one from choosing RunMacro, as with setEditActionType in
    // withoutADeviceController, and one from each setMacroToRun, including the refused name.
    QCOMPARE(macro.count(), 3);

    QCOMPARE(b->getRepeatType(), B::SyncWithClick);
    b->setRepeatType(B::Repeat5TimesPerSec);
    QCOMPARE(b->getEditRepeatType(), B::Repeat5TimesPerSec);
    b->setRepeatType(B::Custom);
    b->setRepeatType(B::HoldDownAndAutoRepeat);
    // Custom and HoldDownAndAutoRepeat are ignored for this button, so the edit keeps five times
    // per second.
    QCOMPARE(b->getEditRepeatType(), B::Repeat5TimesPerSec);
    // A mouse action is custom when it repeats in any way other than with the click.
    QVERIFY(b->isCustomActionEdit()); // a mouse action repeated otherwise than with the click

    b->applyEditSettings();
    QCOMPARE(b->macroNameSelected(), QStringLiteral("Zoom"));
    QCOMPARE(b->getRepeatType(), B::Repeat5TimesPerSec);
    QVERIFY(b->isCustomAction());
    const auto saved = f.savedActions("MOUSEBUTTON_1", "drevano", "drevanokelvo");
    QCOMPARE(saved.size(), std::size_t(1));
    QCOMPARE(saved[0].value("MacroToRun", ""), std::string("Zoom"));
    // Repeat5TimesPerSec is saved as Repeat 5.
    QCOMPARE(saved[0].value("Repeat", 0), 5);
}

void DeviceButtonControllerTest::theScrollWheel()
{
    ButtonFixture f;
    auto c = f.controllerOf(kKelvo);
    DeviceButtonController* b = buttonOf(*c, 16);
    QVERIFY(b->isScrollWheel());
    QCOMPARE(b->mainActionType(), int(B::ScrollActionMiddle_Scroll));
    b->prepareForButtonEdit();
    // The mice's custom entry is nothing here.
    b->setEditActionType(B::CustomAction);
    QCOMPARE(b->actionMarker(), 29);
    QVERIFY(b->editAction() == b->currentAction());
    b->setEditActionType(B::ScrollActionMiddle_Volume);
    b->applyEditSettings();
    QCOMPARE(b->mainActionType(), int(B::ScrollActionMiddle_Volume));
    QCOMPARE(b->currentAction().getActionType(), 16);
    // The volume choice applies as a plain action, not a custom one.
    QVERIFY(!b->isCustomAction());
}

// The class is declared in this .cpp with Q_OBJECT, so the moc file included below supplies its
// generated meta-object code.
VELMORA_REGISTER_QT_TEST(DeviceButtonControllerTest)
#include "DeviceButtonControllerTest.moc"
