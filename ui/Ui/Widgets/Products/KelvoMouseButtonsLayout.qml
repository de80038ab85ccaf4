import QtQuick
import VelmoraUI 1.0

// The Drevano Kelvo.
OverlayButtonsLayout {
    folder: "qrc:/Ui/Assets/Images/products/drevkelvo/"
    buttonsPicture: "drevkelvo_buttonslayout.png"
    barPicture: "drevkelvo_barlayout.png"
    buttons: [
        { button: DeviceButtonController.MouseButton_Drevabar, overlay: "drevabar_bar_overlay.png", corner: "bar", x: 262, y: 36, side: 1 },
        { button: DeviceButtonController.MouseButton_Copy, overlay: "drevabar_copy_overlay.png", corner: "topLeft", x: 28, y: 15, side: 3 },
        { button: DeviceButtonController.MouseButton_Paste, overlay: "drevabar_paste_overlay.png", corner: "topRight", x: 23, y: 16, side: 1 },
        { button: DeviceButtonController.MouseButton_3, overlay: "drevabar_scroll_overlay.png", corner: "topLeft", x: 128, y: 29, side: 1, wheelTip: true },
        { button: DeviceButtonController.MouseButton_1, overlay: "drevabar_leftclick_overlay.png", corner: "topLeft", x: 27, y: 53, side: 3 },
        { button: DeviceButtonController.MouseButton_2, overlay: "drevabar_rightclick_overlay.png", corner: "topRight", x: 24, y: 54, side: 1 },
        { button: DeviceButtonController.MouseButton_4, overlay: "drevabar_middle_overlay.png", corner: "bottomLeft", x: 141, y: 33, side: 2 }
    ]
}
