import QtQuick

// The "Monochrome" flavour: every colour the views use, forwarded by the themes manager.
Item {
    readonly property color mainBackgroundColor: "#efefef"
    readonly property color secondaryBackgroundColor: "#ffffff"
    readonly property color productsBarBackgroundColor: "#131C25"
    readonly property color productsSelectedBarBackgroundColor: "#A8D2FF"
    readonly property Gradient tabBarsBackground: Gradient {
        GradientStop { position: 0.0; color: "white" }
        GradientStop { position: 1.0; color: "white" }
    }
    readonly property color descriptionGreyColor: "#646464"
    readonly property color companyInfoGreyColor: "#646464"
    readonly property color dropDownBackColor: "#ffffff"
    readonly property color dropShadowItemTab: "#ffe0e0e0"
    readonly property int dropShadowHOffsetItemTab: 3
    readonly property int dropShadowVOffsetItemTab: 5
    readonly property color menuItemTabBg: "#ffffff"
    readonly property color menuItemTabSelBg: "#ffffff"
    readonly property color selectedMenuItemTab: "#5893DE"
    readonly property color titleRedColor: "#2E67B5"
    readonly property color subtitleColor: "#131C25"
    readonly property color buttonTextColor: "#5f5f5f"
    readonly property color checkBoxBorderColor: "#707070"
    readonly property color sliderBackgroundColor: "#e0e0e0"
    readonly property color sliderValueColor: "#646464"
    readonly property color selectedTextColor: "#5c5c5c"
    readonly property color sliderNormalBackColor: "#ffffff"
    readonly property color buttonsWindowActionsSelection: "#ffffff"
    readonly property color buttonsWindowActionsSelectionOverlay: "#0C1B28"
    readonly property color buttonTooltipPrimaryTextColor: "#384B58"
    readonly property color buttonTooltipPrimaryHoverTextColor: "#2E67B5"
    readonly property color buttonTooltipSecundaryTextColor: "#5a636d"
    readonly property color buttonTooltipSecundaryHoverTextColor: "#2E67B5"
    readonly property color tabsColorText: "#384B58"
    readonly property color tabsSelectedColorText: "#384B58"
    readonly property color disabledTextColor: "#E0E0E0"
    readonly property color actionButtonsBorder: "#cfcfcf"
    readonly property color btnDropShadowColor: "#77c0c0c0"
    readonly property color velmoraG4Color: "#D3D7DC"
    readonly property color velmoraG3Color: "#636E7C"
    readonly property color velmoraG1Color: "#555C63"
    readonly property color velmoraLinkColor: "#004cff"
    readonly property color dropshadowColorPopupCloudTopWindow: "#ffa0a0a0"
    readonly property color textColorTabs: "#384B58"
    readonly property color connectADeviceRectBackgroud: "#384B58"
    readonly property color connectADeviceRectBackgroudSelected: "#A8D2FF"
    readonly property Gradient connectAScreenBackGradient: Gradient {
        GradientStop { position: 0.0; color: "#131C25" }
        GradientStop { position: 1.0; color: "#131C25" }
    }
    readonly property color subtitleColorConnectAScreen: "#B2131C25"
    readonly property color toggleUnSelectedColor: "#D3D7DC"
    readonly property color toggleSelectedColor: "#5893DE"
    readonly property color errorTextColor: "#C62828"
    readonly property color feedbackLinkNormalColor: "#2E67B5"
    readonly property color feedbackLinkHoverColor: "#131C25"
    readonly property url feedbackIconNormal: "qrc:/Ui/Assets/Images/survey_blue.png"
    readonly property url feedbackIconHover: "qrc:/Ui/Assets/Images/survey_black.png"
}
