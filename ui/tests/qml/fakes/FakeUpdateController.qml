import QtQuick

// SoftwareUpdateController as the About page uses it: its three report signals, what its questions
// offer, and every
// invokable recorded in `calls` as "name(argument)".
QtObject {
    property var calls: []
    // The abort stops a running update while this is true (it returns it).
    property bool running: true
    // What the download questions offer (set by a test before it emits state 3).
    property string offeredSoftwareVersion: ""
    property var firmwareOffers: []

    signal updateProcessStateUpdated(int newState, int progressProc)
    signal firmUpgradeProcessStateUpdated(int newState, int progressProc)
    signal deviceManagerAlert(int alertID)

    function record(call) { calls = calls.concat([call]) }
    function checkForSoftwareUpdates() { record("checkForSoftwareUpdates()") }
    function userResponseOnDownload(accept) { record("userResponseOnDownload(" + accept + ")") }
    function userResponseOnInstall(accept) { record("userResponseOnInstall(" + accept + ")") }
    function abortSoftwareUpdate() {
        record("abortSoftwareUpdate()")
        return running
    }
    function startFirmwareUpgradeFirstConnectedDevice() { record("startFirmwareUpgradeFirstConnectedDevice()") }
}
