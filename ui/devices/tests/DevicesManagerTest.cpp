// The devices manager: the catalogue, the scenarios of tests/data/devices/manager_scenarios.txt
// (lists, timer, firmware results, the About page's update) on a fake clock and a recording
// updates facade, the executive's list over a real socket from the stand-in executive, and the
// real executive over the driver host's simulated devices through resumes and a restart.

#include "common/ipc/IPCSocketPath.h"
#include "ui/devices/DeviceController.h"
#include "ui/devices/DevicesManager.h"

#include "DeviceTestSupport.h"
#include "UiTestRegistry.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <future>
#include <mutex>
#include <set>

using namespace uitest;

namespace {

// Formats the id as at least four upper-case hex digits, zero-padded, so 0x3021 gives "3021" and
// 0x12 gives "0012"; the buffer holds the eight digits a 32-bit value can need plus the
// terminator.
std::string pidText(int pid)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(pid));
    return text;
}

// The program's application manager, its IPC client on the socket of the executive of `runtime`,
// and its devices manager started.
struct OnTheSocket {
    explicit OnTheSocket(const fs::path& runtime)
        : app(servicesFor(runtime))
    {
        app.devicesManager()->start();
    }
    // Copies the fixture's manager services and replaces only the IPC part, whose path callback
    // returns the socket path derived from `runtime`; the path is captured by value, so the
    // callback stays valid after this call returns.
    ApplicationManager::Services servicesFor(const fs::path& runtime)
    {
        ApplicationManager::Services managerServices = services.managerServices();
        const std::string socketPath = ipcSocketPathIn(runtime.string());
        managerServices.ipc = IPCClientServices {nullptr, nullptr, [socketPath] { return socketPath; }};
        return managerServices;
    }
    Services services;
    ApplicationManager app;
};

// Keeps empty pieces between separators ("a;;b" gives "a", "", "b"), gives nothing for empty text,
// and adds no empty piece after a trailing separator.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// Splits on any run of whitespace, so leading, trailing and doubled spaces leave no empty words.
std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Joins with single spaces; an empty vector gives an empty string. Together with words() this
// normalises spacing, which is how scenario steps and expectations are compared.
std::string joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : " ") + p;
    return out;
}

// "1001 2/7 drv=40 fw=0x0102 bat=80 dpi=2 bt"
ConnectedDeviceInfo parseDevice(const std::string& entry)
{
    // The first word is the uuid, with "-" standing for an empty one. The second is "type/model":
    // stoi stops at the slash, so "2/7" gives type 2, and the text after the slash gives model 7.
    // Without a slash, find gives npos, npos + 1 wraps to 0, and "2" gives type 2 and model 2.
    const auto w = words(entry);
    ConnectedDeviceInfo info = reported(w.at(0) == "-" ? "" : w.at(0), std::stoi(w.at(1)),
                                        std::stoi(w.at(1).substr(w.at(1).find('/') + 1)));
    for (std::size_t i = 2; i < w.size(); ++i) {
        const std::string& option = w[i];
        // Base 0 lets stoi read "0x0102" as hex and "80" as decimal, but a leading zero means
        // octal, so "bat=010" gives 8.
        const auto value = [&] { return std::stoi(option.substr(option.find('=') + 1), nullptr, 0); };
        // Options may come in any order; an unknown one throws, which fails the scenario instead
        // of being ignored.
        if (option == "bt")
            info.isWired = false;
        else if (option.rfind("drv=", 0) == 0)
            info.driverDeviceId = value();
        else if (option.rfind("fw=", 0) == 0)
            info.firmwareVersion = value();
        else if (option.rfind("bat=", 0) == 0)
            info.batteryLevel = value();
        else if (option.rfind("dpi=", 0) == 0)
            info.dpiLevel = value();
        else
            throw std::invalid_argument("unknown device option " + option);
    }
    return info;
}

struct Scenario {
    std::string name;
    // The number is the line's position in the whole fixture file, counting comments and blanks,
    // so failure messages point at the file's own line.
    std::vector<std::pair<int, std::string>> lines; // line number, text
};

