import QtQuick
import "ButtonActions"

// The touchpad button action window (the main window loads it for the selected device).
ButtonActionWindow {
    kind: "touchpad"
}
