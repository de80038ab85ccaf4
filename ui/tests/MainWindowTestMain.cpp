// The main window's Qt Quick tests (tests/window): the real root view over the real controllers.
// Before any engine exists the program's application manager is made on the test services of
// UiTestSupport.h (the store and settings in a private folder, the IPC client on a scripted
// socket) and started as the program starts it, so the view's ApplicationController is the
// program's. The tests reach:
//   executive    the scripted executive: report([{type, model, ...}]) sends a list of connected
//                devices to the program as the executive does (message type 2);
//                sentMessages(type) reads back what the program sent it of one message type;
//   urlRecorder  every URL the views open (nothing leaves the process);
//   storeFile    setSaving(false) makes every save of the preferences file fail (a folder stands
//                where the file goes) until setSaving(true).
// Any warning an engine reports (a script error, a binding loop, a file that cannot be loaded)
// fails the run, even when every test function passed.

#include "common/ipc/IPCDevFirmwareCommand.h"
#include "common/ipc/IPCFrameReassembler.h"
#include "common/ipc/IPCResponseConnectedDevices.h"
#include "common/system/DataFolders.h"
#include "ui/qml/QmlTypes.h"

#include "UiTestSupport.h"
#include "qml/ViewTestSupport.h"

#include <QFontDatabase>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlError>
#include <QVariantList>
#include <QVariantMap>
#include <QtQuickTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

// The executive's side of the program's socket.
class ScriptedExecutive : public QObject {
    Q_OBJECT

public:
    explicit ScriptedExecutive(platform::FakeLocalSocketLayer& sockets)
        : sockets_(sockets)
    {
    }

    // Each entry: { type, model, uuid (default "100" + index), wired (true), firmware (0),
    // battery (0), dpi (0), driver (the driver's model code, 0) }.
    Q_INVOKABLE void report(const QVariantList& devices)
    {
        IPCResponseConnectedDevices list;
        for (qsizetype i = 0; i < devices.size(); ++i) {
            const QVariantMap d = devices[i].toMap();
            ConnectedDeviceInfo info(d.value("type").toInt(), d.value("model").toInt(), d.value("wired", true).toBool(),
                                     d.value("uuid", QStringLiteral("100%1").arg(i)).toString().toStdString(),
                                     "dummy", "dummy");
            info.firmwareVersion = d.value("firmware", 0).toInt();
            info.batteryLevel = d.value("battery", 0).toInt();
            info.dpiLevel = d.value("dpi", 0).toInt();
            info.driverDeviceId = d.value("driver", 0).toInt();
            list.addDevice(info);
        }
        sockets_.pushBytes(list.toBytes());
    }

    // The messages of one type the program has sent so far, oldest first: for a text message
    // (types 2 and 3, the preference documents) its text; for a device command (type 5)
    // { device, command: [bytes] }; for the others the type alone.
    Q_INVOKABLE QVariantList sentMessages(int type) const
    {
        IPCFrameReassembler frames;
        for (const auto& sent : sockets_.record().sends)
            frames.append(sent.second.data(), sent.second.size());
        QVariantList messages;
        for (auto frame = frames.next(); !frame.empty(); frame = frames.next()) {
            IPCMessage header;
            if (!header.fromBytes(frame.data(), frame.size()) || header.type() != type)
                continue;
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
                messages.append(QString::fromUtf8(text, static_cast<qsizetype>(strnlen(text, size))));
            } else {
                messages.append(type);
            }
        }
        return messages;
    }

private:
    platform::FakeLocalSocketLayer& sockets_;
};

// The user's preferences file, which the tests can make impossible to save.
class StoreFile : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE void setSaving(bool possible)
    {
        namespace fs = std::filesystem;
        const fs::path file = defaultPreferencesPath();
        const fs::path aside = file.string() + ".aside";
        std::error_code ec;
        if (!possible && !fs::is_directory(file)) {
            fs::rename(file, aside, ec); // may not exist yet
            fs::create_directories(file / "blocked");
        } else if (possible && fs::is_directory(file)) {
            fs::remove_all(file);
            fs::rename(aside, file, ec);
        }
    }
};

// The program's manager lives until the process ends and uses these to the last: they are made
// before it and so go after it.
uitest::Services& testServices()
{
    static uitest::Services services;
    return services;
}

class MainWindowSetup : public QObject {
    Q_OBJECT

public:
    MainWindowSetup()
        : services_(testServices())
        , env_ {{"HOME", services_.dir.str()},
                {"XDG_DATA_HOME", (services_.dir / "data").string()},
                {"XDG_CONFIG_HOME", (services_.dir / "config").string()}}
    {
    }

public slots:
    void applicationAvailable()
    {
        registerQmlTypes();
        QFontDatabase::addApplicationFont(QStringLiteral(":/Ui/Assets/Fonts/Poppins-Bold.ttf"));
        QFontDatabase::addApplicationFont(QStringLiteral(":/Ui/Assets/Fonts/Poppins-Regular.ttf"));
        ApplicationManager::setInstanceServices(services_.managerServices());
        ApplicationManager& app = ApplicationManager::instance();
        app.init();
        // Connected: the program asked for the devices and sent its preferences.
        if (!services_.sockets.waitUntil([](const auto& r) { return r.sends.size() >= 2; })) {
            std::fputs("FAIL: the program did not connect to the scripted executive\n", stderr);
            std::_Exit(1);
        }
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("executive"), &executive_);
        engine->rootContext()->setContextProperty(QStringLiteral("urlRecorder"), &urlRecorder_);
        engine->rootContext()->setContextProperty(QStringLiteral("storeFile"), &storeFile_);
        QObject::connect(engine, &QQmlEngine::warnings, engine,
                         [this](const QList<QQmlError>& warnings) { warnings_ += static_cast<int>(warnings.size()); });
    }

    void cleanupTestCase()
    {
        ApplicationManager::instance().cleanup();
        if (warnings_ > 0) {
            std::fprintf(stderr, "FAIL: %d QML warning(s), printed above\n", warnings_);
            std::_Exit(1);
        }
    }

private:
    uitest::Services& services_;
    testsupport::ScopedEnv env_[3];
    ScriptedExecutive executive_ {services_.sockets};
    UrlRecorder urlRecorder_;
    StoreFile storeFile_;
    int warnings_ = 0;
};

QUICK_TEST_MAIN_WITH_SETUP(ui_main_window, MainWindowSetup)
#include "MainWindowTestMain.moc"
