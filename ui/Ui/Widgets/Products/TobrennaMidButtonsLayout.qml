import QtQuick
import "../../Localization"

// The mid-size keyboard: F1 … F12, the keys "1" … "4" and the AI key (no Keyboard_Custom1).
KeyboardButtonsLayout {
    folder: "qrc:/Ui/Assets/Images/products/tobrennamid/"
    keyboardPicture: "tobrenna_mid_layout.png"
    keyX: [71.7, 101.8, 132.3, 162.2, 192.1, 221, 251.5, 281, 311.5, 341, 371, 400.5, NaN, 533, 564, 594.0, 624.8, 384.6]
    keyXPrime: [38, 55.0, 71.5, 87.0, 103.5, 119.5, 135.5, 152, 167.3, 184, 199.8, 216, NaN, 287.0, 303.7, 320.2, 336.5, 189.8]
    topRowOffset: 15
    aiKeyTop: 160.4
    aiKeyHeight: 26
    captions: Strings.tobrennaMidLayoutButtons
    defaultLabels: Strings.tobrennaMidDefaultActionsLabel
    rowKeys: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17]
}
