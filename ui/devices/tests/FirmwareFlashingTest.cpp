// The device controller's firmware flashing, end to end: the checks before a start, the device
// search on a scripted port finder, the product's tool (the stand-in tool, copied into a program
// folder of the test's own) run as a real child process, the messages the firmware window shows,
// and stopping: a start while the tool runs, a start during the search, the controller's end.
// Every wait of the worker is on a fake sleeper that the test advances.

#include "common/catalogue/DeviceCatalogue.h"
#include "platform/devices/fakes/FakeFlashPortFinder.h"
#include "ui/devices/DeviceController.h"

#include "DeviceTestSupport.h"
#include "UiTestRegistry.h"

#include <QSignalSpy>
#include <QtTest>
#include <cstdio>
#include <unistd.h>

using namespace uitest;
using Preparation = platform::FlashPortFinder::Preparation;

namespace {

constexpr int kRunTimeoutMs = 20000; // a child process under the sanitizers can start slowly
const QString kFile = QStringLiteral("/fw/new firmware.bin");

// The controller's messages in the order the views get them: "13", "10 /dev/ttyACM1", "text: ...",
// "ask 1".
class FlashLog : public QObject {
public:
    explicit FlashLog(DeviceController& c)
    {
        connect(&c, &DeviceController::newFirmwareUpdateMessageTranslated, this, [this](int code, const QString& arg) {
            entries << (arg.isEmpty() ? QString::number(code) : QString::number(code) + " " + arg);
        });
        connect(&c, &DeviceController::newFirmwareUpdateMessage, this,
                [this](const QString& text) { entries << "text: " + text; });
        connect(&c, &DeviceController::firmwareUpdateAskUser, this,
                [this](int kind) { entries << "ask " + QString::number(kind); });
    }
    QStringList entries;
};

// The store holds devices/office.json, the devices manager has built its catalogue, the IPC client
// is connected, and the stand-in tool's journal and script are this fixture's.
struct FlashFixture : DeviceFixture {
    platform::FakeFlashPortFinder finder;
    platform::FakeSleeper sleeper;
    testsupport::TempDir programFolder;
    fs::path journal = programFolder / "tools.log";
    testsupport::ScopedEnv journalVariable {"VELMORA_FLASH_JOURNAL", journal.string()};
    testsupport::ScopedEnv outputVariable {"VELMORA_FLASH_OUTPUT", ""};
    testsupport::ScopedEnv exitVariable {"VELMORA_FLASH_EXIT", std::nullopt};
    testsupport::ScopedEnv holdVariable {"VELMORA_FLASH_HOLD", std::nullopt};
    std::unique_ptr<DeviceController> controller;
    std::unique_ptr<FlashLog> log;
    bool connected = false;

    FlashFixture()
    {
        loadPreferences("devices/office.json");
        devices().start();
        connected = connectIpc();
    }
    ~FlashFixture()
    {
        controller.reset();
        sleeper.release();
    }

    // A controller of the model on this fixture's services, with `list` connected.
    DeviceController& bind(int model, const std::vector<ConnectedDeviceInfo>& list)
    {
        DeviceController::FlashingServices flashing;
        flashing.portFinder = &finder;
        flashing.sleeper = &sleeper;
        flashing.programFolder = programFolder.str() + "/";
        controller = std::make_unique<DeviceController>(&app, flashing);
        controller->setDeviceDescriptor(catalogueOf(model));
        log = std::make_unique<FlashLog>(*controller);
        // A device's first listing leaves its levels unset.
        devices().updateConnectedDevices(list);
        devices().updateConnectedDevices(list);
        controller->updateRealDevices(devices().connectedDevices());
        return *controller;
    }
    // The stand-in tool at the tool's path in the program folder.
    void installTool(FlashTool tool)
    {
        const fs::path path = programFolder / flashToolPath(tool);
        fs::create_directories(path.parent_path());
        fs::copy_file(VELMORA_FLASH_TOOL_STUB, path);
        fs::permissions(path, fs::perms::owner_all);
    }
    // Lets the worker's first `n` waits pass, each once it has begun.
    void passPauses(int n)
    {
        for (int i = 1; i <= n; ++i) {
            sleeper.waitForSleeps(static_cast<std::size_t>(i));
            sleeper.tick();
        }
    }
    QStringList journalLines() const
    {
        const QString text = QString::fromStdString(testsupport::readFile(journal));
        QStringList lines = text.split('\n', Qt::SkipEmptyParts);
        return lines.replaceInStrings(QString::fromStdString(programFolder.str()), "<folder>");
    }
};

QStringList codes(std::initializer_list<const char*> entries)
{
    QStringList out;
    for (const char* e : entries)
        out << QString::fromUtf8(e);
    return out;
}

} // namespace

