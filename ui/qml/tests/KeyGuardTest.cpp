// The key guard in a real window under the offscreen platform: a "box" that holds the keys and
// counts them is hidden (itself, or its window around it) or shown, and the guard's handler hands
// the keys to a "window" that is shown, as the views do; and a "cover" (an item with a key target,
// as the pop-up windows have) keeps Tab and every other key among its own items while it is shown.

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

// Stops of the Tab key under and inside a cover: `under` before it and `beside` after it, `first`
// and `second` in it, and `taker`, which takes Tab for itself (as a key capture field does).
const char* const coverScene = R"(
import QtQuick
import GuardTest
Window {
    width: 200
    height: 200
    visible: true
    property int underKeys: 0
    property int takerTabs: 0
    property int behind: 0
    property alias under: under
    property alias cover: cover
    property alias first: first
    property alias second: second
    property alias taker: taker
    property alias beside: beside
    Item {
        id: under
        activeFocusOnTab: true
        Keys.onPressed: ++underKeys
    }
    Item {
        id: cover
        readonly property Item keyTarget: cover
        visible: false
        Item { id: first; activeFocusOnTab: true }
        Item { id: second; activeFocusOnTab: true }
        Item {
            id: taker
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Tab) {
                    ++takerTabs
                    event.accepted = true
                }
            }
        }
    }
    Item {
        id: beside
        activeFocusOnTab: true
        Keys.onPressed: ++underKeys
    }
    KeyGuard {
        onKeysBehindCover: item => {
            ++behind
            cover.forceActiveFocus()
        }
    }
}
)";

// The scene's window, shown and active; null (with the reason printed) when it cannot be made.
std::unique_ptr<QQuickWindow> showScene(QQmlEngine& engine, const char* text)
{
    static const int registered = qmlRegisterType<KeyGuard>("GuardTest", 1, 0, "KeyGuard");
    Q_UNUSED(registered);
    QQmlComponent component(&engine);
    component.setData(text, QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    if (!window) {
        qWarning("%s", qPrintable(component.errorString()));
        return nullptr;
    }
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window.get()))
        return nullptr;
    return window;
}

} // namespace

class KeyGuardTest : public QObject {
    Q_OBJECT

private slots:
    void keysNeverReachAHiddenItem_data();
    void keysNeverReachAHiddenItem();
    void tabAndKeysStayInTheCover_data();
    void tabAndKeysStayInTheCover();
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
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window = showScene(engine, scene);
    QVERIFY(window);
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

void KeyGuardTest::tabAndKeysStayInTheCover_data()
{
    QTest::addColumn<bool>("covered");
    QTest::addColumn<QString>("start");  // the item that has the keys first
    QTest::addColumn<QString>("keys");   // T Tab, S Shift+Tab, A the letter A
    QTest::addColumn<QStringList>("holders"); // the item that has the keys after each key
    QTest::addColumn<int>("behind");     // keysBehindCover emitted
    QTest::newRow("Tab goes round the cover's stops") << true << "first" << "TTT" << QStringList {"second", "first", "second"} << 0;
    QTest::newRow("Shift+Tab goes round backwards") << true << "second" << "SSS" << QStringList {"first", "second", "first"} << 0;
    QTest::newRow("from the cover itself to its first stop") << true << "cover" << "T" << QStringList {"first"} << 0;
    QTest::newRow("an item that takes Tab keeps it") << true << "taker" << "TT" << QStringList {"taker", "taker"} << 0;
    QTest::newRow("keys behind the cover go to it first") << true << "under" << "AT" << QStringList {"cover", "first"} << 1;
    QTest::newRow("without a cover Tab goes its way") << false << "under" << "T" << QStringList {"beside"} << 0;
}

void KeyGuardTest::tabAndKeysStayInTheCover()
{
    QFETCH(bool, covered);
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QStringList, holders);
    QFETCH(int, behind);
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window = showScene(engine, coverScene);
    QVERIFY(window);
    const auto item = [&](const QString& name) { return window->property(qPrintable(name)).value<QQuickItem*>(); };
    const auto holderName = [&] {
        for (const char* name : {"under", "cover", "first", "second", "taker", "beside"}) {
            if (window->activeFocusItem() == item(QString::fromLatin1(name)))
                return QString::fromLatin1(name);
        }
        return QStringLiteral("something else");
    };
    item("cover")->setVisible(covered);
    item(start)->forceActiveFocus();
    QCOMPARE(holderName(), start);

    QStringList seen;
    for (const QChar key : keys) {
        if (key == QLatin1Char('T'))
            QTest::keyClick(window.get(), Qt::Key_Tab);
        else if (key == QLatin1Char('S'))
            QTest::keyClick(window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(window.get(), Qt::Key_A);
        seen << holderName();
    }
    QCOMPARE(seen, holders);
    QCOMPARE(window->property("behind").toInt(), behind);
    // Nothing under a shown cover took a key.
    if (covered)
        QCOMPARE(window->property("underKeys").toInt(), 0);
    QCOMPARE(window->property("takerTabs").toInt(), start == QLatin1String("taker") ? 2 : 0);
}

VELMORA_REGISTER_QT_TEST(KeyGuardTest)
#include "KeyGuardTest.moc"
