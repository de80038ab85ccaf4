#pragma once
// Start-up of the configuration program, from the command line to the event loop.

#include <QFont>
#include <QStringList>
#include <QUrl>

class QGuiApplication;

namespace platform {
class InstanceLock;
class ModulePath;
class ProcessLauncher;
} // namespace platform

// The configuration program's single-instance lock, and the executive's (held while it runs).
inline constexpr const char* kProgramLockName = "VelmoraNewSoftwareApp";
inline constexpr const char* kExecutiveLockName = "VelmoraLabsAgentMutex";
// The executive's program file, in the configuration program's own folder.
inline constexpr const char* kExecutiveFileName = "VelmoraLabsExecutive2";
inline constexpr const char* kRootViewUrl = "qrc:/Ui/main.qml";

struct StartupServices {
    platform::InstanceLock* locks = nullptr;       // the system's when null
    platform::ProcessLauncher* launcher = nullptr; // the system's when null
    platform::ModulePath* modulePath = nullptr;    // the system's when null
    QUrl rootUrl = QUrl(QString::fromLatin1(kRootViewUrl), QUrl::TolerantMode);
};

// The program's entry, with argc and argv as main received them. In order:
//  1. the command line (ApplicationManager::instance() is built first); installer actions run;
//  2. installer mode ends here with 0, before anything else is touched;
//  3. the single-instance lock: when another configuration program holds it, 'E' "Application
//     already running!" and 0; a lock that cannot be made is logged 'W' and start-up goes on;
//  4. the executive is started when it does not run;
//  5. the renderer (wantsSoftwareRendering); the application object, its names and fonts; the
//     QML engine and its types; the root view, in its colour from its appearance on
//     (paintWindowsBeforeFirstFrame);
//  6. ApplicationManager::init, the event loop (which SIGTERM ends as closing the last window
//     does), ApplicationManager::cleanup.
// Returns the event loop's result, or -1 when the root view could not be created.
int runVelmoraUi(int argc, char** argv, const StartupServices& services = {});

// Starts the executive from the program's own folder, without arguments and in that folder,
// unless its lock is held. Nothing when the folder is unknown; a failed start is not reported.
// True when a start was made.
bool startExecutive(platform::InstanceLock& locks, platform::ProcessLauncher& launcher,
                    platform::ModulePath& modulePath);

// Whether the views are drawn by Qt Quick's software renderer rather than its default (OpenGL
// here): yes without a graphics processor, where OpenGL would run on the CPU through the
// driver's rasteriser, costing some 130 MB more and a slower first frame for the same pictures.
// LIBGL_ALWAYS_SOFTWARE set (to anything but "0") counts as no graphics processor; a back-end the
// user chose (QT_QUICK_BACKEND or QSG_RHI_BACKEND set) stands.
bool wantsSoftwareRendering(bool hasGraphicsProcessor);

// The application font: the first of the regular font's families (the default family when the
// font provided none), 7 points, default weight, not italic.
QFont applicationFont(const QStringList& regularFamilies);

// From now on, each Qt Quick window whose property "backgroundBeforeFirstFrame" names a colour
// gets that colour as what the window system shows of it until it has drawn itself
// (platform::setUndrawnWindowColour), as its native window is made, before it is shown: the root
// view appears in its splash screen's colour at once, not over whatever lay under it until its
// first frame. Windows without the property are left as they are. Watches the application's
// events (`application` owns the watcher); call it before the root view is loaded.
void paintWindowsBeforeFirstFrame(QGuiApplication& application);
