// The registered QML modules as a view sees them: the Qt Quick tests in tests/qml run with the
// program's types registered, each in its own engine, and the program-wide PlatformInfo object
// given to them as `programPlatformInfo` so that they can compare it with what the module gives.
// The user's folders are a private temporary folder, so the application controller a test makes
// reads no shared files.

#include "ui/PlatformInfo.h"
#include "ui/QmlTypes.h"

#include "TempDir.h"

#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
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
    void applicationAvailable() { registerQmlTypes(); }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        info_ = PlatformInfo::instance();
        engine->rootContext()->setContextProperty(QStringLiteral("programPlatformInfo"), info_.data());
    }

    // Runs after the engines are gone: the program's object must have outlived them.
    void cleanupTestCase()
    {
        if (info_.isNull() || info_ != PlatformInfo::instance()) {
            std::fputs("FAIL: the engine deleted the program-wide PlatformInfo object\n", stderr);
            std::_Exit(1);
        }
    }

private:
    std::unique_ptr<testsupport::TempDir> home_;
    testsupport::ScopedEnv env_[3];
    QPointer<PlatformInfo> info_;
};

QUICK_TEST_MAIN_WITH_SETUP(ui_qml_modules, QmlModulesSetup)
#include "QmlModulesTestMain.moc"
