import QtQuick
import "../../Themes"
import "../../Localization"

// The set-up guide of the full-size keyboard.
SetUpGuide {
    captionThirdOfTile: true
    tiles: [
        { caption: Strings.newSetUpVideoTitleTobrennaFull, picture: VelmoraThemesManager.imagesFolder + "setUp/first_video_prev.PNG", url: Strings.newSetUpLinkTobrennaFullWr }
    ]
}
