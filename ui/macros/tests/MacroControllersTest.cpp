// The macro and group controllers over the real store saving into a private folder and an IPC
// client on the scripted socket: controllers kept by object across rebinds, additions, removals and
// moves, all new after a reload; what each edit stores, saves and sends (one type-3 frame, after
// the save and the notification); the step in composition; a controller released inside its own
// call or a view's handler; and a thread writing the document out while steps change.

#include "MacroTestSupport.h"
#include "UiTestRegistry.h"

#include "ui/qml/QmlTypes.h"

#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>
#include <atomic>
#include <thread>

using namespace uitest;
using A = MacroGroupActionController;

namespace {

std::vector<A*> stepControllers(const MacroGroupController& g)
{
    std::vector<A*> out;
    for (const auto& s : g.actionControllers())
        out.push_back(s.get());
    return out;
}

// The action types of a group's steps in the store.
std::vector<int> storedTypes(MacroFixture& f, const MacroGroupController& g)
{
    std::vector<int> types;
    for (const auto& step : f.services.store->asCurrent([&] { return g.macroGroup()->getActions(); }))
        types.push_back(step->getActionType());
    return types;
}

} // namespace

class MacroControllersTest : public QObject {
    Q_OBJECT

private slots:
    void rebindingTheSameMacroKeepsItsGroupControllers();
    void addingAGroupSavesNotifiesThenSends();
    void deletingAGroup();
    void deletingOutsideTheListDoesNothing();
    void movingGroups_data();
    void movingGroups();
    void aReloadGivesNewControllers();
    void theStepInComposition();
    void anInvalidStepInCompositionIsDropped();
    void deletingSteps();
    void aViewHandlerKeepsItsStepThroughTheDelete();
    void aMacroEditedFromQml();
    void movingSteps();
    void extendedEmitsOnlyOnChange();
    void unboundControllers();
    void documentsWrittenMeanwhileHoldWholeSteps();
};

void MacroControllersTest::rebindingTheSameMacroKeepsItsGroupControllers()
{
    MacroFixture f;
    MacroController* zoom = f.macro("Zoom");
    QVERIFY(zoom != nullptr);
    QCOMPARE(zoom->name(), QStringLiteral("Zoom"));
    QCOMPARE(zoom->macroDeviceType(), 2);
    const std::vector<MacroGroupController*> before = f.groupControllers("Zoom");
    QCOMPARE(before.size(), std::size_t(4));
    const std::vector<A*> stepsOfA = stepControllers(*before[0]);
    QCOMPARE(stepsOfA.size(), std::size_t(3));
    QCOMPARE(before[0]->macroDeviceType(), 2);

    QSignalSpy changed(zoom, &MacroController::macroChanged);
    zoom->setMacro(zoom->macro(), true);
    QCOMPARE(changed.count(), 1);
    zoom->setMacro(zoom->macro(), false);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(f.groupControllers("Zoom"), before);
    QCOMPARE(stepControllers(*before[0]), stepsOfA);

    // The list as the views read it.
    auto list = zoom->listMacroGroupControllers();
    QCOMPARE(list.count(&list), qsizetype(4));
    QCOMPARE(list.at(&list, 3), before[3]);
    QCOMPARE(list.at(&list, 4), nullptr);
    QCOMPARE(list.at(&list, -1), nullptr);
    auto steps = before[0]->listMacroGroupActionControllers();
    QCOMPARE(steps.count(&steps), qsizetype(3));
    QCOMPARE(steps.at(&steps, 2), stepsOfA[2]);
    QCOMPARE(steps.at(&steps, 3), nullptr);
}

// The store saves, then tells its subscribers (the lists are rebuilt then), then the preferences go
// to the executive; the groups there stay the views' objects.
void MacroControllersTest::addingAGroupSavesNotifiesThenSends()
{
    MacroFixture f;
    QVERIFY(f.connected);
    MacroController* zoom = f.macro("Zoom");
    const std::vector<MacroGroupController*> before = f.groupControllers("Zoom");

    std::size_t groupsSavedAtNotification = 0;
    int framesAtNotification = -1;
    QObject context;
    connect(zoom, &MacroController::macroChanged, &context, [&] {
        groupsSavedAtNotification = f.savedMacro("Zoom")["MacroGroups"].size();
        framesAtNotification = f.framesOfType(3);
    });
    zoom->addNewMacroGroup();
    QCOMPARE(groupsSavedAtNotification, std::size_t(5));
    QCOMPARE(framesAtNotification, 0);
    QCOMPARE(f.framesOfType(3), 1);

    const std::vector<MacroGroupController*> after = f.groupControllers("Zoom");
    QCOMPARE(after.size(), std::size_t(5));
    QCOMPARE(std::vector<MacroGroupController*>(after.begin(), after.begin() + 4), before);
    // Numbered by the clock: milliseconds since 1970, low 32 bits.
    const auto id = static_cast<std::uint32_t>(1'700'000'000'000ULL);
    QCOMPARE(after[4]->macroGroup()->getMacroGroupID(), id);
    QVERIFY(after[4]->actionControllers().empty());
    QCOMPARE(f.savedMacro("Zoom")["MacroGroups"][4].value("MacroGroupID", 0u), id);
}

