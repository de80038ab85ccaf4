import QtQuick

// The "Miracle Mist" flavour: every colour the views use, forwarded by the themes manager.
Item {
    readonly property color mainBackgroundColor: "#ffffff"
    readonly property color secondaryBackgroundColor: "#dfdfdf"
    readonly property color productsBarBackgroundColor: "#232b45"
    readonly property color productsSelectedBarBackgroundColor: "#8FB0E6"
    readonly property Gradient tabBarsBackground: Gradient {
        GradientStop { position: 0.0; color: "#2442B2" }
        GradientStop { position: 0.4; color: "#34589E" }
        GradientStop { position: 1.0; color: "#874A55" }
    }
    readonly property color descriptionGreyColor: "#747474"
    readonly property color companyInfoGreyColor: "#646464"
    readonly property color dropDownBackColor: "#dfdfdf"
    readonly property color dropShadowItemTab: "#ff000000"
    readonly property int dropShadowHOffsetItemTab: 1
    readonly property int dropShadowVOffsetItemTab: 2
    readonly property color menuItemTabBg: "transparent"
    readonly property color menuItemTabSelBg: "#ffffff"
    readonly property color selectedMenuItemTab: "#2442b2"
    readonly property color titleRedColor: "#232b45"
    readonly property color subtitleColor: "#131C25"
    readonly property color buttonTextColor: "#454c63"
    readonly property color checkBoxBorderColor: "#707070"
    readonly property color sliderBackgroundColor: "#e0e0e0"
    readonly property color sliderValueColor: "#646464"
    readonly property color selectedTextColor: "#707070"
    readonly property color sliderNormalBackColor: "#e0e0e0"
    readonly property color buttonsWindowActionsSelection: "#ffffff"
    readonly property color buttonsWindowActionsSelectionOverlay: "#0C1B28"
    readonly property color buttonTooltipPrimaryTextColor: "#384B58"
    readonly property color buttonTooltipPrimaryHoverTextColor: "#2E67B5"
    readonly property color buttonTooltipSecundaryTextColor: "#5a636d"
    readonly property color buttonTooltipSecundaryHoverTextColor: "#2E67B5"
    readonly property color tabsColorText: "#ffffff"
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
    readonly property color connectADeviceRectBackgroud: "#44FFFFFF"
    readonly property color connectADeviceRectBackgroudSelected: "#77FFFFFF"
    readonly property Gradient connectAScreenBackGradient: Gradient {
        GradientStop { position: 0.0; color: "#2442B2" }
        GradientStop { position: 0.4; color: "#34589E" }
        GradientStop { position: 1.0; color: "#874A55" }
    }
    readonly property color subtitleColorConnectAScreen: "#E6232B45"
    readonly property color toggleUnSelectedColor: "#dfdfdf"
    readonly property color toggleSelectedColor: "#5883cf"
    readonly property color errorTextColor: "#C62828"
    readonly property color feedbackLinkNormalColor: "#131C25"
    readonly property color feedbackLinkHoverColor: "#2E67B5"
    readonly property url feedbackIconNormal: "qrc:/Ui/Assets/Images/survey_black.png"
    readonly property url feedbackIconHover: "qrc:/Ui/Assets/Images/survey_blue.png"
}
