// The click shield in a real window under the offscreen platform: a "window" item that closes on
// a click and asks for the rest of it to be absorbed lies over an item that counts its clicks.
// Mouse events go to the window as Qt delivers them: a double click's second press is followed at
// once by the double-click event.

#include "ui/qml/ClickShield.h"

#include "UiTestRegistry.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQuickWindow>
#include <QtTest>

namespace {

// Counts the presses and the releases that reach it.
class Counter : public QQuickItem {
public:
    explicit Counter(QQuickItem* parent) : QQuickItem(parent) { setAcceptedMouseButtons(Qt::AllButtons); }
    int presses = 0;
    int releases = 0;
    int doubleClicks = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
    void mouseDoubleClickEvent(QMouseEvent*) override { ++doubleClicks; }
};

// Closes (hides) on the release of a left click and asks the shield to absorb the rest of it.
class ClosingWindow : public Counter {
public:
    ClosingWindow(QQuickItem* parent, ClickShield& shield) : Counter(parent), shield_(shield) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        Counter::mouseReleaseEvent(event);
        shield_.absorbRestOfClick();
        setVisible(false);
    }

private:
    ClickShield& shield_;
};

struct ShieldWindow {
    QQuickWindow window;
    Counter* under = new Counter(window.contentItem());
    ClickShield* shield = new ClickShield(window.contentItem());
    ClosingWindow* closing = new ClosingWindow(window.contentItem(), *shield);
    ulong time = 100000;

    ShieldWindow()
    {
        window.resize(200, 200);
        for (QQuickItem* item : {static_cast<QQuickItem*>(under), static_cast<QQuickItem*>(closing)}) {
            item->setPosition(QPointF(20, 20));
            item->setSize(QSizeF(100, 100));
        }
        window.show();
    }
    bool exposed() { return QTest::qWaitForWindowExposed(&window); }

    // One mouse event at `at`, `after` milliseconds after the previous one.
    void send(QEvent::Type type, QPoint at, ulong after, Qt::MouseButton button = Qt::LeftButton)
    {
        time += after;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, at, window.mapToGlobal(at), button, held, Qt::NoModifier,
                          QPointingDevice::primaryPointingDevice());
        event.setTimestamp(time);
        QGuiApplication::sendEvent(&window, &event);
    }
    // A click: press, and its release 30 ms later.
    void click(QPoint at, ulong after, Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseButtonPress, at, after, button);
        send(QEvent::MouseButtonRelease, at, 30, button);
    }
    // The second click of a double click as the platform delivers it: a press, the double click,
    // the release.
    void secondClick(QPoint at, ulong after, Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseButtonPress, at, after, button);
        send(QEvent::MouseButtonDblClick, at, 0, button);
        send(QEvent::MouseButtonRelease, at, 30, button);
    }
};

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
    QTest::addColumn<QString>("then"); // what follows the closing click
    QTest::addColumn<int>("reached");  // presses that reach the item underneath

    QTest::newRow("a double click's second click") << "second click" << 0;
    QTest::newRow("a click of its own") << "click" << 1;
    QTest::newRow("a drag") << "drag" << 1;
    QTest::newRow("a click, then a double click") << "click, second click" << 2;
}

void ClickShieldTest::theRestOfAClickReachesNothing()
{
    QFETCH(QString, then);
    QFETCH(int, reached);

    ShieldWindow w;
    QVERIFY(w.exposed());
    const QPoint at(60, 60);
    w.click(at, 1000);
    QCOMPARE(w.closing->releases, 1);
    QVERIFY(!w.closing->isVisible());
    QVERIFY(w.shield->armed());

    for (const QString& step : then.split(", ")) {
        if (step == "second click") {
            w.secondClick(at, 50);
        } else if (step == "click") {
            w.click(at, 50);
        } else {
            w.send(QEvent::MouseButtonPress, at, 50);
            w.send(QEvent::MouseMove, at + QPoint(20, 0), 20);
            w.send(QEvent::MouseButtonRelease, at + QPoint(20, 0), 20);
        }
    }
    QCOMPARE(w.under->presses, reached);
    QCOMPARE(w.under->releases, reached);
    QCOMPARE(w.shield->absorbedPresses(), then.endsWith("second click") && reached == 0 ? 1 : 0);
    QVERIFY(!w.shield->armed());

    // Whatever came of it, the next click is the user's.
    w.click(at, 1000);
    QCOMPARE(w.under->presses, reached + 1);
}

void ClickShieldTest::withoutAskingNothingIsAbsorbed()
{
    ShieldWindow w;
    QVERIFY(w.exposed());
    const QPoint at(60, 60);
    // A window that closes without asking leaves the second press to what was under it.
    w.closing->setVisible(false);
    w.click(at, 1000);
    w.secondClick(at, 50);
    QCOMPARE(w.under->presses, 2);
    QCOMPARE(w.under->doubleClicks, 1);
    QCOMPARE(w.shield->absorbedPresses(), 0);
}

VELMORA_REGISTER_QT_TEST(ClickShieldTest)
#include "ClickShieldTest.moc"
