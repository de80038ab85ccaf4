// Platform info and the QML types.

#include "ui/app/LocalizationController.h"
#include "ui/qml/PlatformInfo.h"
#include "ui/qml/QmlTypes.h"

#include "UiTestRegistry.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QWindow>
#include <QtTest>
#include <memory>

namespace {

std::unique_ptr<QObject> create(QQmlEngine& engine, const QByteArray& qml)
{
    QQmlComponent component(&engine);
    // The fixed file URL gives the inline source a location, which Qt uses to resolve relative
    // paths and to name the source in error messages.
    component.setData(qml, QUrl(QStringLiteral("file:///views/Test.qml")));
    // The unique_ptr owns the created root object. On failure it is null, and the component's
    // errors are printed so that the caller's QVERIFY fails with the reason in the log.
    std::unique_ptr<QObject> object(component.create());
    if (!object)
        qWarning() << component.errors();
    return object;
}

} // namespace

class PlatformInfoTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test slot, because the `PlatformInfo` and `VelmoraUI` imports used
    // below only resolve after registration.
    void initTestCase() { registerQmlTypes(); }
    void theProgramAndQmlShareOneObject();
    void qmlCreatesTheLocalizationController();
    void showAppWindowTakesTheExactTitleOnly();
    void webLinksAreHttpOrHttpsWithAHost_data();
    void webLinksAreHttpOrHttpsWithAHost();
};

void PlatformInfoTest::theProgramAndQmlShareOneObject()
{
    QCOMPARE(PlatformInfo::platformName(), QStringLiteral("Win"));
    QCOMPARE(PlatformInfo::instance()->platformType(), PlatformInfo::Windows);
    const QByteArray qml = "import QtQml\nimport PlatformInfo 1.0\n"
                           "QtObject { property bool windows: PlatformInfo.platformType === PlatformInfo.Windows;"
                           " property var info: PlatformInfo }";
    // The second round shows that destroying the first engine neither deleted nor changed the
    // program's object. The check after the loop repeats this once the last engine is gone.
    for (int round = 0; round < 2; ++round) {
        // Each engine sees the program's object and leaves it alive when it goes.
        auto engine = std::make_unique<QQmlEngine>();
        // `object` is declared after `engine`, so it is destroyed first at the end of each round.
        const auto object = create(*engine, qml);
        QVERIFY(object);
        QCOMPARE(object->property("windows").toBool(), true);
        // The pointers are compared, so QML's `PlatformInfo` must be the very instance
        // `PlatformInfo::instance()` returns, not one made per engine.
        QCOMPARE(object->property("info").value<QObject*>(), static_cast<QObject*>(PlatformInfo::instance()));
    }
    QCOMPARE(PlatformInfo::instance()->platformType(), PlatformInfo::Windows);
}

void PlatformInfoTest::qmlCreatesTheLocalizationController()
{
    QQmlEngine engine;
    const auto object = create(engine, "import VelmoraUI 1.0\nLocalizationController {}");
    QVERIFY(qobject_cast<LocalizationController*>(object.get()) != nullptr);
}

void PlatformInfoTest::showAppWindowTakesTheExactTitleOnly()
{
    // The two titles differ only in letter case, so the asserts below show the title match is case
    // sensitive.
    QWindow other;
    other.setTitle(QStringLiteral("velmora personalization app"));
    QWindow main;
    main.setTitle(QStringLiteral("Velmora Personalization App"));
    other.showMinimized();
    main.showMinimized();
    QVERIFY(main.windowStates().testFlag(Qt::WindowMinimized));

    PlatformInfo::showAppWindow();
    QVERIFY(main.isVisible());
    QVERIFY(!main.windowStates().testFlag(Qt::WindowMinimized));
    // The window titled in lower case stays minimized.
    QVERIFY(other.windowStates().testFlag(Qt::WindowMinimized));

    // Without a window of that title nothing happens.
    main.setTitle(QStringLiteral("Velmora Personalization App "));
    // A single trailing blank is enough to make the title no longer match exactly.
    main.showMinimized();
    PlatformInfo::showAppWindow();
    QVERIFY(main.windowStates().testFlag(Qt::WindowMinimized));
}

void PlatformInfoTest::webLinksAreHttpOrHttpsWithAHost_data()
{
    // Each row pairs a string with whether it counts as a web link. Scheme case and surrounding
    // blanks are accepted. A missing host, other schemes, a scheme-relative link, the empty string
    // and a blank inside the host are rejected.
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("web");
    QTest::newRow("https") << "https://www.velmora-labs.example/news?id=3#top" << true;
    QTest::newRow("http with port") << "http://example.org:8080/a" << true;
    QTest::newRow("scheme in capitals") << "HTTPS://Example.org/" << true;
    QTest::newRow("blanks around") << "  https://example.org  " << true;
    QTest::newRow("no host") << "https:///path" << false;
    QTest::newRow("scheme only") << "https://" << false;
    QTest::newRow("local file") << "file:///x" << false;
    QTest::newRow("script") << "javascript:x" << false;
    QTest::newRow("mail") << "mailto:a@b" << false;
    QTest::newRow("system settings") << "ms-settings:display" << false;
    QTest::newRow("relative") << "//example.org/a" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank in host") << "https://exa mple.org/" << false;
}

void PlatformInfoTest::webLinksAreHttpOrHttpsWithAHost()
{
    QFETCH(QString, url);
    QFETCH(bool, web);
    // The free function and the object's QML-facing method must agree on every row.
    QCOMPARE(isWebUrl(url), web);
    QCOMPARE(PlatformInfo::instance()->isWebLink(url), web);
}

VELMORA_REGISTER_QT_TEST(PlatformInfoTest)
#include "PlatformInfoTest.moc"
