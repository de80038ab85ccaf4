// The application controller's program profiles and macros: adding (with the store's results and
// what reaches the executive), selecting and deleting profiles, their programs' icons (decoded once
// per file version), the macro controllers and Names by family (what reaches the executive, which
// macros a button runs), and a preference notification made on another thread.
//
// tests/data/contexts/profiles.json: the profiles Word (/opt/word/word, with its own buttons 2 and
// 4 on the Drevano Kelvo, model 7) and Excel (/opt/excel/excel); button 4 of that model undoes for
// every program; the macros Zoom (Drevano), Zoom (keyboard) and Copy twice (Drevano).

#include "ui/app/ApplicationController.h"

#include "platform/desktop/ProgramIconSource.h"

#include "AppControllerTestSupport.h"
#include "UiTestRegistry.h"

#include <QJSEngine>
#include <QPointer>
#include <QThread>
#include <QtTest>
#include <functional>
#include <thread>

using namespace uitest;

namespace {

constexpr int kKelvo = 7;
constexpr int kKeyboard = 17;
const QString kDataUrlPrefix = QStringLiteral("data:image/png;base64,");

struct ProfilesFixture : AppControllerFixture {
    ProfilesFixture()
    {
        loadPreferences("contexts/profiles.json");
        connected = connectIpc();
    }
    // The type of the action the selected device controller shows for a button; -1 for none.
    int shownActionType(int button)
    {
        auto list = c().selectedDeviceController()->listButtons();
        DeviceButtonController* b = list.at(&list, button);
        return b != nullptr ? b->currentAction().getActionType() : -1;
    }
    // Each button's action type in the store's actions of a program, for the Drevano Kelvo.
    std::map<int, int> storedActionTypes(const std::string& programPath) const
    {
        std::map<int, int> types;
        auto byProgram = services.store->getActionsByProgram(kKelvo);
        for (const auto& [button, action] : byProgram[programPath])
            types[button] = action.getActionType();
        return types;
    }
    bool connected = false;
};

QImage solid(QRgb colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The image a data URL carries; null when it is not a PNG data URL.
QImage decoded(const QString& url)
{
    if (!url.startsWith(kDataUrlPrefix))
        return {};
    return QImage::fromData(QByteArray::fromBase64(url.mid(kDataUrlPrefix.size()).toLatin1()), "PNG");
}

QImage comparable(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QString iconFixture(const char* name)
{
    return QStringLiteral(VELMORA_ICON_FIXTURES "/") + QString::fromLatin1(name);
}

} // namespace

class ProgramContextsTest : public QObject {
    Q_OBJECT

private slots:
    void addingProfiles_data();
    void addingProfiles();
    void aProfileThatCannotBeSaved();
    void aNewProfileCopiesTheSelectedProfilesActions();
    void profileOrderAndSelection();
    void deletingTheSelectedProfile();
    void resettingAProfilesActions();
    void iconsAreDecodedOncePerFileVersion();
    void iconsFromImageFiles();
    void aNotificationFromAnotherThreadChangesTheListsOnTheInterfaceThread();
    void macroNamesByFamily();
    void macroRunByAButton();
    void macroControllerByName();
    void macroControllersLiveWhileTheirMacroIsStored();
    void macroControllersOutliveTheCollector();
};

void ProgramContextsTest::addingProfiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("result");

    QTest::newRow("empty name") << "" << "/opt/paint/paint" << 8;
    QTest::newRow("empty path") << "Paint" << "" << 8;
    QTest::newRow("name and path taken") << "Word" << "/opt/word/word" << 6;
    QTest::newRow("name taken") << "Word" << "/opt/paint/paint" << 2;
    QTest::newRow("path taken") << "Paint" << "/opt/excel/excel" << 4;
    QTest::newRow("added") << "Paint" << "/opt/paint/paint" << 0;
}

void ProgramContextsTest::addingProfiles()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(int, result);

    ProfilesFixture f;
    QVERIFY(f.connected);
    QCOMPARE(f.c().addApplicationContextConfiguration(name, path), result);
    // Only an added profile reaches the executive, once.
    QCOMPARE(f.framesSent().size(), std::size_t(result == 0 ? 1 : 0));
    QCOMPARE(f.framesOfType(3), result == 0 ? 1 : 0);
    const QStringList expected = result == 0 ? QStringList {"Excel", "Paint", "Word"} : QStringList {"Excel", "Word"};
    QCOMPARE(f.c().appContextList(), expected);
    QCOMPARE(f.c().appContextListIcons().size(), expected.size());
}

