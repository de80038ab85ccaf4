import QtQuick
import "../Themes"

// The selected model's product layout; the layout reads the selected device as `_deviceController`.
Loader {
    id: loader

    readonly property var _deviceController: appController ? appController.selectedDeviceController : null

    source: appController ? VelmoraThemesManager.productWidgetFor(appController.selectedProductModel) : ""
    // The layout takes the keys, but not from a pop-up window shown over it (one that opened by
    // itself under the connect screen, before a product was chosen): Escape still closes that.
    onLoaded: {
        if (!(typeof mainWindow !== "undefined" && mainWindow && mainWindow.isMenuOpenedOverImpl))
            item.forceActiveFocus()
    }
}
