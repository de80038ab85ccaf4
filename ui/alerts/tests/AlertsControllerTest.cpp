// The alerts controller: an alert raised on a worker thread reaches the views once, on the
// interface thread, with its six arguments; the views' button and close reports reach the alert's
// observers.

#include "ui/alerts/AlertsController.h"

#include "UiTestRegistry.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>
#include <functional>
#include <thread>

namespace {

// Writes down what it is told: "pressed <id> <button>", "closed <id>".
struct Recorder : UiAlertObserver {
    // Each report in the order it arrived, so the tests can compare whole lists.
    QStringList events;
    // Runs after a close is recorded, so a test can call back into the controller from inside
    // alertClosed, where the controller may be called again.
    std::function<void()> onClose;

    void alertButtonPressed(const QString& alertId, const QString& buttonText) override
    {
        events << QStringLiteral("pressed %1 %2").arg(alertId, buttonText);
    }
    void alertClosed(const QString& alertId) override
    {
        events << QStringLiteral("closed %1").arg(alertId);
        if (onClose)
            onClose();
    }
};

// An alert with an OK and a Cancel button, all told to `observer`.
std::shared_ptr<UiAlert> question(const QString& id, Recorder& observer, const QString& title = "Replace the file?")
{
    // The alert and both of its buttons report to one observer, so presses and closes land in the
    // same events list.
    auto ok = std::make_shared<UiAlertButton>("OK", &observer);
    ok->setTextColor("#ffffff");
    ok->setBackgroundColor("#0a64a0");
    ok->setClickColor("#084c78");
    auto cancel = std::make_shared<UiAlertButton>("Cancel", &observer);
    // Cancel sets no colours; the views receive them as empty strings, as the first test expects.
    cancel->setPredefinedAction("close");
    return std::make_shared<UiAlert>(id, title, "It was changed elsewhere.", UiAlert::Buttons {ok, cancel}, &observer);
}

} // namespace

class AlertsControllerTest : public QObject {
    Q_OBJECT

private slots:
    void anAlertFromAWorkerThreadReachesTheViewsOnce();
    void alertsNoBoxCouldShowAreRefused();
    void buttons_data();
    void buttons();
    void closingAnIdTwoAlertsShare();
    void aCloseObserverMayCallBack();
    void nothingPending();
};

