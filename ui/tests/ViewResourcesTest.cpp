// The interface's resources as the views reach them: every picture under /Ui/Assets/Images with
// the sizes the layouts place their overlays by, the view files and the module definition, the two
// fonts, the eleven translation catalogues with a language switch retranslating a tab name, and
// the label lists read at the values of the controllers' enumerations.

#include "ui/buttons/DeviceButtonController.h"
#include "ui/devices/DeviceController.h"
#include "ui/macros/MacroGroupActionController.h"
#include "ui/app/LocalizationManager.h"
#include "ui/qml/QmlTypes.h"

#include "UiTestRegistry.h"
#include "UiTestSupport.h"

#include <QFile>
#include <QFontDatabase>
#include <QImageReader>
#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTranslator>
#include <QtTest>
#include <memory>

using namespace uitest;

namespace {

// Each row's path is relative to this prefix: pictures() joins the two, so "close.svg" is read
// from ":/Ui/Assets/Images/close.svg" in the compiled-in resources.
constexpr const char* kImages = ":/Ui/Assets/Images/";

// Each picture the views name; a size of "0" where any size serves. An SVG's size is the text of
// its width and height attributes.
struct PictureRow {
    // Relative to kImages; it also serves as the data row's name, so a failing row reports the
    // picture it names.
    const char* path;
    // Kept as text rather than a number so an SVG's decimal size such as "554.678" is compared
    // exactly as written in the file; for a PNG the text is turned into an int only when it is not
    // "0".
    const char* width;
    const char* height;
};
// One data row per entry, in this order. Only the width is tested against "0": a row with width
// "0" skips the size comparison whatever its height says, and any other width compares both sizes.
// For example, "setUp/first_video_prev.PNG" must read as exactly 249 × 139 pixels.
const PictureRow kPictures[] = {
        {"velmora_logo_white.png", "0", "0"},
        {"velmora_logo_black.png", "0", "0"},
        {"just_logo_V_white.png", "0", "0"},
        {"just_logo_withblue.svg", "0", "0"},
        {"backlogo_back.svg", "0", "0"},
        {"power_btn.svg", "0", "0"},
        {"power_btn_active.svg", "0", "0"},
        {"icon_arrow_down_solid.png", "0", "0"},
        {"icon_arrow_right_solid.png", "0", "0"},
        {"check_mark.png", "0", "0"},
        {"checkmark_noborder.svg", "0", "0"},
        {"close.svg", "0", "0"},
        {"close_black.svg", "0", "0"},
        {"undo.svg", "0", "0"},
        {"undo-black.svg", "0", "0"},
        {"minimize.svg", "0", "0"},
        {"minimize_black.svg", "0", "0"},
        {"localization_button.png", "0", "0"},
        {"localization_button_pressed.png", "0", "0"},
        {"settings_icon.png", "0", "0"},
        {"settings_icon_pressed.png", "0", "0"},
        {"theme_change.png", "0", "0"},
        {"theme_change_pressed.png", "0", "0"},
        {"account_icon.png", "0", "0"},
        {"account_pressed_icon.png", "0", "0"},
        {"icon_arrow_down.svg", "0", "0"},
        {"icon_arrow_down_grey.svg", "0", "0"},
        {"icon_arrow_down_light_blue.svg", "0", "0"},
        {"icon_arrow_down_blue.svg", "0", "0"},
        {"chevron_right.svg", "0", "0"},
        {"chargingIcon.png", "0", "0"},
        {"survey_blue.png", "0", "0"},
        {"survey_black.png", "0", "0"},
        {"upgrade_icon.svg", "0", "0"},
        {"upgrade_icon_selected.svg", "0", "0"},
        {"notifications/bell.png", "0", "0"},
        {"notifications/bell_pressed.png", "0", "0"},
        {"setUp/GettingStartedWithDrevKelvo.PNG", "1415", "800"},
        {"setUp/GettingStartedWithFerrando.PNG", "1415", "800"},
        {"setUp/GettingStartedWithSkelKelvo.PNG", "1415", "800"},
        {"setUp/GettingStartedWithDrevVesker.PNG", "1415", "800"},
        {"setUp/first_video_prev.PNG", "249", "139"},
        {"products/ferrando/ferrando.png", "400", "400"},
        {"products/ferrando/ferrando_buttons_layout.svg", "554.678", "569.323"},
        {"products/ferrando/button1.svg", "0", "0"},
        {"products/ferrando/button2.svg", "0", "0"},
        {"products/ferrando/button3.svg", "0", "0"},
        {"products/ferrando/button_lateral1.svg", "0", "0"},
        {"products/ferrando/button_lateral2.svg", "0", "0"},
        {"products/ferrando/button_scroll.svg", "0", "0"},
        {"products/ferrando/button_sens.svg", "0", "0"},
        {"products/drevvesker/drevano_vesker.png", "400", "400"},
        {"products/drevvesker/drevvesker_buttons_layout.png", "316", "156"},
        {"products/drevvesker/bar_layout.png", "553", "68"},
        {"products/drevvesker/bar_overlay.png", "239", "48"},
        {"products/drevvesker/left_button.png", "0", "0"},
        {"products/drevvesker/right_button.png", "0", "0"},
        {"products/drevvesker/scroll_button.png", "0", "0"},
        {"products/drevvesker/copy_button.png", "0", "0"},
        {"products/drevvesker/paste_button.png", "0", "0"},
        {"products/drevvesker/double_button.png", "0", "0"},
        {"products/drevtarnel3/drevanotarnel3.png", "280", "280"},
        {"products/drevtarnel3/tarnel3_buttons_layout.png", "294", "134"},
        {"products/drevtarnel3/tarnel3_bar_layout.png", "780", "87"},
        {"products/drevtarnel3/tarnel3_bar_overlay.png", "0", "0"},
        {"products/drevtarnel3/tarnel3_left_click.png", "0", "0"},
        {"products/drevtarnel3/tarnel3_right_click.png", "0", "0"},
        {"products/drevtarnel3/tarnel3_middle_button.png", "0", "0"},
        {"products/drevtarnel3/tarnel3_scroll.png", "0", "0"},
        {"products/drevtarnel3/tarnel3_small_left.png", "0", "0"},
        {"products/drevtarnel3/tarnel3_small_middle_left.png", "0", "0"},
        {"products/drevtarnel3/tarnel3_small_middle_right.png", "0", "0"},
        {"products/drevtarnel3/tarnel3_small_right.png", "0", "0"},
        {"products/drevkelvo3/drevanokelvo3.png", "400", "400"},
        {"products/drevkelvo3/kelvo3_buttons_layout.png", "328", "206"},
        {"products/drevkelvo3/kelvo3_bar_layout.png", "565", "78"},
        {"products/drevkelvo3/kelvo3_bar_overlay.png", "0", "0"},
        {"products/drevkelvo3/kelvo3_left_click.png", "0", "0"},
        {"products/drevkelvo3/kelvo3_right_click.png", "0", "0"},
        {"products/drevkelvo3/kelvo3_scroll.png", "0", "0"},
        {"products/drevkelvo3/kelvo3_top_left.png", "0", "0"},
        {"products/drevkelvo3/kelvo3_top_right.png", "0", "0"},
        {"products/drevkelvo3/kelvo3_bottom_button.png", "0", "0"},
        {"products/drevlyrane/drevanolyrane.png", "400", "400"},
        {"products/drevlyrane/lyrane_buttonslayout.png", "455", "50"},
        {"products/drevlyrane/lyrane_bar_layout.png", "553", "68"},
        {"products/drevlyrane/lyrane_bar_overlay.png", "0", "0"},
        {"products/drevlyrane/lyrane_left.png", "0", "0"},
        {"products/drevlyrane/lyrane_right.png", "0", "0"},
        {"products/drevlyrane/lyrane_left_small.png", "0", "0"},
        {"products/drevlyrane/lyrane_right_small.png", "0", "0"},
        {"products/drevlyrane/lyrane_scroll.png", "0", "0"},
        {"products/drevkelvo/drev_kelvo.png", "400", "400"},
        {"products/drevkelvo/drevkelvo_buttonslayout.png", "345", "153"},
        {"products/drevkelvo/drevkelvo_barlayout.png", "1000", "141"},
        {"products/drevkelvo/drevabar_bar_overlay.png", "0", "0"},
        {"products/drevkelvo/drevabar_leftclick_overlay.png", "0", "0"},
        {"products/drevkelvo/drevabar_rightclick_overlay.png", "0", "0"},
        {"products/drevkelvo/drevabar_middle_overlay.png", "0", "0"},
        {"products/drevkelvo/drevabar_scroll_overlay.png", "0", "0"},
        {"products/drevkelvo/drevabar_copy_overlay.png", "0", "0"},
        {"products/drevkelvo/drevabar_paste_overlay.png", "0", "0"},
        {"products/drevsolvane/drevsolvane_product.png", "250", "92"},
        {"products/drevsolvane/drevsolvane_buttons_layout.png", "2246", "1101"},
        {"products/drevsolvane/drevsolvane_bar.png", "3118", "391"},
        {"products/drevsolvane/bar_button.png", "0", "0"},
        {"products/drevsolvane/left_button.png", "0", "0"},
        {"products/drevsolvane/right_button.png", "0", "0"},
        {"products/drevsolvane/scroll_button.png", "0", "0"},
        {"products/drevsolvane/copy_button.png", "0", "0"},
        {"products/drevsolvane/paste_button.png", "0", "0"},
        {"products/drevsolvane/double_button.png", "0", "0"},
        {"products/drevzippel/drevzippel_picture.png", "400", "400"},
        {"products/drevzippel/drevzippel_button_layout.png", "1491", "281"},
        {"products/drevzippel/drevzippel_bara.png", "2691", "255"},
        {"products/drevzippel/zippel_bar_overlay.png", "0", "0"},
        {"products/drevzippel/zippel_left.png", "0", "0"},
        {"products/drevzippel/zippel_right.png", "0", "0"},
        {"products/drevzippel/zippel_scroll.png", "0", "0"},
        {"products/drevzippel/zippel_copy.png", "0", "0"},
        {"products/drevzippel/zippel_paste.png", "0", "0"},
        {"products/skelvano/skelvano_product.png", "400", "400"},
        {"products/skelvano/skelvano_buttonslayout.png", "345", "153"},
        {"products/skelvano/skelvano_barlayout.png", "534", "128"},
        {"products/skelvano/skelvano_bar_overlay.png", "0", "0"},
        {"products/skelvano/skelvano_leftclick_overlay.png", "0", "0"},
        {"products/skelvano/skelvano_rightclick_overlay.png", "0", "0"},
        {"products/skelvano/skelvano_middle_overlay.png", "0", "0"},
        {"products/skelvano/skelvano_scroll_overlay.png", "0", "0"},
        {"products/skelvano/skelvano_copy_overlay.png", "0", "0"},
        {"products/skelvano/skelvano_paste_overlay.png", "0", "0"},
        {"products/quarnel/velmoramouse.png", "0", "0"},
        {"products/quarnel/quarnel_buttons_layout.png", "0", "0"},
        {"products/quarnel/quarnel_left_click.png", "0", "0"},
        {"products/quarnel/quarnel_right_click.png", "0", "0"},
        {"products/quarnel/quarnel_middle_click.png", "0", "0"},
        {"products/quarnel/quarnel_scroll.png", "0", "0"},
        {"products/quarnel/quarnel_bottom_lateral_up.png", "0", "0"},
        {"products/quarnel/quarnel_bottom_lateral_down.png", "0", "0"},
        {"products/dongle/dongle_img.png", "0", "0"},
        {"products/dongleusbc/dongleusbc.png", "0", "0"},
        {"products/tobrennamid/tobrenna_mid_thumb.png", "0", "0"},
        {"products/tobrennamid/tobrenna_mid_layout.png", "0", "0"},
        {"products/tobrennamid/buton1.png", "0", "0"},
        {"products/tobrennamid/buton2.png", "0", "0"},
        {"products/tobrennamid/buton3.png", "0", "0"},
        {"products/tobrennamid/buton1_mov.png", "0", "0"},
        {"products/tobrennamid/buton2_mov.png", "0", "0"},
        {"products/tobrennamid/buton3_mov.png", "0", "0"},
        {"products/tobrennafull/tastatura_mare_layout_thumb.png", "0", "0"},
        {"products/tobrennafull/tastatura_mare_layout.png", "0", "0"},
        {"products/tobrennafull/buton1.png", "0", "0"},
        {"products/tobrennafull/buton2.png", "0", "0"},
        {"products/tobrennafull/buton3.png", "0", "0"},
        {"products/tobrennafull/buton1_mov.png", "0", "0"},
        {"products/tobrennafull/buton2_mov.png", "0", "0"},
        {"products/tobrennafull/buton3_mov.png", "0", "0"},
        {"products/ostrel/ostrel_thumb.png", "0", "0"},
        {"products/ostrel/ostrel_layout.png", "0", "0"},
        {"products/ostrel/touchpad_btn.png", "0", "0"},
        {"products/ostrel/copy_btn.png", "0", "0"},
        {"products/ostrel/paste_btn.png", "0", "0"},
};

// An object made from QML text in a file URL under /Ui, so its relative imports are the views'.
std::unique_ptr<QObject> createAt(QQmlEngine& engine, const QByteArray& qml, const char* url)
{
    // The component is local, but the object it creates belongs to the returned pointer. Callers
    // declare their engine before that pointer, so the object is destroyed before the engine is.
    QQmlComponent component(&engine);
    // The URL only sets the base for the text's relative imports: "import \".\"" under
    // "qrc:/Ui/TabsProbe.qml" resolves to qrc:/Ui, whose qmldir declares the Strings singleton. No
    // file needs to exist at that URL.
    component.setData(qml, QUrl(QString::fromLatin1(url)));
    // create() gives null when the text fails to compile or an import cannot be resolved; the
    // errors are printed here, and each caller's QVERIFY on the pointer fails the test.
    std::unique_ptr<QObject> object(component.create());
    if (!object)
        qWarning("%s", qPrintable(component.errorString()));
    return object;
}

// A name the object has no property for gives an invalid QVariant, whose list is empty; in the
// enumerator test the loop then matches nothing, and the final count comparison fails unless no
// labels were expected.
QVariantList stringsList(QObject& strings, const char* name)
{
    return strings.property(name).toList();
}

} // namespace

