import QtQuick
import VelmoraUI 1.0

// The Drevano Solvane.
OverlayButtonsLayout {
    folder: "qrc:/Ui/Assets/Images/products/drevsolvane/"
    buttonsPicture: "drevsolvane_buttons_layout.png"
    barPicture: "drevsolvane_bar.png"
    buttons: [
        { button: DeviceButtonController.MouseButton_Drevabar, overlay: "bar_button.png", corner: "bar", x: 345, y: 36, side: 1 },
        { button: DeviceButtonController.MouseButton_Copy, overlay: "copy_button.png", corner: "topLeft", x: 32, y: 22, side: 3 },
        { button: DeviceButtonController.MouseButton_Paste, overlay: "paste_button.png", corner: "topRight", x: 33, y: 22, side: 1 },
        { button: DeviceButtonController.MouseButton_3, overlay: "scroll_button.png", corner: "topLeft", x: 125, y: 44, side: 1, wheelTip: true },
        { button: DeviceButtonController.MouseButton_1, overlay: "left_button.png", corner: "topLeft", x: 40, y: 49, side: 3 },
        { button: DeviceButtonController.MouseButton_2, overlay: "right_button.png", corner: "topRight", x: 42, y: 50, side: 1 },
        { button: DeviceButtonController.MouseButton_4, overlay: "double_button.png", corner: "bottomLeft", x: 105, y: 21, side: 2 }
    ]
}