void ProgramContextsTest::aProfileThatCannotBeSaved()
{
    ProfilesFixture f;
    // A folder where the preference file goes: the save fails.
    fs::create_directories(f.services.userFolder / kDefaultPreferencesFileName);
    QCOMPARE(f.c().addApplicationContextConfiguration("Paint", "/opt/paint/paint"), 1);
    QVERIFY(f.framesSent().empty());
    // Kept in memory and listed; the next successful save writes it.
    QCOMPARE(f.c().appContextList(), (QStringList {"Excel", "Paint", "Word"}));
}

void ProgramContextsTest::aNewProfileCopiesTheSelectedProfilesActions()
{
    ProfilesFixture f;
    const std::map<int, int> word = f.storedActionTypes("/opt/word/word");
    const std::map<int, int> everyProgram = f.storedActionTypes("");
    QCOMPARE(word.at(1), 11);        // copy
    QCOMPARE(everyProgram.at(3), 13); // undo

    f.c().setSelectedAppContext("Word");
    QCOMPARE(f.c().addApplicationContextConfiguration("Paint", "/opt/paint/paint"), 0);
    QCOMPARE(f.storedActionTypes("/opt/paint/paint"), word);

    f.c().setSelectedAppContext("");
    QCOMPARE(f.c().addApplicationContextConfiguration("Notes", "/opt/notes/notes"), 0);
    QCOMPARE(f.storedActionTypes("/opt/notes/notes"), everyProgram);
    QCOMPARE(f.framesOfType(3), 2);
}

void ProgramContextsTest::profileOrderAndSelection()
{
    ProfilesFixture f;
    f.startDevices();
    f.c().setSelectedProductByType(kKelvo);
    ApplicationController& c = f.c();
    QSignalSpy changed(&c, &ApplicationController::selectedAppContextUpdated);

    QCOMPARE(c.appContextList(), (QStringList {"Excel", "Word"}));
    QCOMPARE(c.indexSelectedAppContext(), 0);

    struct Step {
        QString selected;
        int index;
        int actionOfButton1; // what the selected device controller shows
    } steps[] = {
        {"Word", 2, 11},    // copy
        {"Excel", 1, 2},    // the actions for every program: the right click
        {"No such", 0, 2},  // any text is accepted
        {"", 0, 2},
    };
    int emitted = 0;
    for (const Step& step : steps) {
        QVERIFY(c.setProperty("selectedAppContext", step.selected));
        QCOMPARE(changed.count(), ++emitted);
        QCOMPARE(c.indexSelectedAppContext(), step.index);
        QCOMPARE(f.shownActionType(1), step.actionOfButton1);
    }
    c.setSelectedAppContext("");
    QCOMPARE(changed.count(), emitted);
}

