// Preloaded into the configuration program by its start benchmark (LD_PRELOAD): watches the real
// program without changing it. With $VELMORA_WATCH_REPORT naming a file it appends one line per
// event, "<event> <CLOCK_MONOTONIC nanoseconds>":
//   loaded        the program's libraries are loaded (this library's constructor);
//   application   the application object exists;
//   root-loaded   the root view is created;
//   event-loop    the event loop's first turn (the program's services are started);
//   exposed       the window system shows the root window (asks for its first frame);
//   first-frame   the root window's first frame is on the screen;
//   connected N   the program counts N connected devices (each change of the count, from the
//                 window's exposure on; "connected N" names the event, so its last time is kept).
// With $VELMORA_WATCH_WALK set it also reads commands on standard input: "walk N" opens and closes
// every pop-up window and page of the main window N times through the window's own functions,
// waiting for each state to be drawn, then appends "walked T <ns>", T the cycles walked so far.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

// Set by the library's constructor, which may run before any C++ initialiser of this file.
char reportPath[4096];
std::mutex reportLock; // constant-initialised

long long monotonicNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Appends one line (any thread; the render thread reports the frame).
void report(const std::string& event)
{
    const long long at = monotonicNanoseconds();
    const std::lock_guard<std::mutex> lock(reportLock);
    if (FILE* file = std::fopen(reportPath, "a")) {
        std::fprintf(file, "%s %lld\n", event.c_str(), at);
        std::fclose(file);
    }
}

// Every step opens or closes one view; a step that returns false is asked again after the next
// frame (what it needs is still on its way, e.g. a macro the store has not reported yet). The
// watch calls frameShown() after every frame the window shows.
const char* const kWalkerQml = R"QML(
import QtQuick
import QuickFlux 1.0
import "qrc:/Ui/Actions"

QtObject {
    id: walker
    property var window: null
    property var tabList: null
    property int cycles: 0
    property int step: 0
    property int waits: 0
    signal finished()

    readonly property var families: [1, 17, 21]   // a mouse, the full-size keyboard, the touchpad

    function app() { return window.appController }
    function selectAndOpenButton(model) {
        app().setSelectedProductByType(model)
        const device = app().selectedDeviceController
        if (!device || device.listButtons.length === 0)
            return false
        let button = null
        for (let index = 0; index < device.listButtons.length && !button; ++index)
            button = device.listButtons[index]
        if (!button)
            return false
        button.prepareForButtonEdit()
        window.showButtonsActionsWindow(button)
        return true
    }
    function macroGroup() {
        let macro = app().getMacroController("Walk")
        if (!macro) {
            if (app().listMacroNames.indexOf("Walk") < 0)
                app().addMacro("Walk")
            return null
        }
        if (macro.listMacroGroupControllers.length === 0) {
            macro.addNewMacroGroup()
            return null
        }
        return macro.listMacroGroupControllers[0]
    }

    property var steps: [
        () => { window.openLanguageSelectionWindow(); return true },
        () => { window.hideLanguageSelectionWindow(); return true },
        () => { window.openSettingsWindow(); return true },
        () => { window.hideSettingsWindow(); return true },
        () => { window.openLoginWindow(); return true },
        () => { window.closeLoginWindow(); return true },
        () => { window.showNotificationBar(0); return true },
        () => { window.hideNotificationBar(); return true },
        () => { window.showThemeSwitcher(); return true },
        () => { window.hideThemeSwitcher(); return true },
        () => { window.showAddNewAppConfigurationContextWindow(); return true },
        () => { window.hideAddNewAppConfigurationContextWindow(); return true },
        () => { window.showYesNoAlert("?", null, null); return true },
        () => { window.hideYesNoAlert(); return true },
        () => { window.showResetConfirmation("!", "Ok", null); return true },
        () => { window.hideResetConfirmation(); return true },
        () => { window.showProgressAlert("%", "Ok", 500, null); return true },
        () => { window.hideProgressAlert(); return true },
        () => { window.showFirmwareUpdateWindow(app().listDeviceControllers[0]); return true },
        () => { window.hideFirmwareUpdateWindow(); return true },
        () => selectAndOpenButton(families[0]),
        () => { const group = macroGroup(); if (!group) return false
                group.generateNewMacroActionInEdit()
                window.showMacroActionWindow(group.editMacroAction, group); return true },
        () => { window.hideMacroActionWindow(); return true },
        () => { window.hideButtonsActionsWindow(); return true },
        () => selectAndOpenButton(families[1]),
        () => { window.hideButtonsActionsWindow(); return true },
        () => selectAndOpenButton(families[2]),
        () => { window.hideButtonsActionsWindow(); return true },
        () => { window.resetToDefaultSelectedConfigurationForSelectedDevice(); return true },
        () => { AppDispatcher.dispatch(UiActionsTypes.closeCurrentAlertBox); return true },
        () => { tabList.currentIndex = 0; return true },
        () => { tabList.currentIndex = 2; return true },
        () => { tabList.currentIndex = 3; return true },
        () => { tabList.currentIndex = 4; return true },
        () => { tabList.currentIndex = 1; return true }
    ]

    function start(count) {
        cycles = count
        step = 0
        waits = 0
        next()
    }
    // Runs the current step; the next one follows the frame that shows it.
    function next() {
        if (cycles <= 0) {
            finished()
            return
        }
        let done = false
        try {
            done = steps[step]()
        } catch (error) {
            console.warn("walk: step " + step + ": " + error)
            done = true
        }
        if (done) {
            waits = 0
            step = step + 1
            if (step === steps.length) {
                step = 0
                cycles = cycles - 1
            }
        } else if (++waits > 500) {
            console.warn("walk: step " + step + " never became possible")
            step = step + 1
        }
        waitingForFrame = true
        window.update()
        retry.restart()
    }
    property bool waitingForFrame: false
    function frameShown() {
        if (waitingForFrame) {
            waitingForFrame = false
            retry.stop()
            Qt.callLater(next)
        }
    }
    // A state that changes nothing on the screen may draw no frame.
    property var retry: Timer {
        interval: 200
        onTriggered: { walker.waitingForFrame = false; walker.next() }
    }
}
)QML";