// The test functions run in their declared order after initTestCase, so the QML types are
// registered before any engine in this class loads a view file.
class ViewResourcesTest : public QObject {
    Q_OBJECT

private slots:
    // The module's singletons import the program's QML modules (UiActions is a QuickFlux action
    // creator), registered as start-up registers them.
    void initTestCase() { registerQmlTypes(); }
    // By QtTest convention each _data slot fills the table that the slot of the same name without
    // the suffix then runs once per row.
    void pictures_data();
    void pictures();
    void viewFilesAndModuleDefinition();
    void fonts();
    void catalogues_data();
    void catalogues();
    void languageSwitchRetranslatesATabName();
    void labelListsAtEnumerators_data();
    void labelListsAtEnumerators();
};

void ViewResourcesTest::pictures_data()
{
    // The sizes are strings so SVG sizes and PNG sizes share one table; see PictureRow.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    for (const PictureRow& row : kPictures)
        QTest::newRow(row.path) << QString::fromLatin1(row.path) << QString::fromLatin1(row.width)
                                << QString::fromLatin1(row.height);
}

// Every row checks that the file exists; an SVG row then checks its size attributes as text, and a
// PNG row checks its decoded format and pixel size.
void ViewResourcesTest::pictures()
{
    QFETCH(QString, path);
    QFETCH(QString, width);
    QFETCH(QString, height);
    const QString file = QString::fromLatin1(kImages) + path;
    // The failure message is the full resource path, which shows which of the near-identical
    // product folders lacks the file.
    QVERIFY2(QFile::exists(file), qPrintable(file));
    if (path.endsWith(QStringLiteral(".svg"))) {
        QFile svg(file);
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(svg.readAll());
        // Static, so the pattern is compiled once for all rows. "[^>]*" keeps the match inside the
        // first <svg ...> tag, and the width attribute must come before the height attribute, each
        // preceded by a space and holding only digits and dots. An SVG with other units or
        // attribute order fails to match.
        static const QRegularExpression size(QStringLiteral(R"re(<svg[^>]* width="([0-9.]+)" height="([0-9.]+)")re"));
        const QRegularExpressionMatch match = size.match(text);
        // Even a "0" row needs both attributes present, because the match itself is required; only
        // the comparison of the values depends on the width.
        QVERIFY2(match.hasMatch(), qPrintable(text.left(200)));
        // Compared as captured text: "554.678" matches only that exact spelling, not "554.6780".
        if (width != QLatin1String("0")) {
            QCOMPARE(match.captured(1), width);
            QCOMPARE(match.captured(2), height);
        }
        // SVGs are not decoded, so the PNG checks below never apply to them.
        return;
    }
    QImageReader reader(file);
    // The reader reports the format it detected, in lowercase, so the files with a ".PNG"
    // extension still have to report "png" here.
    QCOMPARE(reader.format(), QByteArray("png"));
    const QSize shown = reader.size();
    // A size of 0 or less means the header could not be read; this holds even for rows where any
    // size serves.
    QVERIFY(shown.width() > 0 && shown.height() > 0);
    // For example, "products/drevsolvane/drevsolvane_bar.png" must report exactly QSize(3118,
    // 391).
    if (width != QLatin1String("0"))
        QCOMPARE(shown, QSize(width.toInt(), height.toInt()));
}

