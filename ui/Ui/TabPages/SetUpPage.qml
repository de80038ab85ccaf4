import QtQuick
import "../Themes"

// The set-up tab: the guide of the selected model (Widgets/SetUpProducts), nothing when no model
// is selected or the model has no guide. The guide reaches the application controller as
// `loaderAppController`.
Item {
    id: page

    property real lateralMargin: 35
    readonly property var selectedController: appController ? appController.selectedDeviceController : null
    readonly property int selectedModel: selectedController ? selectedController.modelType : 0

    Loader {
        id: guideLoader
        objectName: "guideLoader"
        property var loaderAppController: appController
        anchors.fill: parent
        source: VelmoraThemesManager.productSetUpFor(page.selectedModel)
        onLoaded: item.lateralMargin = Qt.binding(() => page.lateralMargin)
    }
}
