// The program's window before its first frame, on the X window system (run on a virtual display by
// tests/x11_test.sh): from the moment it appears it shows the colour its root view names, not the
// screen under it, and then what it draws.

#include "ui/app/ProgramStartup.h"

#include <QColor>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QtTest>
#include <optional>

namespace {

// A frameless, see-through window at (40, 40), 200 × 120, drawn all in #30c040, that names
// `before` as its colour before its first frame.
QByteArray windowSource(const QString& before)
{
    return QStringLiteral("import QtQuick\n"
                          "Window {\n"
                          "    x: 40; y: 40; width: 200; height: 120; visible: true\n"
                          "    flags: Qt.FramelessWindowHint | Qt.Window\n"
                          "    color: \"transparent\"\n"
                          "    readonly property color backgroundBeforeFirstFrame: \"%1\"\n"
                          "    Rectangle { anchors.fill: parent; color: \"#30c040\" }\n"
                          "}\n")
        .arg(before)
        .toUtf8();
}

// The screen's colour at (x, y), as the window system shows it now.
QColor screenAt(int x, int y)
{
    return QColor(QGuiApplication::primaryScreen()->grabWindow(0, x, y, 1, 1).toImage().pixel(0, 0));
}

} // namespace

class FirstFrameTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void theWindowShowsItsColourUntilItsFirstFrame();
};

void FirstFrameTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the X window system");
    // As on a machine without a graphics processor.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

void FirstFrameTest::theWindowShowsItsColourUntilItsFirstFrame()
{
    const QColor colour("#c03040");
    const QPoint middle(140, 100);
    QVERIFY2(screenAt(middle.x(), middle.y()) != colour, "the screen is already of the window's colour");

    paintWindowsBeforeFirstFrame(*qGuiApp);
    // The screen the moment the window appears, as the engine makes it: it has drawn no frame yet
    // (that takes a later turn of the event loop).
    std::optional<QColor> atAppearance;
    QQmlApplicationEngine engine;
    connect(&engine, &QQmlApplicationEngine::objectCreated, this, [&](QObject* object) {
        if (auto* window = qobject_cast<QQuickWindow*>(object); window != nullptr && window->isVisible())
            atAppearance = screenAt(middle.x(), middle.y());
    });
    engine.loadData(windowSource(colour.name()));
    QCOMPARE(engine.rootObjects().size(), 1);
    QVERIFY(atAppearance.has_value());
    QCOMPARE(*atAppearance, colour);
    // Then its own drawing.
    QTRY_COMPARE(screenAt(middle.x(), middle.y()), QColor("#30c040"));
}

QTEST_MAIN(FirstFrameTest)
#include "FirstFrameTest.moc"