void ViewResourcesTest::viewFilesAndModuleDefinition()
{
    // Each of these must be present in the compiled-in resources; a missing one is named in the
    // failure message.
    const char* files[] = {
        ":/Ui/main.qml",
        ":/Ui/Actions/UiActions.qml",
        ":/Ui/Actions/UiActionsTypes.qml",
        ":/Ui/Localization/Strings.qml",
        ":/Ui/Themes/VelmoraThemesManager.qml",
        ":/Ui/Themes/Flavours/VelmoraMonochromeTheme.qml",
        ":/Ui/Themes/Flavours/VelmoraMiracleMistTheme.qml",
        ":/Ui/Widgets/VelmoraThemeSwitcherBar.qml",
    };
    for (const char* file : files)
        QVERIFY2(QFile::exists(QString::fromLatin1(file)), file);

    // The module definition for qrc:/Ui, which the probes in this test import with "import \".\"".
    QFile qmldir(QStringLiteral(":/Ui/qmldir"));
    // Text mode turns a "\r\n" line end into "\n" on read, so the split below gives the same lines
    // for either style of line end.
    QVERIFY(qmldir.open(QIODevice::ReadOnly | QIODevice::Text));
    // SkipEmptyParts drops the empty piece after the file's last newline and any blank lines, so
    // only the declarations remain.
    const QStringList lines = QString::fromUtf8(qmldir.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // An exact, ordered comparison: an added, removed, reordered or reworded declaration fails,
    // including any change in version or path.
    QCOMPARE(lines, QStringList({
                        QStringLiteral("singleton VelmoraThemesManager 1.0 Themes/VelmoraThemesManager.qml"),
                        QStringLiteral("singleton UiActions 1.0 Actions/UiActions.qml"),
                        QStringLiteral("singleton UiActionsTypes 1.0 Actions/UiActionsTypes.qml"),
                        QStringLiteral("singleton Strings 1.0 Localization/Strings.qml"),
                    }));
}

void ViewResourcesTest::fonts()
{
    // Each font file is paired with the single family name it must report once it is added.
    const struct {
        const char* file;
        const char* family;
    } fonts[] = {
        {":/Ui/Assets/Fonts/Poppins-Regular.ttf", "Poppins"},
        {":/Ui/Assets/Fonts/Poppins-Bold.ttf", "Poppins-Bold"},
    };
    // Each font is added, checked and removed again, so the application font database is left as
    // it was before this test.
    for (const auto& font : fonts) {
        // addApplicationFont returns -1 when the file is missing or cannot be read as a font.
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(font.file));
        QVERIFY2(id >= 0, font.file);
        // Exactly one family per file, with that name: the bold file must report its own family,
        // "Poppins-Bold", and not "Poppins".
        QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList(QString::fromLatin1(font.family)));
        QFontDatabase::removeApplicationFont(id);
    }
}

