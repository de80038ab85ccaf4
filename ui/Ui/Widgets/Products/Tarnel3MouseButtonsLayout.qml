import QtQuick
import VelmoraUI 1.0

// The Drevano Tarnel 3.
OverlayButtonsLayout {
    folder: "qrc:/Ui/Assets/Images/products/drevtarnel3/"
    buttonsPicture: "tarnel3_buttons_layout.png"
    barPicture: "tarnel3_bar_layout.png"
    buttonsHeightLimit: Math.min(150, height / 2)
    buttons: [
        { button: DeviceButtonController.MouseButton_Drevabar, overlay: "tarnel3_bar_overlay.png", corner: "bar", x: 139, y: 44, side: 1 },
        { button: DeviceButtonController.MouseButton_Copy, overlay: "tarnel3_small_left.png", corner: "topLeft", x: 33, y: 20, side: 3 },
        { button: DeviceButtonController.MouseButton_Paste, overlay: "tarnel3_small_middle_left.png", corner: "topLeft", x: 69, y: 20, side: 3 },
        { button: DeviceButtonController.MouseButton_Custom1, overlay: "tarnel3_small_middle_right.png", corner: "topLeft", x: 190, y: 20, side: 1 },
        { button: DeviceButtonController.MouseButton_Custom2, overlay: "tarnel3_small_right.png", corner: "topRight", x: 33, y: 20, side: 1 },
        { button: DeviceButtonController.MouseButton_1, overlay: "tarnel3_left_click.png", corner: "topLeft", x: 50, y: 46, side: 3 },
        { button: DeviceButtonController.MouseButton_2, overlay: "tarnel3_right_click.png", corner: "topRight", x: 49, y: 46, side: 1 },
        { button: DeviceButtonController.MouseButton_4, overlay: "tarnel3_middle_button.png", corner: "bottomLeft", x: 102, y: 29, side: 2 },
        { button: DeviceButtonController.MouseButton_3, overlay: "tarnel3_scroll.png", corner: "topLeft", x: 125, y: 44, side: 1, wheelTip: true }
    ]
}
