import QtQuick
import VelmoraUI 1.0

// The Skelvano Kelvo.
OverlayButtonsLayout {
    folder: "qrc:/Ui/Assets/Images/products/skelvano/"
    buttonsPicture: "skelvano_buttonslayout.png"
    barPicture: "skelvano_barlayout.png"
    buttons: [
        { button: DeviceButtonController.MouseButton_Drevabar, overlay: "skelvano_bar_overlay.png", corner: "bar", x: 19, y: 18, side: 1 },
        { button: DeviceButtonController.MouseButton_Copy, overlay: "skelvano_copy_overlay.png", corner: "topLeft", x: 28, y: 15, side: 3 },
        { button: DeviceButtonController.MouseButton_Paste, overlay: "skelvano_paste_overlay.png", corner: "topRight", x: 23, y: 16, side: 1 },
        { button: DeviceButtonController.MouseButton_3, overlay: "skelvano_scroll_overlay.png", corner: "topLeft", x: 128, y: 29, side: 1, wheelTip: true },
        { button: DeviceButtonController.MouseButton_1, overlay: "skelvano_leftclick_overlay.png", corner: "topLeft", x: 27, y: 53, side: 3 },
        { button: DeviceButtonController.MouseButton_2, overlay: "skelvano_rightclick_overlay.png", corner: "topRight", x: 24, y: 54, side: 1 },
        { button: DeviceButtonController.MouseButton_4, overlay: "skelvano_middle_overlay.png", corner: "bottomLeft", x: 141, y: 33, side: 2 }
    ]
}