void ViewResourcesTest::catalogues_data()
{
    // The language code forms the catalogue's file name; see catalogues().
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("motion"); // the first tab's name
    // Eleven rows, one per catalogue, each with the translation expected for the source text
    // "Motion".
    const char* rows[][2] = {{"da", "Bevægelse"}, {"de", "Bewegung"},   {"es", "Movimiento"}, {"fi", "Liike"},
                             {"fr", "Mouvement"}, {"it", "Movimento"},  {"ja", "モーション"},   {"nl", "Beweging"},
                             {"no", "Bevegelse"}, {"pt", "Movimento"},  {"se", "Rörelse"}};
    for (const auto& row : rows)
        QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromUtf8(row[1]);
}

// Checks one catalogue per row: it loads from the folder the localization manager uses, it
// translates the first tab name, it has some translation for "About & Support", and it leaves
// "Apply" untranslated.
void ViewResourcesTest::catalogues()
{
    QFETCH(QString, code);
    QFETCH(QString, motion);
    // The path the localization manager builds; the translator adds ".qm".
    QTranslator translator;
    // For example, code "de" asks for "<kCatalogueFolder>/translation_de", and the translator
    // finds "translation_de.qm". load() is false when no such file exists.
    QVERIFY(translator.load(QString::fromLatin1(LocalizationManager::kCatalogueFolder) + QStringLiteral("/translation_") + code));
    // The context is "Strings", the base name of Localization/Strings.qml, under which qsTr() in
    // that file looks up its texts.
    QCOMPARE(translator.translate("Strings", "Motion"), motion);
    // Only checks that some translation exists, since its wording may differ from one language to
    // another.
    QVERIFY(!translator.translate("Strings", "About & Support").isEmpty());
    // The rest stays English (unfinished entries translate to nothing).
    QVERIFY(translator.translate("Strings", "Apply").isEmpty());
}