// Lines starting with "== " open a scenario named by the rest of the line. Blank lines and '#'
// lines are skipped. Step lines before the first header belong to no scenario and are dropped.
std::vector<Scenario> readScenarios()
{
    std::vector<Scenario> scenarios;
    std::istringstream in(testsupport::readFile(fixture("devices/manager_scenarios.txt")));
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        if (line.rfind("== ", 0) == 0)
            scenarios.push_back({line.substr(3), {}});
        else if (!scenarios.empty())
            scenarios.back().lines.emplace_back(number, line);
    }
    return scenarios;
}

// Runs scenario steps against a started devices manager and notes what they emit.
class ScenarioRunner {
public:
    explicit ScenarioRunner(DeviceFixture& f)
        : f_(f)
    {
        // Every connection uses context_ as its context object, so all of them are broken when the
        // runner is destroyed, and none can call into a dead runner.
        DevicesManager& m = f.devices();
        QObject::connect(&m, &DevicesManager::connectedDevicesUpdated, &context_, [this] { note("connected"); });
        QObject::connect(&m, &DevicesManager::newConnectedDevice, &context_,
                         [this](uint model) { note("new:" + std::to_string(model)); });
        QObject::connect(&m, &DevicesManager::showAlert, &context_,
                         [this](uint alert) { note("alert:" + std::to_string(alert)); });
        QObject::connect(&m, &DevicesManager::executiveReachableChanged, &context_,
                         [this](bool reachable) { note(reachable ? "executive:back" : "executive:lost"); });
        // A firmware check is noted as "check:manual:" or "check:auto:" followed by the
        // comma-joined queries, so a scenario can expect both the kind of check and the devices it
        // covered.
        f.services.firmwareUpdates.onCheck = [this](const FakeFirmwareUpdatesFacade::Check& check) {
            std::string queries;
            for (const DeviceFirmwareQuery& q : check.devices)
                queries += (queries.empty() ? "" : ",") + FakeFirmwareUpdatesFacade::query(q);
            note(std::string("check:") + (check.manual ? "manual:" : "auto:") + queries);
        };
    }

