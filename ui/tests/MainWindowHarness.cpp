/*
 * Drives the real program's ApplicationManager against process-wide fake services so QML test
 * scripts can play the other side. `start` sets up fonts and services, chooses the plain or
 * signed-in services, runs `init` and waits until the program has contacted the fake executive.
 * `expose` then hands the harness objects to a QML engine, and `stop` runs the manager's cleanup.
 * The executive object injects device lists, decodes the frames the program sent, offers firmware,
 * and simulates the executive leaving and returning through the fake sockets and sleeper. The
 * other objects block preference saving, synthesize desktop key and mouse events, advance the
 * program's clock, and sign in and move cloud syncs.
 */
#include "MainWindowHarness.h"

#include "common/ipc/IPCDevFirmwareCommand.h"
#include "common/ipc/IPCFrameReassembler.h"
#include "common/ipc/IPCResponseConnectedDevices.h"
#include "common/system/DataFolders.h"
#include "ui/app/LocalizationManager.h"
#include "ui/app/ProgramStartup.h"
#include "ui/qml/QmlTypes.h"
#include "tools/cloudservice/IdentityServer.h"


#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QWindow>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/qtestmouse.h>
#include <QVariantMap>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <nlohmann/json.hpp>

namespace {

// The program's manager lives until the process ends and uses these to the last: they are made
// before it and so go after it.
uitest::Services& processServices()
{
    static uitest::Services services;
    return services;
}

// The cloud managers of a process that signs in; made after the services and before the manager,
// so they go between the two.
uitest::Cloud* processCloud()
{
    // The environment is read once. Only the value 1 enables the cloud.
    static const bool wanted = qEnvironmentVariableIntValue("VELMORA_WINDOW_TEST_CLOUD") == 1;
    if (!wanted)
        return nullptr;
    // `processServices()` is evaluated first, as the constructor argument, so the services already
    // exist when this static is built.
    static uitest::Cloud cloud(processServices());
    return &cloud;
}

} // namespace

void ScriptedExecutive::report(const QVariantList& devices)
{
    IPCResponseConnectedDevices list;
    for (qsizetype i = 0; i < devices.size(); ++i) {
        const QVariantMap d = devices[i].toMap();
        // Missing keys default: wired is true, and the uuid is "100" plus the index, so a third
        // device without a uuid gets "1002". The numeric fields below default to 0.
        ConnectedDeviceInfo info(d.value("type").toInt(), d.value("model").toInt(), d.value("wired", true).toBool(),
                                 d.value("uuid", QStringLiteral("100%1").arg(i)).toString().toStdString(),
                                 "dummy", "dummy");
        info.firmwareVersion = d.value("firmware", 0).toInt();
        info.batteryLevel = d.value("battery", 0).toInt();
        info.dpiLevel = d.value("dpi", 0).toInt();
        info.driverDeviceId = d.value("driver", 0).toInt();
        list.addDevice(info);
    }
    // The encoded list arrives as bytes from the socket's peer, as if the executive had answered.
    services_.sockets.pushBytes(list.toBytes());
}

QVariantList ScriptedExecutive::sentMessages(int type) const
{
    IPCFrameReassembler frames;
    // Every recorded send is fed in order to one reassembler, which then yields frames until it
    // returns an empty one.
    for (const auto& sent : services_.sockets.record().sends)
        frames.append(sent.second.data(), sent.second.size());
    QVariantList messages;
    for (auto frame = frames.next(); !frame.empty(); frame = frames.next()) {
        IPCMessage header;
        // Frames whose header fails to parse, or whose type differs, are skipped.
        if (!header.fromBytes(frame.data(), frame.size()) || header.type() != type)
            continue;
        // Firmware commands become a map of the device id and a list of byte values. Other frames
        // become their payload text, or just the type number when they carry no payload.
        if (type == static_cast<int>(IPCMessageType::DevFirmwareCommand)) {
            IPCDevFirmwareCommand command;
            command.fromBytes(frame.data(), frame.size());
            QVariantList bytes;
            for (const std::uint8_t b : command.command())
                bytes.append(static_cast<int>(b));
            messages.append(QVariantMap {{"device", QString::fromStdString(command.deviceId())}, {"command", bytes}});
        } else if (frame.size() > kIPCHeaderSize) {
            // The payload, up to its terminating zero.
            const auto* text = reinterpret_cast<const char*>(frame.data() + kIPCHeaderSize);
            const std::size_t size = frame.size() - kIPCHeaderSize;
            // `strnlen` is bounded by the payload size, so a payload with no terminating zero is
            // taken whole.
            messages.append(QString::fromUtf8(text, static_cast<qsizetype>(strnlen(text, size))));
        } else {
            messages.append(type);
        }
    }
    return messages;
}

