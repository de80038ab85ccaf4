// The main window's Qt Quick tests (tests/window): the real root view over the real controllers.
// Before any engine exists the program's application manager is made on the test services of
// UiTestSupport.h (the store and settings in a private folder, the IPC client on a scripted
// socket) and started as the program starts it, so the view's ApplicationController is the
// program's. The tests reach:
//   executive    the scripted executive: report([{type, model, ...}]) sends a list of connected
//                devices to the program as the executive does (message type 2);
//   urlRecorder  every URL the views open (nothing leaves the process).
// Any warning an engine reports (a script error, a binding loop, a file that cannot be loaded)
// fails the run, even when every test function passed.

#include "common/ipc/IPCResponseConnectedDevices.h"
#include "ui/QmlTypes.h"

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
    // battery (0), driver (the driver's model code, 0) }.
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
            info.driverDeviceId = d.value("driver", 0).toInt();
            list.addDevice(info);
        }
        sockets_.pushBytes(list.toBytes());
    }

private:
    platform::FakeLocalSocketLayer& sockets_;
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
    int warnings_ = 0;
};

QUICK_TEST_MAIN_WITH_SETUP(ui_main_window, MainWindowSetup)
#include "MainWindowTestMain.moc"
