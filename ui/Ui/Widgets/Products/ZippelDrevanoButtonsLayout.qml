import QtQuick
import VelmoraUI 1.0

// The Drevano Zippel.
OverlayButtonsLayout {
    folder: "qrc:/Ui/Assets/Images/products/drevzippel/"
    buttonsPicture: "drevzippel_button_layout.png"
    barPicture: "drevzippel_bara.png"
    buttonsWidthFactor: 0.5
    buttons: [
        { button: DeviceButtonController.MouseButton_Drevabar, overlay: "zippel_bar_overlay.png", corner: "bar", x: 431, y: 9, side: 1 },
        { button: DeviceButtonController.MouseButton_1, overlay: "zippel_left.png", corner: "topLeft", x: 32, y: 19, side: 3 },
        { button: DeviceButtonController.MouseButton_Copy, overlay: "zippel_copy.png", corner: "topLeft", x: 184, y: 18, side: 0 },
        { button: DeviceButtonController.MouseButton_2, overlay: "zippel_right.png", corner: "topRight", x: 21, y: 18, side: 1 },
        { button: DeviceButtonController.MouseButton_Paste, overlay: "zippel_paste.png", corner: "topRight", x: 173, y: 17, side: 0 },
        { button: DeviceButtonController.MouseButton_3, overlay: "zippel_scroll.png", corner: "topRight", x: 317, y: 13, side: 1, wheelTip: true }
    ]
}
