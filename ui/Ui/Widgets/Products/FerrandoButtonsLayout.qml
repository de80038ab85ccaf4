import QtQuick
import VelmoraUI 1.0

// The vertical Ferrando mouse, hit-tested against its pictures' opaque shapes.
OverlayButtonsLayout {
    folder: "qrc:/Ui/Assets/Images/products/ferrando/"
    buttonsPicture: "ferrando_buttons_layout.svg"
    barPicture: ""
    masked: true
    buttons: [
        { button: DeviceButtonController.MouseButton_1, overlay: "button1.svg", corner: "topLeft", x: 31, y: 16, side: 3 },
        { button: DeviceButtonController.MouseButton_4, overlay: "button2.svg", corner: "topRight", x: 39, y: 17, side: 1 },
        { button: DeviceButtonController.MouseButton_3, overlay: "button_scroll.svg", corner: "topRight", x: 69, y: 29, side: 1, wheelTip: true },
        { button: DeviceButtonController.MouseButton_2, overlay: "button3.svg", corner: "topRight", x: 37, y: 25, side: 1 },
        { button: DeviceButtonController.MouseButton_5, overlay: "button_lateral1.svg", corner: "topLeft", x: 58, y: 69, side: 3 },
        { button: DeviceButtonController.MouseButton_6, overlay: "button_lateral2.svg", corner: "topLeft", x: 71, y: 84, side: 3 },
        { button: -1, overlay: "button_sens.svg", corner: "topLeft", x: 36, y: 50, side: -1 }
    ]
}
