import QtQuick
import VelmoraUI 1.0

// The Drevano Lyrane.
OverlayButtonsLayout {
    folder: "qrc:/Ui/Assets/Images/products/drevlyrane/"
    buttonsPicture: "lyrane_buttonslayout.png"
    barPicture: "lyrane_bar_layout.png"
    buttonsWidthFactor: 0.5
    buttons: [
        { button: DeviceButtonController.MouseButton_Drevabar, overlay: "lyrane_bar_overlay.png", corner: "bar", x: 178, y: 23, side: 1 },
        { button: DeviceButtonController.MouseButton_1, overlay: "lyrane_left.png", corner: "topLeft", x: 1, y: 2, side: 3 },
        { button: DeviceButtonController.MouseButton_Copy, overlay: "lyrane_left_small.png", corner: "topLeft", x: 397, y: 5, side: 0 },
        { button: DeviceButtonController.MouseButton_2, overlay: "lyrane_right.png", corner: "topRight", x: 2, y: 2, side: 1 },
        { button: DeviceButtonController.MouseButton_Paste, overlay: "lyrane_right_small.png", corner: "topRight", x: 402, y: 2, side: 0 },
        { button: DeviceButtonController.MouseButton_3, overlay: "lyrane_scroll.png", corner: "topRight", x: 595, y: 1, side: 1, wheelTip: true }
    ]
}
