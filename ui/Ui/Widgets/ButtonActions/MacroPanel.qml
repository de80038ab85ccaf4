import QtQuick

// The macro panel of the button action windows (its macro chooser, group list and buttons come
// with the panel's own change): the members the windows use.
Item {
    property var buttonController: null
    property var mainWindow: null
    property var stepLabels: []
    property int pressKeyStep: 0
    property int runProgramStep: 0
    property int runMacroAction: 0
    property bool active: false

    signal applyRequested()
    signal hideRequested()
    signal hideAndReinitRequested()

    function reinit() {}
}
