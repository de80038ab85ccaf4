// The main window's Qt Quick tests (tests/window): the real root view over the real controllers,
// in the surroundings of MainWindowHarness.h (the program's application manager on a scripted
// executive, started before any engine exists; `executive`, `urlRecorder` and `storeFile` for the
// tests). Any warning an engine reports (a script error, a binding loop, a file that cannot be
// loaded) fails the run, even when every test function passed.

#include "MainWindowHarness.h"

#include <QQmlEngine>
#include <QQmlError>
#include <QtQuickTest>
#include <cstdio>
#include <cstdlib>

class MainWindowSetup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        if (!harness_.start())
            std::_Exit(1);
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        harness_.expose(engine);
        QObject::connect(engine, &QQmlEngine::warnings, engine,
                         [this](const QList<QQmlError>& warnings) { warnings_ += static_cast<int>(warnings.size()); });
    }

    void cleanupTestCase()
    {
        harness_.stop();
        if (warnings_ > 0) {
            std::fprintf(stderr, "FAIL: %d QML warning(s), printed above\n", warnings_);
            std::_Exit(1);
        }
    }

private:
    MainWindowHarness harness_;
    int warnings_ = 0;
};

QUICK_TEST_MAIN_WITH_SETUP(ui_main_window, MainWindowSetup)
#include "MainWindowTestMain.moc"
