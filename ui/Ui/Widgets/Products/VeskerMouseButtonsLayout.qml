import QtQuick
import VelmoraUI 1.0

// The Drevano VESKER.
OverlayButtonsLayout {
    folder: "qrc:/Ui/Assets/Images/products/drevvesker/"
    buttonsPicture: "drevvesker_buttons_layout.png"
    barPicture: "bar_layout.png"
    buttons: [
        { button: DeviceButtonController.MouseButton_Drevabar, overlay: "bar_overlay.png", corner: "bar", x: 178, y: 23, side: 1 },
        { button: DeviceButtonController.MouseButton_Copy, overlay: "copy_button.png", corner: "topLeft", x: 22, y: 16, side: 3 },
        { button: DeviceButtonController.MouseButton_Paste, overlay: "paste_button.png", corner: "topRight", x: 20, y: 16, side: 1 },
        { button: DeviceButtonController.MouseButton_3, overlay: "scroll_button.png", corner: "topLeft", x: 123, y: 40, side: 1, wheelTip: true },
        { button: DeviceButtonController.MouseButton_1, overlay: "left_button.png", corner: "topLeft", x: 32, y: 45, side: 3 },
        { button: DeviceButtonController.MouseButton_2, overlay: "right_button.png", corner: "topRight", x: 29, y: 44, side: 1 },
        { button: DeviceButtonController.MouseButton_4, overlay: "double_button.png", corner: "bottomLeft", x: 104, y: 18, side: 2 }
    ]
}
