import QtQuick
import "../../Themes"
import "../../Localization"

// The set-up guide of the Ferrando mice.
SetUpGuide {
    description: Strings.newSetUpInstructions
    tiles: [
        { caption: Strings.newSetUpVideoTitleFerrando, picture: VelmoraThemesManager.imagesFolder + "setUp/GettingStartedWithFerrando.PNG", url: Strings.newSetUpLinkFerrando }
    ]
}
