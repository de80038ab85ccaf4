import QtQuick
import "../../Themes"
import "../../Localization"

// The set-up guide of the Skelvano Kelvo.
SetUpGuide {
    description: Strings.newSetUpInstructions
    tiles: [
        { caption: Strings.newSetUpVideoTitleSkelKelvo, picture: VelmoraThemesManager.imagesFolder + "setUp/GettingStartedWithSkelKelvo.PNG", url: Strings.newSetUpLinkSkelKelvo }
    ]
}
