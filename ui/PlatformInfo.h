#pragma once
// Which system the program runs on, as the views and the web services know it, and bringing the
// main window to the front (after the sign-in in the browser). The web services' contract knows
// the program as the Windows build ("Win", type 0), and so it reports itself here too.

#include <QObject>
#include <QString>

class PlatformInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(PlatformType platformType READ platformType NOTIFY platformTypeChanged)

public:
    enum PlatformType {
        Windows = 0,
        MacOS = 1,
    };
    Q_ENUM(PlatformType)

    // The title of the main window.
    static constexpr const char* kMainWindowTitle = "Velmora Personalization App";

    // The program-wide object, created on first use and never deleted; the QML singleton too.
    static PlatformInfo* instance();

    // The platform text sent to the web services.
    static QString platformName() { return QStringLiteral("Win"); }
    PlatformType platformType() const { return Windows; }

    // Shows the first top-level window titled exactly kMainWindowTitle (letter case counts):
    // restored from minimized, raised and activated. Nothing without such a window.
    static void showAppWindow();

    // Offered to the view that announces a finished update; restarting is left to the user.
    Q_INVOKABLE void restartComputer() {}

signals:
    void platformTypeChanged();

private:
    PlatformInfo() = default;
};
