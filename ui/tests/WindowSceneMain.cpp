// Shows the real main window over the program's own controllers (MainWindowHarness.h: a scripted
// executive, the test services) in one scene, for the screenshot check on a virtual display:
//   velmora_window_scene <scene file> <scene name>
// The scene file gets the name as `sceneName` and the harness's objects; it makes the window and
// drives it into the scene. The program runs until it is ended.

#include "MainWindowHarness.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QUrl>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: velmora_window_scene <scene file> <scene name>\n", stderr);
        return 2;
    }
    MainWindowHarness harness;
    if (!harness.start())
        return 1;
    int status = 1;
    {
        QQmlApplicationEngine engine;
        harness.expose(&engine);
        engine.rootContext()->setContextProperty(QStringLiteral("sceneName"), QString::fromLocal8Bit(argv[2]));
        engine.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
        if (!engine.rootObjects().isEmpty())
            status = QGuiApplication::exec();
    }
    harness.stop();
    return status;
}