// Builds the localization manager from the test support's services, attaches it to a fresh engine,
// and checks that bindings to Strings.menuTabsText change as the language changes, without the
// object being made again.
void ViewResourcesTest::languageSwitchRetranslatesATabName()
{
    Services services;
    CommandLineManager commandLine {services.commandLineServices()};
    LocalizationManager manager {*services.settings, commandLine};
    QQmlEngine engine;
    // Set before the probe is created, so the language changes below act on the engine that holds
    // the probe's bindings.
    manager.setEngine(&engine);
    // Both properties are bindings, so they are evaluated again when the engine retranslates; the
    // first and fifth tab names are read.
    const std::unique_ptr<QObject> tabs =
        createAt(engine, "import QtQml\nimport \".\"\nQtObject { property string first: Strings.menuTabsText[0]; "
                         "property string last: Strings.menuTabsText[4] }",
                 "qrc:/Ui/TabsProbe.qml");
    QVERIFY(tabs);
    // Before any language is set, the source text applies.
    QCOMPARE(tabs->property("first").toString(), QStringLiteral("Motion"));

    // Index 2 selects German, as the expected texts below show.
    manager.setLanguage(2); // German
    QCOMPARE(tabs->property("first").toString(), QStringLiteral("Bewegung"));
    // The fifth tab changes too, so the retranslation reaches more than the first entry of the
    // list.
    QCOMPARE(tabs->property("last").toString(), QStringLiteral("Info & Support"));
    // Switching back must restore the English source texts, not keep the German ones.
    manager.setLanguage(0); // English: the source texts
    QCOMPARE(tabs->property("first").toString(), QStringLiteral("Motion"));
}

