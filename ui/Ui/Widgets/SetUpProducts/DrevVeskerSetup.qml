import QtQuick
import "../../Themes"
import "../../Localization"

// The set-up guide of the Drevano VESKER.
SetUpGuide {
    description: Strings.newSetUpInstructions
    tiles: [
        { caption: Strings.newSetUpVideoTitleDrevVesker, picture: VelmoraThemesManager.imagesFolder + "setUp/GettingStartedWithDrevVesker.PNG", url: Strings.newSetUpLinkDrevVesker }
    ]
}
