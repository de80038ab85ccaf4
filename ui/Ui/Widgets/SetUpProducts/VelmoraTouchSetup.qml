import QtQuick
import "../../Themes"
import "../../Localization"

// The set-up guide of the touchpad.
SetUpGuide {
    captionThirdOfTile: true
    tiles: [
        { caption: Strings.newSetUpVideoTitleVelmoraTouchWd, picture: VelmoraThemesManager.imagesFolder + "setUp/first_video_prev.PNG", url: Strings.newSetUpLinkVelmoraTouchWd },
        { caption: Strings.newSetUpVideoTitleVelmoraTouchWr, picture: VelmoraThemesManager.imagesFolder + "setUp/first_video_prev.PNG", url: Strings.newSetUpLinkVelmoraTouchWr }
    ]
}
