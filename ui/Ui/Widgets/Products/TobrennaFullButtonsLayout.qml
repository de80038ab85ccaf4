import QtQuick
import "../../Localization"

// The full-size keyboard: F1 … F12, the keys "1" … "5" and the AI key.
KeyboardButtonsLayout {
    folder: "qrc:/Ui/Assets/Images/products/tobrennafull/"
    keyboardPicture: "tastatura_mare_layout.png"
    keyX: [92, 122, 151.5, 180.5, 210, 240, 270, 299, 328.5, 359, 388.5, 418.3, 448, 575.5, 605, 634.5, 664.5, 373.5]
    keyXPrime: [47, 62, 76.5, 92, 107, 122.5, 137, 153, 167.5, 182, 198, 212.5, 227.5, 292.5, 307.5, 323.0, 338.0, 190.0]
    topRowOffset: 18
    aiKeyTop: 160
    aiKeyHeight: 24
    captions: Strings.tobrennaFullLayoutButtons
    defaultLabels: Strings.tobrennaFullDefaultActionsLabel
    rowKeys: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17]
}
