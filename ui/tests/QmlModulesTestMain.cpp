// The registered QML modules and the views as they see them: the Qt Quick tests in tests/qml run
// with the program's types registered and its fonts added, each in its own engine, against the
// view resources velmora_ui compiles in (a test imports "qrc:/Ui", "qrc:/Ui/Widgets" and so on),
// and with the program-wide PlatformInfo object given to them as `programPlatformInfo` so that
// they can compare it with what the module gives. The user's folders are a private temporary
// folder, so the application controller a test makes reads no shared files. Any warning an engine
// reports (a script error, a binding loop, a file that cannot be loaded) fails the run, even when
// every test function passed. Links the views open land in `urlRecorder` (no URL leaves the
// process), and `alertProducer` raises alerts as program code does (tests/qml/ViewTestSupport.h);
// `flashBench` gives a device controller that flashes with the stand-in tool (tests/qml/FlashBench.h).

#include "ui/qml/PlatformInfo.h"
#include "ui/qml/QmlTypes.h"

#include "TempDir.h"
#include "qml/FlashBench.h"
#include "qml/ViewTestSupport.h"

#include <QFontDatabase>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlError>
#include <QtQuickTest>
#include <cstdio>
#include <cstdlib>

class QmlModulesSetup : public QObject {
    Q_OBJECT

public:
    QmlModulesSetup()
        : home_(std::make_unique<testsupport::TempDir>())
        , env_ {{"HOME", home_->str()},
                {"XDG_DATA_HOME", (*home_ / "data").string()},
                {"XDG_CONFIG_HOME", (*home_ / "config").string()}}
    {
    }

public slots:
    void applicationAvailable()
    {
        registerQmlTypes();
        // The program's fonts, as its start-up adds them.
        QFontDatabase::addApplicationFont(QStringLiteral(":/Ui/Assets/Fonts/Poppins-Bold.ttf"));
        QFontDatabase::addApplicationFont(QStringLiteral(":/Ui/Assets/Fonts/Poppins-Regular.ttf"));
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        info_ = PlatformInfo::instance();
        engine->rootContext()->setContextProperty(QStringLiteral("programPlatformInfo"), info_.data());
        engine->rootContext()->setContextProperty(QStringLiteral("urlRecorder"), &urlRecorder_);
        engine->rootContext()->setContextProperty(QStringLiteral("alertProducer"), &alertProducer_);
        engine->rootContext()->setContextProperty(QStringLiteral("flashBench"), &flashBench_);
        // The engine still prints each warning; counting it makes the run fail.
        QObject::connect(engine, &QQmlEngine::warnings, engine, [this](const QList<QQmlError>& warnings) {
            warnings_ += static_cast<int>(warnings.size());
        });
    }

    // Runs after the engines are gone: the program's object must have outlived them.
    void cleanupTestCase()
    {
        if (info_.isNull() || info_ != PlatformInfo::instance()) {
            std::fputs("FAIL: the engine deleted the program-wide PlatformInfo object\n", stderr);
            std::_Exit(1);
        }
        if (warnings_ > 0) {
            std::fprintf(stderr, "FAIL: %d QML warning(s), printed above\n", warnings_);
            std::_Exit(1);
        }
    }

private:
    std::unique_ptr<testsupport::TempDir> home_;
    testsupport::ScopedEnv env_[3];
    QPointer<PlatformInfo> info_;
    UrlRecorder urlRecorder_;
    AlertProducer alertProducer_;
    FlashBench flashBench_;
    int warnings_ = 0;
};

QUICK_TEST_MAIN_WITH_SETUP(ui_qml_modules, QmlModulesSetup)
#include "QmlModulesTestMain.moc"
