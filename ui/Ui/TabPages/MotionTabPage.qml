import QtQuick
import QtQuick.Controls.Basic
import VelmoraUI 1.0
import "../Themes"
import "../Widgets"

// Tab 0: the selected device's motion settings, in the content of its kind (keyboard, touchpad or
// mouse); a receiver or no selection shows nothing.
Item {
    id: page

    property real lateralMargin: 35
    readonly property var selectedController: appController ? appController.selectedDeviceController : null
    readonly property int productType: selectedController ? selectedController.productType : -1

    function contentFor(type) {
        const folder = "qrc:/Ui/TabPages/MotionTabContent/"
        if (type < 0 || type === DeviceController.DeviceTypeUI_Dongle)
            return ""
        if (type === DeviceController.DeviceTypeUI_Keyboard)
            return folder + "MotionKeyboardTabContent.qml"
        if (type === DeviceController.DeviceTypeUI_TouchPad)
            return folder + "MotionTouchpadTabContent.qml"
        return folder + "MotionMouseTabContent.qml"
    }

    MouseArea {
        anchors.fill: parent
        onClicked: page.forceActiveFocus()
    }

    Flickable {
        id: flick
        objectName: "motionFlick"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, motionLoader.height)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: OverflowScrollBar {
            objectName: "motionScrollBar"
            flickable: flick
        }

        Loader {
            id: motionLoader
            objectName: "motionLoader"
            x: page.lateralMargin
            // The margin on both sides: the scroll bar and the sliders' last tick labels stand in
            // the right one, clear of the content.
            width: page.width - 2 * page.lateralMargin
            height: item ? Math.max(item.implicitHeight, page.height) : 0
            source: page.contentFor(page.productType)
            onLoaded: {
                item.selectedDeviceController = Qt.binding(() => page.selectedController)
                item.heightMotionContent = Qt.binding(() => page.height)
            }
        }
    }
}
