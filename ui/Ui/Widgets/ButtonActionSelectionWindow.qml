import QtQuick
import "ButtonActions"

// The mouse button action window (the main window loads it for the selected device).
ButtonActionWindow {
    kind: "mouse"
}
