import QtQuick
import QtTest
import "qrc:/Ui"
import "qrc:/Ui/Widgets"

// The themes manager: flavour switching re-binds every colour, the switcher bar stores the chosen
// flavour through the application controller, and the per-model tables.
// A TestCase item is invisible, so the items under test stand beside it in a visible root.
Item {
    id: root
    width: 400
    height: 400

    // The part of ApplicationController the switcher writes.
    QtObject {
        id: appController
        property int currentUiThemeIndex: -1
    }

    Rectangle {
        id: styled
        width: 10
        height: 10
        color: VelmoraThemesManager.mainBackgroundColor
        border.color: VelmoraThemesManager.tabsColorText
    }

    VelmoraThemeSwitcherBar {
        id: bar
        y: 50
        width: 200
    }

    Image {
        id: probe
        asynchronous: false
        sourceSize: Qt.size(32, 32) // the large pictures are decoded at their shown size
    }

    TestCase {
        name: "Themes"
        when: windowShown

        function init() {
            VelmoraThemesManager.currentThemeIndex = 1
            appController.currentUiThemeIndex = -1
            bar.visible = true
        }

        function test_flavourSwitchRebindsColours_data() {
            return [
                { tag: "Monochrome", index: 0, background: "#efefef", tabs: "#384b58", hOffset: 3, vOffset: 5, stops: 2 },
                { tag: "Miracle Mist", index: 1, background: "#ffffff", tabs: "#ffffff", hOffset: 1, vOffset: 2, stops: 3 },
            ]
        }
        function test_flavourSwitchRebindsColours(row) {
            VelmoraThemesManager.currentThemeIndex = 1 - row.index
            VelmoraThemesManager.currentThemeIndex = row.index
            compare(styled.color, Qt.color(row.background))
            compare(styled.border.color, Qt.color(row.tabs))
            compare(VelmoraThemesManager.dropShadowHOffsetItemTab, row.hOffset)
            compare(VelmoraThemesManager.dropShadowVOffsetItemTab, row.vOffset)
            compare(VelmoraThemesManager.tabBarsBackground.stops.length, row.stops)
            verify(String(VelmoraThemesManager.feedbackIconNormal).endsWith(row.index === 0 ? "survey_blue.png" : "survey_black.png"))
        }

        function test_switcherRowStoresTheFlavourAndHides_data() {
            return [
                { tag: "another flavour", row: 0 },
                { tag: "the current flavour", row: 1 },
            ]
        }
        function test_switcherRowStoresTheFlavourAndHides(data) {
            const before = styled.color
            const row = findChild(bar, "themeRow" + data.row)
            verify(row !== null)
            mouseClick(row)
            compare(appController.currentUiThemeIndex, data.row)
            compare(bar.visible, false)
            // The bar itself changes no look: the stored choice flows back through main.qml.
            compare(VelmoraThemesManager.currentThemeIndex, 1)
            compare(styled.color, before)
        }

        function test_switcherShowsTheFlavoursWithTheCurrentMarked() {
            // Two flavours: 2 rows of 60 and 3 gaps of 5 below the 16-pixel pointer.
            compare(bar.height, 16 + 2 * 60 + 3 * 5)
            const current = findChild(bar, "themeRow1")
            const other = findChild(bar, "themeRow0")
            compare(current.parent.children[1].text, "> Miracle Mist")
            compare(other.parent.children[1].text, "Monochrome")
            VelmoraThemesManager.currentThemeIndex = 0
            compare(other.parent.children[1].text, "> Monochrome")
        }

        function test_fontConstants() {
            compare(VelmoraThemesManager.defaultNormalFontFamily, "Poppins")
            compare(VelmoraThemesManager.defaultMediumFontFamily, "Poppins-Bold")
            // The application font is set in points; its pixel size is then unset (-1), and the
            // views get the size in pixels at 96 dpi instead.
            const font = Qt.application.font
            compare(VelmoraThemesManager.defaultFontSize,
                    font.pixelSize > 0 ? font.pixelSize : Math.round(font.pointSize * 96 / 72))
            verify(VelmoraThemesManager.defaultFontSize > 0)
        }

        function test_modelTables() {
            const m = VelmoraThemesManager
            compare(m.productImageFor(13), "")
            for (const model of [13, 14, 15])
                compare(m.productWidgetFor(model), "", "model " + model)
            compare(m.productWidgetFor(18), "qrc:/Ui/Widgets/Products/OstrelTouchpadButtonsLayout.qml")
            compare(m.productSetUpFor(4), "qrc:/Ui/Widgets/SetUpProducts/DrevSetup.qml")
            compare(m.productsSetUp.length, 20)
            compare(m.productSetUpFor(19), "")
            // Past a table's ends: an empty entry, never undefined.
            for (const model of [-1, 19, 20, 1000]) {
                compare(m.productWidgetFor(model), "")
                compare(m.productImageFor(model), "")
                compare(m.dpiLevelsFor(model), [])
            }
            // DPI: the Lyrane five ticks, every other mouse ten, the rest none.
            for (let model = 0; model < 19; ++model) {
                const ticks = model === 6 ? 5 : (model >= 1 && model <= 12 ? 10 : 0)
                compare(m.dpiLevelsFor(model).length, ticks, "model " + model)
                compare(m.dpiValuesFor(model).length, ticks, "model " + model)
            }
            compare(m.dpiValuesFor(6), ["600", "900", "1200", "1500", "3000"])
            compare(m.dpiValuesFor(5)[8], "2200")
        }

        // Every picture the manager names is in the resources.
        function test_namedPicturesLoad() {
            const m = VelmoraThemesManager
            const urls = m.productsImages.filter(url => url !== "")
            for (const name of ["velmoraLogoWhite", "justLogoWithBlue", "justLogoVWhite", "powerButton", "powerButtonActive",
                                "downIconSolid", "rightIconSolid", "checkMarkIcon", "checkMarkNoBorderIcon",
                                "backgroundRedBand", "closeIcon", "closeIconBlack", "undoIcon", "undoIconBlack",
                                "minimizeIcon", "minimizeIconBlack", "localizationIcon", "localizationIconBlack",
                                "settingsIcon", "settingsPressedIcon", "themeChangeIcon", "themeChangePressedIcon",
                                "accountIcon", "accountPressedIcon", "dropDownArrow", "dropDownArrowGrey",
                                "dropDownArrowLightBlue", "dropDownArrowBlue", "chevronRightArrow", "notificationBell",
                                "notificationBellHover", "chargingIcon", "feedbackIconNormal", "feedbackIconHover"])
                urls.push(m[name])
            compare(urls.length, 17 + 34)
            for (const url of urls) {
                probe.source = url
                compare(probe.status, Image.Ready, String(url))
            }
        }
    }
}
