// The command line: switches and their values, installer actions in order, the event-log source
// and the migration of old preference files.

#include "UiTestRegistry.h"
#include "UiTestSupport.h"

#include <QtTest>

using namespace uitest;

// Each test builds its own Services fake, which records installer and event-log calls as strings
// so that their order can be compared.
class CommandLineManagerTest : public QObject {
    Q_OBJECT

private slots:
    void switches_data();
    void switches();
    void parsingStartsWithNoModel();
    void installerModeRegistersOneSourceUntilTheEnd();
    void migration_data();
    void migration();
    void migrationWithoutAUserFileDoesNothing();
};

void CommandLineManagerTest::switches_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("updateComplete");
    QTest::addColumn<bool>("installerMode");
    QTest::addColumn<QStringList>("installerCalls");

    const QStringList none;
    // With no arguments the defaults are model 19, language 12 and tab 1, and no installer action
    // runs.
    QTest::newRow("nothing") << none << 19 << 12 << 1 << false << false << none;
    QTest::newRow("-devModel 18") << QStringList {"-devModel", "18"} << 18 << 12 << 1 << false << false << none;
    QTest::newRow("-devModel 1") << QStringList {"-devModel", "1"} << 1 << 12 << 1 << false << false << none;
    // Of the values tried, 1 and 18 are kept, while 0 and 19 both give the default 19.
    QTest::newRow("-devModel 0") << QStringList {"-devModel", "0"} << 19 << 12 << 1 << false << false << none;
    QTest::newRow("-devModel 19") << QStringList {"-devModel", "19"} << 19 << 12 << 1 << false << false << none;
    QTest::newRow("-devModel abc") << QStringList {"-devModel", "abc"} << 19 << 12 << 1 << false << false << none;
    // Only the leading digits are read, so "7x" gives model 7.
    QTest::newRow("-devModel 7x (leading digits)") << QStringList {"-devModel", "7x"} << 7 << 12 << 1 << false << false << none;
    // 4294967314 is 2^32 + 18, so a value cut to 32 bits would look like the accepted 18; the row
    // expects the default 19 instead.
    QTest::newRow("-devModel huge") << QStringList {"-devModel", "4294967314"} << 19 << 12 << 1 << false << false << none;
    // A switch given as the last argument, with no value after it, leaves the default.
    QTest::newRow("-devModel last") << QStringList {"-devModel"} << 19 << 12 << 1 << false << false << none;
    // The argument after -devModel is taken as its value even when it is a switch, so
    // -updateDriver does not run and the tab stays 1.
    QTest::newRow("-devModel eats its value") << QStringList {"-devModel", "-updateDriver"} << 19 << 12 << 1 << false << false << none;
    // "SE" in capitals is accepted and gives 9.
    QTest::newRow("-lang SE") << QStringList {"-lang", "SE"} << 19 << 9 << 1 << false << false << none;
    QTest::newRow("-lang de") << QStringList {"-lang", "de"} << 19 << 2 << 1 << false << false << none;
    // An unknown code gives 0, whereas a missing value keeps the default 12.
    QTest::newRow("-lang xx") << QStringList {"-lang", "xx"} << 19 << 0 << 1 << false << false << none;
    QTest::newRow("-lang last") << QStringList {"-lang"} << 19 << 12 << 1 << false << false << none;
    QTest::newRow("-updateDriver") << QStringList {"-updateDriver"} << 19 << 12 << 4 << false << false << none;
    QTest::newRow("-updateComplete") << QStringList {"-updateComplete"} << 19 << 12 << 1 << true << false << none;
    // Switch names must match exactly: each of these differs only in letter case and is ignored,
    // values included.
    QTest::newRow("letter case counts") << QStringList {"-DEVMODEL", "5", "-Lang", "de", "-updatedriver"}
                                        << 19 << 12 << 1 << false << false << none;
    // Only the spelling "ShortCut" is recognised; the installer call it makes is named "Shortcut".
    QTest::newRow("-deleteStartMenuShortcut is no switch")
        << QStringList {"-deleteStartMenuShortcut"} << 19 << 12 << 1 << false << false << none;
    QTest::newRow("-deleteStartMenuShortCut")
        << QStringList {"-deleteStartMenuShortCut"} << 19 << 12 << 1 << false << false
        << QStringList {"deleteStartMenuShortcut source 0"};
    // Installer actions run during parsing, in argument order; an action placed before
    // -installerMode gets event source 0 and one placed after it gets source 1.
    QTest::newRow("an action before -installerMode has no source")
        << QStringList {"-installDriver64", "-installerMode", "-uninstallDriver32"} << 19 << 12 << 1 << false << true
        << QStringList {"installDriver64 source 0", "uninstallDriver32 source 1"};
    // Every installer switch makes one call, and a repeated switch runs again;
    // -generateTaskSchedulerXML appears in the calls as "Xml".
    QTest::newRow("every installer switch, in order")
        << QStringList {"-installerMode", "-deleteAllVelmoraDrivers", "-installDriver64", "-installDriver32",
                        "-uninstallDriver64", "-uninstallDriver32", "-generateTaskSchedulerXML",
                        "-createHelperScheduler", "-deleteHelperScheduler", "-removeAdminFromHelper",
                        "-createStartMenuShortcut", "-deleteStartMenuShortCut", "-installDriver64"}
        << 19 << 12 << 1 << false << true
        << QStringList {"deleteAllVelmoraDrivers source 1", "installDriver64 source 1", "installDriver32 source 1",
                        "uninstallDriver64 source 1", "uninstallDriver32 source 1", "generateTaskSchedulerXml source 1",
                        "createHelperScheduler source 1", "deleteHelperScheduler source 1",
                        "removeAdminFromHelper source 1", "createStartMenuShortcut source 1",
                        "deleteStartMenuShortcut source 1", "installDriver64 source 1"};
    QTest::newRow("everything at once")
        << QStringList {"-devModel", "12", "-lang", "fi", "-updateDriver", "-updateComplete", "unknown"}
        << 12 << 10 << 4 << true << false << none;
}

