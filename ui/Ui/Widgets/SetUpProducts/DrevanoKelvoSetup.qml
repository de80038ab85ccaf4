import QtQuick
import "../../Themes"
import "../../Localization"

// The set-up guide of the Drevano Kelvo.
SetUpGuide {
    description: Strings.newSetUpInstructions
    tiles: [
        { caption: Strings.newSetUpVideoTitleDrevKelvo, picture: VelmoraThemesManager.imagesFolder + "setUp/GettingStartedWithDrevKelvo.PNG", url: Strings.newSetUpLinkDrevKelvo }
    ]
}