void MacroControllersTest::deletingAGroup()
{
    MacroFixture f;
    const std::vector<MacroGroupController*> before = f.groupControllers("Zoom");
    const QPointer<MacroGroupController> b = before[1];
    const QPointer<A> copy = f.step("Zoom", 1, 0);

    f.macro("Zoom")->deleteMacroGroup(1);
    QCOMPARE(f.storedGroupIds("Zoom"), (std::vector<std::uint32_t> {1, 3, 4}));
    QCOMPARE(f.groupControllers("Zoom"), (std::vector<MacroGroupController*> {before[0], before[2], before[3]}));
    QCOMPARE(f.framesOfType(3), 1);
    QCOMPARE(f.savedMacro("Zoom")["MacroGroups"].size(), std::size_t(3));
    // Let go, but deleted on a later turn, with its steps; it no longer follows the store.
    QVERIFY(b && copy);
    QSignalSpy released(b.data(), &MacroGroupController::macroGroupChanged);
    f.services.store->notifySubscribers();
    QCOMPARE(released.count(), 0);
    deleteScheduledObjects();
    QVERIFY(b.isNull());
    QVERIFY(copy.isNull());
}

void MacroControllersTest::deletingOutsideTheListDoesNothing()
{
    MacroFixture f;
    MacroController* zoom = f.macro("Zoom");
    QSignalSpy changed(zoom, &MacroController::macroChanged);
    zoom->deleteMacroGroup(-1);
    zoom->deleteMacroGroup(4);
    QCOMPARE(f.storedGroupIds("Zoom"), (std::vector<std::uint32_t> {1, 2, 3, 4}));
    QCOMPARE(f.framesOfType(3), 0);
    QCOMPARE(changed.count(), 0);
    QVERIFY(!fs::exists(f.userFile()));
}

void MacroControllersTest::movingGroups_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("order"); // of the groups A to D, as their positions before

    QTest::newRow("first to third") << 0 << 2 << QList<int> {1, 2, 0, 3};
    QTest::newRow("last to second") << 3 << 1 << QList<int> {0, 3, 1, 2};
    QTest::newRow("onto itself") << 1 << 1 << QList<int> {0, 1, 2, 3};
    QTest::newRow("beyond the end") << 0 << 4 << QList<int> {0, 1, 2, 3};
    QTest::newRow("from before the start") << -1 << 2 << QList<int> {0, 1, 2, 3};
}

// Every move saves, notifies and sends, also when the order stays; the controllers move with
// their groups.
void MacroControllersTest::movingGroups()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, order);

    MacroFixture f;
    MacroController* zoom = f.macro("Zoom");
    const std::vector<MacroGroupController*> before = f.groupControllers("Zoom");
    QSignalSpy changed(zoom, &MacroController::macroChanged);

    zoom->moveGroupFromToIndex(from, to);
    std::vector<std::uint32_t> ids;
    std::vector<MacroGroupController*> controllers;
    for (const int position : order) {
        ids.push_back(static_cast<std::uint32_t>(position + 1));
        controllers.push_back(before[static_cast<std::size_t>(position)]);
    }
    QCOMPARE(f.storedGroupIds("Zoom"), ids);
    QCOMPARE(f.groupControllers("Zoom"), controllers);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(f.framesOfType(3), 1);
    QVERIFY(fs::exists(f.userFile()));
}

