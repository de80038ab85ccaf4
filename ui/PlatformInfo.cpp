/*
 * Keeps one process-wide PlatformInfo and finds the main window by exact title among the top-level
 * windows, acting on the first match only.
 */
#include "ui/PlatformInfo.h"

#include <QGuiApplication>
#include <QWindow>

PlatformInfo* PlatformInfo::instance()
{
    // Initialised once, even under concurrent first calls, and never deleted.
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
