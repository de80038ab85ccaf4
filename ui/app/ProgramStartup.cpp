#include "ui/app/ProgramStartup.h"
#include "ui/qml/SystemSettingsUrlHandler.h"

#include "common/system/DataFolders.h"
#include "common/system/LogManager.h"
#include "platform/desktop/GraphicsDevice.h"
#include "platform/desktop/WindowBackground.h"
#include "platform/files/InstanceLock.h"
#include "platform/process/ModulePath.h"
#include "platform/process/ProcessLauncher.h"
#include "platform/process/TerminationSignal.h"
#include "ui/app/ApplicationManager.h"
#include "ui/app/CommandLineManager.h"
#include "ui/app/LocalizationManager.h"
#include "ui/qml/QmlTypes.h"

#include <QColor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <cstring>
#include <memory>

namespace {

constexpr const char* kBoldFont = ":/Ui/Assets/Fonts/Poppins-Bold.ttf";
constexpr const char* kRegularFont = ":/Ui/Assets/Fonts/Poppins-Regular.ttf";

// SIGTERM (the session's end) leaves the event loop as closing the last window does.
std::unique_ptr<QSocketNotifier> quitOnTermination(QGuiApplication& app)
{
    const int fd = platform::watchTerminationSignal();
    if (fd < 0) {
        logMessage('W', "The end of the session cannot be watched");
        return nullptr;
    }
    auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, &app, [] {
        if (platform::takeTerminationSignal())
            QCoreApplication::quit();
    });
    return notifier;
}

} // namespace

QFont applicationFont(const QStringList& regularFamilies)
{
    QFont font = QGuiApplication::font();
    if (!regularFamilies.isEmpty())
        font.setFamily(regularFamilies.first());
    font.setPointSize(7);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

bool wantsSoftwareRendering(bool hasGraphicsProcessor)
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return false;
    const QByteArray forced = qgetenv("LIBGL_ALWAYS_SOFTWARE");
    return !hasGraphicsProcessor || (!forced.isEmpty() && forced != "0");
}

namespace {

// Colours each Qt Quick window that names its colour before its first frame, as its native
// window is made (QWindow::setVisible makes it, then shows it).
class FirstFramePainter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PlatformSurface
            && static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated) {
            auto* window = qobject_cast<QQuickWindow*>(watched);
            const QVariant colour = watched->property("backgroundBeforeFirstFrame");
            if (window != nullptr && colour.canConvert<QColor>())
                platform::setUndrawnWindowColour(*window, colour.value<QColor>());
        }
        return false;
    }
};

} // namespace

void paintWindowsBeforeFirstFrame(QGuiApplication& application)
{
    application.installEventFilter(new FirstFramePainter(&application));
}

bool startExecutive(platform::InstanceLock& locks, platform::ProcessLauncher& launcher,
                    platform::ModulePath& modulePath)
{
    const std::string folder = executableDir(modulePath);
    if (folder.empty() || locks.isHeld(kExecutiveLockName))
        return false;
    // The folder keeps its trailing separator as the working folder; it names the same folder.
    return launcher.launchDetached(folder + kExecutiveFileName, {}, folder) == 0;
}

int runVelmoraUi(int argc, char** argv, const StartupServices& services)
{
    ApplicationManager& manager = ApplicationManager::instance();
    manager.commandLineManager()->parse(argc, argv);
    if (manager.commandLineManager()->installerMode())
        return 0;

    qputenv("QT_MULTIMEDIA_PREFERRED_PLUGINS", "windowsmediafoundation");
    // Per-monitor DPI awareness is the window system's own business here.

    platform::InstanceLock& locks = services.locks != nullptr ? *services.locks : platform::systemInstanceLock();
    int error = 0;
    switch (locks.take(kProgramLockName, error)) {
    case platform::LockResult::HeldElsewhere:
        logMessage('E', "Application already running!");
        return 0;
    case platform::LockResult::Failed:
        logMessage('W', "The single-instance lock cannot be made: %s", std::strerror(error));
        break;
    case platform::LockResult::Taken:
        break; // held until the process ends
    }

    startExecutive(locks, services.launcher != nullptr ? *services.launcher : platform::systemProcessLauncher(),
                   services.modulePath != nullptr ? *services.modulePath : platform::systemModulePath());

    // Drawing in software, the X platform need not load OpenGL at all (its libraries alone are
    // some 40 MB); the programs this one starts choose for themselves.
    bool withoutOpenGl = false;
    if (wantsSoftwareRendering(platform::hasGraphicsProcessor())) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        withoutOpenGl = !qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION");
        if (withoutOpenGl)
            qputenv("QT_XCB_GL_INTEGRATION", "none");
    }
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QGuiApplication app(argc, argv);
    if (withoutOpenGl)
        qunsetenv("QT_XCB_GL_INTEGRATION");
    const std::unique_ptr<QSocketNotifier> termination = quitOnTermination(app);
    QGuiApplication::setOrganizationName(QStringLiteral("Velmora-Labs"));
    QGuiApplication::setOrganizationDomain(QStringLiteral("Dizediza Dodur Ivezuziru"));

    QFontDatabase::addApplicationFont(QString::fromLatin1(kBoldFont));
    const int regular = QFontDatabase::addApplicationFont(QString::fromLatin1(kRegularFont));
    QGuiApplication::setFont(applicationFont(QFontDatabase::applicationFontFamilies(regular)));

    const SystemSettingsUrlHandler settingsPages;
    QQmlApplicationEngine engine;
    manager.localizationManager()->setEngine(&engine);
    const QUrl rootUrl = services.rootUrl;
    registerQmlTypes();
    // Queued: runs once the event loop has started, so a failed root view ends it at its first turn.
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreated, &app,
        [rootUrl](QObject* object, const QUrl& url) {
            if (object == nullptr && url == rootUrl)
                QCoreApplication::exit(-1);
        },
        Qt::QueuedConnection);
    // Until it has drawn its first frame, the window system shows the root view in its splash
    // screen's colour.
    paintWindowsBeforeFirstFrame(app);
    engine.load(rootUrl);

    manager.init();
    const int result = QGuiApplication::exec();
    manager.cleanup();
    return result;
}
