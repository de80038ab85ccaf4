// Shows views of the configuration program in a window of their own, fed by the recording test
// controllers of tests/qml/fakes, for the screenshot check on a virtual display:
//   velmora_view_scene <scene file> <scene name>
// The scene file gets the name as `sceneName`; the program runs until it is ended.

#include "ui/qml/QmlTypes.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QUrl>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: velmora_view_scene <scene file> <scene name>\n", stderr);
        return 2;
    }
    registerQmlTypes();
    QFontDatabase::addApplicationFont(QStringLiteral(":/Ui/Assets/Fonts/Poppins-Bold.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/Ui/Assets/Fonts/Poppins-Regular.ttf"));

    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("sceneName"), QString::fromLocal8Bit(argv[2]));
    engine.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
