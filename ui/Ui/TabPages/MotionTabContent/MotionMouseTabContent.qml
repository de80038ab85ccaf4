import QtQuick
import VelmoraUI 1.0
import "../../Themes"
import "../../Localization"
import "../../Widgets"

// A mouse's motion settings: sensitivity, acceleration, the DPI level, scrolling and, on the
// rolling-bar mice, the end-of-bar cursor drift. A value is written when its edit is finished.
Item {
    id: content

    property var selectedDeviceController: null
    property real heightMotionContent: 0
    readonly property int modelType: selectedDeviceController ? selectedDeviceController.modelType : 0
    readonly property bool hasDpi: selectedDeviceController !== null && selectedDeviceController.dpiLevel !== -1
    readonly property bool rollingBar: selectedDeviceController !== null
                                       && selectedDeviceController.productType === DeviceController.DeviceTypeUI_Drevano

    // A DPI level the user chose that the device has not reported yet: the slider shows it at
    // once, marked as waiting, until the device's report confirms it. Without a confirmation
    // within `dpiConfirmTimeout` ms the slider goes back to the device's level and says so.
    property int pendingDpi: -1
    property bool dpiNotConfirmed: false
    property int dpiConfirmTimeout: 5000
    readonly property int reportedDpi: selectedDeviceController ? selectedDeviceController.dpiLevel : -1

    implicitHeight: column.implicitHeight + 40

    onReportedDpiChanged: {
        if (pendingDpi >= 0 && reportedDpi === pendingDpi) {
            pendingDpi = -1
            dpiConfirmTimer.stop()
        }
    }
    onSelectedDeviceControllerChanged: {
        pendingDpi = -1
        dpiNotConfirmed = false
        dpiConfirmTimer.stop()
    }
    function chooseDpi(level) {
        if (!selectedDeviceController)
            return
        dpiNotConfirmed = false
        selectedDeviceController.dpiLevel = level
        if (level === reportedDpi)
            return
        pendingDpi = level
        dpiConfirmTimer.restart()
    }

    Timer {
        id: dpiConfirmTimer
        interval: content.dpiConfirmTimeout
        onTriggered: {
            content.pendingDpi = -1
            content.dpiNotConfirmed = true
        }
    }

    component Label: Text {
        width: content.width * 0.35
        color: VelmoraThemesManager.subtitleColor
        font.pixelSize: 14
        font.family: VelmoraThemesManager.defaultNormalFontFamily
        wrapMode: Text.WordWrap
    }
    component Subtitle: Text {
        width: content.width * 0.95
        color: VelmoraThemesManager.subtitleColor
        font.pixelSize: 18
        font.family: VelmoraThemesManager.defaultMediumFontFamily
    }
    component Description: Text {
        width: content.width * 0.95
        color: VelmoraThemesManager.velmoraG1Color
        font.pixelSize: 12
        wrapMode: Text.WordWrap
    }

    Column {
        id: column
        y: 30
        width: content.width
        spacing: 14

        Text {
            text: Strings.motionTabTitle
            color: VelmoraThemesManager.titleRedColor
            font.pixelSize: 20
            font.bold: true
            font.family: VelmoraThemesManager.defaultMediumFontFamily
        }
        Subtitle { text: Strings.sensiAndAccLabel }
        Description { text: Strings.sensiAndAccLabelDesc }

        Grid {
            columns: 2
            columnSpacing: content.width * 0.03
            rowSpacing: 16
            verticalItemAlignment: Grid.AlignVCenter

            Label { text: Strings.cursorSens }
            VelmoraSliderBar {
                id: sensitivitySlider
                objectName: "sensitivitySlider"
                width: content.width * 0.6
                updateValFromExternal: content.selectedDeviceController ? content.selectedDeviceController.sensitivity : 0
                onFinishEdit: if (content.selectedDeviceController) content.selectedDeviceController.sensitivity = sliderVal
            }
            Label { text: Strings.cursorAcc }
            VelmoraSliderBar {
                objectName: "accelerationSlider"
                width: content.width * 0.6
                updateValFromExternal: content.selectedDeviceController ? content.selectedDeviceController.acceleration : 0
                onFinishEdit: if (content.selectedDeviceController) content.selectedDeviceController.acceleration = sliderVal
            }
        }

        // The DPI slider's tooltip stands 35 above its bar: the row keeps that room free, so the
        // tooltip never lies on the acceleration slider above.
        Grid {
            objectName: "dpiRow"
            visible: content.hasDpi
            columns: 2
            columnSpacing: content.width * 0.03
            rowSpacing: 4
            topPadding: 26
            verticalItemAlignment: Grid.AlignVCenter

            Label { text: Strings.dpiLevelLabel }
            VelmoraSliderFixedValues {
                objectName: "dpiSlider"
                width: content.width * 0.6
                disabledInput: true
                pending: content.pendingDpi >= 0
                sliderValuesDescription: VelmoraThemesManager.dpiLevelsFor(content.modelType)
                sliderToolTipValues: VelmoraThemesManager.dpiValuesFor(content.modelType)
                updateValFromExternal: content.pendingDpi >= 0 ? content.pendingDpi : Math.max(0, content.reportedDpi)
                onToolTipClick: index => content.chooseDpi(index)
            }
            Item { width: 1; height: 1 }
            // The line has its room whether it shows or not: nothing below it moves when it comes
            // or goes.
            Item {
                width: Math.max(1, dpiState.implicitWidth)
                height: Math.ceil(dpiStateMetrics.height)
                FontMetrics {
                    id: dpiStateMetrics
                    font: dpiState.font
                }
                Text {
                    id: dpiState
                    objectName: "dpiState"
                    visible: text !== ""
                    text: content.pendingDpi >= 0 ? Strings.dpiPendingLabel
                        : content.dpiNotConfirmed ? Strings.dpiNotConfirmedLabel : ""
                    color: VelmoraThemesManager.descriptionGreyColor
                    font.family: VelmoraThemesManager.defaultNormalFontFamily
                    font.pixelSize: 11
                    font.italic: content.pendingDpi >= 0
                }
            }
        }

        Subtitle { text: Strings.scrollLabel }
        Grid {
            columns: 2
            columnSpacing: content.width * 0.03
            rowSpacing: 16
            verticalItemAlignment: Grid.AlignVCenter

            Label { text: Strings.scrollSpeedLabel }
            VelmoraSliderBar {
                objectName: "scrollSpeedSlider"
                width: content.width * 0.6
                updateValFromExternal: content.selectedDeviceController ? content.selectedDeviceController.scrollSpeed : 0
                onFinishEdit: if (content.selectedDeviceController) content.selectedDeviceController.scrollSpeed = sliderVal
            }
            Label { text: Strings.invertScrollBtnLabel }
            VelmoraCheckBox {
                objectName: "invertScroll"
                width: 17
                height: 17
                isChecked: content.selectedDeviceController ? content.selectedDeviceController.invertScroll : false
                onClicked: if (content.selectedDeviceController)
                               content.selectedDeviceController.invertScroll = !content.selectedDeviceController.invertScroll
            }
        }

        Subtitle { visible: content.rollingBar; text: Strings.endDetectionLabel }
        Description { visible: content.rollingBar; text: Strings.endDetectionExplanation }
        Grid {
            visible: content.rollingBar
            columns: 2
            columnSpacing: content.width * 0.03
            verticalItemAlignment: Grid.AlignVCenter

            Label { text: Strings.cursorDriftLabel }
            VelmoraSliderFixedValues {
                objectName: "cursorDriftSlider"
                width: content.width * 0.6
                sliderValuesDescription: Strings.endDetectionTicksDescription
                updateValFromExternal: content.selectedDeviceController ? content.selectedDeviceController.cursorDrift
                                                                        : DeviceController.CursorDrift_Off
                onFinishEdit: if (content.selectedDeviceController) content.selectedDeviceController.cursorDrift = sliderVal
            }
        }
    }
}