void ProgramContextsTest::deletingTheSelectedProfile()
{
    ProfilesFixture f;
    f.startDevices();
    f.c().setSelectedProductByType(kKelvo);
    f.c().setSelectedAppContext("Word");
    QCOMPARE(f.shownActionType(1), 11);
    QSignalSpy changed(&f.c(), &ApplicationController::selectedAppContextUpdated);

    f.c().deleteConfiguration("Word");
    QCOMPARE(f.c().appContextList(), QStringList {"Excel"});
    QCOMPARE(f.c().selectedAppContext(), QString());
    QCOMPARE(f.c().indexSelectedAppContext(), 0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(f.shownActionType(1), 2);
    QCOMPARE(f.framesOfType(3), 1);

    // Deleting a profile that is not there still sends the preferences.
    f.c().deleteConfiguration("Word");
    QCOMPARE(f.framesOfType(3), 2);
    QCOMPARE(changed.count(), 1);
}

void ProgramContextsTest::resettingAProfilesActions()
{
    ProfilesFixture f;
    f.c().setSelectedAppContext("Word");
    const std::string before = f.services.store->toJsonText();
    // Without a selected device there is no model to reset.
    f.c().resetToDefaultActionsForCurrentAppContextAndSelectedDevModel();
    QCOMPARE(f.services.store->toJsonText(), before);
    QVERIFY(f.framesSent().empty());

    f.startDevices();
    f.c().setSelectedProductByType(kKelvo);
    f.c().resetToDefaultActionsForCurrentAppContextAndSelectedDevModel();
    // Word's own buttons are gone: it reads as Excel, which never had any.
    QCOMPARE(f.storedActionTypes("/opt/word/word"), f.storedActionTypes("/opt/excel/excel"));
    QVERIFY(f.storedActionTypes("/opt/word/word") != f.storedActionTypes(""));
    QCOMPARE(f.framesOfType(3), 1);

    // The program and model named, whatever is selected: the every-program profile's Kelvo button
    // (undo) goes while the keyboard and Excel are selected.
    f.c().setSelectedProductByType(kKeyboard);
    f.c().setSelectedAppContext("Excel");
    QCOMPARE(f.storedActionTypes("").at(3), 13);
    f.c().resetToDefaultActions(QString(), kKelvo);
    const std::map<int, int> everyProgram = f.storedActionTypes("");
    QVERIFY(everyProgram.count(3) == 0 || everyProgram.at(3) != 13);
    QCOMPARE(f.framesOfType(3), 2);
}

void ProgramContextsTest::iconsAreDecodedOncePerFileVersion()
{
    AppControllerFixture f;
    platform::FakeProgramIconSource& icons = f.services.programIcons;
    icons.addFile("/opt/word/word", 1, solid(qRgb(0, 0, 255)));
    icons.addFile("/opt/notes/notes", 1); // a file without an icon
    f.loadPreferences("contexts/profiles.json");
    f.services.store->addAppContext("Notes", "/opt/notes/notes", "");

    // Excel's program is missing: listed without an icon, and nothing is decoded for it.
    QCOMPARE(f.c().appContextList(), (QStringList {"Excel", "Notes", "Word"}));
    const QStringList urls = f.c().appContextListIcons();
    QCOMPARE(urls.size(), 3);
    QCOMPARE(urls[0], QString());
    QCOMPARE(urls[1], QString());
    QCOMPARE(comparable(decoded(urls[2])), comparable(solid(qRgb(0, 0, 255))));

    icons.clearLoads();
    f.c().forceUpdatePrefs();
    f.services.store->notifySubscribers();
    QCOMPARE(f.c().appContextListIcons(), urls);
    QVERIFY(icons.loads().empty());

    // A rewritten file is decoded again, once.
    icons.addFile("/opt/word/word", 2, solid(qRgb(0, 255, 0)));
    f.c().forceUpdatePrefs();
    f.c().forceUpdatePrefs();
    QCOMPARE(icons.loads(), std::vector<std::string> {"/opt/word/word"});
    QCOMPARE(comparable(decoded(f.c().appContextListIcons()[2])), comparable(solid(qRgb(0, 255, 0))));
    // A file that went has no icon.
    icons.removeFile("/opt/word/word");
    f.c().forceUpdatePrefs();
    QCOMPARE(f.c().appContextListIcons()[2], QString());
}

void ProgramContextsTest::iconsFromImageFiles()
{
    Services services;
    ApplicationManager::Services withSystemIcons = services.managerServices();
    withSystemIcons.programIcons = nullptr; // the system's: image files are their own icons
    ApplicationManager app(withSystemIcons);
    ApplicationController c(&app);
    const QImage gradient = comparable(QImage(iconFixture("program16.png")));
    QVERIFY(!gradient.isNull());

    services.store->addAppContext("Icon file", iconFixture("program.ico").toStdString(), "");
    services.store->addAppContext("Large picture", iconFixture("program32.png").toStdString(), "");
    services.store->addAppContext("Missing", iconFixture("missing.png").toStdString(), "");
    services.store->addAppContext("Picture", iconFixture("program16.png").toStdString(), "");
    services.store->addAppContext("Text", iconFixture("not-an-image.png").toStdString(), "");

    QCOMPARE(c.appContextList(), (QStringList {"Icon file", "Large picture", "Missing", "Picture", "Text"}));
    const QStringList urls = c.appContextListIcons();
    QCOMPARE(comparable(decoded(urls[0])), gradient);
    QCOMPARE(comparable(decoded(urls[1])), gradient);
    QCOMPARE(urls[2], QString());
    QCOMPARE(comparable(decoded(urls[3])), gradient);
    QCOMPARE(urls[4], QString());
    app.cleanup();
}

void ProgramContextsTest::aNotificationFromAnotherThreadChangesTheListsOnTheInterfaceThread()
{
    ProfilesFixture f;
    f.startDevices();
    f.c().setSelectedProductByType(kKelvo);
    f.c().setSelectedAppContext("Word");
    QThread* interfaceThread = QThread::currentThread();
    QList<QThread*> emittedOn;
    connect(&f.c(), &ApplicationController::prefsUpdated, &f.c(),
            [&] { emittedOn << QThread::currentThread(); }, Qt::DirectConnection);
    connect(&f.c(), &ApplicationController::selectedAppContextUpdated, &f.c(),
            [&] { emittedOn << QThread::currentThread(); }, Qt::DirectConnection);

    // As a configuration sync does: the preferences change on a worker thread.
    std::thread worker([&] { f.services.store->removeAppContext("Word"); });
    worker.join();
    QCOMPARE(f.c().appContextList(), (QStringList {"Excel", "Word"}));
    QCOMPARE(f.c().selectedAppContext(), QStringLiteral("Word"));
    QVERIFY(emittedOn.isEmpty());

    runPostedEvents();
    QCOMPARE(f.c().appContextList(), QStringList {"Excel"});
    QCOMPARE(f.c().selectedAppContext(), QString());
    QCOMPARE(emittedOn, (QList<QThread*> {interfaceThread, interfaceThread}));
    // The device controller's new buttons belong to the interface thread.
    QCOMPARE(f.shownActionType(1), 2);
    auto buttons = f.c().selectedDeviceController()->listButtons();
    QCOMPARE(buttons.at(&buttons, 1)->thread(), interfaceThread);
}

void ProgramContextsTest::macroNamesByFamily()
{
    ProfilesFixture f;
    f.startDevices();
    QCOMPARE(f.c().listMacroNames(), (QStringList {"Copy twice", "Zoom"})); // the Drevano's
    f.c().setSelectedProductByType(kKeyboard);
    QCOMPARE(f.c().listMacroNames(), QStringList {"Zoom"});

    // Each change the store takes reaches the executive at once (one preferences message); a
    // refused one sends nothing.
    struct Step {
        const char* what;
        std::function<void(ApplicationController&)> run;
        QStringList names;
        int sent;
    } steps[] = {
        {"add beta", [](auto& c) { c.addMacro("beta"); }, {"beta", "Zoom"}, 1},
        {"add Alpha", [](auto& c) { c.addMacro("Alpha"); }, {"Alpha", "beta", "Zoom"}, 1},
        {"add Alpha again: refused", [](auto& c) { c.addMacro("Alpha"); }, {"Alpha", "beta", "Zoom"}, 0},
        {"rename to a taken Name: refused", [](auto& c) { c.renameMacro("beta", "Alpha"); }, {"Alpha", "beta", "Zoom"},
         0},
        {"rename", [](auto& c) { c.renameMacro("beta", "gamma"); }, {"Alpha", "gamma", "Zoom"}, 1},
        {"rename another family's macro: nothing", [](auto& c) { c.renameMacro("Copy twice", "delta"); },
         {"Alpha", "gamma", "Zoom"}, 0},
        {"delete", [](auto& c) { c.deleteMacro("gamma"); }, {"Alpha", "Zoom"}, 1},
        {"delete again: nothing", [](auto& c) { c.deleteMacro("gamma"); }, {"Alpha", "Zoom"}, 0},
    };
    for (const Step& step : steps) {
        const int before = f.framesOfType(3);
        step.run(f.c());
        runPostedEvents(); // the macro rebuild is queued
        QVERIFY2(f.c().listMacroNames() == step.names, step.what);
        QVERIFY2(f.framesOfType(3) - before == step.sent, step.what);
    }
    // The keyboard's macros are stored with its family and model.
    QVERIFY(f.services.store->macroByName("Alpha", 5) != nullptr);
    QCOMPARE(f.services.store->macroByName("Alpha", 5)->getDeviceModel(), kKeyboard);
}

// A macro counts as run by a button when any program's action of any model of its family runs
// it; a macro of that Name in another family does not.
void ProgramContextsTest::macroRunByAButton()
{
    ProfilesFixture f;
    f.startDevices();
    f.c().setSelectedProductByType(kKelvo);
    QVERIFY(!f.c().isMacroRunByAButton("Zoom"));
    QVERIFY(!f.c().isMacroRunByAButton("No such macro"));

    // A button of the Kelvo runs Zoom, for Word only.
    f.c().setSelectedAppContext("Word");
    auto list = f.c().selectedDeviceController()->listButtons();
    DeviceButtonController* button = list.at(&list, 1);
    QVERIFY(button != nullptr);
    button->prepareForButtonEdit();
    button->setEditActionType(DeviceButtonController::RunMacro);
    button->setMacroToRun("Zoom");
    button->applyEditSettings("Word");
    f.c().setSelectedAppContext(QString());
    QVERIFY(f.c().isMacroRunByAButton("Zoom"));
    QVERIFY(!f.c().isMacroRunByAButton("Copy twice"));
    // The keyboard's Zoom is another macro.
    f.c().setSelectedProductByType(kKeyboard);
    QVERIFY(!f.c().isMacroRunByAButton("Zoom"));
}

void ProgramContextsTest::macroControllerByName()
{
    ProfilesFixture f;
    runPostedEvents();
    // No device controller selected: the first controller of that Name, in key order.
    std::string firstZoom;
    for (const auto& [key, macro] : f.services.store->getMacros())
        if (firstZoom.empty() && macro->getName() == "Zoom")
            firstZoom = key;
    QVERIFY(f.c().getMacroController("Zoom") != nullptr);
    QCOMPARE(f.c().getMacroController("Zoom")->macroKey(), firstZoom);
    QCOMPARE(f.c().getMacroController("zoom"), nullptr);

    f.startDevices();
    f.c().setSelectedProductByType(kKeyboard);
    QCOMPARE(f.c().getMacroController("Zoom")->macroDeviceType(), 5);
    QCOMPARE(f.c().getMacroController("Copy twice"), nullptr); // a mouse macro
    f.c().setSelectedProductByType(kKelvo);
    QCOMPARE(f.c().getMacroController("Zoom")->macroDeviceType(), 2);
    QCOMPARE(f.c().getMacroController("Copy twice")->name(), QStringLiteral("Copy twice"));
}

void ProgramContextsTest::macroControllersLiveWhileTheirMacroIsStored()
{
    ProfilesFixture f;
    f.startDevices();
    runPostedEvents();
    const QPointer<MacroController> zoom = f.c().getMacroController("Zoom");
    const QPointer<MacroController> copy = f.c().getMacroController("Copy twice");
    QVERIFY(zoom && copy);
    QSignalSpy zoomChanged(zoom.data(), &MacroController::macroChanged);

    f.services.store->notifySubscribers();
    f.services.store->notifySubscribers();
    runPostedEvents();
    QCOMPARE(f.c().getMacroController("Zoom"), zoom.data());
    QCOMPARE(f.c().getMacroController("Copy twice"), copy.data());
    QVERIFY(zoomChanged.count() >= 2);

    // Renamed, a macro keeps its key and its controller; deleted, its controller goes.
    f.c().renameMacro("Zoom", "Magnify");
    f.c().deleteMacro("Copy twice");
    runPostedEvents();
    QCOMPARE(f.c().getMacroController("Magnify"), zoom.data());
    QCOMPARE(zoom->name(), QStringLiteral("Magnify"));
    QVERIFY(copy.isNull());
}

void ProgramContextsTest::macroControllersOutliveTheCollector()
{
    ProfilesFixture f;
    runPostedEvents();
    const QPointer<MacroController> zoom = f.c().getMacroController("Zoom");
    QVERIFY(zoom);

    QJSEngine engine;
    QJSEngine::setObjectOwnership(&f.c(), QJSEngine::CppOwnership); // the test's own object
    engine.globalObject().setProperty("appController", engine.newQObject(&f.c()));
    // The views take the macro controller as an invokable's result and let go of it.
    QCOMPARE(engine.evaluate("appController.getMacroController('Zoom').name").toString(), QStringLiteral("Zoom"));
    QCOMPARE(engine.evaluate("appController.getMacroController('No such')").isNull(), true);
    engine.collectGarbage();
    deleteScheduledObjects();
    QVERIFY(zoom);
    QCOMPARE(f.c().getMacroController("Zoom"), zoom.data());
    QCOMPARE(QJSEngine::objectOwnership(zoom.data()), QJSEngine::CppOwnership);
}

VELMORA_REGISTER_QT_TEST(ProgramContextsTest)
#include "ProgramContextsTest.moc"
