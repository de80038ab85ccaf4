import QtQuick
import VelmoraUI 1.0

// The handheld QUARNEL mouse.
OverlayButtonsLayout {
    folder: "qrc:/Ui/Assets/Images/products/quarnel/"
    buttonsPicture: "quarnel_buttons_layout.png"
    barPicture: ""
    buttonsWidthFactor: 0.3
    buttons: [
        { button: DeviceButtonController.MouseButton_1, overlay: "quarnel_left_click.png", corner: "topLeft", x: 33, y: 15, side: 3 },
        { button: DeviceButtonController.MouseButton_4, overlay: "quarnel_middle_click.png", corner: "topRight", x: 31, y: 16, side: 0 },
        { button: DeviceButtonController.MouseButton_2, overlay: "quarnel_right_click.png", corner: "topRight", x: 21, y: 22, side: 1 },
        { button: DeviceButtonController.MouseButton_ScrollWheel, overlay: "quarnel_scroll.png", corner: "topLeft", x: 24, y: 71, side: 1 },
        { button: DeviceButtonController.MouseButton_5, overlay: "quarnel_bottom_lateral_up.png", corner: "topLeft", x: 11, y: 69, side: 3 },
        { button: DeviceButtonController.MouseButton_6, overlay: "quarnel_bottom_lateral_down.png", corner: "topLeft", x: 12, y: 86, side: 3 }
    ]
}