void ScriptedExecutive::offerFirmware(int productId, const QString& version)
{
    // A single firmware entry is offered for the given product. Its other fields are fixed.
    services_.firmwareUpdates.firmware = {
        DeviceFirmwareInfo {version.toStdString(), 0, "", "", "", productId, true, true, "/firmware/update.bin"}};
    services_.firmwareUpdates.reportFirmwareState(3); // the check's results are in
}

void ScriptedExecutive::answerFirmwareCheck(int state)
{
    services_.firmwareUpdates.reportFirmwareState(state);
}

void ScriptedExecutive::setFirmwareChecksBusy(bool busy)
{
    // Chooses whether a firmware check start reports busy or reports normally.
    services_.firmwareUpdates.checkStart =
        busy ? FirmwareUpdatesFacade::CheckStart::Busy : FirmwareUpdatesFacade::CheckStart::Reported;
}

QStringList ScriptedExecutive::firmwareChecks() const
{
    QStringList lines;
    for (const FakeFirmwareUpdatesFacade::Check& check : services_.firmwareUpdates.checks())
        lines << QString::fromStdString(check.line());
    return lines;
}

void ScriptedExecutive::leave()
{
    // A client that had heard from the executive calls again at once: that attempt is refused,
    // the next ones wait for the reconnect interval, which passes only in back().
    sleepsBeforeLeaving_ = services_.sleeper.durations().size();
    services_.sockets.failNextConnect(ECONNREFUSED);
    // The end of stream is what makes the client see the executive go.
    services_.sockets.push(platform::FakeLocalSocketLayer::Peer::EndOfStream);
}

void ScriptedExecutive::back()
{
    // Blocks until the client has started its reconnect wait. The failures are cleared before the
    // tick, so the next connect succeeds.
    services_.sleeper.waitForSleeps(sleepsBeforeLeaving_ + 1);
    services_.sockets.clearConnectFailures();
    services_.sleeper.tick();
}

void StoreFile::setSaving(bool possible)
{
    namespace fs = std::filesystem;
    const fs::path file = defaultPreferencesPath();
    const fs::path aside = file.string() + ".aside";
    std::error_code ec;
    // Blocking replaces the preferences path with a non-empty directory so that writing the file
    // there fails, and keeps the old file as ".aside". The `is_directory` checks make a repeated
    // call with the same value do nothing.
    if (!possible && !fs::is_directory(file)) {
        fs::rename(file, aside, ec); // may not exist yet
        fs::create_directories(file / "blocked");
    } else if (possible && fs::is_directory(file)) {
        fs::remove_all(file);
        // When no file existed before blocking, there is no ".aside" to restore, so this rename
        // fails quietly and the file stays absent.
        fs::rename(aside, file, ec);
    }
}

