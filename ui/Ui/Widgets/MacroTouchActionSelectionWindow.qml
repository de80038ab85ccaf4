import QtQuick
import "ButtonActions"

// The touchpad macro step window (the main window loads it for the selected device).
MacroActionWindow {
    kind: "touchpad"
}
