// The interface language: catalogues installed into the application, the engine retranslated,
// the choice stored; and the language view's controller.

#include "ui/app/LocalizationController.h"
#include "ui/app/LocalizationManager.h"

#include "UiTestRegistry.h"
#include "UiTestSupport.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTranslator>
#include <QtTest>

using namespace uitest;

namespace {

constexpr const char* kCatalogues = ":/test/Translations"; // holds translation_de.qm only

// Counts the LanguageChange events the application receives (sent when a catalogue that is not
// empty is installed, and when an installed one is removed).
class LanguageChangeCounter : public QObject {
public:
    LanguageChangeCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~LanguageChangeCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int take() { return std::exchange(count_, 0); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange)
            ++count_;
        return false;
    }

private:
    int count_ = 0;
};

// A QML object whose text is translated in the context "Probe" ("Hello", German "Hallo").
struct TranslatedText {
    QQmlEngine engine;
    std::unique_ptr<QObject> object;

    TranslatedText()
    {
        QQmlComponent component(&engine);
        component.setData("import QtQml\nQtObject { property string text: qsTr(\"Hello\") }",
                          QUrl(QStringLiteral("file:///views/Probe.qml")));
        object.reset(component.create());
    }
    QString text() const { return object ? object->property("text").toString() : QStringLiteral("<no object>"); }
};

std::string storedLanguage(const Services& services)
{
    const std::string file = testsupport::readFile(services.userFolder / ApplicationSettings::kFileName);
    const auto at = file.find("Language=");
    return at == std::string::npos ? "" : file.substr(at + 9, file.find('\r', at) - at - 9);
}

struct Localization {
    Services services;
    CommandLineManager commandLine {services.commandLineServices()};
    LocalizationManager manager {*services.settings, commandLine, QString::fromLatin1(kCatalogues)};
    TranslatedText view;
    LanguageChangeCounter changes;

    Localization() { manager.setEngine(&view.engine); }
    void parse(const QStringList& arguments)
    {
        Arguments args(arguments);
        commandLine.parse(args.argc(), args.argv());
    }
};

} // namespace

class LocalizationTest : public QObject {
    Q_OBJECT

private slots:
    void englishAtStartIsStoredAndRetranslatedWithoutACatalogue();
    void aNewLanguageIsInstalledOnceAndRetranslated();
    void theCommandLinesLanguageWinsAndIsStored();
    void controllerIndexes_data();
    void controllerIndexes();
};

void LocalizationTest::englishAtStartIsStoredAndRetranslatedWithoutACatalogue()
{
    Localization l;
    QCOMPARE(l.view.text(), QStringLiteral("Hello"));
    // A catalogue installed behind the manager's back shows only once the engine retranslates.
    QTranslator other;
    QVERIFY(other.load(QStringLiteral("translation_de"), QString::fromLatin1(kCatalogues)));
    QCoreApplication::installTranslator(&other);
    QCOMPARE(l.view.text(), QStringLiteral("Hello"));
    l.changes.take();

    l.manager.applyStartLanguage();
    QCOMPARE(l.manager.currentLanguage(), 0);
    QCOMPARE(l.changes.take(), 0);                  // nothing installed or removed
    QCOMPARE(l.view.text(), QStringLiteral("Hallo")); // but retranslated
    QCOMPARE(storedLanguage(l.services), std::string("en"));
    QCoreApplication::removeTranslator(&other);
}

void LocalizationTest::aNewLanguageIsInstalledOnceAndRetranslated()
{
    Localization l;
    l.manager.setLanguage(2);
    QCOMPARE(l.changes.take(), 1);
    QCOMPARE(l.view.text(), QStringLiteral("Hallo"));
    QCOMPARE(storedLanguage(l.services), std::string("de"));

    // The same language again changes nothing.
    l.manager.setLanguage(2);
    QCOMPARE(l.changes.take(), 0);
    QCOMPARE(l.manager.currentLanguage(), 2);

    // A language whose catalogue is missing shows the English texts.
    l.manager.setLanguage(1);
    QCOMPARE(l.view.text(), QStringLiteral("Hello"));
    QCOMPARE(storedLanguage(l.services), std::string("fr"));

    // An id outside 0 to 11 is remembered and handed to the settings, nothing else.
    l.manager.setLanguage(2);
    l.changes.take();
    l.manager.setLanguage(20);
    QCOMPARE(l.manager.currentLanguage(), 20);
    QCOMPARE(l.changes.take(), 0);
    QCOMPARE(l.view.text(), QStringLiteral("Hallo"));

    l.manager.setLanguage(0);
    QCOMPARE(l.changes.take(), 1); // the catalogue is removed
    QCOMPARE(l.view.text(), QStringLiteral("Hello"));
    QCOMPARE(storedLanguage(l.services), std::string("en"));
}

void LocalizationTest::theCommandLinesLanguageWinsAndIsStored()
{
    Localization l;
    l.services.settings->setLanguage(Language::French);
    l.parse({"-lang", "de"});
    l.manager.applyStartLanguage();
    QCOMPARE(l.manager.currentLanguage(), 2);
    QCOMPARE(l.services.settings->language(), Language::German);
    QCOMPARE(storedLanguage(l.services), std::string("de"));
    QCOMPARE(l.view.text(), QStringLiteral("Hallo"));

    // Without "-lang" the stored language applies.
    Localization stored;
    stored.services.settings->setLanguage(Language::German);
    stored.manager.applyStartLanguage();
    QCOMPARE(stored.manager.currentLanguage(), 2);
}

void LocalizationTest::controllerIndexes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("indexAfter");

    QTest::newRow("English") << int(LocalizationController::English) << 0 << 2;
    QTest::newRow("French") << int(LocalizationController::French) << 1 << 3;
    QTest::newRow("Swedish") << int(LocalizationController::Swedish) << 9 << 11;
    QTest::newRow("Danish") << int(LocalizationController::Danish) << 11 << 13;
    QTest::newRow("title row") << 0 << 0 << 2;
    QTest::newRow("blank row") << 1 << 0 << 2;
    QTest::newRow("past the list") << 14 << 0 << 2;
    QTest::newRow("negative") << -3 << 0 << 2;
}

void LocalizationTest::controllerIndexes()
{
    QFETCH(int, index);
    QFETCH(int, language);
    QFETCH(int, indexAfter);

    Localization l;
    l.manager.setLanguage(5); // something else first
    LocalizationController controller(&l.manager);
    controller.selectLanguage(index);
    QCOMPARE(l.manager.currentLanguage(), language);
    QCOMPARE(controller.getLanguageIndex(), indexAfter);
}

VELMORA_REGISTER_QT_TEST(LocalizationTest)
#include "LocalizationTest.moc"
