import QtQuick
import "../../Themes"
import "../../Localization"

// The set-up guide of the Velmora mice.
SetUpGuide {
    description: Strings.tutorialDetails
    tiles: [
        { caption: Strings.newSetUpVideoTitleQuarnel, cardText: Strings.quickStartQUARNEL, url: Strings.newSetUpLinkQUARNEL }
    ]
}