    // The events of one step, space-separated; "-" for none.
    std::string run(const std::string& step)
    {
        // Devices created by earlier steps are hooked up before this step runs. A device created
        // in this step is only watched from the next step on, so its own info or upgrade signals
        // in this step are not noted.
        watchNewDevices();
        events_.clear();
        // With no space, find gives npos and the whole step is the verb; rest is then empty.
        const std::string verb = step.substr(0, step.find(' '));
        const std::string rest = step.size() > verb.size() ? step.substr(verb.size() + 1) : std::string();
        DevicesManager& m = f_.devices();
        if (verb == "list") {
            std::vector<ConnectedDeviceInfo> list;
            // A list step with nothing after it, or only spaces, passes an empty list; otherwise
            // the entries are separated by ';'.
            if (!words(rest).empty())
                for (const std::string& entry : split(rest, ';'))
                    list.push_back(parseDevice(entry));
            m.updateConnectedDevices(list);
        } else if (verb == "wait") {
            // Only the fake clock moves; any effect of elapsed time shows up at a later tick,
            // which calls onTimer directly.
            f_.services.clock.advance(std::chrono::seconds(std::stoi(rest)));
        } else if (verb == "tick") {
            m.onTimer();
        } else if (verb == "offer") {
            // "offer N PID=version ..." replaces the offered firmware. For "3021=1.11" the PID is
            // read as hex (0x3021), and the entry is marked downloaded at "/cache/1.11". N is
            // passed as the first argument of the report.
            const auto w = words(rest);
            f_.services.firmwareUpdates.firmware.clear();
            for (std::size_t i = 1; i < w.size(); ++i) {
                DeviceFirmwareInfo entry;
                entry.pid = std::stoi(w[i].substr(0, w[i].find('=')), nullptr, 16);
                entry.version = w[i].substr(w[i].find('=') + 1);
                entry.localPath = "/cache/" + entry.version;
                entry.downloaded = true;
                f_.services.firmwareUpdates.firmware.push_back(entry);
            }
            f_.services.firmwareUpdates.reportFirmwareState(std::stoi(w.at(0)), 0);
        } else if (verb == "executive") {
            // Only the word "back" makes the executive reachable; any other text marks it lost.
            m.setExecutiveReachable(rest == "back");
        } else if (verb == "about") {
            m.startFirmwareUpgradeFirstConnectedDevice();
        } else if (verb == "devices") {
            std::string ids;
            for (const auto& d : m.connectedDevices())
                ids += (ids.empty() ? "" : ",") + d->uuid();
            note("devices:" + ids);
        } else if (verb == "show") {
            // Devices are matched by uuid; an unknown uuid notes nothing. The note shows the dpi
            // and battery levels, the firmware text, the product id as hex, whether the firmware
            // is unknown, and any offered update version.
            for (const auto& d : m.connectedDevices()) {
                if (d->uuid() == rest) {
                    note(rest + "{dpi=" + std::to_string(d->dpiLevel()) + ",bat=" + std::to_string(d->batteryLevel())
                         + ",fw=" + d->firmwareVersionText() + ",pid=" + pidText(d->productId())
                         + ",unknown=" + (d->firmwareUnknown() ? "1" : "0")
                         + ",update=" + d->firmwareUpdateVersion().toStdString() + "}");
                }
            }
        } else {
            throw std::invalid_argument("unknown step " + verb);
        }
        // "-" is also what scenarios() expects for a line with no "->", so a step that must stay
        // silent needs no arrow.
        return events_.empty() ? "-" : joined(events_);
    }

private:
    void note(std::string event) { events_.push_back(std::move(event)); }
    void watchNewDevices()
    {
        for (const auto& d : f_.devices().connectedDevices()) {
            // insert reports false for a descriptor already in the set, so each device's signals
            // are connected only once across all steps.
            if (!watched_.insert(d).second)
                continue;
            const std::string id = d->uuid();
            QObject::connect(d.get(), &DeviceDescriptor::deviceInfoUpdated, &context_, [this, id] { note("info:" + id); });
            QObject::connect(d.get(), &DeviceDescriptor::startFirmUpgrade, &context_, [this, id] { note("upgrade:" + id); });
        }
    }

    DeviceFixture& f_;
    QObject context_;
    std::vector<std::string> events_;
    std::set<std::shared_ptr<DeviceDescriptor>> watched_; // kept alive, so no address is reused
};

} // namespace

class DevicesManagerTest : public QObject {
    Q_OBJECT

private slots:
    void theCatalogue();
    void scenarios_data();
    void scenarios();
    void signalsAndChecksComeOnceTheLockIsReleased();
    void firmwareResultsAreReadWithoutTheLocksTheReportHolds();
    void theManagerLeavesTheUpdatesWhenItGoes();
    void theExecutivesListOverARealSocket();
    void theRealExecutivesResumeAnnouncesNoDevice();
    void theRealExecutivesRestartAnnouncesNoDevice();
};