// A reload replaces every record object: every group and step controller is a new object, and the
// new group controllers follow the store.
void MacroControllersTest::aReloadGivesNewControllers()
{
    MacroFixture f;
    MacroController* zoom = f.macro("Zoom");
    std::vector<QPointer<QObject>> old;
    for (MacroGroupController* g : f.groupControllers("Zoom")) {
        old.emplace_back(g);
        for (A* s : stepControllers(*g))
            old.emplace_back(s);
    }

    f.loadPreferences("macros/macros.json");
    runPostedEvents();
    QCOMPARE(f.macro("Zoom"), zoom);
    const std::vector<MacroGroupController*> renewed = f.groupControllers("Zoom");
    QCOMPARE(renewed.size(), std::size_t(4));
    for (MacroGroupController* g : renewed) {
        for (const QPointer<QObject>& o : old)
            QVERIFY(o.data() != g);
        for (A* s : stepControllers(*g))
            for (const QPointer<QObject>& o : old)
                QVERIFY(o.data() != s);
    }
    deleteScheduledObjects();
    for (const QPointer<QObject>& o : old)
        QVERIFY(o.isNull());

    // Connected: a step added in the store shows up on the next notification.
    MacroGroupController* c = renewed[2];
    QSignalSpy changed(c, &MacroGroupController::macroGroupChanged);
    auto step = std::make_shared<ActionPreference>();
    step->setActionType(12);
    f.services.store->changeMacro([&] { c->macroGroup()->addAction(step); }, false);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(c->actionControllers().size(), std::size_t(1));
    QCOMPARE(c->actionControllers()[0]->macroAction(), step);
}

void MacroControllersTest::theStepInComposition()
{
    MacroFixture f;
    MacroGroupController* c = f.group("Zoom", 2);
    QSignalSpy editChanged(c, &MacroGroupController::macroActionEditChanged);
    QSignalSpy groupChanged(c, &MacroGroupController::macroGroupChanged);

    // Nothing to apply yet.
    c->applyEditSettings();
    QCOMPARE(c->editMacroAction(), nullptr);
    QCOMPARE(f.framesOfType(3), 0);

    // A second composition discards the first, which was never stored.
    c->generateNewMacroActionInEdit();
    const QPointer<A> first = c->editMacroAction();
    QVERIFY(first);
    QCOMPARE(first->macroAction()->getActionType(), 1);
    QCOMPARE(first->macroAction()->getWaitTimeIndex(), 0);
    QCOMPARE(first->macroAction()->getParentGroup(), c->macroGroup());
    c->generateNewMacroActionInEdit();
    const QPointer<A> second = c->editMacroAction();
    QVERIFY(second && second != first);
    QCOMPARE(editChanged.count(), 2);
    QVERIFY(storedTypes(f, *c).empty());
    deleteScheduledObjects();
    QVERIFY(first.isNull());

    // Applied: stored, saved and sent; the same object ends the list; no composition afterwards.
    second->setEditActionType(A::MacroAction_Paste);
    c->applyEditSettings();
    QCOMPARE(c->editMacroAction(), nullptr);
    QCOMPARE(editChanged.count(), 2);
    QCOMPARE(groupChanged.count(), 1);
    QCOMPARE(stepControllers(*c), std::vector<A*> {second.data()});
    QCOMPARE(storedTypes(f, *c), std::vector<int> {12});
    QCOMPARE(f.framesOfType(3), 1);
    const json saved = f.savedMacro("Zoom")["MacroGroups"][2]["Actions"];
    QCOMPARE(saved.size(), std::size_t(1));
    QCOMPARE(saved[0].value("ActionType", ""), std::string("paste"));
    deleteScheduledObjects();
    QVERIFY(second);
}

void MacroControllersTest::anInvalidStepInCompositionIsDropped()
{
    MacroFixture f;
    MacroGroupController* c = f.group("Zoom", 1);
    c->generateNewMacroActionInEdit();
    const QPointer<A> step = c->editMacroAction();
    step->macroAction()->clearAction(); // no action chosen (88)
    c->applyEditSettings();
    QCOMPARE(c->editMacroAction(), nullptr);
    QCOMPARE(storedTypes(f, *c), std::vector<int> {11});
    QCOMPARE(c->actionControllers().size(), std::size_t(1));
    QCOMPARE(f.framesOfType(3), 0);
    deleteScheduledObjects();
    QVERIFY(step.isNull());
}

