import QtQuick
import "ButtonActions"

// The mouse macro step window (the main window loads it for the selected device).
MacroActionWindow {
    kind: "mouse"
}
