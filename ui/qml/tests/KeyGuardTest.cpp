// The key guard in a real window under the offscreen platform: a "box" that holds the keys and
// counts them is hidden (itself, or its window around it) or shown, and the guard's handler hands
// the keys to a "window" that is shown, as the views do.

#include "ui/qml/KeyGuard.h"

#include "UiTestRegistry.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

namespace {

const char* const scene = R"(
import QtQuick
import GuardTest
Window {
    width: 200
    height: 200
    visible: true
    property int boxKeys: 0
    property int shownKeys: 0
    property int handOvers: 0
    property alias around: around
    property alias box: box
    property alias shown: shown
    Item {
        id: shown
        Keys.onPressed: ++shownKeys
    }
    Item {
        id: around
        Item {
            id: box
            Keys.onPressed: ++boxKeys
        }
    }
    KeyGuard {
        onKeysInHiddenItem: item => {
            ++handOvers
            shown.forceActiveFocus()
        }
    }
}
)";

} // namespace

class KeyGuardTest : public QObject {
    Q_OBJECT

private slots:
    void keysNeverReachAHiddenItem_data();
    void keysNeverReachAHiddenItem();
};

void KeyGuardTest::keysNeverReachAHiddenItem_data()
{
    QTest::addColumn<QString>("hidden"); // "box", "around" (its window), or "" (shown)
    QTest::newRow("the box hidden with the keys") << "box";
    QTest::newRow("the window around the box hidden") << "around";
    QTest::newRow("the box shown") << "";
}

void KeyGuardTest::keysNeverReachAHiddenItem()
{
    QFETCH(QString, hidden);
    static const int registered = qmlRegisterType<KeyGuard>("GuardTest", 1, 0, "KeyGuard");
    Q_UNUSED(registered);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(scene, QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    QVERIFY2(window, qPrintable(component.errorString()));
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto* box = window->property("box").value<QQuickItem*>();
    box->forceActiveFocus();
    QVERIFY(box->hasActiveFocus());
    if (!hidden.isEmpty())
        window->property(qPrintable(hidden)).value<QQuickItem*>()->setVisible(false);

    QTest::keyClick(window.get(), Qt::Key_Escape);
    QTest::keyClick(window.get(), Qt::Key_A);
    const bool guarded = !hidden.isEmpty();
    QCOMPARE(window->property("boxKeys").toInt(), guarded ? 0 : 2);
    QCOMPARE(window->property("shownKeys").toInt(), guarded ? 2 : 0);
    // Once handed on, the keys stay where they went.
    QCOMPARE(window->property("handOvers").toInt(), guarded ? 1 : 0);
}

VELMORA_REGISTER_QT_TEST(KeyGuardTest)
#include "KeyGuardTest.moc"
