import QtQuick
import "../Themes"

// The selected model's product layout; the layout reads the selected device as `_deviceController`.
Loader {
    id: loader

    readonly property var _deviceController: appController ? appController.selectedDeviceController : null

    source: appController ? VelmoraThemesManager.productWidgetFor(appController.selectedProductModel) : ""
    onLoaded: item.forceActiveFocus()
}
