pragma Singleton
import QtQuick

// The names of the alert queue's actions and the kinds of alert box it shows. Views dispatch the
// actions through AppDispatcher (QuickFlux 1.0); the alerts container listens to them.
QtObject {
    // Message: { alertBoxDetails: <alert record> } (see Widgets/AlertsContainer.qml).
    readonly property string showAlertBox: "showAlertBox"
    // No message: closes the alert shown.
    readonly property string closeCurrentAlertBox: "closeCurrentAlertBox"

    readonly property int alertBoxTypeNormal: 1
    readonly property int alertBoxTypeTextInput: 2
}
