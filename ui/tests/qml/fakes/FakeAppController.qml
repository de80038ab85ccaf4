import QtQuick

// The ApplicationController properties and invokables the settings window and the About page use;
// `writes` counts every change of a settings property, `calls` the invokables.
QtObject {
    property var calls: []
    property int writes: 0

    property bool downloadPermission: false
    property bool installPermission: true
    property bool configSyncPermission: false
    property bool checkUpdatesPermission: true
    property var checkUpdatesIntervals: ["1", "2", "4", "8", "12", "24"]
    property int checkUpdatesInterval: 1
    property var checkNotificationsIntervals: ["5", "10", "30", "60"]
    property int checkForNotificationsIntervalIndex: 0
    property string appVersion: "2.4.1"
    property string buildVersion: "1187"

    onDownloadPermissionChanged: ++writes
    onInstallPermissionChanged: ++writes
    onConfigSyncPermissionChanged: ++writes
    onCheckUpdatesPermissionChanged: ++writes
    onCheckUpdatesIntervalChanged: ++writes
    onCheckForNotificationsIntervalIndexChanged: ++writes

    function clearAllPreferences() { calls = calls.concat(["clearAllPreferences"]) }
}
