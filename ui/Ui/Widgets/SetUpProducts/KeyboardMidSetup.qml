import QtQuick
import "../../Themes"
import "../../Localization"

// The set-up guide of the mid-size keyboard.
SetUpGuide {
    captionThirdOfTile: true
    tiles: [
        { caption: Strings.newSetUpVideoTitleTobrennaMidWd, picture: VelmoraThemesManager.imagesFolder + "setUp/first_video_prev.PNG", url: Strings.newSetUpLinkTobrennaMidWd },
        { caption: Strings.newSetUpVideoTitleTobrennaMidWr, picture: VelmoraThemesManager.imagesFolder + "setUp/first_video_prev.PNG", url: Strings.newSetUpLinkTobrennaMidWr }
    ]
}
