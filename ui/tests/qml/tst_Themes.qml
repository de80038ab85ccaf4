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

        // --- Contrast -------------------------------------------------------------------------------

        // The text colours the views draw and what they draw them on, by the manager's names (or a
        // colour the views write themselves). A background may be layers, bottom first: a
        // translucent colour or a gradient lies over the layers below it. Pictures and disabled
        // controls are left out.
        readonly property var textPairs: [
            // The page area.
            ["titleRedColor", "mainBackgroundColor"], ["subtitleColor", "mainBackgroundColor"],
            ["buttonTextColor", "mainBackgroundColor"], ["velmoraG1Color", "mainBackgroundColor"],
            ["descriptionGreyColor", "mainBackgroundColor"], ["companyInfoGreyColor", "mainBackgroundColor"],
            ["selectedTextColor", "mainBackgroundColor"], ["sliderValueColor", "mainBackgroundColor"],
            ["velmoraLinkColor", "mainBackgroundColor"],
            ["feedbackLinkNormalColor", "mainBackgroundColor"], ["feedbackLinkHoverColor", "mainBackgroundColor"],
            ["buttonTooltipPrimaryTextColor", "mainBackgroundColor"],
            ["buttonTooltipPrimaryHoverTextColor", "mainBackgroundColor"],
            ["buttonTooltipSecundaryTextColor", "mainBackgroundColor"],
            ["buttonTooltipSecundaryHoverTextColor", "mainBackgroundColor"],
            // Windows, panels and alert boxes.
            ["titleRedColor", "buttonsWindowActionsSelection"], ["subtitleColor", "buttonsWindowActionsSelection"],
            ["buttonTextColor", "buttonsWindowActionsSelection"], ["selectedTextColor", "buttonsWindowActionsSelection"],
            ["descriptionGreyColor", "buttonsWindowActionsSelection"], ["velmoraG1Color", "buttonsWindowActionsSelection"],
            ["companyInfoGreyColor", "buttonsWindowActionsSelection"], ["errorTextColor", "buttonsWindowActionsSelection"],
            ["#c2303c", "buttonsWindowActionsSelection"],
            // Controls: buttons, action buttons in each state, fields and their placeholders, combo boxes.
            ["buttonTextColor", "#ffffff"], ["selectedTextColor", "#ffffff"], ["velmoraG3Color", "#ffffff"],
            ["#ffffff", "velmoraG3Color"], ["#ffffff", "titleRedColor"], ["velmoraG1Color", "mainBackgroundColor"],
            ["buttonTextColor", "dropDownBackColor"],
            // The product bar and its upgrade button.
            ["#ffffff", "productsBarBackgroundColor"], ["productsBarBackgroundColor", "productsSelectedBarBackgroundColor"],
            // A hovered product's name and a connected device's number, on their badge over a tile.
            ["#ffffff", ["productsBarBackgroundColor", "productBadgeColor"]],
            ["#ffffff", ["productsSelectedBarBackgroundColor", "productBadgeColor"]],
            ["#ffffff", "errorTextColor"],
            // The tab bar: the selected tab, and the others over the bar's gradient.
            ["tabsSelectedColorText", "menuItemTabSelBg"],
            ["tabsColorText", ["#ffffff", "tabBarsBackground", "menuItemTabBg"]],
            // The keyboards' key list and key tooltips.
            ["velmoraG1Color", "secondaryBackgroundColor"], ["subtitleColor", "secondaryBackgroundColor"],
            ["titleRedColor", "secondaryBackgroundColor"],
            // The connect and splash screens, and a product tile's band on the connect screen.
            ["velmoraG4Color", ["productsBarBackgroundColor", "connectAScreenBackGradient"]],
            ["#ffffff", ["productsBarBackgroundColor", "connectAScreenBackGradient"]],
            ["velmoraG4Color", ["productsBarBackgroundColor", "connectAScreenBackGradient",
                                "connectADeviceRectBackgroudSelected", "subtitleColorConnectAScreen"]],
            // A set-up guide's "quick start" card.
            ["#9fa3a7", "#2a3844"],
            // "Click to edit" over the touchpad's surface on its motion page (the button overlays'
            // are in test_textOverPicturesContrast).
            ["#ffffff", ["mainBackgroundColor", "picture:products/ostrel/touchpad_btn.png"]]
        ]

        // WCAG's relative luminance and contrast ratio.
        function luminance(c) {
            const channel = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
            return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
        }
        function contrast(a, b) {
            const la = luminance(a), lb = luminance(b)
            return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
        }
        function over(top, below) {
            const a = top.a
            return Qt.rgba(top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1)
        }
        // A gradient's colour at `t` (stops interpolated channel by channel, as drawn).
        function gradientAt(gradient, t) {
            const stops = []
            for (let i = 0; i < gradient.stops.length; ++i)
                stops.push(gradient.stops[i])
            stops.sort((x, y) => x.position - y.position)
            if (t <= stops[0].position)
                return stops[0].color
            for (let i = 1; i < stops.length; ++i) {
                if (t <= stops[i].position) {
                    const a = stops[i - 1], b = stops[i]
                    const f = (t - a.position) / Math.max(1e-9, b.position - a.position)
                    const mix = (x, y) => x + (y - x) * f
                    return Qt.rgba(mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                                   mix(a.color.a, b.color.a))
                }
            }
            return stops[stops.length - 1].color
        }
        // The colour in the middle of a picture under qrc:/Ui/Assets/Images/, as drawn.
        function pictureColour(path) {
            probe.source = "qrc:/Ui/Assets/Images/" + path
            compare(probe.status, Image.Ready, path)
            const image = grabImage(probe)
            return image.pixel(Math.floor(image.width / 2), Math.floor(image.height / 2))
        }
        // A layer: a colour ("#..."), a picture ("picture:" and its path) or a manager's colour.
        function layerValue(layer) {
            const text = String(layer)
            return text.startsWith("#") ? Qt.color(text)
                 : text.startsWith("picture:") ? pictureColour(text.substring(8)) : VelmoraThemesManager[text]
        }
        // Every colour a stack of layers can show: a gradient at 21 places along it.
        function shownColours(layers) {
            let shown = [Qt.rgba(1, 1, 1, 1)]
            for (const layer of [].concat(layers)) {
                const value = layerValue(layer)
                verify(value !== undefined && value !== null, "no colour " + layer)
                const tops = value.stops !== undefined ? Array.from({ length: 21 }, (_, i) => gradientAt(value, i / 20))
                                                       : [value]
                const next = []
                for (const below of shown)
                    for (const top of tops)
                        next.push(over(top, below))
                shown = next
            }
            return shown
        }
        function colourOf(name) {
            return String(name).startsWith("#") ? Qt.color(name) : VelmoraThemesManager[name]
        }

        function test_textContrast_data() {
            return [{ tag: "Monochrome", index: 0 }, { tag: "Miracle Mist", index: 1 }]
        }
        // Body text's AA level, 4.5:1, for every text of either flavour on every background it is
        // drawn on.
        function test_textContrast(row) {
            VelmoraThemesManager.currentThemeIndex = row.index
            const failures = []
            for (const [textName, background] of textPairs) {
                const text = colourOf(textName)
                verify(text !== undefined, "no colour " + textName)
                for (const shown of shownColours(background)) {
                    const ratio = contrast(over(text, shown), shown)
                    if (ratio < 4.5) {
                        failures.push(textName + " on " + JSON.stringify(background) + " (" + shown + "): "
                                      + ratio.toFixed(2))
                        break
                    }
                }
            }
            compare(failures, [])
        }
        // The white texts drawn over pictures: "Click to edit" over each hovered button's overlay
        // of every mouse and touchpad layout, and the keyboards' captions over a selected key.
        function test_textOverPicturesContrast_data() {
            return [{ tag: "Monochrome", index: 0 }, { tag: "Miracle Mist", index: 1 }]
        }
        function test_textOverPicturesContrast(row) {
            VelmoraThemesManager.currentThemeIndex = row.index
            const pictures = []
            for (const url of new Set(VelmoraThemesManager.productsWidgets.filter(url => url !== ""))) {
                const component = Qt.createComponent(url)
                compare(component.status, Component.Ready, component.errorString())
                const layout = component.createObject(root, { visible: false })
                verify(layout !== null, url)
                if (layout.buttons !== undefined) {
                    const folder = String(layout.folder).replace("qrc:/Ui/Assets/Images/", "")
                    for (const button of layout.buttons.filter(button => button.button >= 0 && !button.noEditText))
                        pictures.push(folder + button.overlay)
                }
                layout.destroy()
            }
            verify(pictures.length > 50, pictures.length + " overlays")
            for (const keyboard of ["tobrennamid", "tobrennafull"])
                for (const key of ["buton1", "buton2", "buton3"])
                    pictures.push("products/" + keyboard + "/" + key + "_mov.png", "products/" + keyboard + "/" + key + ".png")
            const failures = []
            for (const picture of new Set(pictures)) {
                const ratio = contrast(Qt.color("#ffffff"), shownColours(["mainBackgroundColor", "picture:" + picture])[0])
                if (ratio < 4.5)
                    failures.push(picture + ": " + ratio.toFixed(2))
            }
            compare(failures, [])
        }

        // The theme switcher writes each flavour's name in white on its swatch.
        function test_themeSwatchesCarryWhiteText() {
            for (const swatch of VelmoraThemesManager.availableThemesColors) {
                for (const stop of swatch.gradients)
                    verify(contrast(Qt.color("#ffffff"), Qt.color(stop.color)) >= 4.5, stop.color)
            }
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