// Each row names a list property of the Strings singleton, the enumeration whose values index that
// list, and the labels expected at those values in declaration order.
void ViewResourcesTest::labelListsAtEnumerators_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QMetaEnum>("values");
    QTest::addColumn<QStringList>("labels"); // the label of each enumerator, in declaration order

    // 21 labels; "Run Macro" and "Custom action..." are the last two, which the macro lists below
    // rely on.
    const QStringList mouse = {"Disabled", "Primary Click (left click)", "Secondary Click (right click)", "Middle Click",
                               "Fourth Click (Back)", "Fifth Click (Forward)", "Double Click", "Click Lock", "Shift Click",
                               "Control Click", "Alt Click", "Copy", "Paste", "Undo", "Volume Up", "Volume Down", "Mute",
                               "Pan", "Show Desktop", "Run Macro", "Custom action..."};
    // Appended after the mouse list in the row that includes the custom actions.
    const QStringList mouseCustom = {"Scroll Up", "Scroll Down", "Press Key", "Run program"};
    // 60 labels, with "Disabled" and "Default" first and "Run Macro" and "Custom action..." last.
    const QStringList keyboard = {
        "Disabled", "Default", "Copy", "Paste", "Paste Without Formatting", "Undo", "Redo", "Cut", "Select All", "Save",
        "Save As", "Print", "Find Text", "Find And Replace Text", "Back", "Forward", "Scroll Lock", "Context Menu",
        "Show Desktop", "Task View", "Switch Windows", "Switch Tabs", "Zoom In", "Zoom Out", "Volume Up", "Volume Down",
        "Mute/Unmute Sound", "Mute/Unmute Microphone", "Previous Track", "Play/Pause", "Next Track", "Brightness Up",
        "Brightness Down", "Snipping Tool", "Clear Entry", "Negative Number Toggle", "Close Window", "New Window",
        "Close Browser Tab", "New Browser Tab", "Refresh", "Emojis", "Change Keyboard Layout", "Maximize Window",
        "Minimize Window", "Lock Computer", "Open Action Center", "Open Outlook", "Open PowerPoint", "Open Excel",
        "Open Word", "Open OneNote", "Open Teams", "Open OneDrive", "Open Microsoft 365", "Open File Explorer",
        "Open Voice Dictation", "Open Calculator", "Run Macro", "Custom action..."};
    const QStringList keyboardCustom = {"Left Click", "Right Click", "Middle Click", "Fourth Click", "Fifth Click",
                                        "Scroll Up", "Scroll Down", "Press Key", "Open App"};
    const QStringList touchpad = {
        "Disabled", "Primary Click (left click)", "Secondary Click (right click)", "Middle Click", "Fourth Click (Back)",
        "Fifth Click (Forward)", "Double Click", "Click Lock", "Shift Click", "Control Click", "Alt Click", "Copy",
        "Paste", "Paste Without Formatting", "Undo", "Redo", "Cut", "Select All", "Save", "Save As", "Print", "Find Text",
        "Find And Replace Text", "Back", "Forward", "Home", "End", "Page Up", "Page Down", "Insert", "Delete",
        "Backspace", "Show Desktop", "Task View", "Switch Windows", "Switch Tabs", "Volume Up", "Volume Down",
        "Mute/Unmute Sound", "Mute/Unmute Microphone", "Previous Track", "Play/Pause", "Next Track", "Brightness Up",
        "Brightness Down", "Snipping Tool", "Lock Computer", "Open Copilot", "Open Settings", "Open Action Center",
        "Open Outlook", "Open PowerPoint", "Open Excel", "Open Word", "Open OneNote", "Open Teams", "Open OneDrive",
        "Open Microsoft 365", "Open File Explorer", "Open Voice Dictation", "Run Macro", "Custom action..."};
    // 24 names in all: six clicks, "Button 7" to "Button 15", four named buttons, then "Custom
    // Button 1" to "Custom Button 5".
    QStringList buttons = {"Left Click", "Right Click", "Middle Scroll Click", "Double Click", "Fourth Click", "Fifth Click"};
    for (int i = 7; i <= 15; ++i)
        buttons << QStringLiteral("Button %1").arg(i);
    buttons << "Primary Click (Bar)" << "Scroll Wheel" << "Copy Button" << "Paste Button";
    for (int i = 1; i <= 5; ++i)
        buttons << QStringLiteral("Custom Button %1").arg(i);

    // indexOfEnumerator gives -1 for an unknown name, and enumerator(-1) gives an invalid
    // QMetaEnum; the isValid check in labelListsAtEnumerators catches such a row.
    const auto meta = [](const char* name, const QMetaObject& object) {
        return object.enumerator(object.indexOfEnumerator(name));
    };
    const QMetaObject& button = DeviceButtonController::staticMetaObject;
    const QMetaObject& device = DeviceController::staticMetaObject;
    // The same enumeration is checked against two lists: without the custom actions here, and with
    // them appended in the next row.
    QTest::newRow("mouse") << "buttonsPrimaryActionsLabels" << meta("MainActionEnum", button) << mouse;
    QTest::newRow("mouse, custom actions included")
        << "allActionsLabels" << meta("MainActionEnum", button) << mouse + mouseCustom;
    QTest::newRow("keyboard") << "keyboardButtonsPrimaryActionsLabels" << meta("MainActionEnumKbd", button) << keyboard;
    QTest::newRow("keyboard, custom actions included") << "keyboardButtonsPrimaryActionsWithCustomActionsLabels"
                                                        << meta("MainActionEnumKbd", button) << keyboard + keyboardCustom;
    QTest::newRow("touchpad") << "touchpadButtonsPrimaryActionsLabels" << meta("MainActionEnumTouch", button) << touchpad;
    // A macro step's lists: the device's list without "Disabled" and "Run Macro" (nor, on a
    // keyboard, "Default" and "Context Menu"), its custom actions naming "Open App".
    const QMetaObject& step = MacroGroupActionController::staticMetaObject;
    const QStringList macroCustom = {"Scroll Up", "Scroll Down", "Press Key", "Open App"};
    // mid(1, size - 3) keeps indices 1 to 18 of the 21 mouse labels, dropping "Disabled" and the
    // last two; "Custom action..." is then added back, giving 19 labels without "Disabled" or "Run
    // Macro".
    QStringList macroMouse = mouse.mid(1, mouse.size() - 3);
    macroMouse << "Custom action...";
    // mid(2, size - 4) keeps indices 2 to 57 of the 60 keyboard labels ("Copy" to "Open
    // Calculator"); removing "Context Menu" and appending "Custom action..." gives 56.
    QStringList macroKeyboard = keyboard.mid(2, keyboard.size() - 4);
    macroKeyboard.removeOne("Context Menu");
    macroKeyboard << "Custom action...";
    // The same cut as the mouse list, applied to the touchpad labels.
    QStringList macroTouchpad = touchpad.mid(1, touchpad.size() - 3);
    macroTouchpad << "Custom action...";
    QTest::newRow("macro mouse") << "macroButtonsPrimaryActionsLabels" << meta("MainMacroActionEnum", step) << macroMouse;
    QTest::newRow("macro mouse, custom actions included") << "macroButtonsPrimaryActionsLabelsWithCustomLabels"
                                                           << meta("MainMacroActionEnum", step) << macroMouse + macroCustom;
    QTest::newRow("macro keyboard") << "macroKeyboardButtonsPrimaryActionsLabels" << meta("MainMacroActionEnumKbd", step)
                                    << macroKeyboard;
    // The macro keyboard list with its custom actions is checked against keyboardCustom, not
    // macroCustom.
    QTest::newRow("macro keyboard, custom actions included")
        << "macroKeyboardButtonsPrimaryActionsWithCustomActionsLabels" << meta("MainMacroActionEnumKbd", step)
        << macroKeyboard + keyboardCustom;
    QTest::newRow("macro touchpad") << "macroTouchpadButtonsPrimaryActionsLabels" << meta("MainMacroActionEnumTouch", step)
                                    << macroTouchpad;
    QTest::newRow("macro touchpad, custom actions included")
        << "macroTouchpadButtonsPrimaryActionsLabelsWithCustomActions" << meta("MainMacroActionEnumTouch", step)
        << macroTouchpad + macroCustom;
    QTest::newRow("scroll wheel") << "scrollWheelButtonActions" << meta("ScrollWheelAction", button)
                                  << QStringList {"Disabled", "Scroll", "Volume"};
    QTest::newRow("modifiers") << "keyModifiersLabels" << meta("ModifierType", button)
                               << QStringList {"Shift", "Alt", "Ctrl", "Win"};
    // Only the enumerators whose values fall inside this list are compared; see the loop in
    // labelListsAtEnumerators.
    QTest::newRow("buttons") << "deviceButtonsNames" << meta("DeviceButtonUI", button) << buttons;
    QTest::newRow("cursor drift") << "endDetectionTicksDescription" << meta("CursorDriftUI", device)
                                  << QStringList {"Off", "Slow", "Fast", "Immediate"};
    // The empty label belongs to value 0. Names that repeat, such as "Ferrando", belong to
    // different values, so each is compared in its own place.
    QTest::newRow("models") << "deviceModelNames" << meta("DeviceModelType", device)
                            << QStringList {"", "Ferrando", "Ferrando", "Drevano VESKER", "Drevano Tarnel 3",
                                            "Drevano Kelvo3", "Drevano Lyrane", "Drevano Kelvo", "Drevano Solvane",
                                            "Drevano Zippel", "Skelvano Kelvo", "Velmora Mouse", "Velmora Mouse",
                                            "Keyboard", "Dongle-A", "Dongle-C", "Halvern Mid-Size",
                                            "Halvern Full-Size", "Velmora Touch"};
    // The "%1" placeholders are expected as literal text; this test never fills them in.
    QTest::newRow("firmware messages")
        << "firmwareUpdateMessages" << meta("FirmwareUpdateMessage", device)
        << QStringList {"Put your device in flash mode according to online FAQ...",
                        "Invalid firmware update file or no firmware update available!",
                        "To be able to firmware upgrade your device, you should connect it over wire.",
                        "To be able to firmware flash a device you should have only one product connected over the wire",
                        "Waiting for flash mode device...",
                        "Could not set proxy blanket!",
                        "Couldn't connect to service!",
                        "Instantiation of device conection locator failed!",
                        "Security initialization failed!",
                        "COM initialization failed!",
                        "Found DFU device: %1",
                        "Start flashing process...",
                        "Unable to find any device in flashing mode!",
                        "Invalid firmware upgrade file!",
                        "Flash process COMPLETED!",
                        "Flashing process started - please do not disconnect your device!",
                        "Flash process FAILED!",
                        "No device of this model is connected: there is no firmware to check.",
                        "The device has not reported its firmware version yet: try again in a moment.",
                        "There are no firmware updates for this device's firmware.",
                        "A firmware check is under way or has just ended: try again in a few seconds.",
                        "Firmware updates can't be checked: the update service is not available.",
                        "Checking for firmware updates...",
                        "New firmware is available for the device.",
                        "The device's firmware %1 is up to date.",
                        "The firmware update check failed."};
}