void AlertsControllerTest::anAlertFromAWorkerThreadReachesTheViewsOnce()
{
    AlertsController controller;
    Recorder observer;
    QThread* emittedOn = nullptr;
    QSignalSpy shown(&controller, &AlertsController::showAlertToUi);
    // The slot records the thread that emitted showAlertToUi; it is a direct call because the
    // controller lives on the test thread.
    connect(&controller, &AlertsController::showAlertToUi, &controller, [&] { emittedOn = QThread::currentThread(); });

    const auto alert = question("firmware-1", observer);
    bool accepted = false;
    // showAlert returns on the worker thread, so acceptance and the pending count are known before
    // the test thread's event loop has run.
    std::thread producer([&] { accepted = controller.showAlert(alert); });
    producer.join();
    QVERIFY(accepted);
    QCOMPARE(controller.pendingCount(), 1); // pending before the views can answer
    // No event has been processed yet: the show reaches the views only as a queued event on the
    // interface thread.
    QCOMPARE(shown.count(), 0);

    // QTRY_COMPARE spins the event loop until the queued show arrives; the extra processEvents
    // then shows that no second emission follows.
    QTRY_COMPARE(shown.count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(shown.count(), 1);
    QCOMPARE(emittedOn, QThread::currentThread());
    // Colours never set come out as empty strings, and onCancel as false.
    const QVariantList expectedButtons {
        QVariantMap {{"txt", "OK"}, {"txtColor", "#ffffff"}, {"bckColor", "#0a64a0"}, {"clkColor", "#084c78"},
                     {"onCancel", false}, {"predefinedAction", ""}},
        QVariantMap {{"txt", "Cancel"}, {"txtColor", ""}, {"bckColor", ""}, {"clkColor", ""},
                     {"onCancel", false}, {"predefinedAction", "close"}},
    };
    QCOMPARE(shown.first(), (QVariantList {"firmware-1", 1, "Replace the file?", "It was changed elsewhere.", true,
                                           expectedButtons}));
}

void AlertsControllerTest::alertsNoBoxCouldShowAreRefused()
{
    AlertsController controller;
    Recorder observer;
    QSignalSpy announced(&controller, &AlertsController::anyThreadShowAlertToUi);
    // No buttons, but the close box is shown: closing is the one way out, and that is enough to be
    // accepted.
    auto closeOnly = std::make_shared<UiAlert>("a", "Title");
    auto noWayOut = std::make_shared<UiAlert>("b", "Title");
    noWayOut->setShowClose(false);

    // Refused are a null alert, an empty title, and an alert with neither buttons nor a close box;
    // a refusal announces nothing.
    QVERIFY(!controller.showAlert(nullptr));
    QVERIFY(!controller.showAlert(question("c", observer, "")));
    QVERIFY(!controller.showAlert(noWayOut));
    QCOMPARE(announced.count(), 0);
    QVERIFY(controller.showAlert(closeOnly));
    QCOMPARE(controller.pendingCount(), 1);
}

void AlertsControllerTest::buttons_data()
{
    QTest::addColumn<QString>("alert");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("events");

    // buttons() raises four alerts: a and b told to observer, a second b told to second, and one
    // with an empty id.
    QTest::newRow("a button") << "a" << "OK" << QStringList {"pressed a OK"};
    // Two alerts share id b; only the first one raised, whose observer is observer, hears the
    // press.
    QTest::newRow("the first alert of the id only") << "b" << "Cancel" << QStringList {"pressed b Cancel"};
    QTest::newRow("a caption no button has") << "a" << "Maybe" << QStringList {};
    QTest::newRow("captions are case-sensitive") << "a" << "ok" << QStringList {};
    QTest::newRow("an empty caption") << "a" << "" << QStringList {};
    QTest::newRow("an id no alert has") << "z" << "OK" << QStringList {};
    // An alert with the empty id is pending, yet an empty id matches no button.
    QTest::newRow("an empty id, though an alert has it") << "" << "OK" << QStringList {};
}

void AlertsControllerTest::buttons()
{
    QFETCH(QString, alert);
    QFETCH(QString, button);
    QFETCH(QStringList, events);

    AlertsController controller;
    Recorder observer;
    Recorder second;
    controller.showAlert(question("a", observer));
    controller.showAlert(question("b", observer));
    controller.showAlert(question("b", second));
    controller.showAlert(question("", observer));

    controller.callbackAlertButton(alert, button);
    QCOMPARE(observer.events, events);
    QVERIFY(second.events.isEmpty());
    QCOMPARE(controller.pendingCount(), 4); // a pressed button closes nothing
}

void AlertsControllerTest::closingAnIdTwoAlertsShare()
{
    AlertsController controller;
    Recorder first;
    Recorder second;
    Recorder other;
    controller.showAlert(question("shared", first));
    controller.showAlert(question("other", other));
    controller.showAlert(question("shared", second));

    // Every pending alert with the id is closed and each observer is told once; other stays
    // pending.
    controller.callbackAlertClose("shared");
    QCOMPARE(first.events, QStringList {"closed shared"});
    QCOMPARE(second.events, QStringList {"closed shared"});
    QCOMPARE(controller.pendingCount(), 1);
    // Gone: their buttons are no longer found.
    controller.callbackAlertButton("shared", "OK");
    QCOMPARE(first.events.size(), 1);

    // An unknown id closes nothing and tells no one.
    controller.callbackAlertClose("unknown");
    QVERIFY(other.events.isEmpty());
    QCOMPARE(controller.pendingCount(), 1);
}

void AlertsControllerTest::aCloseObserverMayCallBack()
{
    AlertsController controller;
    Recorder observer;
    Recorder next;
    QSignalSpy announced(&controller, &AlertsController::anyThreadShowAlertToUi);
    // Closing one alert raises the next one and closes another.
    observer.onClose = [&] {
        // Runs inside callbackAlertClose("first"): both a new show and a second close made from
        // the observer must take effect.
        controller.showAlert(question("next", next));
        controller.callbackAlertClose("older");
    };
    Recorder older;
    controller.showAlert(question("older", older));
    controller.showAlert(question("first", observer));

    controller.callbackAlertClose("first");
    QCOMPARE(observer.events, QStringList {"closed first"});
    QCOMPARE(older.events, QStringList {"closed older"});
    // Three announcements: older, first, and next, raised from within the close callback.
    QCOMPARE(announced.count(), 3);
    // Only next is left, since first and older were both closed.
    QCOMPARE(controller.pendingCount(), 1);
    controller.callbackAlertButton("next", "OK");
    QCOMPARE(next.events, QStringList {"pressed next OK"});
}

void AlertsControllerTest::nothingPending()
{
    AlertsController controller;
    QSignalSpy shown(&controller, &AlertsController::showAlertToUi);
    // A press and closes with nothing pending, an empty id among them, change nothing and emit
    // nothing.
    controller.callbackAlertButton("qmlalert_1700000000000", "OK");
    controller.callbackAlertClose("qmlalert_1700000000000");
    controller.callbackAlertClose("");
    QCOMPARE(controller.pendingCount(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(shown.count(), 0);
}

VELMORA_REGISTER_QT_TEST(AlertsControllerTest)
#include "AlertsControllerTest.moc"