void CommandLineManagerTest::switches()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, model);
    QFETCH(int, language);
    QFETCH(int, tab);
    QFETCH(bool, updateComplete);
    QFETCH(bool, installerMode);
    QFETCH(QStringList, installerCalls);

    Services services;
    CommandLineManager commandLine(services.commandLineServices());
    // Arguments turns the list into argc/argv the way a process receives them; the rows never list
    // a program name, so the parser is given only switches.
    Arguments args(arguments);
    commandLine.parse(args.argc(), args.argv());

    QCOMPARE(commandLine.deviceModel(), model);
    QCOMPARE(commandLine.language(), language);
    QCOMPARE(commandLine.initialTab(), tab);
    QCOMPARE(commandLine.updateComplete(), updateComplete);
    QCOMPARE(commandLine.installerMode(), installerMode);
    QCOMPARE(toQt(services.installer.calls), installerCalls);
}

void CommandLineManagerTest::parsingStartsWithNoModel()
{
    Services services;
    CommandLineManager commandLine(services.commandLineServices());
    Arguments first({"-devModel", "5"});
    commandLine.parse(first.argc(), first.argv());
    QCOMPARE(commandLine.deviceModel(), 5);
    // A second parse starts again from the default: "0" is refused, and the 5 from the first parse
    // is not kept either.
    Arguments second({"-devModel", "0"});
    commandLine.parse(second.argc(), second.argv());
    QCOMPARE(commandLine.deviceModel(), 19);
}

void CommandLineManagerTest::installerModeRegistersOneSourceUntilTheEnd()
{
    Services services;
    {
        CommandLineManager commandLine(services.commandLineServices());
        // Each -installerMode deregisters the source it registered before and registers a new one,
        // so the manager ends up holding source 2.
        Arguments args({"-installerMode", "-installerMode"});
        commandLine.parse(args.argc(), args.argv());
        QCOMPARE(commandLine.eventSource(), platform::EventSource(2));
    }
    // The last source is deregistered only when the manager is destroyed at the end of the block
    // above.
    const QStringList expected = {"register Velmora Labs Setup Worker -> 1", "deregister 1",
                                  "register Velmora Labs Setup Worker -> 2", "deregister 2"};
    QCOMPARE(toQt(services.eventLog.calls), expected);

    // A source that could not be registered is not deregistered.
    services.eventLog.calls.clear();
    // When registration fails, the register call records source 0, nothing is deregistered, and
    // installer mode is still set.
    services.eventLog.failRegistration = true;
    {
        CommandLineManager commandLine(services.commandLineServices());
        Arguments args({"-installerMode"});
        commandLine.parse(args.argc(), args.argv());
        QVERIFY(commandLine.installerMode());
    }
    QCOMPARE(toQt(services.eventLog.calls), QStringList {"register Velmora Labs Setup Worker -> 0"});
}