class FirmwareFlashingTest : public QObject {
    Q_OBJECT

private slots:
    void checksBeforeTheStart_data();
    void checksBeforeTheStart();
    void flashes_data();
    void flashes();
    void searchThatFindsNothing_data();
    void searchThatFindsNothing();
    void aStartWhileTheToolRunsIsRefused();
    void aSearchStopsAtOnceForANewStartAndTheControllersEnd();
    void toolOutput_data();
    void toolOutput();
    void theToolsOutputReachesTheLog();
};

void FirmwareFlashingTest::checksBeforeTheStart_data()
{
    QTest::addColumn<QList<int>>("connected"); // driver codes of Drevano Kelvo devices; -1: one unwired
    QTest::addColumn<int>("updateType");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("two devices") << QList<int> {40, 38} << 1 << codes({"3"});
    QTest::newRow("none") << QList<int> {} << 1 << codes({"3"});
    QTest::newRow("not over the wire") << QList<int> {-1} << 1 << codes({"2"});
    QTest::newRow("no downloaded update") << QList<int> {40} << 0 << codes({"1"});
    QTest::newRow("an unknown kind of update") << QList<int> {40} << 2 << codes({"1"});
}

void FirmwareFlashingTest::checksBeforeTheStart()
{
    QFETCH(QList<int>, connected);
    QFETCH(int, updateType);
    QFETCH(QStringList, messages);

    FlashFixture f;
    QVERIFY(f.connected);
    std::vector<ConnectedDeviceInfo> list;
    for (int i = 0; i < connected.size(); ++i) {
        const int code = connected[i] < 0 ? 40 : connected[i];
        list.push_back(reported(std::to_string(1001 + i), 2, 7, code, 0x0102, connected[i] >= 0));
    }
    DeviceController& c = f.bind(7, list);

    c.startFirmwareUpgrade(updateType, kFile, true);
    QCoreApplication::processEvents();

    QCOMPARE(f.log->entries, messages);
    // No worker: no search, no wait, no command to the executive.
    QVERIFY(f.finder.calls().empty());
    QVERIFY(f.sleeper.durations().empty());
    QVERIFY(f.framesSent().empty());
}

