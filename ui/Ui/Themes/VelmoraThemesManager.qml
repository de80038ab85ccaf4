pragma Singleton
import QtQuick

// The interface's colours, icons and per-model tables. The colours come from the current flavour,
// loaded from `availableThemesStyles`; each is a read-only binding to the flavour's property of the
// same name, so a change of `currentThemeIndex` restyles every view at once. Views read this object
// only, never the flavour. The tables are indexed by DeviceController.DeviceModelType; the
// functions at the end give an empty entry for a model past a table's end.
Item {
    id: manager

    readonly property var availableThemesStyles: [
        "qrc:/Ui/Themes/Flavours/VelmoraMonochromeTheme.qml",
        "qrc:/Ui/Themes/Flavours/VelmoraMiracleMistTheme.qml"
    ]
    // Miracle Mist until main.qml copies the stored choice.
    property int currentThemeIndex: 1

    readonly property Item flavour: flavourLoader.item

    Loader {
        id: flavourLoader
        source: manager.availableThemesStyles[manager.currentThemeIndex] ?? ""
    }

    // The flavour's rows (the two drop-shadow offsets as ints).
    readonly property color mainBackgroundColor: flavour ? flavour.mainBackgroundColor : "transparent"
    readonly property color secondaryBackgroundColor: flavour ? flavour.secondaryBackgroundColor : "transparent"
    readonly property color productsBarBackgroundColor: flavour ? flavour.productsBarBackgroundColor : "transparent"
    readonly property color productsSelectedBarBackgroundColor: flavour ? flavour.productsSelectedBarBackgroundColor : "transparent"
    readonly property Gradient tabBarsBackground: flavour ? flavour.tabBarsBackground : null
    readonly property color descriptionGreyColor: flavour ? flavour.descriptionGreyColor : "transparent"
    readonly property color companyInfoGreyColor: flavour ? flavour.companyInfoGreyColor : "transparent"
    readonly property color dropDownBackColor: flavour ? flavour.dropDownBackColor : "transparent"
    readonly property color dropShadowItemTab: flavour ? flavour.dropShadowItemTab : "transparent"
    readonly property int dropShadowHOffsetItemTab: flavour ? flavour.dropShadowHOffsetItemTab : 0
    readonly property int dropShadowVOffsetItemTab: flavour ? flavour.dropShadowVOffsetItemTab : 0
    readonly property color menuItemTabBg: flavour ? flavour.menuItemTabBg : "transparent"
    readonly property color menuItemTabSelBg: flavour ? flavour.menuItemTabSelBg : "transparent"
    readonly property color selectedMenuItemTab: flavour ? flavour.selectedMenuItemTab : "transparent"
    readonly property color titleRedColor: flavour ? flavour.titleRedColor : "transparent"
    // The see-through badge of the product bar (a hovered product's name, a connected device's
    // number): the title colour, opaque enough that white text on it reads at 4.5:1 over the
    // selected product's light tile too (at 0.7 it did not: 3.7:1).
    readonly property color productBadgeColor: Qt.rgba(titleRedColor.r, titleRedColor.g, titleRedColor.b, 0.9)
    readonly property color subtitleColor: flavour ? flavour.subtitleColor : "transparent"
    readonly property color buttonTextColor: flavour ? flavour.buttonTextColor : "transparent"
    readonly property color checkBoxBorderColor: flavour ? flavour.checkBoxBorderColor : "transparent"
    readonly property color sliderBackgroundColor: flavour ? flavour.sliderBackgroundColor : "transparent"
    readonly property color sliderValueColor: flavour ? flavour.sliderValueColor : "transparent"
    readonly property color selectedTextColor: flavour ? flavour.selectedTextColor : "transparent"
    readonly property color sliderNormalBackColor: flavour ? flavour.sliderNormalBackColor : "transparent"
    readonly property color buttonsWindowActionsSelection: flavour ? flavour.buttonsWindowActionsSelection : "transparent"
    readonly property color buttonsWindowActionsSelectionOverlay: flavour ? flavour.buttonsWindowActionsSelectionOverlay : "transparent"
    readonly property color buttonTooltipPrimaryTextColor: flavour ? flavour.buttonTooltipPrimaryTextColor : "transparent"
    readonly property color buttonTooltipPrimaryHoverTextColor: flavour ? flavour.buttonTooltipPrimaryHoverTextColor : "transparent"
    readonly property color buttonTooltipSecundaryTextColor: flavour ? flavour.buttonTooltipSecundaryTextColor : "transparent"
    readonly property color buttonTooltipSecundaryHoverTextColor: flavour ? flavour.buttonTooltipSecundaryHoverTextColor : "transparent"
    readonly property color tabsColorText: flavour ? flavour.tabsColorText : "transparent"
    readonly property color tabsSelectedColorText: flavour ? flavour.tabsSelectedColorText : "transparent"
    readonly property color disabledTextColor: flavour ? flavour.disabledTextColor : "transparent"
    readonly property color actionButtonsBorder: flavour ? flavour.actionButtonsBorder : "transparent"
    readonly property color btnDropShadowColor: flavour ? flavour.btnDropShadowColor : "transparent"
    readonly property color velmoraG4Color: flavour ? flavour.velmoraG4Color : "transparent"
    readonly property color velmoraG3Color: flavour ? flavour.velmoraG3Color : "transparent"
    readonly property color velmoraG1Color: flavour ? flavour.velmoraG1Color : "transparent"
    readonly property color velmoraLinkColor: flavour ? flavour.velmoraLinkColor : "transparent"
    readonly property color dropshadowColorPopupCloudTopWindow: flavour ? flavour.dropshadowColorPopupCloudTopWindow : "transparent"
    readonly property color textColorTabs: flavour ? flavour.textColorTabs : "transparent"
    readonly property color connectADeviceRectBackgroud: flavour ? flavour.connectADeviceRectBackgroud : "transparent"
    readonly property color connectADeviceRectBackgroudSelected: flavour ? flavour.connectADeviceRectBackgroudSelected : "transparent"
    readonly property Gradient connectAScreenBackGradient: flavour ? flavour.connectAScreenBackGradient : null
    readonly property color subtitleColorConnectAScreen: flavour ? flavour.subtitleColorConnectAScreen : "transparent"
    readonly property color toggleUnSelectedColor: flavour ? flavour.toggleUnSelectedColor : "transparent"
    readonly property color toggleSelectedColor: flavour ? flavour.toggleSelectedColor : "transparent"
    readonly property color errorTextColor: flavour ? flavour.errorTextColor : "transparent"
    readonly property color feedbackLinkNormalColor: flavour ? flavour.feedbackLinkNormalColor : "transparent"
    readonly property color feedbackLinkHoverColor: flavour ? flavour.feedbackLinkHoverColor : "transparent"
    readonly property url feedbackIconNormal: flavour ? flavour.feedbackIconNormal : ""
    readonly property url feedbackIconHover: flavour ? flavour.feedbackIconHover : ""

    // Fonts.
    readonly property int defaultFontSize: Qt.application.font.pixelSize > 0
        ? Qt.application.font.pixelSize
        : Math.round(Qt.application.font.pointSize * 96 / 72) // set in points: its size at 96 dpi
    readonly property string defaultNormalFontFamily: "Poppins"
    readonly property string defaultMediumFontFamily: "Poppins-Bold"

    // Shared icons.
    readonly property string imagesFolder: "qrc:/Ui/Assets/Images/"
    readonly property url velmoraLogoWhite: imagesFolder + "velmora_logo_white.png"
    readonly property url justLogoWithBlue: imagesFolder + "just_logo_withblue.svg"
    readonly property url justLogoVWhite: imagesFolder + "just_logo_V_white.png"
    readonly property url powerButton: imagesFolder + "power_btn.svg"
    readonly property url powerButtonActive: imagesFolder + "power_btn_active.svg"
    readonly property url downIconSolid: imagesFolder + "icon_arrow_down_solid.png"
    readonly property url rightIconSolid: imagesFolder + "icon_arrow_right_solid.png"
    readonly property url checkMarkIcon: imagesFolder + "check_mark.png"
    readonly property url checkMarkNoBorderIcon: imagesFolder + "checkmark_noborder.svg"
    readonly property url backgroundRedBand: imagesFolder + "backlogo_back.svg"
    readonly property url closeIcon: imagesFolder + "close.svg"
    readonly property url closeIconBlack: imagesFolder + "close_black.svg"
    readonly property url undoIcon: imagesFolder + "undo.svg"
    readonly property url undoIconBlack: imagesFolder + "undo-black.svg"
    readonly property url minimizeIcon: imagesFolder + "minimize.svg"
    readonly property url minimizeIconBlack: imagesFolder + "minimize_black.svg"
    readonly property url localizationIcon: imagesFolder + "localization_button.png"
    readonly property url localizationIconBlack: imagesFolder + "localization_button_pressed.png"
    readonly property url settingsIcon: imagesFolder + "settings_icon.png"
    readonly property url settingsPressedIcon: imagesFolder + "settings_icon_pressed.png"
    readonly property url themeChangeIcon: imagesFolder + "theme_change.png"
    readonly property url themeChangePressedIcon: imagesFolder + "theme_change_pressed.png"
    readonly property url accountIcon: imagesFolder + "account_icon.png"
    readonly property url accountPressedIcon: imagesFolder + "account_pressed_icon.png"
    readonly property url dropDownArrow: imagesFolder + "icon_arrow_down.svg"
    readonly property url dropDownArrowGrey: imagesFolder + "icon_arrow_down_grey.svg"
    readonly property url dropDownArrowLightBlue: imagesFolder + "icon_arrow_down_light_blue.svg"
    readonly property url dropDownArrowBlue: imagesFolder + "icon_arrow_down_blue.svg"
    readonly property url chevronRightArrow: imagesFolder + "chevron_right.svg"
    readonly property url notificationBell: imagesFolder + "notifications/bell.png"
    readonly property url notificationBellHover: imagesFolder + "notifications/bell_pressed.png"
    readonly property url chargingIcon: imagesFolder + "chargingIcon.png"

    // Per-model views and pictures (an empty entry: the model has none).
    readonly property var productsWidgets: [
        "", // 0 None
        productsFolder + "FerrandoButtonsLayout.qml", // 1 FerrandoLeft
        productsFolder + "FerrandoButtonsLayout.qml", // 2 FerrandoRight
        productsFolder + "VeskerMouseButtonsLayout.qml", // 3 DrevanoVesker
        productsFolder + "Tarnel3MouseButtonsLayout.qml", // 4 DrevanoTarnel3
        productsFolder + "Kelvo3MouseButtonsLayout.qml", // 5 DrevanoKelvo3
        productsFolder + "LyraneDrevanoButtonsLayout.qml", // 6 DrevanoLyrane
        productsFolder + "KelvoMouseButtonsLayout.qml", // 7 DrevanoKelvo
        productsFolder + "SolvaneMouseButtonsLayout.qml", // 8 DrevanoSolvane
        productsFolder + "ZippelDrevanoButtonsLayout.qml", // 9 DrevanoZippel
        productsFolder + "SkelKelvoMouseButtonsLayout.qml", // 10 SkelvanoKelvo
        productsFolder + "QUARNELButtonsLayout.qml", // 11 QUARNELLeft
        productsFolder + "QUARNELButtonsLayout.qml", // 12 QUARNELRight
        "", // 13 HalvernKeyboard
        "", // 14 Receiver
        "", // 15 ReceiverUSBC
        productsFolder + "TobrennaMidButtonsLayout.qml", // 16 TobrennaKeyboardMidLayout
        productsFolder + "TobrennaFullButtonsLayout.qml", // 17 TobrennaKeyboardFullLayout
        productsFolder + "OstrelTouchpadButtonsLayout.qml" // 18 OstrelTouchpadMouse
    ]
    readonly property var productsSetUp: [
        "", // 0 None
        setUpsFolder + "FerrandoSetup.qml", // 1 FerrandoLeft
        setUpsFolder + "FerrandoSetup.qml", // 2 FerrandoRight
        setUpsFolder + "DrevVeskerSetup.qml", // 3 DrevanoVesker
        setUpsFolder + "DrevSetup.qml", // 4 DrevanoTarnel3
        setUpsFolder + "DrevSetup.qml", // 5 DrevanoKelvo3
        setUpsFolder + "DrevSetup.qml", // 6 DrevanoLyrane
        setUpsFolder + "DrevanoKelvoSetup.qml", // 7 DrevanoKelvo
        setUpsFolder + "DrevSetup.qml", // 8 DrevanoSolvane
        setUpsFolder + "DrevSetup.qml", // 9 DrevanoZippel
        setUpsFolder + "SkelvanoKelvoSetup.qml", // 10 SkelvanoKelvo
        setUpsFolder + "HandheldSetup.qml", // 11 QUARNELLeft
        setUpsFolder + "HandheldSetup.qml", // 12 QUARNELRight
        "", // 13 HalvernKeyboard
        "", // 14 Receiver
        "", // 15 ReceiverUSBC
        setUpsFolder + "KeyboardMidSetup.qml", // 16 TobrennaKeyboardMidLayout
        setUpsFolder + "KeyboardFullSetup.qml", // 17 TobrennaKeyboardFullLayout
        setUpsFolder + "VelmoraTouchSetup.qml", // 18 OstrelTouchpadMouse
        "" // 19 (no model)
    ]
    readonly property var productsImages: [
        "", // 0 None
        productImagesFolder + "ferrando/ferrando.png", // 1 FerrandoLeft
        productImagesFolder + "ferrando/ferrando.png", // 2 FerrandoRight
        productImagesFolder + "drevvesker/drevano_vesker.png", // 3 DrevanoVesker
        productImagesFolder + "drevtarnel3/drevanotarnel3.png", // 4 DrevanoTarnel3
        productImagesFolder + "drevkelvo3/drevanokelvo3.png", // 5 DrevanoKelvo3
        productImagesFolder + "drevlyrane/drevanolyrane.png", // 6 DrevanoLyrane
        productImagesFolder + "drevkelvo/drev_kelvo.png", // 7 DrevanoKelvo
        productImagesFolder + "drevsolvane/drevsolvane_product.png", // 8 DrevanoSolvane
        productImagesFolder + "drevzippel/drevzippel_picture.png", // 9 DrevanoZippel
        productImagesFolder + "skelvano/skelvano_product.png", // 10 SkelvanoKelvo
        productImagesFolder + "quarnel/velmoramouse.png", // 11 QUARNELLeft
        productImagesFolder + "quarnel/velmoramouse.png", // 12 QUARNELRight
        "", // 13 HalvernKeyboard
        productImagesFolder + "dongle/dongle_img.png", // 14 Receiver
        productImagesFolder + "dongleusbc/dongleusbc.png", // 15 ReceiverUSBC
        productImagesFolder + "tobrennamid/tobrenna_mid_thumb.png", // 16 TobrennaKeyboardMidLayout
        productImagesFolder + "tobrennafull/tastatura_mare_layout_thumb.png", // 17 TobrennaKeyboardFullLayout
        productImagesFolder + "ostrel/ostrel_thumb.png" // 18 OstrelTouchpadMouse
    ]
    readonly property string productsFolder: "qrc:/Ui/Widgets/Products/"
    readonly property string setUpsFolder: "qrc:/Ui/Widgets/SetUpProducts/"
    readonly property string productImagesFolder: imagesFolder + "products/"

    // DPI steps of the mice: the tick labels and the DPI each tick stands for.
    readonly property var dpiLevelsByModelType: [
        [], // 0 None
        ["1", "2", "3", "4", "5", "6", "7", "8", "9", "10"], // 1 FerrandoLeft
        ["1", "2", "3", "4", "5", "6", "7", "8", "9", "10"], // 2 FerrandoRight
        ["1", "2", "3", "4", "5", "6", "7", "8", "9", "10"], // 3 DrevanoVesker
        ["1", "2", "3", "4", "5", "6", "7", "8", "9", "10"], // 4 DrevanoTarnel3
        ["1", "2", "3", "4", "5", "6", "7", "8", "9", "10"], // 5 DrevanoKelvo3
        ["1", "2", "3", "4", "5"], // 6 DrevanoLyrane
        ["1", "2", "3", "4", "5", "6", "7", "8", "9", "10"], // 7 DrevanoKelvo
        ["1", "2", "3", "4", "5", "6", "7", "8", "9", "10"], // 8 DrevanoSolvane
        ["1", "2", "3", "4", "5", "6", "7", "8", "9", "10"], // 9 DrevanoZippel
        ["1", "2", "3", "4", "5", "6", "7", "8", "9", "10"], // 10 SkelvanoKelvo
        ["1", "2", "3", "4", "5", "6", "7", "8", "9", "10"], // 11 QUARNELLeft
        ["1", "2", "3", "4", "5", "6", "7", "8", "9", "10"], // 12 QUARNELRight
        [], // 13 HalvernKeyboard
        [], // 14 Receiver
        [], // 15 ReceiverUSBC
        [], // 16 TobrennaKeyboardMidLayout
        [], // 17 TobrennaKeyboardFullLayout
        [] // 18 OstrelTouchpadMouse
    ]
    readonly property var dpiValuesByModelType: [
        [], // 0 None
        ["800", "1000", "1200", "1400", "1600", "2000", "2400", "2800", "3400", "4000"], // 1 FerrandoLeft
        ["800", "1000", "1200", "1400", "1600", "2000", "2400", "2800", "3400", "4000"], // 2 FerrandoRight
        ["600", "800", "1000", "1200", "1400", "1600", "1800", "2000", "2400", "2800"], // 3 DrevanoVesker
        ["600", "800", "1000", "1200", "1400", "1600", "1800", "2000", "2400", "2800"], // 4 DrevanoTarnel3
        ["600", "800", "1000", "1200", "1400", "1600", "1800", "2000", "2200", "2400"], // 5 DrevanoKelvo3
        ["600", "900", "1200", "1500", "3000"], // 6 DrevanoLyrane
        ["600", "800", "1000", "1200", "1400", "1600", "1800", "2000", "2400", "2800"], // 7 DrevanoKelvo
        ["600", "800", "1000", "1200", "1600", "2000", "2400", "2800", "3400", "4000"], // 8 DrevanoSolvane
        ["600", "800", "1000", "1200", "1600", "2000", "2400", "2800", "3400", "4000"], // 9 DrevanoZippel
        ["600", "800", "1000", "1200", "1400", "1600", "1800", "2000", "2400", "2800"], // 10 SkelvanoKelvo
        ["800", "1000", "1200", "1400", "1600", "1800", "2000", "2200", "2400", "2800"], // 11 QUARNELLeft
        ["800", "1000", "1200", "1400", "1600", "1800", "2000", "2200", "2400", "2800"], // 12 QUARNELRight
        [], // 13 HalvernKeyboard
        [], // 14 Receiver
        [], // 15 ReceiverUSBC
        [], // 16 TobrennaKeyboardMidLayout
        [], // 17 TobrennaKeyboardFullLayout
        [] // 18 OstrelTouchpadMouse
    ]

    // The theme switcher's swatches, one per flavour.
    readonly property var availableThemesColors: [
        {
            angle: Math.PI / 2, start: Qt.point(0, 1), end: Qt.point(1, 0),
            gradients: [{ pos: 0.0, color: "#131C25" }, { pos: 1.0, color: "#131C25" }]
        },
        {
            angle: Math.PI, start: Qt.point(0, 0), end: Qt.point(1, 0.9),
            gradients: [{ pos: 0.0, color: "#2442B2" }, { pos: 0.4, color: "#34589E" }, { pos: 1.0, color: "#874A55" }]
        }
    ]

    // Table lookups that never give "undefined": a model outside a table gives "" or [].
    function entryAt(table, model, empty) {
        return model >= 0 && model < table.length ? table[model] : empty
    }
    function productWidgetFor(model) { return entryAt(productsWidgets, model, "") }
    function productSetUpFor(model) { return entryAt(productsSetUp, model, "") }
    function productImageFor(model) { return entryAt(productsImages, model, "") }
    function dpiLevelsFor(model) { return entryAt(dpiLevelsByModelType, model, []) }
    function dpiValuesFor(model) { return entryAt(dpiValuesByModelType, model, []) }
}