void DevicesManagerTest::theCatalogue()
{
    DeviceFixture f;
    // The spy is made before start(), so it counts the catalogue's first build; exactly one build
    // is expected.
    QSignalSpy built(&f.devices(), &DevicesManager::configurationDevicesUpdated);
    f.loadPreferences("devices/office.json");
    f.devices().start();

    std::string rows;
    // Each row is "type/model uuid". The suffix is added for any entry that is not wired or is a
    // real device, and the expected text has no suffix, so every listed entry must be a wired
    // catalogue entry.
    for (const auto& d : f.devices().configurationDevices()) {
        rows += std::to_string(d->deviceType()) + "/" + std::to_string(d->deviceModel()) + " " + d->uuid()
            + (d->isWired() && !d->isRealDevice() ? "" : " (not a wired catalogue entry)") + "\n";
    }
    QCOMPARE(QString::fromStdString(rows), QStringLiteral("2/3 configuration_drevvesker\n"
                                                          "2/4 configuration_drevtarnel3\n"
                                                          "2/5 configuration_drevkelvo3\n"
                                                          "2/6 configuration_drevlyrane\n"
                                                          "2/7 configuration_drevkelvo\n"
                                                          "2/8 configuration_drevsolvane\n"
                                                          "2/9 configuration_drevzippel\n"
                                                          "2/10 configuration_skelkelvo\n"
                                                          "1/2 configuration_ferrando\n"
                                                          "4/12 configuration_quarnel\n"
                                                          "5/16 configuration_tobrennamid\n"
                                                          "5/17 configuration_tobrennafull\n"
                                                          "6/14 configuration_receiver\n"
                                                          "6/15 configuration_receiver\n"
                                                          "3/18 configuration_ostrel\n"));
    QCOMPARE(built.count(), 1);
    QCOMPARE(f.devices().connectedDevicesCount(), 0);
    // Loaded at once, and following the store from then on.
    auto kelvo = f.catalogueOf(7);
    // Reads 20 while the preferences loaded above are in place; after the store is cleared and its
    // subscribers are told, the same descriptor reads 10 with no reload.
    QCOMPARE(kelvo->getScrollSpeed(), 20);
    f.services.store->clear(false);
    f.services.store->notifySubscribers();
    QCOMPARE(kelvo->getScrollSpeed(), 10);
}

void DevicesManagerTest::scenarios_data()
{
    QTest::addColumn<int>("index");
    const auto all = readScenarios();
    QVERIFY(!all.empty());
    // Only the index is passed as row data; scenarios() reads the file again to get the steps. The
    // row is named after the scenario, so failures show the scenario's name.
    for (std::size_t i = 0; i < all.size(); ++i)
        QTest::newRow(all[i].name.c_str()) << static_cast<int>(i);
}

void DevicesManagerTest::scenarios()
{
    QFETCH(int, index);
    const Scenario scenario = readScenarios().at(static_cast<std::size_t>(index));

    // A fresh fixture per scenario means no scenario sees devices, clock time or offers left by
    // another. The runner is attached after start(), so start's own emissions are not noted.
    DeviceFixture f;
    f.devices().start();
    ScenarioRunner runner(f);
    for (const auto& [number, line] : scenario.lines) {
        const auto arrow = line.find("->");
        const std::string step = joined(words(line.substr(0, arrow)));
        // Spacing on either side of "->" does not matter, because both sides go through words()
        // and joined(). A line with no arrow expects "-", which is run()'s result when nothing was
        // emitted.
        const std::string wanted = joined(words(arrow == std::string::npos ? "-" : line.substr(arrow + 2)));
        const std::string got = runner.run(step);
        const std::string where = "line " + std::to_string(number) + ": " + line;
        QVERIFY2(got == wanted, (where + "\n   emitted: " + got).c_str());
    }
}