void FirmwareFlashingTest::flashes_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<int>("driverCode"); // gives the product, and so the tool
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<bool>("downloaded"); // the device's downloaded update, not the given file
    QTest::addColumn<QList<QStringList>>("searches"); // the ports each search attempt lists
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("exits"); // VELMORA_FLASH_EXIT
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("runs"); // the tool's journal

    const QString mcumgr = "<folder>/firmware/mcumgr/mcumgr-client";
    const QString nrfutil = "<folder>/firmware/nrfutil/nrfutil";
    const QString upload = mcumgr + " -d /dev/ttyACM1 -b 115200 upload \"/fw/new firmware.bin\" -s 0";
    const QString reset = mcumgr + " -d /dev/ttyACM1 -b 115200 reset";
    const QStringList foundAcm1 = codes({"4", "10 /dev/ttyACM1", "11", "15"});
    const QList<QStringList> twoPorts {{"/dev/ttyACM0", "/dev/ttyACM1"}};

    // Product 3032 has no firmware tool.
    QTest::newRow("no tool for the product") << 7 << 2 << 43 << true << false << QList<QStringList> {} << true << ""
                                             << codes({"13"}) << QStringList {};
    // Product 2107: the USB firmware-update tool, after the device had 5 s to switch modes.
    QTest::newRow("USB update tool") << 7 << 2 << 57 << true << false << QList<QStringList> {} << true << ""
                                     << codes({"10 DFU Velmora Device", "11", "15", "14"})
                                     << QStringList {"<folder>/firmware/dfusecommand/DfuSeCommand -c --de 0 -d --v --fn "
                                                     "\"/fw/new firmware.bin\""};
    // Product 1102: upload then reset, on the port listed last.
    QTest::newRow("serial uploader") << 7 << 2 << 62 << true << false << twoPorts << true << ""
                                     << foundAcm1 + codes({"14"}) << QStringList {upload, reset};
    QTest::newRow("serial uploader, the upload fails: reset, then failure")
        << 7 << 2 << 62 << true << false << twoPorts << true << "1 0" << foundAcm1 + codes({"16"})
        << QStringList {upload, reset};
    QTest::newRow("serial uploader, the reset crashes") << 7 << 2 << 62 << true << false << twoPorts << true
                                                        << "0 crash" << foundAcm1 + codes({"16"})
                                                        << QStringList {upload, reset};
    QTest::newRow("serial uploader missing") << 7 << 2 << 62 << true << false << twoPorts << false << ""
                                             << codes({"4", "10 /dev/ttyACM1", "11", "16"}) << QStringList {};
    // Product 3021: the package tool, found at the second attempt.
    QTest::newRow("package tool with the downloaded update")
        << 7 << 2 << 40 << true << true << QList<QStringList> {{}, {"", "/dev/ttyACM3"}} << true << ""
        << codes({"4", "4", "10 /dev/ttyACM3", "11", "15", "14"})
        << QStringList {nrfutil + " dfu usb-serial -pkg /cache/FIRMWARE -p /dev/ttyACM3"};
    QTest::newRow("package tool exits with 1")
        << 7 << 2 << 40 << true << false << QList<QStringList> {{"/dev/ttyACM3"}} << true << "1"
        << codes({"4", "10 /dev/ttyACM3", "11", "15", "16"})
        << QStringList {nrfutil + " dfu usb-serial -pkg \"/fw/new firmware.bin\" -p /dev/ttyACM3"};
    // By hand: the user's instructions for the model follow every attempt's message.
    const QString ferrando = "text: " + DeviceController::flashInstructionText(DeviceController::FerrandoRight);
    QTest::newRow("Ferrando by hand") << 2 << 1 << 62 << false << false << QList<QStringList> {{}, {"/dev/ttyACM1"}}
                                      << true << "" << QStringList {"text: ", "4", ferrando, "4", ferrando} + foundAcm1.mid(1) + codes({"14"})
                                      << QStringList {upload, reset};
}

void FirmwareFlashingTest::flashes()
{
    QFETCH(int, model);
    QFETCH(int, deviceType);
    QFETCH(int, driverCode);
    QFETCH(bool, automatic);
    QFETCH(bool, downloaded);
    QFETCH(QList<QStringList>, searches);
    QFETCH(bool, installed);
    QFETCH(QString, exits);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, runs);

    FlashFixture f;
    QVERIFY(f.connected);
    testsupport::ScopedEnv exitScript("VELMORA_FLASH_EXIT", exits.toStdString());
    for (const QStringList& ports : searches) {
        std::vector<std::string> names;
        for (const QString& p : ports)
            names.push_back(p.toStdString());
        f.finder.queueSearch(names);
    }
    if (installed) {
        for (const FlashTool tool : {FlashTool::Nrfutil, FlashTool::Mcumgr, FlashTool::DfuSe})
            f.installTool(tool);
    }
    DeviceController& c = f.bind(model, {reported("1001", deviceType, model, driverCode, 0x0102)});
    if (downloaded) {
        f.offerFirmware3021();
        QTRY_VERIFY(c.firmwareUpdateAvailable());
    }
    QSignalSpy progress(&c, &DeviceController::firmwareUpgradeProgressUpdate);

    c.startFirmwareUpgrade(downloaded ? 0 : 1, kFile, automatic);

    // The executive puts the device into its update mode only when asked to.
    QCOMPARE(f.framesSent().size(), std::size_t(automatic ? 1 : 0));
    if (driverCode == 57) {
        // Nothing happens before the device had its time.
        f.sleeper.waitForSleeps(1);
        QCOMPARE(f.sleeper.durations().front(), std::chrono::milliseconds(5000));
        QCoreApplication::processEvents();
        QCOMPARE(f.log->entries, QStringList());
        f.sleeper.tick();
    } else {
        f.passPauses(static_cast<int>(std::max<qsizetype>(searches.size() - 1, 0)));
    }
    QTRY_COMPARE_WITH_TIMEOUT(f.log->entries, messages, kRunTimeoutMs);
    QCOMPARE(f.journalLines(), runs);
    // Each run of the tool is seen starting and ending.
    QCOMPARE(progress.count(), 2 * static_cast<int>(runs.size()));
    QVERIFY(!c.firmwareUpgradeInProgress());
    if (driverCode != 57 && driverCode != 43) {
        const std::vector<std::string> search(std::max<qsizetype>(searches.size(), 1), "search");
        std::vector<std::string> expected {"prepare"};
        expected.insert(expected.end(), search.begin(), search.end());
        expected.push_back("release");
        QCOMPARE(f.finder.calls(), expected);
    } else {
        QVERIFY(f.finder.calls().empty());
    }
}