// The delete ends in a rebuild that lets go of the controller it was given: the controller is
// deleted on a later turn; a controller of another group, or none, changes nothing.
void MacroControllersTest::deletingSteps()
{
    MacroFixture f;
    MacroGroupController* a = f.group("Zoom", 0);
    const std::vector<A*> before = stepControllers(*a);
    const QPointer<A> click = before[1];

    a->deleteActionController(f.step("Zoom", 1, 0));
    a->deleteActionController(nullptr);
    QCOMPARE(storedTypes(f, *a), (std::vector<int> {14, 1, 12}));
    QCOMPARE(f.framesOfType(3), 0);

    a->deleteActionController(click);
    QCOMPARE(storedTypes(f, *a), (std::vector<int> {14, 12}));
    QCOMPARE(stepControllers(*a), (std::vector<A*> {before[0], before[2]}));
    QCOMPARE(f.framesOfType(3), 1);
    QCOMPARE(f.savedMacro("Zoom")["MacroGroups"][0]["Actions"].size(), std::size_t(2));
    QVERIFY(click);
    deleteScheduledObjects();
    QVERIFY(click.isNull());
}

// A view's handler deletes the step it shows and reads it again before it returns.
void MacroControllersTest::aViewHandlerKeepsItsStepThroughTheDelete()
{
    MacroFixture f;
    MacroGroupController* a = f.group("Zoom", 0);
    QJSEngine engine;
    engine.globalObject().setProperty("group", engine.newQObject(a));
    engine.globalObject().setProperty("step", engine.newQObject(f.step("Zoom", 0, 0)));
    const QJSValue result = engine.evaluate("group.deleteActionController(step); step.editActionType");
    QVERIFY(!result.isError());
    QCOMPARE(result.toInt(), int(A::MacroAction_PressKey));
    QCOMPARE(storedTypes(f, *a), (std::vector<int> {1, 12}));
}

// What the macro windows do: read the lists and the enumerations through the registered types,
// compose a step, apply it and add a group; the bindings follow the rebuilds.
void MacroControllersTest::aMacroEditedFromQml()
{
    MacroFixture f;
    registerQmlTypes();
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("zoom", f.macro("Zoom"));
    QQmlComponent component(&engine);
    component.setData("import QtQml\n"
                      "import VelmoraUI 1.0\n"
                      "QtObject {\n"
                      "  property var group: zoom.listMacroGroupControllers[2]\n"
                      "  property int groups: zoom.listMacroGroupControllers.length\n"
                      "  property int steps: group.listMacroGroupActionControllers.length\n"
                      "  property var firstOfA: zoom.listMacroGroupControllers[0].listMacroGroupActionControllers[0]\n"
                      "  property bool pressKey: firstOfA.editActionType === MacroGroupActionController.MacroAction_PressKey\n"
                      "  property int waitOfPaste: zoom.listMacroGroupControllers[0].listMacroGroupActionControllers[2].indexWaitTimeType\n"
                      "  function composing() { return group.editMacroAction !== null }\n"
                      "  function compose() {\n"
                      "    group.generateNewMacroActionInEdit()\n"
                      "    group.editMacroAction.editActionType = MacroGroupActionController.MacroAction_Paste\n"
                      "  }\n"
                      "  function apply() { group.applyEditSettings() }\n"
                      "}\n",
                      QUrl());
    std::unique_ptr<QObject> view(component.create());
    QVERIFY2(view != nullptr, qPrintable(component.errorString()));
    QCOMPARE(view->property("groups").toInt(), 4);
    QCOMPARE(view->property("steps").toInt(), 0);
    QVERIFY(view->property("pressKey").toBool());
    QCOMPARE(view->property("waitOfPaste").toInt(), 18);

    const auto composing = [&view] {
        QVariant result;
        QMetaObject::invokeMethod(view.get(), "composing", Q_RETURN_ARG(QVariant, result));
        return result.toBool();
    };
    QMetaObject::invokeMethod(view.get(), "compose");
    QVERIFY(composing());
    QMetaObject::invokeMethod(view.get(), "apply");
    QVERIFY(!composing());
    QCOMPARE(view->property("steps").toInt(), 1);
    QCOMPARE(storedTypes(f, *f.group("Zoom", 2)), std::vector<int> {12});

    f.macro("Zoom")->addNewMacroGroup();
    QCOMPARE(view->property("groups").toInt(), 5);
    QCOMPARE(view->property("steps").toInt(), 1);
    QCOMPARE(f.framesOfType(3), 2);
    engine.collectGarbage();
    QCOMPARE(QQmlEngine::objectOwnership(f.step("Zoom", 2, 0)), QQmlEngine::CppOwnership);
}

void MacroControllersTest::movingSteps()
{
    MacroFixture f;
    MacroGroupController* a = f.group("Zoom", 0);
    const std::vector<A*> before = stepControllers(*a);
    a->moveActionFromToIndex(0, 2);
    QCOMPARE(storedTypes(f, *a), (std::vector<int> {1, 12, 14}));
    QCOMPARE(stepControllers(*a), (std::vector<A*> {before[1], before[2], before[0]}));
    QCOMPARE(f.framesOfType(3), 1);
    a->moveActionFromToIndex(1, 7);
    QCOMPARE(storedTypes(f, *a), (std::vector<int> {1, 12, 14}));
    QCOMPARE(f.framesOfType(3), 2);
}