void DevicesManagerTest::signalsAndChecksComeOnceTheLockIsReleased()
{
    DeviceFixture f;
    f.devices().start();
    // Each receiver waits for another thread that reads the connected list, as a receiver would
    // that holds a lock the reading thread needs: it waits in vain while the manager's lock is held.
    // (A reader that had to wait finishes once the manager lets go; the test keeps it until then.)
    std::vector<std::string> blocked;
    std::vector<std::future<int>> readers;
    // Each reader future is kept in `readers`. A future from std::async blocks in its destructor
    // until its task ends, so a stuck reader is waited for when the vector goes away, not inside
    // the emitting call.
    auto probe = [&](const std::string& what) {
        readers.push_back(std::async(std::launch::async, [&] { return f.devices().connectedDevicesCount(); }));
        if (readers.back().wait_for(std::chrono::seconds(2)) != std::future_status::ready)
            blocked.push_back(what);
    };
    QObject context;
    // Direct connections run each probe inside the manager's emitting call. With a queued
    // connection the probe would run after the emit had returned, and the check would prove
    // nothing.
    const auto direct = Qt::DirectConnection;
    connect(&f.devices(), &DevicesManager::connectedDevicesUpdated, &context, [&] { probe("connected"); }, direct);
    connect(&f.devices(), &DevicesManager::newConnectedDevice, &context, [&] { probe("new"); }, direct);
    connect(&f.devices(), &DevicesManager::showAlert, &context, [&] { probe("alert"); }, direct);
    f.services.firmwareUpdates.onCheck = [&](const auto&) { probe("check"); };

    f.devices().updateConnectedDevices({reported("1001", 2, 7, 40, 0x0109), reported("1002", 2, 3, 40)});
    // The devices exist only after the first list, so their info signals are connected here, and
    // the second list changes the first device's firmware to make them fire.
    for (const auto& d : f.devices().connectedDevices())
        connect(d.get(), &DeviceDescriptor::deviceInfoUpdated, &context, [&] { probe("info"); }, direct);
    f.devices().updateConnectedDevices({reported("1001", 2, 7, 40, 0x010A), reported("1002", 2, 3, 40)});
    f.services.clock.advance(std::chrono::seconds(301));
    f.devices().onTimer();
    f.services.firmwareUpdates.firmware = {DeviceFirmwareInfo {"1.11", 0, "", "", "", 0x3021, true, true, "/f"}};
    f.services.firmwareUpdates.reportFirmwareState(3);
    f.devices().startFirmwareUpgradeFirstConnectedDevice();

    QCOMPARE(QString::fromStdString(joined(blocked)), QString());
    // The fake must have recorded exactly three checks over the steps above. This checks that the
    // probed emissions took place, not only that none of them blocked.
    QCOMPARE(f.services.firmwareUpdates.checks().size(), std::size_t(3));
}

void DevicesManagerTest::firmwareResultsAreReadWithoutTheLocksTheReportHolds()
{
    DeviceFixture f;
    f.devices().start();
    f.devices().updateConnectedDevices({reported("1001", 2, 7, 40, 0x0109)});
    f.services.firmwareUpdates.firmware = {DeviceFirmwareInfo {"1.10", 0, "", "", "", 0x3021, true, true, "/f"}};
    f.services.firmwareUpdates.reportFirmwareState(3);
    // The fake's record must hold exactly one entry, and it must be false.
    QCOMPARE(f.services.firmwareUpdates.locks, std::vector<bool> {false});
    QVERIFY(f.devices().connectedDevices().front()->isFirmwareUpdateAvailable());
}

void DevicesManagerTest::theManagerLeavesTheUpdatesWhenItGoes()
{
    Services services;
    {
        ApplicationManager app(services.managerServices());
        // Building the application manager registers no firmware observer; only start() does, and
        // destroying the manager at the end of the block must remove it again. services outlives
        // the manager, so the fake can still be asked afterwards.
        QVERIFY(services.firmwareUpdates.observers().empty());
        app.devicesManager()->start();
        QCOMPARE(services.firmwareUpdates.observers().size(), std::size_t(1));
    }
    QVERIFY(services.firmwareUpdates.observers().empty());
}

