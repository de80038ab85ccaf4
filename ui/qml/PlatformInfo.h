#pragma once
// Which system the program runs on, as the views and the web services know it, and bringing the
// main window to the front (after the sign-in in the browser). The web services' contract knows
// the program as the Windows build ("Win", type 0), and so it reports itself here too.

#include <QObject>
#include <QString>

// The suffix of program files on this platform ("*.exe" on Windows; none here).
inline constexpr const char* kExecutableSuffix = "";

// The local path a file dialog's URL names ("file:///home/u/a%20b.bin" -> "/home/u/a b.bin"), with
// its percent-escapes decoded; an empty text for a URL that names no local file (another scheme,
// or a bare path).
QString localPathFromFileUrl(const QString& url);

// Whether `url` is a web address the views may hand to the system's URL handler: an http or https
// URL (the scheme in any letter case) with a host. Text from the web services (a notification's
// link) is opened only then; "file:", "javascript:", "mailto:" and the like are not.
bool isWebUrl(const QString& url);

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

    // For the views' file dialogs: the chosen file's local path (localPathFromFileUrl), and the name
    // filter of program files, `description` followed by the pattern of this platform's program
    // files ("Executable file (*)" here).
    Q_INVOKABLE QString localPathFromUrl(const QString& url) const { return localPathFromFileUrl(url); }
    Q_INVOKABLE QString executableNameFilter(const QString& description) const;
    // Whether `path` names a file on this computer (an absolute path; nothing is run or opened),
    // for the note under the views' program path fields.
    Q_INVOKABLE bool programExists(const QString& path) const;
    // For links that come from the web services (isWebUrl).
    Q_INVOKABLE bool isWebLink(const QString& url) const { return isWebUrl(url); }

    // Offered to the view that announces a finished update; restarting is left to the user.
    Q_INVOKABLE void restartComputer() {}

signals:
    void platformTypeChanged();
    // A link of the views asked for the system settings page `page` ("ms-settings:…"), which this
    // computer does not have (SystemSettingsUrlHandler); the main window tells the user.
    void systemSettingsPageMissing(QString page);

private:
    PlatformInfo() = default;
};
