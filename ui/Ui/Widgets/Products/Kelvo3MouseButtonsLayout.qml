import QtQuick
import VelmoraUI 1.0

// The Drevano Kelvo3.
OverlayButtonsLayout {
    folder: "qrc:/Ui/Assets/Images/products/drevkelvo3/"
    buttonsPicture: "kelvo3_buttons_layout.png"
    barPicture: "kelvo3_bar_layout.png"
    buttonsHeightLimit: height * 0.65
    buttons: [
        { button: DeviceButtonController.MouseButton_Drevabar, overlay: "kelvo3_bar_overlay.png", corner: "bar", x: 16, y: 42, side: 1 },
        { button: DeviceButtonController.MouseButton_Copy, overlay: "kelvo3_top_left.png", corner: "topLeft", x: 26, y: 14, side: 3 },
        { button: DeviceButtonController.MouseButton_Paste, overlay: "kelvo3_top_right.png", corner: "topRight", x: 30, y: 14, side: 1 },
        { button: DeviceButtonController.MouseButton_3, overlay: "kelvo3_scroll.png", corner: "topLeft", x: 111, y: 46, side: 1, wheelTip: true },
        { button: DeviceButtonController.MouseButton_1, overlay: "kelvo3_left_click.png", corner: "topLeft", x: 23, y: 45, side: 3 },
        { button: DeviceButtonController.MouseButton_2, overlay: "kelvo3_right_click.png", corner: "topRight", x: 25, y: 43, side: 1 },
        { button: DeviceButtonController.MouseButton_4, overlay: "kelvo3_bottom_button.png", corner: "bottomLeft", x: 79, y: 18, side: 2 }
    ]
}