// Reads the named list from the Strings singleton through a QML probe and compares, in declaration
// order, the entry at each enumerator's value with the next expected label.
void ViewResourcesTest::labelListsAtEnumerators()
{
    QFETCH(QString, list);
    QFETCH(QMetaEnum, values);
    QFETCH(QStringList, labels);
    QVERIFY(values.isValid());
    QQmlEngine engine;
    // The singleton is reached through a property of a QML object, because the singleton is only
    // visible to QML that imports qrc:/Ui.
    const std::unique_ptr<QObject> probe =
        createAt(engine, "import QtQml\nimport \".\"\nQtObject { property var strings: Strings }", "qrc:/Ui/StringsProbe.qml");
    QVERIFY(probe);
    // A property of type var that holds the singleton converts back to its QObject.
    QObject* strings = probe->property("strings").value<QObject*>();
    QVERIFY(strings);
    // toLatin1 gives the C string that QObject::property needs; an unknown name gives an empty
    // list (see stringsList).
    const QVariantList entries = stringsList(*strings, list.toLatin1().constData());

    // The enumerators that name an entry: those below the list's end (a "none" or count value
    // lies past it), and DeviceButtonUI's mouse buttons (its keyboard keys have no names here).
    int next = 0;
    // Walks the enumerators in declaration order, which can differ from value order; each one that
    // passes the two filters consumes one expected label.
    for (int i = 0; i < values.keyCount(); ++i) {
        const int value = values.value(i);
        // Skips negative values and values past the list's end. For example, a count enumerator
        // equal to 21 beside the 21 mouse labels is passed over.
        if (value < 0 || value >= entries.size())
            continue;
        // Only the enumerator just before is compared, so an alias counts as one only when it
        // directly follows the value it repeats. With A=0, B=1, B2=1, C=2 and three entries, A, B
        // and C take labels 0, 1 and 2, and B2 is skipped.
        if (i > 0 && value == values.value(i - 1))
            continue; // an alias of the enumerator before it
        // Fails with the enumerator's name when more enumerators name entries than there are
        // labels, before at() could run past the list's end.
        QVERIFY2(next < labels.size(), values.key(i));
        // The entry is taken by the enumerator's value, not by its position, so a gap in the
        // values shows up as a mismatch.
        QCOMPARE(entries.at(value).toString(), labels.at(next++));
    }
    // Every expected label must have been used, so an enumerator that is missing or falls outside
    // the list fails the row.
    QCOMPARE(next, labels.size());
}

// The class is declared in this source file, so the moc output for its Q_OBJECT is included right
// after this line.
VELMORA_REGISTER_QT_TEST(ViewResourcesTest)
#include "ViewResourcesTest.moc"
