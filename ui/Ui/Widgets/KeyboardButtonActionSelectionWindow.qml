import QtQuick
import "ButtonActions"

// The keyboard key action window (the main window loads it for the selected device).
ButtonActionWindow {
    kind: "keyboard"
}