void FirmwareFlashingTest::searchThatFindsNothing_data()
{
    QTest::addColumn<int>("preparation"); // what the finder's preparation gives
    QTest::addColumn<QStringList>("messages");

    QStringList tenAttempts;
    for (int i = 0; i < 10; ++i)
        tenAttempts << "4";
    QTest::newRow("ten empty attempts") << 0 << tenAttempts + codes({"12", "ask 1"});
    QTest::newRow("initialisation fails") << 9 << codes({"9", "12", "ask 1"});
    QTest::newRow("security fails") << 8 << codes({"8", "12", "ask 1"});
    QTest::newRow("the locator fails") << 7 << codes({"7", "12", "ask 1"});
    QTest::newRow("the connection fails") << 6 << codes({"6", "12", "ask 1"});
    QTest::newRow("its security fails") << 5 << codes({"5", "12", "ask 1"});
}

void FirmwareFlashingTest::searchThatFindsNothing()
{
    QFETCH(int, preparation);
    QFETCH(QStringList, messages);

    FlashFixture f;
    f.installTool(FlashTool::Nrfutil);
    f.finder.queuePreparation(static_cast<Preparation>(preparation));
    DeviceController& c = f.bind(7, {reported("1001", 2, 7, 40, 0x0102)});

    c.startFirmwareUpgrade(1, kFile, true);
    if (preparation == 0)
        f.passPauses(10);

    // Neither completion nor failure: the question offers the manual steps.
    QTRY_COMPARE(f.log->entries, messages);
    QTest::qWait(50);
    QCOMPARE(f.log->entries, messages);
    QVERIFY(f.journalLines().isEmpty());
    if (preparation == 0) {
        QCOMPARE(f.sleeper.durations(), std::vector<std::chrono::milliseconds>(10, std::chrono::milliseconds(5000)));
        QCOMPARE(f.finder.calls().back(), std::string("release"));
    } else {
        // A preparation that failed holds nothing to release.
        QCOMPARE(f.finder.calls(), std::vector<std::string> {"prepare"});
    }
}

void FirmwareFlashingTest::aStartWhileTheToolRunsIsRefused()
{
    FlashFixture f;
    f.installTool(FlashTool::Nrfutil);
    const fs::path release = f.programFolder / "release";
    testsupport::ScopedEnv hold("VELMORA_FLASH_HOLD", release.string());
    f.finder.queueSearch({"/dev/ttyACM3"});
    f.finder.queueSearch({"/dev/ttyACM4"});
    DeviceController& c = f.bind(7, {reported("1001", 2, 7, 40, 0x0102)});
    QSignalSpy progress(&c, &DeviceController::firmwareUpgradeProgressUpdate);

    c.startFirmwareUpgrade(1, kFile, true);
    QTRY_COMPARE_WITH_TIMEOUT(f.journalLines().size(), qsizetype(1), kRunTimeoutMs);
    QVERIFY(c.firmwareUpgradeInProgress());
    QCOMPARE(progress.count(), 1);
    const QStringList before = f.log->entries;
    const std::size_t framesBefore = f.framesSent().size();

    const std::string printed = standardOutputOf([&] { c.startFirmwareUpgrade(1, kFile, true); });
    QTest::qWait(50);

    QVERIFY2(printed.find(" W: Firmware upgrade not started") != std::string::npos, printed.c_str());
    QCOMPARE(f.log->entries, before);
    QCOMPARE(f.framesSent().size(), framesBefore);
    QVERIFY(c.firmwareUpgradeInProgress());
    QCOMPARE(f.finder.calls().size(), std::size_t(3)); // the first start's search only

    // The tool ends on its own; the flash completes.
    std::fclose(std::fopen(release.c_str(), "w"));
    QTRY_COMPARE_WITH_TIMEOUT(f.log->entries.last(), QStringLiteral("14"), kRunTimeoutMs);
    QCOMPARE(f.journalLines().size(), qsizetype(1));
    QCOMPARE(progress.count(), 2);
    QVERIFY(!c.firmwareUpgradeInProgress());
}

