import QtQuick
import "ButtonActions"

// The keyboard macro step window (the main window loads it for the selected device).
MacroActionWindow {
    kind: "keyboard"
}