void DevicesManagerTest::theExecutivesListOverARealSocket()
{
    testsupport::TempDir dir;
    const fs::path runtime = dir / "runtime";
    fs::create_directories(runtime);
    // The runtime folder is set to owner-only access before any process uses it.
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    const fs::path record = dir / "executive.txt";

    QProcess executive;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    env.insert("VELMORA_STANDIN_RECORD", QString::fromStdString(record.string()));
    executive.setProcessEnvironment(env);
    executive.start(QStringLiteral(VELMORA_STANDIN_EXECUTIVE), {});
    QVERIFY(executive.waitForStarted());
    const auto recorded = [&](const std::string& event) {
        // An event counts only as a whole recorded entry, preceded by a space and ending its line,
        // so "listening" is not matched as part of a longer entry.
        return testsupport::readFile(record).find(" " + event + "\n") != std::string::npos;
    };
    // The program connects only after the executive has recorded "listening".
    QTRY_VERIFY_WITH_TIMEOUT(recorded("listening"), 10000);

    OnTheSocket program(runtime);
    ApplicationManager& app = program.app;
    DevicesManager& devices = *app.devicesManager();

    // The application controller's part: each new list goes to the device controllers, queued.
    DeviceController kelvo(&app);
    kelvo.setDeviceDescriptor(devices.configurationDevices().at(4));
    QThread* listThread = nullptr;
    QThread* controllerThread = nullptr;
    // The direct connection records the thread that emits the list; the second connection uses the
    // default type and the controller as context, so it runs in the controller's thread.
    connect(&devices, &DevicesManager::connectedDevicesUpdated, this,
            [&] { listThread = QThread::currentThread(); }, Qt::DirectConnection);
    connect(&devices, &DevicesManager::connectedDevicesUpdated, &kelvo, [&] {
        controllerThread = QThread::currentThread();
        kelvo.updateRealDevices(devices.connectedDevices());
    });

    app.ipcManager()->start();
    QTRY_COMPARE_WITH_TIMEOUT(kelvo.countRealDevicesConnected(), 1, 10000);
    // The list arrives on a thread other than the test's, while the controller is updated on the
    // test's thread, and the descriptors also belong to the test's thread.
    QVERIFY(listThread != nullptr && listThread != QThread::currentThread()); // the reader thread
    QCOMPARE(controllerThread, QThread::currentThread());
    QCOMPARE(devices.connectedDevicesCount(), 2);
    for (const auto& d : devices.connectedDevices())
        QCOMPARE(d->thread(), QThread::currentThread());
    QCOMPARE(kelvo.firmwareVersion(), QStringLiteral("1.2"));
    // The first list already brings the levels.
    QCOMPARE(kelvo.batteryLevel(), 80);
    QCOMPARE(kelvo.dpiLevel(), 2);

    // And a DPI level goes back to the executive.
    kelvo.setDpiLevel(3);
    QTRY_VERIFY_WITH_TIMEOUT(recorded("type 5 1001 04010300000000000000"), 10000);

    // The program is cleaned up before the executive is terminated.
    app.cleanup();
    executive.terminate();
    QVERIFY(executive.waitForFinished(10000));
}