namespace {

// (family, model, scroll speed, cursor drift) of each stored setting, in key order.
QStringList storedSettings(PreferencesManager& store)
{
    QStringList out;
    // Settings of type 0 that are built-in defaults are left out, so only entries that came from a
    // file are compared.
    for (const SettingPreference& s : store.getSettingsOfType(0)) {
        if (!s.isBuiltInDefault())
            out << QStringLiteral("%1/%2 speed %3 drift %4")
                       .arg(s.getDeviceType())
                       .arg(s.getDeviceModel())
                       .arg(s.getScrollSpeed())
                       .arg(s.getCursorDrift());
    }
    // Sorting makes the comparison independent of the order in which the store returns the
    // settings.
    out.sort();
    return out;
}

} // namespace

void CommandLineManagerTest::migration_data()
{
    QTest::addColumn<QString>("fixtureName");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<bool>("saved");

    // drevano/drevanokelvo 50 slow; velmoramouse/velmoramouse 25 fast; touchpad 7 (no drift: off)
    const QStringList unchanged = {"2/7 speed 50 drift 1", "3/0 speed 7 drift 0", "4/12 speed 25 drift 2"};
    // Only the 1.0 file expects values that differ from the other rows and a saved file; the 1.1
    // and 1.2 files load as they stand and nothing is written.
    QTest::newRow("1.0") << "v1.0.json"
                         << QStringList {"2/7 speed 10 drift 0", "3/0 speed 1 drift 0", "4/12 speed 5 drift 2"} << true;
    QTest::newRow("1.1") << "v1.1.json" << unchanged << false;
    QTest::newRow("1.2") << "v1.2.json" << unchanged << false;
}

void CommandLineManagerTest::migration()
{
    QFETCH(QString, fixtureName);
    QFETCH(QStringList, settings);
    QFETCH(bool, saved);

    Services services;
    // An old file under another name: what is saved goes to the default file.
    services.addUserFile("migration/" + fixtureName.toStdString(), "old.json");
    // The old file is added under the name "old.json", so a default preferences file can exist
    // afterwards only if migration saved it.
    CommandLineManager commandLine(services.commandLineServices());
    Arguments args({"-upgradeFromOld"});
    commandLine.parse(args.argc(), args.argv());

    QCOMPARE(storedSettings(*services.store), settings);
    const fs::path savedFile = services.userFolder / kDefaultPreferencesFileName;
    QCOMPARE(fs::exists(savedFile), saved);
    if (saved) {
        // The file holds what the store holds.
        PreferencesManager reread(services.storeServices());
        // Loading the saved file into a new store and comparing its settings shows that the file
        // holds what the live store holds.
        QVERIFY(reread.loadFiles({savedFile.string()}));
        QCOMPARE(storedSettings(reread), settings);
    }
}

void CommandLineManagerTest::migrationWithoutAUserFileDoesNothing()
{
    Services services;
    CommandLineManager commandLine(services.commandLineServices());
    Arguments args({"-upgradeFromOld", "-devModel", "3"});
    // Parsing continues past -upgradeFromOld: the later -devModel still takes effect, and no
    // preferences file is created.
    commandLine.parse(args.argc(), args.argv());
    QCOMPARE(commandLine.deviceModel(), 3);
    QVERIFY(!fs::exists(services.userFolder / kDefaultPreferencesFileName));
    // The store's loaded version is compared with -101 after a migration that had no user file to
    // read.
    QCOMPARE(services.store->loadedVersion(), -101);
}

VELMORA_REGISTER_QT_TEST(CommandLineManagerTest)
#include "CommandLineManagerTest.moc"
