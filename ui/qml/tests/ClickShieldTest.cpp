// The click shield in a real window under the offscreen platform: a "window" that closes on a
// click and asks for the rest of it to be absorbed lies over a mouse area that counts its clicks.
// Mouse events go in where the desktop's go, with the desktop's times: Qt itself decides which
// press makes a double click (within the double-click interval of the press before, the pointer
// not moved away in between) and sends the double-click event after it.

#include "ui/qml/ClickShield.h"

#include "UiTestRegistry.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStyleHints>
#include <QtTest>
#include <memory>

namespace {

// The window: what lies under is a mouse area in a flickable view (as the main window's tabs and
// tips are), the closing "window" a mouse area over it that hides on a click's release and asks
// for the rest of the click to be absorbed.
const char* const scene = R"(
import QtQuick
import ShieldTest
Window {
    width: 200
    height: 200
    visible: true
    property int presses: 0
    property int releases: 0
    property int clicks: 0
    property int doubleClicks: 0
    property alias shield: shield
    property alias closing: closing
    Flickable {
        anchors.fill: parent
        contentHeight: 400
        MouseArea {
            x: 20; y: 20; width: 100; height: 100
            onPressed: ++presses
            onReleased: ++releases
            onClicked: ++clicks
            onDoubleClicked: ++doubleClicks
        }
    }
    ClickShield { id: shield }
    MouseArea {
        id: closing
        x: 20; y: 20; width: 100; height: 100
        onClicked: { shield.absorbRestOfClick(); visible = false }
    }
}
)";

struct ShieldWindow {
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    // The desktop's clock, in milliseconds; it only goes forward, from one window to the next.
    static inline int time = 1000000;

    ShieldWindow()
    {
        static const int registered = qmlRegisterType<ClickShield>("ShieldTest", 1, 0, "ClickShield");
        Q_UNUSED(registered);
        QQmlComponent component(&engine);
        component.setData(scene, QUrl());
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        if (!window)
            qWarning() << component.errorString();
        time += 10000;
    }
    bool exposed() { return window && QTest::qWaitForWindowExposed(window.get()); }
    int count(const char* name) const { return window->property(name).toInt(); }
    ClickShield* shield() const { return window->property("shield").value<ClickShield*>(); }
    bool closingShown() const { return window->property("closing").value<QQuickItem*>()->isVisible(); }
    void hideClosing() { window->property("closing").value<QQuickItem*>()->setVisible(false); }

    // One mouse event at `at`, `after` milliseconds after the previous one, as the desktop sends it.
    void send(QEvent::Type type, QPoint at, int after)
    {
        time += after;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        qt_handleMouseEvent(window.get(), at, window->mapToGlobal(at), held, button, type, Qt::NoModifier, time);
        QCoreApplication::processEvents();
    }
    // A click: press, and its release 30 ms later.
    void click(QPoint at, int after)
    {
        send(QEvent::MouseButtonPress, at, after);
        send(QEvent::MouseButtonRelease, at, 30);
    }
};

// Longer than the double-click interval.
int apart()
{
    return QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100;
}

} // namespace

class ClickShieldTest : public QObject {
    Q_OBJECT

private slots:
    void theRestOfAClickReachesNothing_data();
    void theRestOfAClickReachesNothing();
    void withoutAskingNothingIsAbsorbed();
};

void ClickShieldTest::theRestOfAClickReachesNothing_data()
{
    QTest::addColumn<QString>("then");   // what follows the closing click
    QTest::addColumn<int>("reached");     // presses that reach the item underneath
    QTest::addColumn<int>("absorbed");    // presses the shield swallowed

    QTest::newRow("a double click's second click") << "second click" << 0 << 1;
    QTest::newRow("a click of its own") << "click" << 1 << 0;
    QTest::newRow("a quick click elsewhere") << "click elsewhere" << 1 << 0;
    QTest::newRow("a drag") << "drag" << 1 << 0;
    QTest::newRow("a click, then a double click") << "click, second click" << 2 << 0;
}

void ClickShieldTest::theRestOfAClickReachesNothing()
{
    QFETCH(QString, then);
    QFETCH(int, reached);
    QFETCH(int, absorbed);

    ShieldWindow w;
    QVERIFY(w.exposed());
    const QPoint at(60, 60);
    w.click(at, 1000);
    QVERIFY(!w.closingShown());
    QVERIFY(w.shield()->armed());

    for (const QString& step : then.split(", ")) {
        if (step == "second click") {
            w.click(at, 60);
        } else if (step == "click") {
            w.click(at, apart());
        } else if (step == "click elsewhere") {
            // Soon enough for a double click, but the pointer went 30 pixels away first.
            w.send(QEvent::MouseMove, at + QPoint(30, 0), 40);
            w.click(at + QPoint(30, 0), 20);
        } else {
            w.send(QEvent::MouseButtonPress, at, apart());
            w.send(QEvent::MouseMove, at + QPoint(20, 0), 20);
            w.send(QEvent::MouseButtonRelease, at + QPoint(20, 0), 20);
        }
    }
    QCOMPARE(w.count("presses"), reached);
    QCOMPARE(w.count("releases"), reached);
    QCOMPARE(w.count("doubleClicks"), then.endsWith("click, second click") ? 1 : 0);
    QCOMPARE(w.shield()->absorbedPresses(), absorbed);
    QVERIFY(!w.shield()->armed());

    // Whatever came of it, the next click is the user's.
    const int clicks = w.count("clicks");
    w.click(at, apart());
    QCOMPARE(w.count("presses"), reached + 1);
    QCOMPARE(w.count("clicks"), clicks + 1);
}

void ClickShieldTest::withoutAskingNothingIsAbsorbed()
{
    ShieldWindow w;
    QVERIFY(w.exposed());
    const QPoint at(60, 60);
    // A window that closes without asking leaves the second press to what was under it.
    w.hideClosing();
    w.click(at, 1000);
    w.click(at, 60);
    QCOMPARE(w.count("presses"), 2);
    QCOMPARE(w.count("doubleClicks"), 1);
    QCOMPARE(w.shield()->absorbedPresses(), 0);
}

VELMORA_REGISTER_QT_TEST(ClickShieldTest)
#include "ClickShieldTest.moc"
