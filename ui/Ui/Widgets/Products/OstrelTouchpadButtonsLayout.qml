import QtQuick
import VelmoraUI 1.0

// The Velmora Touch touchpad; its tips hang on sticks above its buttons.
OverlayButtonsLayout {
    folder: "qrc:/Ui/Assets/Images/products/ostrel/"
    buttonsPicture: "ostrel_layout.png"
    barPicture: ""
    buttonsWidthFactor: 0.54
    touchpad: true
    buttons: [
        { button: DeviceButtonController.MouseButton_Copy, overlay: "copy_btn.png", corner: "topLeft", x: 28, y: 10, side: 3 },
        { button: DeviceButtonController.MouseButton_Paste, overlay: "paste_btn.png", corner: "topLeft", x: 106, y: 10, side: 3, inner: true },
        { button: DeviceButtonController.MouseButton_5, overlay: "copy_btn.png", corner: "topLeft", x: 228, y: 10, side: 1, inner: true },
        { button: DeviceButtonController.MouseButton_6, overlay: "paste_btn.png", corner: "topLeft", x: 306, y: 10, side: 1 }
    ]
}
