import QtQuick
import "../../Themes"
import "../../Localization"

// The set-up guide of the other Drevano mice.
SetUpGuide {
    description: Strings.tutorialDetails
    tiles: [
        { cardText: Strings.quickStartDrev, url: Strings.newSetUpLinkDrevVesker }
    ]
}