class Watch : public QObject {
    Q_OBJECT

public:
    Watch()
    {
        qApp->installEventFilter(this);
        // Runs at the event loop's first turn.
        QTimer::singleShot(0, this, [] { report("event-loop"); });
        if (!qEnvironmentVariableIsEmpty("VELMORA_WATCH_WALK")) {
            commands_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
            QObject::connect(commands_, &QSocketNotifier::activated, this, [this] { readCommand(); });
        }
    }

public slots:
    void walked() { report("walked " + std::to_string(walked_)); }

    void devicesUpdated()
    {
        const int count = appController_ != nullptr ? appController_->property("countConnectedDevices").toInt() : -1;
        if (count != connected_) {
            connected_ = count;
            report("connected " + std::to_string(count));
        }
    }

protected:
    // The first event that reaches a Qt Quick window: the root view is created.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (root_ == nullptr && watched->isWindowType()) {
            if (auto* window = qobject_cast<QQuickWindow*>(watched))
                watchRoot(window);
        }
        if (watched == root_ && event->type() == QEvent::Expose && !exposed_) {
            exposed_ = true;
            report("exposed");
            followDevices();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watchRoot(QQuickWindow* window)
    {
        root_ = window;
        if (QQmlEngine* engine = qmlEngine(window)) {
            if (auto* application = qobject_cast<QQmlApplicationEngine*>(engine))
                QObject::connect(application, &QQmlApplicationEngine::objectCreated, this, [] { report("root-loaded"); });
        }
        // On the render thread, the moment the frame is handed to the window system.
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
            static bool first = true;
            if (first) {
                first = false;
                report("first-frame");
            }
        }, Qt::DirectConnection);
        // On this thread, for the walk.
        QObject::connect(window, &QQuickWindow::frameSwapped, this, [this] {
            if (walker_ != nullptr)
                QMetaObject::invokeMethod(walker_, "frameShown");
        }, Qt::QueuedConnection);
    }

    // The application controller's count of connected devices, through its signal.
    void followDevices()
    {
        appController_ = root_->property("appController").value<QObject*>();
        if (appController_ == nullptr)
            return;
        QObject::connect(appController_, SIGNAL(connectedDevicesUpdated()), this, SLOT(devicesUpdated()));
        devicesUpdated();
    }

    void readCommand()
    {
        char line[64] = {};
        const ssize_t got = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (got <= 0) {
            commands_->setEnabled(false);
            return;
        }
        int count = 0;
        if (std::sscanf(line, "walk %d", &count) == 1 && count > 0 && root_ != nullptr)
            walk(count);
    }

    void walk(int count)
    {
        if (walker_ == nullptr) {
            QQmlEngine* engine = qmlEngine(root_);
            if (engine == nullptr)
                return;
            QQmlComponent component(engine);
            component.setData(kWalkerQml, QUrl(QStringLiteral("qrc:/walk/Walker.qml")));
            walker_ = component.create();
            if (walker_ == nullptr) {
                std::fprintf(stderr, "walk: %s\n", qPrintable(component.errorString()));
                return;
            }
            walker_->setProperty("window", QVariant::fromValue<QObject*>(root_));
            walker_->setProperty("tabList", QVariant::fromValue<QObject*>(root_->findChild<QObject*>("tabList")));
            QObject::connect(walker_, SIGNAL(finished()), this, SLOT(walked()));
        }
        walked_ += count;
        QMetaObject::invokeMethod(walker_, "start", Q_ARG(QVariant, count));
    }

    QQuickWindow* root_ = nullptr;
    bool exposed_ = false;
    QSocketNotifier* commands_ = nullptr;
    QObject* walker_ = nullptr;
    int walked_ = 0;
    QObject* appController_ = nullptr;
    int connected_ = -1;
};

void startWatching()
{
    report("application");
    new Watch; // lives as long as the process
}

} // namespace

__attribute__((constructor)) static void watchLoaded()
{
    // Only the configuration program itself is watched (a wrapper that starts it, such as timeout,
    // loads this library too); the programs it starts (the executive) run without the library.
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    const char* name = length > 0 ? std::strrchr(self, '/') : nullptr;
    if (name == nullptr || std::strcmp(name + 1, "velmoraUi") != 0)
        return;
    unsetenv("LD_PRELOAD");
    if (const char* path = std::getenv("VELMORA_WATCH_REPORT"))
        std::snprintf(reportPath, sizeof reportPath, "%s", path);
    if (reportPath[0] == '\0')
        return;
    report("loaded");
    qAddPreRoutine(startWatching);
}

#include "ProgramWatch.moc"
