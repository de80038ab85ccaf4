import QtQuick

// One NotifController as the notification bar shows it.
QtObject {
    property int id: 0
    property int notificationType: 1
    property string notificationTitle: ""
    property string notificationDescription: ""
    property string notificationImage: ""
    property string notificationLink: ""
    property bool read: false
}