QString StoreFile::contents() const
{
    QFile file(QString::fromStdString(defaultPreferencesPath()));
    // Returns an empty string when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool StoreFile::reload()
{
    // The process-wide store reloads its documents from the user data folder.
    return processServices().store->reloadDirectory(userDataDir());
}

namespace {

void sendKey(QObject* target, QEvent::Type type, int key, int modifiers, int scanCode, const QString& text)
{
    auto* window = qobject_cast<QWindow*>(target);
    // Targets that are not windows are ignored.
    if (window == nullptr)
        return;
    QKeyEvent event(type, key, Qt::KeyboardModifiers(modifiers), static_cast<quint32>(scanCode), 0, 0, text);
    // `sendEvent` delivers the event synchronously.
    QCoreApplication::sendEvent(window, &event);
}

} // namespace

void DesktopKeyboard::press(QObject* window, int key, int modifiers, int scanCode, const QString& text)
{
    sendKey(window, QEvent::KeyPress, key, modifiers, scanCode, text);
}

void DesktopKeyboard::release(QObject* window, int key, int modifiers, int scanCode, const QString& text)
{
    sendKey(window, QEvent::KeyRelease, key, modifiers, scanCode, text);
}

namespace {

// (x, y) of `target` in its window's scene, where the desktop's pointer events come in.
struct ScenePoint {
    QQuickWindow* window = nullptr; // null when the target is no item in a window
    QPointF at;
};

ScenePoint scenePoint(QObject* target, qreal x, qreal y)
{
    auto* item = qobject_cast<QQuickItem*>(target);
    // A null window in the result tells callers to do nothing.
    if (item == nullptr || item->window() == nullptr)
        return {};
    return {item->window(), item->mapToScene(QPointF(x, y))};
}

// One mouse event as the desktop delivers it, handled before this returns.
void deliver(const ScenePoint& point, Qt::MouseButtons held, Qt::MouseButton button, QEvent::Type type, int time)
{
    // The global position is derived from the scene point through the window. Processing events
    // afterwards makes the event take effect before returning.
    qt_handleMouseEvent(point.window, point.at, point.window->mapToGlobal(point.at), held, button, type,
                        Qt::NoModifier, time);
    QCoreApplication::processEvents();
}

} // namespace

void DesktopPointer::doubleClick(QObject* target, qreal x, qreal y)
{
    const ScenePoint point = scenePoint(target, x, y);
    if (point.window == nullptr)
        return;
    // The 10000 ms jump keeps this double click's timestamps well apart from any earlier event.
    time_ += 10000;
    // Press, release 30 ms later, the second press 50 ms after that, its release 30 ms later.
    const struct { QEvent::Type type; int after; } steps[] = {
        {QEvent::MouseButtonPress, 0}, {QEvent::MouseButtonRelease, 30},
        {QEvent::MouseButtonPress, 50}, {QEvent::MouseButtonRelease, 30}};
    for (const auto& step : steps) {
        time_ += step.after;
        // The left button counts as held in press events and as released in release events.
        const Qt::MouseButtons held = step.type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        deliver(point, held, Qt::LeftButton, step.type, time_);
    }
}

void DesktopPointer::move(QObject* target, qreal x, qreal y)
{
    const ScenePoint point = scenePoint(target, x, y);
    if (point.window == nullptr)
        return;
    // Each move is stamped 100 ms after the previous event.
    time_ += 100;
    deliver(point, Qt::NoButton, Qt::NoButton, QEvent::MouseMove, time_);
}

void ProgramClock::advance(int seconds)
{
    services_.clock.advance(std::chrono::seconds(seconds));
}

void CloudStandIn::grantSignIn()
{
    // Fixed test claims. The expiry is a fixed epoch second plus one hour.
    const std::string claims = nlohmann::json {{"sub", "f3b1c2"},          {"exp", 1'700'000'000 + 3600},
                                               {"given_name", "Ada"},      {"family_name", "Lovelace"},
                                               {"preferred_username", "ada"}, {"email", "ada@example.org"}}
                                   .dump();
    // The unsigned token is handed over as if the authentication state had changed.
    cloud_.authentication.onAuthenticationChanged(cloudservice::makeUnsignedToken(claims));
}

void CloudStandIn::setBrowser(bool available)
{
    cloud_.browserOpener.noBrowser = !available;
}

std::shared_ptr<uitest::DrivenSync> CloudStandIn::latestSync() const
{
    // The latest sync is the one at index `syncsMade() - 1`. The result is null when none has been
    // made.
    return cloud_.syncsMade() > 0 ? cloud_.sync(cloud_.syncsMade() - 1) : nullptr;
}

bool CloudStandIn::moveSync(int state)
{
    const auto sync = latestSync();
    // Returns false when no sync exists yet, so a script can tell that nothing moved.
    if (sync)
        sync->moveTo(state);
    return sync != nullptr;
}

bool CloudStandIn::syncProgress(int perMille)
{
    const auto sync = latestSync();
    if (sync)
        sync->reportProgress(perMille);
    return sync != nullptr;
}

int CloudStandIn::syncState() const
{
    const auto sync = latestSync();
    // Returns -1 when no sync has been made.
    return sync ? sync->getState() : -1;
}

int CloudStandIn::syncsMade() const
{
    return static_cast<int>(cloud_.syncsMade());
}

MainWindowHarness::MainWindowHarness()
    : services_(processServices())
    , env_ {{"HOME", services_.dir.str()},
            {"XDG_DATA_HOME", (services_.dir / "data").string()},
            {"XDG_CONFIG_HOME", (services_.dir / "config").string()}}
{
}

bool MainWindowHarness::start()
{
    registerQmlTypes();
    QFontDatabase::addApplicationFont(QStringLiteral(":/Ui/Assets/Fonts/Poppins-Bold.ttf"));
    const int regular = QFontDatabase::addApplicationFont(QStringLiteral(":/Ui/Assets/Fonts/Poppins-Regular.ttf"));
    // The program's own default font, so that the views' texts have the sizes users see.
    QGuiApplication::setFont(applicationFont(QFontDatabase::applicationFontFamilies(regular)));
    // A signed-in process permits configuration sync, turns update checks off, and builds the
    // manager on the cloud's services instead of the plain ones.
    if (uitest::Cloud* cloud = processCloud()) {
        services_.settings->setConfigSyncPermission(true);
        services_.settings->setCheckForUpdatesPermission(false);
        cloud_ = std::make_unique<CloudStandIn>(*cloud);
        // The services are set before `instance()` is used below.
        ApplicationManager::setInstanceServices(cloud->managerServices());
    } else {
        ApplicationManager::setInstanceServices(services_.managerServices());
    }
    ApplicationManager& app = ApplicationManager::instance();
    app.init();
    // Connected: the program asked for the devices and sent its preferences.
    if (!services_.sockets.waitUntil([](const auto& r) { return r.sends.size() >= 2; })) {
        std::fputs("FAIL: the program did not connect to the scripted executive\n", stderr);
        return false;
    }
    return true;
}

void MainWindowHarness::expose(QQmlEngine* engine)
{
    // Uses the manager that `start()` initialised, so this belongs after it.
    ApplicationManager::instance().localizationManager()->setEngine(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("executive"), &executive_);
    engine->rootContext()->setContextProperty(QStringLiteral("urlRecorder"), &urlRecorder_);
    engine->rootContext()->setContextProperty(QStringLiteral("storeFile"), &storeFile_);
    engine->rootContext()->setContextProperty(QStringLiteral("keyboard"), &keyboard_);
    engine->rootContext()->setContextProperty(QStringLiteral("pointer"), &pointer_);
    engine->rootContext()->setContextProperty(QStringLiteral("programClock"), &clock_);
    // The "cloud" object is only exposed when the process signs in.
    if (cloud_)
        engine->rootContext()->setContextProperty(QStringLiteral("cloud"), cloud_.get());
}

void MainWindowHarness::stop()
{
    // Cleanup runs while the process services, which live until exit, are still alive.
    ApplicationManager::instance().cleanup();
}
