import QtQuick

// ConfigSyncController as the views use it: its report signal, the cloud copy's date and version,
// and every invokable recorded in `calls` as "name(argument)". The abort stops a running sync
// while `running` (it returns that).
QtObject {
    property var calls: []
    property bool running: true
    property string lastUpdateDate: "2026-11-30 18:02:44"
    property string configVersion: "12"

    signal syncProcessStateUpdate(int newState, int progressProc)

    function record(call) { calls = calls.concat([call]) }
    function startSync(skipQuestion) { record("startSync(" + skipQuestion + ")") }
    function userResponseOnSync(accept) { record("userResponseOnSync(" + accept + ")") }
    function userResponseOnUpload(accept) { record("userResponseOnUpload(" + accept + ")") }
    function userResponseOnRepairConfig(accept) { record("userResponseOnRepairConfig(" + accept + ")") }
    function userResponseOnResetConfig(accept) { record("userResponseOnResetConfig(" + accept + ")") }
    function abortSynchronization() {
        record("abortSynchronization()")
        return running
    }
}