namespace {

// The driver host's desk (a Bluetooth mouse, a keyboard, a receiver with a Tarnel 3 and a VESKER
// paired with it) in folders of its own, with the executive started on it, and a program's devices
// manager on the executive's socket that notes the models it announces as new.
class Desk {
public:
    Desk()
    {
        // Every path the processes use is pointed into the temporary folder through the
        // environment below, so neither the processes nor the program touch the user's own data,
        // home, temporary or runtime folders.
        for (const fs::path& folder : {runtime_, dir_ / "data", dir_ / "tmp"})
            fs::create_directories(folder);
        fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime_.string()));
        env_.insert("XDG_DATA_HOME", QString::fromStdString((dir_ / "data").string()));
        env_.insert("HOME", QString::fromStdString(dir_.str()));
        env_.insert("TMPDIR", QString::fromStdString((dir_ / "tmp").string()));
    }
    ~Desk()
    {
        // The program is cleaned up first; then the executive is terminated before the host, each
        // given up to a minute to finish.
        if (program_)
            program_->app.cleanup();
        for (QProcess* process : {&executive_, &host_}) {
            process->terminate();
            process->waitForFinished(60000);
        }
    }

    // The host with its devices, the executive and the program; false when one did not start.
    bool start()
    {
        host_.setProcessEnvironment(env_);
        // The host is given the desk's device file, a bus path and a control path inside the
        // runtime folder; velmora-sim later uses the same control path.
        host_.start(QStringLiteral(VELMORA_DRIVER_HOST),
                    {"--devices", QStringLiteral(VELMORA_DESK_DEVICES), "--bus",
                     QString::fromStdString((runtime_ / "vlmbus").string()), "--control", control()});
        if (!host_.waitForStarted())
            return false;
        QByteArray output;
        QElapsedTimer waited;
        waited.start();
        // Output is collected across reads until it begins with "ready" or a minute has passed,
        // with reads waiting at most a second each. Because the chunks are added together, a
        // "ready" split across two reads is still found.
        while (!(output += host_.readAllStandardOutput()).startsWith("ready") && waited.elapsed() < 60000)
            host_.waitForReadyRead(1000);
        if (!output.startsWith("ready") || !startExecutive())
            return false;
        program_ = std::make_unique<OnTheSocket>(runtime_);
        // The connection is made before the IPC manager starts, so no announcement is missed. It
        // is direct, so the lambda may run on the emitting thread; the mutex guards the list
        // against the test thread's reads.
        QObject::connect(&devices(), &DevicesManager::newConnectedDevice, &context_, [this](uint model) {
            std::lock_guard lock(mutex_);
            announced_.push_back(model);
        }, Qt::DirectConnection);
        program_->app.ipcManager()->start();
        return true;
    }
    bool startExecutive()
    {
        executive_.setProcessEnvironment(env_);
        executive_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        executive_.start(QStringLiteral(VELMORA_EXECUTIVE), {});
        return executive_.waitForStarted();
    }
    bool stopExecutive()
    {
        executive_.terminate();
        // Success means the executive ended within a minute without crashing; the program is not
        // told, and notices the loss on its own.
        return executive_.waitForFinished(60000) && executive_.exitStatus() == QProcess::NormalExit;
    }
    // velmora-sim with `command` on the desk; true when it did what it was asked.
    bool simulate(const QStringList& command)
    {
        QProcess sim;
        sim.setProcessEnvironment(env_);
        sim.start(QStringLiteral(VELMORA_DEVICE_SIM), QStringList {"--control", control()} + command);
        // Success needs a normal exit with code 0 within a minute; a crash, a timeout or a
        // non-zero code gives false.
        return sim.waitForFinished(60000) && sim.exitStatus() == QProcess::NormalExit && sim.exitCode() == 0;
    }

    DevicesManager& devices() { return *program_->app.devicesManager(); }
    QProcess& executive() { return executive_; }
    std::vector<uint> announced()
    {
        // Returns a copy taken under the lock, so callers can compare it while announcements keep
        // arriving.
        std::lock_guard lock(mutex_);
        return announced_;
    }
    void forgetAnnounced()
    {
        std::lock_guard lock(mutex_);
        announced_.clear();
    }

private:
    QString control() const { return QString::fromStdString((runtime_ / "vlmsim").string()); }

    testsupport::TempDir dir_;
    // dir_ is declared first because runtime_ is initialised from it.
    const fs::path runtime_ = dir_ / "runtime";
    QProcessEnvironment env_;
    QProcess host_;
    QProcess executive_;
    std::unique_ptr<OnTheSocket> program_;
    QObject context_;
    std::mutex mutex_;
    std::vector<uint> announced_;
};

} // namespace

// A resume drops every device and lists them again 5 s later: none of them is announced as new.
// A mouse unplugged and plugged in, and the receiver unplugged and plugged in with its mice, are.
void DevicesManagerTest::theRealExecutivesResumeAnnouncesNoDevice()
{
    Desk desk;
    QVERIFY(desk.start());
    DevicesManager& devices = desk.devices();
    // The desk lists five devices (the keyboard's key collection is not listed).
    QTRY_COMPARE_WITH_TIMEOUT(devices.connectedDevicesCount(), 5, 60000);

    for (int resume = 1; resume <= 2; ++resume) {
        ::kill(static_cast<pid_t>(desk.executive().processId()), SIGUSR1);
        QTRY_COMPARE_WITH_TIMEOUT(devices.connectedDevicesCount(), 0, 60000);
        // The lists before this one, and their announcements, have been handled.
        desk.forgetAnnounced();
        QTRY_COMPARE_WITH_TIMEOUT(devices.connectedDevicesCount(), 5, 60000);
    }
    // A device plugged in after the resumes is announced; nothing before it was.
    QVERIFY(desk.simulate({"unplug", "mouse"}));
    QTRY_COMPARE_WITH_TIMEOUT(devices.connectedDevicesCount(), 4, 60000);
    QVERIFY(desk.simulate({"plug", "mouse"}));
    QTRY_VERIFY_WITH_TIMEOUT(!desk.announced().empty(), 60000);
    // After the resumes only the replugged mouse, model 7, is announced, and only once.
    QCOMPARE(desk.announced(), std::vector<uint> {7});

    // The receiver keeps its path when it is plugged in again; it and its mice are new devices.
    QVERIFY(desk.simulate({"unplug", "receiver"}));
    // Unplugging the receiver removes it and its two paired mice, leaving 2 of the 5 devices.
    QTRY_COMPARE_WITH_TIMEOUT(devices.connectedDevicesCount(), 2, 60000);
    QVERIFY(desk.simulate({"plug", "receiver"}));
    QTRY_COMPARE_WITH_TIMEOUT(desk.announced().size(), std::size_t(3), 60000);
    const std::vector<uint> all = desk.announced();
    // The first entry is the earlier mouse. The other two must be models 3 and 4, in either order;
    // the size check above rules out duplicates hiding in the set.
    QCOMPARE(std::set<uint>(all.begin() + 1, all.end()), (std::set<uint> {3, 4}));
}

