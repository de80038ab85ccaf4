/*
 * Checks URLs for the views, builds the file dialog's program filter from the platform suffix, and
 * brings the main window forward by finding it among the top-level windows by its title.
 */
#include "ui/qml/PlatformInfo.h"

#include <QGuiApplication>
#include <QUrl>
#include <QWindow>

QString localPathFromFileUrl(const QString& url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!parsed.isValid() || !parsed.isLocalFile())
        return {};
    return parsed.toLocalFile();
}

bool isWebUrl(const QString& url)
{
    // Strict mode turns down text with characters that tolerant parsing would repair; trimming
    // first lets surrounding spaces through.
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.isRelative())
        return false;
    const QString scheme = parsed.scheme(); // QUrl keeps schemes in lower case
    // A URL such as "http:page" parses with a scheme but an empty host, so it is turned down.
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !parsed.host().isEmpty();
}

PlatformInfo* PlatformInfo::instance()
{
    static PlatformInfo* info = new PlatformInfo();
    return info;
}

void PlatformInfo::showAppWindow()
{
    const QString title = QString::fromLatin1(kMainWindowTitle);
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->title() != title)
            continue;
        window->showMinimized();
        window->show();
        window->raise();
        window->requestActivate();
        return;
    }
}

QString PlatformInfo::executableNameFilter(const QString& description) const
{
    return description + QStringLiteral(" (*") + QString::fromLatin1(kExecutableSuffix) + QLatin1Char(')');
}
