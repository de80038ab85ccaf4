// Runs the Qt Quick Test files of this folder (tst_*.qml) against the program's own view
// resources, which velmora_ui compiles in: the tests import "qrc:/Ui", "qrc:/Ui/Themes" and so on as
// the views do, with the program's QML types registered. Any QML warning — a TypeError, a binding
// loop, a missing file — fails the run, even when the test functions themselves passed.

#include "ui/QmlTypes.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQmlError>
#include <QtQuickTest>
#include <atomic>
#include <cstdio>

namespace {

std::atomic<int> qmlWarnings {0};

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        // The program's own fonts, as its start-up adds them.
        QFontDatabase::addApplicationFont(QStringLiteral(":/Ui/Assets/Fonts/Poppins-Bold.ttf"));
        QFontDatabase::addApplicationFont(QStringLiteral(":/Ui/Assets/Fonts/Poppins-Regular.ttf"));
    }

    // Called once per test file, each with its own engine.
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        static const bool registered = (registerQmlTypes(), true);
        (void)registered;
        // Every warning the engine reports (script errors, binding loops, files that cannot be
        // loaded, items' own qmlWarning) counts; the engine still prints it as well.
        QObject::connect(engine, &QQmlEngine::warnings, engine, [](const QList<QQmlError>& warnings) {
            for (const QQmlError& warning : warnings) {
                ++qmlWarnings;
                std::fprintf(stderr, "QML warning (fails the run): %s\n", qPrintable(warning.toString()));
            }
        });
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    Setup setup;
    const int result = quick_test_main_with_setup(argc, argv, "velmora_qml", VELMORA_QML_TEST_DIR, &setup);
    if (qmlWarnings > 0) {
        std::fprintf(stderr, "%d QML warning(s): failing\n", qmlWarnings.load());
        return result != 0 ? result : 1;
    }
    return result;
}

#include "QmlTestMain.moc"