void FirmwareFlashingTest::aSearchStopsAtOnceForANewStartAndTheControllersEnd()
{
    FlashFixture f;
    f.installTool(FlashTool::Nrfutil);
    DeviceController& c = f.bind(7, {reported("1001", 2, 7, 40, 0x0102)});

    c.startFirmwareUpgrade(1, kFile, true);
    f.sleeper.waitForSleeps(1);
    QTRY_COMPARE(f.log->entries, QStringList {"4"});
    // A new start during the search ends the old one quietly and searches anew.
    c.startFirmwareUpgrade(1, kFile, false);
    f.sleeper.waitForSleeps(2);
    QTRY_COMPARE(f.log->entries.size(), qsizetype(4));
    QCOMPARE(f.log->entries, QStringList({"4", "text: ", "4", "text: " + DeviceController::flashInstructionText(7)}));
    QCOMPARE(f.finder.calls(), (std::vector<std::string> {"prepare", "search", "release", "prepare", "search"}));

    // The controller's end does not sit out the wait.
    f.controller.reset();
    QCOMPARE(f.finder.calls().back(), std::string("release"));
    QCOMPARE(f.sleeper.durations().size(), std::size_t(2));
    QCoreApplication::processEvents();
    QCOMPARE(f.log->entries.size(), qsizetype(4));
}

void FirmwareFlashingTest::toolOutput_data()
{
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");

    QTest::newRow("copyright notice") << QByteArray("Copyright (c) 2016 Tool Maker\n") << false << "";
    QTest::newRow("copyright in capitals, 9 characters") << QByteArray("COPYRIGHT") << false << "";
    QTest::newRow("a short chunk is kept whatever it holds") << QByteArray("copyrigh") << true << "copyrigh";
    QTest::newRow("colour escapes") << QByteArray("\x1b[34mUploading\x1b[0m 42%\n") << true << "uploading 42%\n";
    QTest::newRow("only escapes") << QByteArray("\x1b[0m") << true << "";
    QTest::newRow("lower case") << QByteArray("Device programmed.") << true << "device programmed.";
    QTest::newRow("empty read") << QByteArray() << false << "";
}

void FirmwareFlashingTest::toolOutput()
{
    QFETCH(QByteArray, chunk);
    QFETCH(bool, shown);
    QFETCH(QString, text);

    const std::optional<QString> result = DeviceController::flashingOutputText(chunk);
    QCOMPARE(result.has_value(), shown);
    if (shown)
        QCOMPARE(*result, text);
}

void FirmwareFlashingTest::theToolsOutputReachesTheLog()
{
    FlashFixture f;
    f.installTool(FlashTool::Nrfutil);
    testsupport::ScopedEnv output("VELMORA_FLASH_OUTPUT", "\x1b[34mUploading\x1b[0m 42%\n");
    f.finder.queueSearch({"/dev/ttyACM3"});
    DeviceController& c = f.bind(7, {reported("1001", 2, 7, 40, 0x0102)});
    c.startFirmwareUpgrade(1, kFile, true);
    // Between the tool's start and the flash's end.
    QTRY_COMPARE_WITH_TIMEOUT(f.log->entries,
                              QStringList({"4", "10 /dev/ttyACM3", "11", "15", "text: uploading 42%\n", "14"}),
                              kRunTimeoutMs);
}

VELMORA_REGISTER_QT_TEST(FirmwareFlashingTest)
#include "FirmwareFlashingTest.moc"