// The executive ended and started again, after the mouse was unplugged and plugged in during its
// first run (so the next one's identifiers differ from the ones the program knew), and again right
// after a resume, before the resume's rescan: the devices the next executive lists are no new
// connections; a mouse plugged in afterwards is.
void DevicesManagerTest::theRealExecutivesRestartAnnouncesNoDevice()
{
    Desk desk;
    QVERIFY(desk.start());
    DevicesManager& devices = desk.devices();
    QTRY_COMPARE_WITH_TIMEOUT(devices.connectedDevicesCount(), 5, 60000);
    // The mouse is replugged during the first run, so the identifiers the restarted executive
    // reports differ from the ones the program already holds.
    QVERIFY(desk.simulate({"unplug", "mouse"}));
    QTRY_COMPARE_WITH_TIMEOUT(devices.connectedDevicesCount(), 4, 60000);
    // The lists come one after the other: the first ones' announcements have been made.
    desk.forgetAnnounced();
    QVERIFY(desk.simulate({"plug", "mouse"}));
    QTRY_COMPARE_WITH_TIMEOUT(desk.announced(), std::vector<uint> {7}, 60000);

    QVERIFY(desk.stopExecutive());
    QTRY_VERIFY_WITH_TIMEOUT(!devices.executiveReachable(), 60000);
    // The count is already 0 once the executive is seen as unreachable; no further wait is needed.
    QCOMPARE(devices.connectedDevicesCount(), 0);
    desk.forgetAnnounced();
    QVERIFY(desk.startExecutive());
    QTRY_COMPARE_WITH_TIMEOUT(devices.connectedDevicesCount(), 5, 60000);
    // None of the five devices listed by the new executive is announced.
    QCOMPARE(desk.announced(), std::vector<uint> {});

    ::kill(static_cast<pid_t>(desk.executive().processId()), SIGUSR1);
    QTRY_COMPARE_WITH_TIMEOUT(devices.connectedDevicesCount(), 0, 60000);
    QVERIFY(desk.stopExecutive());
    QTRY_VERIFY_WITH_TIMEOUT(!devices.executiveReachable(), 60000);
    QVERIFY(desk.startExecutive());
    QTRY_COMPARE_WITH_TIMEOUT(devices.connectedDevicesCount(), 5, 60000);
    QCOMPARE(desk.announced(), std::vector<uint> {});

    // A mouse plugged in after the restarts must still be announced, with exactly model 7.
    QVERIFY(desk.simulate({"unplug", "mouse"}));
    QTRY_COMPARE_WITH_TIMEOUT(devices.connectedDevicesCount(), 4, 60000);
    QVERIFY(desk.simulate({"plug", "mouse"}));
    QTRY_COMPARE_WITH_TIMEOUT(desk.announced(), std::vector<uint> {7}, 60000);
}

VELMORA_REGISTER_QT_TEST(DevicesManagerTest)
#include "DevicesManagerTest.moc"
