// The configuration program's root view "qrc:/Ui/main.qml" with its controllers (the program's
// application manager on the large preference document, an IPC client no executive answers),
// from loading to its first frame drawn offscreen; the engine's destruction is not timed.
// Targets on the development machine: under 1 s to the first frame, and under 120 MB resident
// memory after it (counter "rss_MB").
#include "ui/qml/QmlTypes.h"

#include "UiBenchSupport.h"

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

QGuiApplication& guiApplication()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ui_main_window_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt Quick's own statics go at exit and still need it then.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

// The program's application manager and its services, made once: the manager lives to the end of
// the process, and these are made before it so that they go after it.
struct Rig {
    Rig()
    {
        registerQmlTypes();
        QFontDatabase::addApplicationFont(QStringLiteral(":/Ui/Assets/Fonts/Poppins-Bold.ttf"));
        QFontDatabase::addApplicationFont(QStringLiteral(":/Ui/Assets/Fonts/Poppins-Regular.ttf"));
        ApplicationManager::setInstanceServices(
            data.managerServices(IPCClientServices {&sockets, &sleeper, [] { return std::string("/bench/vlmlisten"); }}));
        ApplicationManager::instance();
    }
    ~Rig() { sleeper.release(); }

    uibench::LargeDocumentStore data;
    platform::FakeLocalSocketLayer sockets;
    platform::FakeSleeper sleeper;
};

void rig()
{
    guiApplication();
    static Rig r;
}

double residentMegabytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_MainWindowToFirstFrame(benchmark::State& state)
{
    rig();
    for (auto _ : state) {
        auto engine = std::make_unique<QQmlApplicationEngine>();
        engine->load(QUrl(QStringLiteral("qrc:/Ui/main.qml")));
        auto* window = engine->rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine->rootObjects().first());
        if (window == nullptr) {
            state.SkipWithError("the root view did not load");
            break;
        }
        bool drawn = false;
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&drawn] { drawn = true; });
        QElapsedTimer guard;
        guard.start();
        while (!drawn && guard.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!drawn) {
            state.SkipWithError("no frame within 30 s");
            break;
        }

        state.PauseTiming();
        state.counters["rss_MB"] = residentMegabytes();
        engine.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainWindowToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