void MacroControllersTest::extendedEmitsOnlyOnChange()
{
    MacroFixture f;
    MacroGroupController* c = f.group("Zoom", 0);
    QSignalSpy changed(c, &MacroGroupController::macroGroupChanged);
    QVERIFY(!c->extended());
    c->setExtended(false);
    QCOMPARE(changed.count(), 0);
    c->setExtended(true);
    c->setExtended(true);
    QCOMPARE(changed.count(), 1);
    QVERIFY(c->extended());
    // Not stored: it survives a rebuild.
    f.services.store->notifySubscribers();
    QVERIFY(c->extended());
}

// Without a macro: no Name, no groups, nothing stored; a group controller without a macro
// controller edits nothing.
void MacroControllersTest::unboundControllers()
{
    MacroFixture f;
    MacroController m(&f.app);
    QCOMPARE(m.name(), QString());
    QCOMPARE(m.macroKey(), std::string());
    QCOMPARE(m.macroDeviceType(), 0);
    QVERIFY(m.groupControllers().empty());
    m.setMacro(nullptr, true);
    m.deleteMacroGroup(0);
    m.addNewMacroGroup(); // the store refuses; the executive is sent the preferences anyway
    QVERIFY(m.groupControllers().empty());

    MacroGroupController g;
    QCOMPARE(g.macroDeviceType(), 0);
    QVERIFY(g.actionControllers().empty());
    QCOMPARE(g.editMacroAction(), nullptr);
    g.generateNewMacroActionInEdit();
    QVERIFY(g.editMacroAction() != nullptr);
    g.applyEditSettings();
    QCOMPARE(g.editMacroAction(), nullptr);
    g.moveActionFromToIndex(0, 1);
    g.deleteActionController(f.step("Zoom", 0, 0));
    QVERIFY(g.actionControllers().empty());
    QVERIFY(!fs::exists(f.userFile()));
    QCOMPARE(f.framesOfType(3), 1);
}

// The IPC reader serialises the store while the interface thread changes stored steps' waits and
// adds and removes steps: every document is whole.
void MacroControllersTest::documentsWrittenMeanwhileHoldWholeSteps()
{
    MacroFixture f;
    MacroGroupController* a = f.group("Zoom", 0);
    std::atomic<bool> stop {false};
    std::atomic<int> documents {0};
    std::vector<std::string> faults;
    std::thread writer([&] {
        while (!stop.load()) {
            const json document = json::parse(f.services.store->toJsonText(), nullptr, false);
            ++documents;
            if (document.is_discarded()) {
                faults.push_back("unparsable");
                continue;
            }
            for (const json& m : document["Macros"]) {
                if (m.value("Name", "") != "Zoom")
                    continue;
                const json& steps = m["MacroGroups"][0]["Actions"];
                if (steps.size() < 3 || steps.size() > 4)
                    faults.push_back("steps: " + std::to_string(steps.size()));
                for (const json& s : steps) {
                    const int wait = s.value("DelayRepeat", -1);
                    if (s.value("StartDelay", -9) != 0 || s.value("Repeat", -9) != 1
                        || (wait != 0 && wait != 500 && wait != 10000 && wait != 20 && wait != 1000))
                        faults.push_back("timing: " + s.dump());
                }
            }
        }
    });

    for (int round = 0; round < 60 || documents.load() < 20; ++round) {
        const std::vector<A*> steps = stepControllers(*a);
        steps[1]->setIndexWaitTimeType(round % 2 == 0 ? 7 : 14); // 20 ms, 1 s
        a->generateNewMacroActionInEdit();
        a->editMacroAction()->setIndexWaitTimeType(11); // 200 ms: composition only, never stored
        a->editMacroAction()->setIndexWaitTimeType(0);
        a->applyEditSettings();
        a->deleteActionController(stepControllers(*a).back());
        deleteScheduledObjects();
    }
    stop = true;
    writer.join();
    QVERIFY2(faults.empty(), faults.empty() ? "" : faults.front().c_str());
    QCOMPARE(stepControllers(*a).size(), std::size_t(3));
}

VELMORA_REGISTER_QT_TEST(MacroControllersTest)
#include "MacroControllersTest.moc"
