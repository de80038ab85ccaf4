import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic
import QuickFlux 1.0
import PlatformInfo 1.0
import VelmoraUI 1.0
import "Actions"
import "Themes"
import "Localization"
import "Widgets"
import "Widgets/Alerts"
import "Widgets/Notifications"
import "TabPages"
import "Widgets/Alerts/KeyHandOver.js" as KeyHandOver

// The configuration program's one window: a frameless, rounded window with the product bar, the
// tab bar and the page area, every pop-up window and alert box as a hidden child, and the
// functions through which the other views open and close them. It owns the program's one
// ApplicationController.
Window {
    id: mainWindow

    // --- Size ----------------------------------------------------------------------------------------
    property real initPixelDensity: 0.0
    property real scaleFactor: 1.0
    property real currentScreenDensity: Screen.pixelDensity
    // 1200 × 700 on a 1920 × 1080 screen; the side derived from the other carries the factor twice.
    readonly property bool portraitScreen: Screen.height > Screen.width
    readonly property real portraitWidth: Screen.width * 1200 / 1920 * scaleFactor
    readonly property real landscapeHeight: Screen.height * 700 / 1080 * scaleFactor
    readonly property real windowRadius: 20

    // --- State ---------------------------------------------------------------------------------------
    property bool uiIsReady: false
    property ApplicationController appController: ApplicationController {}
    readonly property AuthController authController: appController ? appController.authController : null
    readonly property AuthAccount authAccount: authController ? authController.authAccount : null
    readonly property NotificationsController notificationsController: appController ? appController.notificationsController : null
    readonly property ConfigSyncController configSyncController: appController ? appController.configSyncController : null
    readonly property AlertsController alertsController: appController ? appController.alertsController : null
    readonly property DeviceController selectedDeviceController: appController ? appController.selectedDeviceController : null

    // The product bar's hover.
    property DeviceController hoverDeviceController: null
    property bool anyProductHovered: false
    property bool extendedBarHovered: false
    // The pointer crosses the tab bar on its way from the hovered product to the firmware upgrade
    // button: between the product's height and the button's.
    readonly property bool upgradeCorridorHovered: upgradeCorridor.hovered && firmwareUpgradeButton.visible
        && upgradeCorridor.point.position.y >= firmwareUpgradeButton.corridorTop
        && upgradeCorridor.point.position.y <= firmwareUpgradeButton.corridorBottom
    property Item hoveredItem: null

    // Start-up delays (a test shortens them).
    property int uiReadyDelay: 500
    property int loginWindowDelay: 3000

    readonly property bool isMenuOpenedOverImpl: buttonActionWindowLoader.shown
        || loginWindowLoader.shown || settingsWindowLoader.shown || selectLanguageWindowLoader.shown
        || firmwareUpdateWindowLoader.shown
        || applicationContextWindowLoader.shown || yesNoAlertBox.visible || alertBoxResetConfirmation.visible
        || alertBoxProgress.visible || updateCompleteAlert.visible

    // The yes/no questions waiting for an answer, oldest first: { message, yesText, noText, yes,
    // no, withClose }. The box shows the oldest.
    property var pendingQuestions: []
    property int pendingQuestionCount: 0
    property bool answeringQuestion: false
    property bool questionAnswered: false

    // The program chosen on the application specific tab, kept while another tab is shown.
    property string rememberedAppContext: ""
    property int previousTab: 1

    // What the window system shows of the window until its first frame is drawn (the program
    // gives it to the native window as the window is shown): the splash screen's colour where its
    // gradient starts, in the stored theme.
    property color backgroundBeforeFirstFrame: "transparent"

    flags: Qt.FramelessWindowHint | Qt.Window
    color: "transparent"
    // Shown once made, in its stored theme (Component.onCompleted).
    visible: false
    title: Strings.windowTitleName
    width: Math.max(minimumWidth, portraitScreen ? portraitWidth : landscapeHeight * 1200 / 700 * scaleFactor)
    height: Math.max(minimumHeight, portraitScreen ? portraitWidth * 700 / 1200 * scaleFactor : landscapeHeight)
    // The smallest the pages read at (1200 : 700 at 640 high): the keyboards' captions keep 11 px on
    // the drawn keyboard and the mice's tips fit beside their pictures. It fits a 1366 × 768
    // screen's work area beside a task bar; smaller screens get this size instead of their share.
    minimumWidth: 1097
    minimumHeight: 640

    onCurrentScreenDensityChanged: applyScreenDensity(currentScreenDensity)

    Component.onCompleted: {
        applyScreenDensity(currentScreenDensity)
        applyTheme()
        // In the stored theme from its first appearance on.
        const splashGradient = VelmoraThemesManager.connectAScreenBackGradient
        backgroundBeforeFirstFrame = splashGradient ? splashGradient.stops[0].color
                                                    : VelmoraThemesManager.productsBarBackgroundColor
        visible = true
        yesNoAlertBox.hideAction = () => mainWindow.yesNoBoxHides()
        updateCompleteAlert.yesCallBack = () => PlatformInfo.restartComputer()
        updateCompleteAlert.hideAction = () => { updateCompleteAlert.visible = false }
        alertBoxResetConfirmation.buttonAction = () => mainWindow.hideResetConfirmation()
        alertBoxProgress.buttonAction = () => mainWindow.hideProgressAlert()
        // The connect screen starts hidden when a device is already connected.
        connectADeviceScreen.visible = !(appController && appController.countConnectedDevices > 0)
        pageView.contentItem.interactive = false
        if (appController) {
            uiReadyTimer.start()
            loginTimer.start()
        }
    }

    // An icon of the top-right menu, with a tooltip naming what it opens.
    component MenuIcon: Image {
        id: icon
        property url normalSource
        property url hoverSource
        property alias toolTipText: toolTip.text
        readonly property bool hovered: iconArea.containsMouse
        signal clicked()
        width: height
        height: topMenu.iconHeight
        fillMode: Image.PreserveAspectFit
        sourceSize: Qt.size(width, height)
        source: hovered ? hoverSource : normalSource
        MouseArea {
            id: iconArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onPressed: toolTip.dismiss()
            onClicked: icon.clicked()
        }
        VelmoraToolTip {
            id: toolTip
            objectName: "toolTip"
            shown: icon.hovered
        }
    }

    // A gap in the top-right menu.
    component Gap: Item {
        height: 1
    }

    // The selected device family's button or macro step window: made once the window is ready
    // (after its first frames), so that it is there when a button is clicked; showing it before
    // then makes it at once.
    component ActionWindowLoader: Loader {
        readonly property bool shown: item !== null && item.visible
        anchors.fill: parent
        active: mainWindow.uiIsReady
        function make() {
            active = true
            return item
        }
    }

    // A pop-up window made when it is first shown (not at start, where it would only cost time and
    // memory) and kept from then on; `window` is the pop-up once made.
    component PopupLoader: Loader {
        readonly property Item window: item
        readonly property bool shown: item !== null && item.visible
        anchors.fill: parent
        active: false
        // The pop-up, made first when needed.
        function make() {
            active = true
            return item
        }
    }

    // --- Functions for the views --------------------------------------------------------------------

    // The first density seen is the reference; later ones correct the size by a fifth of the change.
    function applyScreenDensity(density) {
        if (initPixelDensity === 0.0)
            initPixelDensity = density
        if (initPixelDensity > 0)
            scaleFactor = (initPixelDensity + (initPixelDensity - density) * 0.2) / initPixelDensity
    }

    function applyTheme() {
        if (appController)
            VelmoraThemesManager.currentThemeIndex = appController.currentUiThemeIndex
    }

    function showButtonsActionsWindow(buttonController) {
        const window = buttonActionWindowLoader.make()
        if (!window)
            return
        window.buttonController = buttonController
        window.reinitWindow()
        window.visible = true
    }
    function hideButtonsActionsWindow() {
        const window = buttonActionWindowLoader.item
        if (window) {
            window.buttonController = null
            window.visible = false
        }
        if (macroActionWindowLoader.item)
            macroActionWindowLoader.item.macroGroupController = null
    }

    // `title`: what the window adds the step to (the macro and its group).
    function showMacroActionWindow(macroActionController, macroGroupController, title) {
        const window = macroActionWindowLoader.make()
        if (!window)
            return
        window.macroActionController = macroActionController
        window.macroGroupController = macroGroupController
        window.title = title ?? ""
        window.reinitWindow()
        window.visible = true
    }
    function hideMacroActionWindow() {
        const window = macroActionWindowLoader.item
        if (window) {
            window.macroActionController = null
            window.visible = false
        }
        if (buttonActionWindowLoader.item)
            buttonActionWindowLoader.item.reactivate()
    }

    function showFirmwareUpdateWindow(deviceController) {
        const window = firmwareUpdateWindowLoader.make()
        if (!window)
            return
        window.deviceController = deviceController
        window.visible = true
    }
    function hideFirmwareUpdateWindow() {
        const window = firmwareUpdateWindowLoader.item
        if (!window)
            return
        window.visible = false
        window.reset()
        window.deviceController = null
    }

    // A product picked on the connect screen.
    function createConfigurationAction(modelType) {
        connectADeviceScreen.visible = false
        if (modelType > 0 && appController) {
            appController.setSelectedProductByType(modelType)
            productList.scrollToSelectedProduct()
        }
    }

    function showAddNewAppConfigurationContextWindow() {
        const window = applicationContextWindowLoader.make()
        window.reset()
        window.visible = true
    }
    function hideAddNewAppConfigurationContextWindow() {
        if (applicationContextWindowLoader.window)
            applicationContextWindowLoader.window.visible = false
    }

    // Yes/no questions. Every call queues its own question; the box shows the oldest. An answer
    // (yes, no or the close icon) ends that question alone and runs its callback once, however
    // often the callback calls hideYesNoAlert(); the box hides when no question is left.
    function showYesNoAlert(message, yesCallback, noCallback) {
        queueQuestion(message, Strings.yesLabel, Strings.noLabel, yesCallback, noCallback, true)
    }
    function showYesNoAlertWithoutClose(message, yesCallback, noCallback) {
        queueQuestion(message, Strings.yesLabel, Strings.noLabel, yesCallback, noCallback, false)
    }
    function showYesNoAlertWithoutCloseWithAllMsg(message, yesText, noText, yesCallback, noCallback) {
        queueQuestion(message, yesText, noText, yesCallback, noCallback, false)
    }
    // Each question carries its own button texts; the box's own go back to Yes and No while it
    // shows none.
    function resetYesNoAlert() {
        if (pendingQuestions.length === 0) {
            yesNoAlertBox.yesText = Strings.yesLabel
            yesNoAlertBox.noText = Strings.noLabel
        }
    }
    // Outside an answer: the oldest question ends without an answer.
    function hideYesNoAlert() {
        if (answeringQuestion)
            return
        if (pendingQuestions.length > 0)
            pendingQuestions.shift()
        showOldestQuestion()
    }

    function queueQuestion(message, yesText, noText, yesCallback, noCallback, withClose) {
        pendingQuestions.push({ message: message, yesText: yesText, noText: noText, yes: yesCallback,
                                no: noCallback, withClose: withClose })
        showOldestQuestion()
    }
    function showOldestQuestion() {
        pendingQuestionCount = pendingQuestions.length
        if (pendingQuestions.length === 0) {
            yesNoAlertBox.visible = false
            yesNoAlertBox.resetToDefault()
            yesNoAlertBox.questionText = ""
            resetYesNoAlert()
            return
        }
        const question = pendingQuestions[0]
        yesNoAlertBox.questionText = question.message
        yesNoAlertBox.yesText = question.yesText
        yesNoAlertBox.noText = question.noText
        yesNoAlertBox.hasCloseButton = question.withClose
        yesNoAlertBox.yesCallBack = () => mainWindow.answerQuestion(question, question.yes)
        yesNoAlertBox.noCallBack = () => mainWindow.answerQuestion(question, question.no)
        yesNoAlertBox.visible = true
    }
    function answerQuestion(question, callback) {
        const at = pendingQuestions.indexOf(question)
        if (at < 0)
            return
        pendingQuestions.splice(at, 1)
        // The box hides itself after the callback: that call belongs to this answer.
        questionAnswered = true
        answeringQuestion = true
        try {
            if (typeof callback === "function")
                callback()
        } finally {
            answeringQuestion = false
        }
    }
    // The box's own hide: after an answer, or from its close icon (which ends the shown question).
    function yesNoBoxHides() {
        if (questionAnswered)
            questionAnswered = false
        else if (pendingQuestions.length > 0)
            pendingQuestions.shift()
        showOldestQuestion()
    }

    // Text from the user (a program configuration's name) shown inside rich text.
    function escapeRichText(text) {
        return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;")
    }

    // The reset question of the product layouts, through the alert queue. "Yes" resets the program
    // and the model the question named, even when another was selected while it showed (a device
    // plugged in selects itself).
    function resetToDefaultSelectedConfigurationForSelectedDevice() {
        const device = selectedDeviceController
        if (!device)
            return
        const appContext = appController.selectedAppContext
        const modelType = device.modelType
        const context = appContext !== "" ? escapeRichText(appContext) : Strings.defaultUpper
        const title = Strings.resetToDefaultContextDeviceModelQ.arg(context)
            .arg(Strings.textAt(Strings.deviceModelNames, modelType))
        AppDispatcher.dispatch(UiActionsTypes.showAlertBox, { alertBoxDetails: {
            alertType: UiActionsTypes.alertBoxTypeNormal,
            alertTitle: title,
            alertButtons: [
                { txt: Strings.yesLabel, txtColor: "#C2303C", callbackFunc: function() {
                    AppDispatcher.dispatch(UiActionsTypes.closeCurrentAlertBox)
                    appController.resetToDefaultActions(appContext, modelType)
                    AppDispatcher.dispatch(UiActionsTypes.showAlertBox, { alertBoxDetails: {
                        alertType: UiActionsTypes.alertBoxTypeNormal,
                        alertTitle: Strings.deviceConfigurationDeletedText,
                        alertButtons: [{ txt: Strings.confirmationButtonText, txtColor: "#C2303C",
                                         predefinedAction: "close" }]
                    } })
                } },
                { txt: Strings.noLabel, predefinedAction: "close" }
            ]
        } })
    }

    function openLanguageSelectionWindow() { selectLanguageWindowLoader.make().visible = true }
    function hideLanguageSelectionWindow() { hidePopup(selectLanguageWindowLoader) }
    function openSettingsWindow() { settingsWindowLoader.make().visible = true }
    function hideSettingsWindow() { hidePopup(settingsWindowLoader) }
    function openLoginWindow() { loginWindowLoader.make().visible = true }
    function closeLoginWindow() { hidePopup(loginWindowLoader) }
    // A pop-up that was never made is hidden already.
    function hidePopup(loader) {
        if (loader.window)
            loader.window.visible = false
    }

    function showResetConfirmation(text, buttonText, oneTimeAction) {
        alertBoxResetConfirmation.text = text
        alertBoxResetConfirmation.buttonText = buttonText
        alertBoxResetConfirmation.oneTimeButtonAction = oneTimeAction ?? null
        alertBoxResetConfirmation.visible = true
    }
    function hideResetConfirmation() { alertBoxResetConfirmation.visible = false }

    function showProgressAlert(text, buttonText, progress, oneTimeAction) {
        alertBoxProgress.text = text
        alertBoxProgress.buttonText = buttonText
        alertBoxProgress.progressVal = progress
        alertBoxProgress.oneTimeButtonAction = oneTimeAction ?? null
        alertBoxProgress.visible = true
    }
    // A hidden progress box's button does nothing: its one-time action (a transfer's "Cancel") goes
    // with it.
    function hideProgressAlert() {
        alertBoxProgress.oneTimeButtonAction = null
        alertBoxProgress.visible = false
    }

    // `position`: the bell's centre, as a distance from the page area's right edge.
    function showNotificationBar(position) {
        const bar = notificationBarLoader.make().bar
        if (position > 0)
            bar.rightMarginShown = position - bar.width / 2
        bar.opacity = 0
        bar.visible = true
        bar.fadeIn.restart()
    }
    function hideNotificationBar() {
        const shown = notificationBarLoader.window
        if (shown) {
            shown.bar.fadeIn.stop()
            shown.bar.visible = false
        }
    }
    function showThemeSwitcher() { themeSwitcherLoader.make().switcher.visible = true }
    function hideThemeSwitcher() {
        if (themeSwitcherLoader.window)
            themeSwitcherLoader.window.switcher.visible = false
    }
    readonly property bool notificationBarShown: notificationBarLoader.window !== null && notificationBarLoader.window.bar.visible
    readonly property bool themeSwitcherShown: themeSwitcherLoader.window !== null && themeSwitcherLoader.window.switcher.visible

    // Hover of the product bar: the hovered product stays while the pointer is over a product, the
    // connected-devices column or the upgrade button.
    function clearHoverIfWeCanController() {
        if (!anyProductHovered && !extendedBarHovered && !firmwareUpgradeButton.isHovered && !upgradeCorridorHovered) {
            hoverDeviceController = null
            hoveredItem = null
        }
    }
    function delayExecuteCloseExtendProducts(milliseconds) {
        hoverCheckTimer.interval = milliseconds
        hoverCheckTimer.restart()
    }

    // Where on the tab bar a pop-up `height` high that would sit at `wanted` (window coordinates)
    // covers none of the bar's texts: the nearest place that keeps `clearance` from each tab's name
    // and from the line about the background service, inside the window.
    function clearOfTabTexts(wanted, height, clearance) {
        const spans = []
        const addSpan = item => {
            if (!item || !item.visible)
                return
            const top = item.mapToItem(null, 0, 0).y
            spans.push({ top: top - clearance, bottom: top + item.height + clearance })
        }
        for (let i = 0; i < tabList.count; ++i) {
            const tab = tabList.itemAtIndex(i)
            addSpan(tab ? tab.nameText : null)
        }
        addSpan(executiveNotRunningLine)
        const lowest = mainWindow.height - height
        const free = y => y >= 0 && y <= lowest && spans.every(span => y + height <= span.top || y >= span.bottom)
        let best = Math.max(0, Math.min(wanted, lowest))
        if (free(best))
            return best
        let bestDistance = Infinity
        for (const span of spans) {
            for (const candidate of [span.top - height, span.bottom]) {
                if (free(candidate) && Math.abs(candidate - wanted) < bestDistance) {
                    best = candidate
                    bestDistance = Math.abs(candidate - wanted)
                }
            }
        }
        return best
    }

    // The tab texts that depend on the selected device.
    function tabText(index) {
        const device = selectedDeviceController
        if (device && device.isKeyboard && index === 0)
            return Strings.deviceSettingsTabTitle
        if (device && device.isKeyboard && index === 1)
            return Strings.buttonsAndWheelTitleOnlyKeys
        if (device && device.isTouchpad && index === 1)
            return Strings.buttonsAndWheelTitleOnlyBtn
        return Strings.textAt(Strings.menuTabsText, index)
    }

    // The application context follows the tab: only the application specific tab (2) has one.
    function followTab(tab) {
        if (!appController)
            return
        if (tab !== 2) {
            if (previousTab === 2)
                rememberedAppContext = appController.selectedAppContext
            appController.selectedAppContext = ""
        } else {
            appController.selectedAppContext = rememberedAppContext
        }
        previousTab = tab
    }

    // --- Timers and the controller's signals --------------------------------------------------------

    Timer {
        id: uiReadyTimer
        interval: mainWindow.uiReadyDelay
        onTriggered: {
            mainWindow.appController.uiIsCompleted()
            mainWindow.uiIsReady = true
        }
    }
    Timer {
        id: loginTimer
        interval: mainWindow.loginWindowDelay
        onTriggered: {
            if (mainWindow.authController && !mainWindow.authController.authenticated)
                mainWindow.openLoginWindow()
        }
    }
    Timer {
        id: hoverCheckTimer
        onTriggered: mainWindow.clearHoverIfWeCanController()
    }

    Connections {
        target: mainWindow.appController
        function onConnectedDevicesUpdated() {
            if (mainWindow.appController.countConnectedDevices > 0)
                connectADeviceScreen.visible = false
        }
        function onScrollToSelectedDeviceModel() {
            if (mainWindow.selectedDeviceController)
                productList.scrollToSelectedProduct()
        }
        function onSelectedTabUpdated() {
            if (mainWindow.appController.selectedTab >= 0)
                tabList.currentIndex = mainWindow.appController.selectedTab
        }
        function onSelectedProductUpdated() {
            if (mainWindow.uiIsReady)
                mainWindow.hideButtonsActionsWindow()
        }
        function onSoftwareUpdateCompleted() {
            updateCompleteAlert.visible = true
        }
        function onCurrentThemeIndexChanged() {
            mainWindow.applyTheme()
        }
    }
    // A link to a system settings page this computer does not have (the AI key's assistant, the
    // touchpad's settings) says so in a box, instead of doing nothing visible.
    Connections {
        target: PlatformInfo
        function onSystemSettingsPageMissing(page) {
            AppDispatcher.dispatch(UiActionsTypes.showAlertBox, { alertBoxDetails: {
                alertType: UiActionsTypes.alertBoxTypeNormal,
                alertTitle: Strings.systemSettingsPageMissingText(page),
                alertButtons: [{ txt: Strings.confirmationButtonText, onCancel: true, predefinedAction: "close" }]
            } })
        }
    }

    // --- 1. Background --------------------------------------------------------------------------------

    Rectangle {
        id: background
        anchors.fill: parent
        radius: mainWindow.windowRadius
        color: VelmoraThemesManager.mainBackgroundColor

        WindowMouseControl {}

        Image {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 35
            width: (mainWindow.width - 370) * 0.33
            fillMode: Image.PreserveAspectFit
            sourceSize.width: width
            source: VelmoraThemesManager.backgroundRedBand
        }
    }

    // --- 2. Product bar -------------------------------------------------------------------------------

    Rectangle {
        id: productsBar
        objectName: "productsBar"
        width: 120
        height: parent.height
        radius: mainWindow.windowRadius
        color: VelmoraThemesManager.productsBarBackgroundColor

        // The right edge is square.
        Rectangle {
            anchors.right: parent.right
            width: parent.radius
            height: parent.height
            color: parent.color
        }

        WindowMouseControl {}

        Rectangle {
            objectName: "cloudEnvironmentLabel"
            anchors.top: parent.top
            anchors.topMargin: 10
            anchors.horizontalCenter: parent.horizontalCenter
            z: 1
            width: environmentText.implicitWidth + 10
            height: environmentText.implicitHeight + 4
            visible: mainWindow.appController !== null && mainWindow.appController.cloudEnvironment !== "PROD"
            color: VelmoraThemesManager.errorTextColor

            Text {
                id: environmentText
                anchors.centerIn: parent
                text: mainWindow.appController ? mainWindow.appController.cloudEnvironment : ""
                color: "white"
                font.family: VelmoraThemesManager.defaultMediumFontFamily
                font.pixelSize: 12
            }
        }

        Image {
            id: logo
            anchors.top: parent.top
            anchors.topMargin: 30
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width * 0.85
            fillMode: Image.PreserveAspectFit
            sourceSize.width: width
            source: VelmoraThemesManager.velmoraLogoWhite
        }

        ListView {
            id: productList
            objectName: "productList"
            anchors.top: logo.bottom
            anchors.topMargin: 40
            anchors.bottom: arrowButton.top
            anchors.bottomMargin: 10
            width: parent.width
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: mainWindow.appController ? mainWindow.appController.listDeviceControllers : []

            onModelChanged: Qt.callLater(scrollToSelectedProduct)

            // Tab reaches the list; the arrow keys select the product above or below (receivers and
            // the keyboard without a layout are passed over), the frame shows the selection.
            activeFocusOnTab: true
            Keys.onUpPressed: selectNeighbour(-1)
            Keys.onDownPressed: selectNeighbour(1)
            function selectNeighbour(step) {
                const controller = mainWindow.appController
                const list = controller ? controller.listDeviceControllers : []
                for (let index = controller.selectedProductIndex + step; index >= 0 && index < list.length; index += step) {
                    const candidate = list[index]
                    if (candidate && VelmoraThemesManager.productWidgetFor(candidate.modelType) !== "") {
                        controller.selectedDeviceController = candidate
                        positionViewAtIndex(index, ListView.Contain)
                        return
                    }
                }
            }

            function scrollToSelectedProduct() {
                const controller = mainWindow.appController
                if (controller && controller.selectedDeviceController && controller.selectedProductIndex >= 0)
                    positionViewAtIndex(controller.selectedProductIndex, ListView.Contain)
            }

            delegate: Item {
                id: entry

                required property var modelData
                required property int index
                readonly property DeviceController controller: modelData
                readonly property int modelType: controller ? controller.modelType : 0
                readonly property bool isSelected: controller !== null && controller === mainWindow.selectedDeviceController
                readonly property bool realDeviceConnected: controller !== null && controller.countRealDevicesConnected > 0
                // Read while the delegate is torn down too (its area may be gone first).
                readonly property bool pointerOver: entryArea !== null && entryArea.containsMouse

                objectName: "product" + index
                width: ListView.view.width
                height: controller ? width : 0
                visible: controller !== null
                clip: true

                Rectangle {
                    id: tile
                    objectName: "tile"
                    anchors.fill: parent
                    color: entry.isSelected ? VelmoraThemesManager.productsSelectedBarBackgroundColor
                                            : VelmoraThemesManager.productsBarBackgroundColor
                }
                Image {
                    anchors.fill: parent
                    fillMode: Image.PreserveAspectFit
                    sourceSize.width: width
                    source: VelmoraThemesManager.productImageFor(entry.modelType)
                }
                BatteryStatus {
                    objectName: "battery"
                    anchors.top: parent.top
                    anchors.left: parent.left
                    anchors.margins: 2
                    width: 35
                    height: 14
                    visible: entry.realDeviceConnected && entry.controller.batteryLevel > 0
                    value: entry.controller ? entry.controller.batteryLevel : 0
                    isCharging: entry.controller ? entry.controller.isCharging : false
                    isSelectedDevice: entry.isSelected
                    groundColor: tile.color
                }
                Text {
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: 1
                    visible: entry.realDeviceConnected && entry.controller.firmwareVersion !== ""
                        && (entry.pointerOver || firmwareUpgradeButton.visible)
                    text: "FW: " + (entry.controller ? entry.controller.firmwareVersion : "")
                    color: entry.isSelected ? VelmoraThemesManager.productsBarBackgroundColor : "white"
                    font.family: VelmoraThemesManager.defaultNormalFontFamily
                    font.pixelSize: 11
                }
                Image {
                    id: upgradeIcon
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: 2
                    width: 20
                    height: 20
                    sourceSize: Qt.size(width, height)
                    visible: entry.realDeviceConnected && !entry.pointerOver && !firmwareUpgradeButton.visible
                        && entry.controller.firmwareUpdateAvailable
                    source: entry.isSelected ? "qrc:/Ui/Assets/Images/upgrade_icon.svg"
                                             : "qrc:/Ui/Assets/Images/upgrade_icon_selected.svg"
                    // Blinks only while shown.
                    NumberAnimation on opacity {
                        from: 0
                        to: 1
                        duration: 1000
                        loops: Animation.Infinite
                        running: upgradeIcon.visible
                    }
                }
                // The veil of a product with no device connected.
                Rectangle {
                    anchors.fill: parent
                    visible: entry.controller !== null && entry.controller.countRealDevicesConnected <= 0
                    color: VelmoraThemesManager.velmoraG4Color
                    opacity: 0.5
                }
                // The hovered product's name, over the veil: it reads on the badge's own colour
                // whether a device is connected or not.
                Rectangle {
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 10
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: parent.width - 10
                    height: 25
                    visible: entry.pointerOver
                    color: VelmoraThemesManager.productBadgeColor

                    Text {
                        objectName: "hoveredProductName"
                        anchors.fill: parent
                        text: " " + Strings.textAt(Strings.deviceModelNames, entry.modelType) + " "
                        color: "white"
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        // Shrinks to fit the tile, but not below 11 pixels: a longer name ends in
                        // an ellipsis.
                        fontSizeMode: Text.Fit
                        minimumPixelSize: 11
                        elide: Text.ElideRight
                        font.family: VelmoraThemesManager.defaultNormalFontFamily
                        font.pixelSize: 13
                    }
                }
                Rectangle {
                    objectName: "focusFrame"
                    anchors.fill: parent
                    anchors.margins: 2
                    visible: entry.isSelected && productList.activeFocus
                    color: "transparent"
                    border.width: 2
                    border.color: VelmoraThemesManager.productsBarBackgroundColor
                }

                MouseArea {
                    id: entryArea
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onEntered: {
                        mainWindow.anyProductHovered = true
                        mainWindow.hoverDeviceController = entry.controller
                        mainWindow.hoveredItem = entry
                    }
                    onExited: {
                        mainWindow.anyProductHovered = false
                        mainWindow.delayExecuteCloseExtendProducts(100)
                    }
                    onClicked: mouse => {
                        // Receivers and the keyboard without a layout can't be selected.
                        if (VelmoraThemesManager.productWidgetFor(entry.modelType) !== "")
                            mainWindow.appController.selectedDeviceController = entry.controller
                        if (mouse.button === Qt.RightButton && entry.controller.canBeFirmwareFlashed) {
                            firmwareMenu.controller = entry.controller
                            firmwareMenu.popup()
                        }
                    }
                }

                Connections {
                    target: entry.controller
                    function onFirmwareUpgradeTriggered() {
                        mainWindow.showFirmwareUpdateWindow(entry.controller)
                    }
                }
            }
        }

        Image {
            id: arrowButton
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            anchors.horizontalCenter: parent.horizontalCenter
            height: 23
            width: 23
            fillMode: Image.PreserveAspectFit
            sourceSize: Qt.size(width, height)
            source: arrowArea.pressed ? VelmoraThemesManager.dropDownArrowLightBlue
                  : arrowArea.containsMouse ? VelmoraThemesManager.dropDownArrowBlue
                  : VelmoraThemesManager.dropDownArrowGrey

            MouseArea {
                id: arrowArea
                anchors.fill: parent
                hoverEnabled: true
                // Towards the end of the list.
                onClicked: productList.flick(0, -1000)
            }
        }
    }

    // The product bar's context menu, for the product right-clicked last: one row, framed inside
    // the menu's own frame.
    VelmoraActionMenu {
        id: firmwareMenu
        objectName: "firmwareMenu"
        property DeviceController controller: null
        padding: 4
        contentItemHeight: 26
        model: [Strings.updateFirmwareLabel]
        onFinishSelection: mainWindow.showFirmwareUpdateWindow(controller)
    }

    // --- 3. Firmware upgrade button beside the hovered product ----------------------------------------

    VelmoraButton {
        id: firmwareUpgradeButton
        objectName: "firmwareUpgradeButton"

        property real slide: 10

        // The hovered product's span in the window, and what the pointer may cross on its way here.
        readonly property real entryTop: mainWindow.hoveredItem ? mainWindow.hoveredItem.mapToItem(null, 0, 0).y : 0
        readonly property real entryHeight: mainWindow.hoveredItem ? mainWindow.hoveredItem.height : 0
        readonly property real corridorTop: Math.min(y, entryTop)
        readonly property real corridorBottom: Math.max(y + height, entryTop + entryHeight)

        z: 10
        visible: mainWindow.hoverDeviceController !== null && mainWindow.hoverDeviceController.firmwareUpdateAvailable
            && mainWindow.hoverDeviceController.canBeFirmwareFlashed
            && !firmwareUpdateWindowLoader.shown
        // Beside the product bar (and the connected-devices column), on the tab bar, at the hovered
        // product's middle, moved up or down into the nearest gap between the tabs' names: it
        // covers neither a tab's name nor the page's texts.
        x: tabBar.x + slide
        y: mainWindow.hoveredItem ? mainWindow.clearOfTabTexts(entryTop + (entryHeight - height) / 2, height, 4) : 0
        minWidth: 150
        height: 30
        haveShadow: true
        // The label is styled text: "<" is written as an entity, the version as plain text.
        btnText: "&lt; Upgrade FW to: "
                 + mainWindow.escapeRichText(mainWindow.hoverDeviceController ? mainWindow.hoverDeviceController.firmwareUpdateVersion : "")
        btnTextSize: 14
        borderWidthNotHover: 1
        mainBackgroundColor: VelmoraThemesManager.productsBarBackgroundColor
        btnTextColor: "white"

        NumberAnimation on slide {
            from: 10
            to: 0
            duration: 650
            loops: Animation.Infinite
            running: firmwareUpgradeButton.visible
        }

        onPressed: {
            const controller = mainWindow.hoverDeviceController
            if (controller && controller.firmwareUpdateAvailable)
                mainWindow.showFirmwareUpdateWindow(controller)
        }
        onExited: mainWindow.delayExecuteCloseExtendProducts(100)
    }

    // --- 4. Connected-devices column -----------------------------------------------------------------

    Item {
        id: connectedDevicesColumn
        objectName: "connectedDevicesColumn"
        x: productsBar.width
        width: 50
        height: parent.height
        visible: mainWindow.hoverDeviceController !== null && mainWindow.hoverDeviceController.countRealDevicesConnected > 1

        Rectangle {
            id: columnBackground
            anchors.fill: parent
            color: VelmoraThemesManager.mainBackgroundColor
        }
        // The inner shadow along the right edge.
        Rectangle {
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            width: 13
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: "#00a0a0a0" }
                GradientStop { position: 0.77; color: "#80a0a0a0" }
                GradientStop { position: 1.0; color: "#ffa0a0a0" }
            }
        }
        HoverHandler {
            onHoveredChanged: mainWindow.extendedBarHovered = hovered
        }

        Column {
            y: productsBar.y + productList.y
            width: parent.width

            Repeater {
                model: mainWindow.hoverDeviceController ? mainWindow.hoverDeviceController.countRealDevicesConnected : 0

                Rectangle {
                    id: deviceEntry
                    required property int index
                    width: 50
                    height: 50
                    color: deviceArea.hovered ? VelmoraThemesManager.productsSelectedBarBackgroundColor
                                              : VelmoraThemesManager.productsBarBackgroundColor

                    HoverHandler { id: deviceArea }
                    Image {
                        anchors.fill: parent
                        fillMode: Image.PreserveAspectFit
                        sourceSize.width: width
                        source: mainWindow.hoverDeviceController
                            ? VelmoraThemesManager.productImageFor(mainWindow.hoverDeviceController.modelType) : ""
                    }
                    Rectangle {
                        anchors.top: parent.top
                        anchors.right: parent.right
                        width: 16
                        height: 15
                        color: VelmoraThemesManager.productBadgeColor
                    }
                    Text {
                        objectName: "connectedDeviceNumber"
                        anchors.top: parent.top
                        anchors.right: parent.right
                        width: 16
                        height: 15
                        text: deviceEntry.index + 1
                        color: "white"
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: 11
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: VelmoraThemesManager.mainBackgroundColor
                    }
                }
            }
        }
    }
    onExtendedBarHoveredChanged: delayExecuteCloseExtendProducts(100)
    onUpgradeCorridorHoveredChanged: if (!upgradeCorridorHovered) delayExecuteCloseExtendProducts(100)

    // --- 5. Tab bar ----------------------------------------------------------------------------------

    Item {
        id: tabBar
        objectName: "tabBar"
        x: connectedDevicesColumn.visible ? connectedDevicesColumn.x + connectedDevicesColumn.width
                                          : productsBar.width
        width: 250 - (connectedDevicesColumn.visible ? connectedDevicesColumn.width : 0)
        height: parent.height

        Rectangle {
            id: tabBarBackground
            anchors.fill: parent
            color: "white"
        }
        HoverHandler {
            id: upgradeCorridor
        }
        GradientFill {
            anchors.fill: parent
            visible: VelmoraThemesManager.tabBarsBackground !== null
            start: Qt.point(width * 0.65, 0)
            end: Qt.point(width * 0.35, height)
            gradient: VelmoraThemesManager.tabBarsBackground
        }

        ListView {
            id: tabList
            objectName: "tabList"
            anchors.fill: parent
            anchors.topMargin: 100
            anchors.bottomMargin: 100
            spacing: 5
            interactive: false
            // A count, not the list of names: a change of language gives a new list, and a new model
            // would send the list back to its first tab. The names follow the language in tabText().
            model: Strings.menuTabsText.length
            currentIndex: 1
            // Tab reaches the list; the arrow keys move between the tabs (the frame shows where).
            activeFocusOnTab: true
            keyNavigationEnabled: true

            onCurrentIndexChanged: mainWindow.followTab(currentIndex)

            delegate: Item {
                id: tab
                required property int index
                readonly property bool isCurrent: ListView.isCurrentItem
                readonly property alias nameText: tabName

                objectName: "tab" + index
                width: ListView.view.width
                height: 60
                z: isCurrent ? 9999 : 0

                Rectangle {
                    id: tabBackground
                    anchors.fill: parent
                    color: tab.isCurrent ? VelmoraThemesManager.menuItemTabSelBg : VelmoraThemesManager.menuItemTabBg
                }
                SoftShadow {
                    anchors.fill: tabBackground
                    z: -1
                    source: tabBackground
                    visible: tab.isCurrent
                    horizontalOffset: VelmoraThemesManager.dropShadowHOffsetItemTab
                    verticalOffset: VelmoraThemesManager.dropShadowVOffsetItemTab
                    radius: 10
                    color: VelmoraThemesManager.dropShadowItemTab
                }
                Rectangle {
                    width: 5
                    height: parent.height
                    visible: tab.isCurrent
                    color: VelmoraThemesManager.selectedMenuItemTab
                }
                Rectangle {
                    objectName: "focusFrame"
                    anchors.fill: parent
                    anchors.margins: 3
                    visible: tab.isCurrent && tabList.activeFocus
                    color: "transparent"
                    border.width: 2
                    border.color: VelmoraThemesManager.subtitleColor
                }
                Text {
                    id: tabName
                    objectName: "tabName"
                    anchors.left: parent.left
                    anchors.leftMargin: 25
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: mainWindow.tabText(tab.index)
                    elide: Text.ElideRight
                    color: tab.isCurrent ? VelmoraThemesManager.tabsSelectedColorText : VelmoraThemesManager.tabsColorText
                    font.family: VelmoraThemesManager.defaultMediumFontFamily
                    font.pixelSize: 18
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    // The page view follows the tab list.
                    onClicked: tabList.currentIndex = tab.index
                }
            }
        }

        // While the background executive can't be reached nothing serves the devices: the product
        // bar shows them as not connected, and this says why, until the executive is back. It
        // stands above the tabs, in every size of the window.
        Rectangle {
            id: executiveNotRunningLine
            objectName: "executiveNotRunning"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 15
            height: Math.min(executiveNotRunningText.implicitHeight + 12, tabList.y - 2 * anchors.margins)
            radius: 10
            visible: mainWindow.appController !== null && !mainWindow.appController.executiveRunning
            color: VelmoraThemesManager.errorTextColor

            Text {
                id: executiveNotRunningText
                objectName: "executiveNotRunningText"
                anchors.centerIn: parent
                width: parent.width - 20
                text: Strings.executiveNotRunningText
                wrapMode: Text.WordWrap
                color: "white"
                font.family: VelmoraThemesManager.defaultNormalFontFamily
                font.pixelSize: 12
            }
        }
    }

    // --- 6. Page area --------------------------------------------------------------------------------

    Item {
        id: pageArea
        objectName: "pageArea"
        anchors.left: tabBar.right
        anchors.leftMargin: 35
        anchors.top: parent.top
        anchors.topMargin: 35
        anchors.right: parent.right
        anchors.rightMargin: 35
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10

        Row {
            id: topMenu
            objectName: "topMenu"
            readonly property real iconHeight: contactLink.height + 2

            anchors.top: parent.top
            anchors.right: parent.right
            // As high as its icons: the taller greeting of a signed-in user moves neither the pages
            // nor the bars that hang below the menu.
            height: iconHeight
            layoutDirection: Qt.RightToLeft

            // The page area is light in both flavours: the dark close icon.
            CloseIcon {
                id: closeIcon
                objectName: "closeIcon"
                width: topMenu.iconHeight
                height: topMenu.iconHeight
                onClicked: mainWindow.close()
                VelmoraToolTip {
                    objectName: "toolTip"
                    shown: closeIcon.hovered
                    text: Strings.closeTooltip
                }
            }
            Gap { width: 15 }
            Item {
                objectName: "minimiseIcon"
                width: topMenu.iconHeight
                height: topMenu.iconHeight
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 2
                    color: minimiseArea.containsMouse ? VelmoraThemesManager.subtitleColor : VelmoraThemesManager.velmoraG3Color
                }
                MouseArea {
                    id: minimiseArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onPressed: minimiseTip.dismiss()
                    onClicked: mainWindow.showMinimized()
                }
                VelmoraToolTip {
                    id: minimiseTip
                    objectName: "toolTip"
                    shown: minimiseArea.containsMouse
                    text: Strings.minimizeTooltip
                }
            }
            Gap { width: 15 }
            MenuIcon {
                objectName: "languageIcon"
                toolTipText: Strings.languageTooltip
                normalSource: VelmoraThemesManager.localizationIcon
                hoverSource: VelmoraThemesManager.localizationIconBlack
                onClicked: mainWindow.openLanguageSelectionWindow()
            }
            Gap { width: 15 }
            MenuIcon {
                objectName: "settingsIcon"
                toolTipText: Strings.settingsTitle
                normalSource: VelmoraThemesManager.settingsIcon
                hoverSource: VelmoraThemesManager.settingsPressedIcon
                onClicked: mainWindow.openSettingsWindow()
            }
            Gap { width: 15 }
            MenuIcon {
                id: themesIcon
                objectName: "themesIcon"
                toolTipText: Strings.themesTooltip
                normalSource: VelmoraThemesManager.themeChangeIcon
                hoverSource: VelmoraThemesManager.themeChangePressedIcon
                onClicked: mainWindow.showThemeSwitcher()
            }
            Gap { width: 15 }
            MenuIcon {
                id: accountIcon
                objectName: "accountIcon"
                toolTipText: Strings.accountTooltip
                width: height + 5
                normalSource: VelmoraThemesManager.accountIcon
                hoverSource: VelmoraThemesManager.accountPressedIcon
                opacity: 0.5
                onClicked: mainWindow.openLoginWindow()
            }
            Gap { width: 12.5 }
            MenuIcon {
                id: bell
                objectName: "notificationBell"
                toolTipText: Strings.notificationsTooltip
                width: accountIcon.width
                height: accountIcon.height
                normalSource: VelmoraThemesManager.notificationBell
                hoverSource: VelmoraThemesManager.notificationBellHover
                onClicked: {
                    if (mainWindow.notificationBarShown) {
                        mainWindow.hideNotificationBar()
                        return
                    }
                    const centre = bell.mapToItem(pageArea, bell.width / 2, 0).x
                    mainWindow.showNotificationBar(pageArea.width - centre)
                    const notifications = mainWindow.notificationsController
                    if (notifications && typeof notifications.markAllNotificationsAsRead === "function")
                        notifications.markAllNotificationsAsRead()
                }

                Rectangle {
                    readonly property int unread: mainWindow.notificationsController ? mainWindow.notificationsController.unReadNotifications : 0
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.topMargin: -height / 3
                    anchors.rightMargin: -width / 3
                    width: parent.width * 0.6
                    height: width
                    radius: width / 2
                    visible: unread > 0
                    color: VelmoraThemesManager.titleRedColor

                    Text {
                        anchors.centerIn: parent
                        text: parent.unread
                        color: "white"
                        font.pixelSize: Math.max(1, parent.width * 0.7)
                    }
                }
            }
            Gap { width: 15 }
            HyperLinkText {
                id: contactLink
                objectName: "contactLink"
                text: Strings.contactButtonLabel
                url: Strings.webSiteUrlSupport
                pixelSize: 11
                normalColor: VelmoraThemesManager.companyInfoGreyColor
                hoverColor: VelmoraThemesManager.subtitleColor
            }
            Gap { width: 15 }
            // On the contact link's line.
            WelcomeGreeting {
                objectName: "welcomeStrip"
                anchors.baseline: contactLink.baseline
                account: mainWindow.authAccount
            }
        }

        SwipeView {
            id: pageView
            objectName: "pageView"
            anchors.top: topMenu.bottom
            anchors.topMargin: 10
            anchors.bottom: copyRight.top
            anchors.bottomMargin: 10
            anchors.left: parent.left
            anchors.right: parent.right
            orientation: Qt.Vertical
            interactive: false
            // Not a stop of the Tab key: the view has nothing to do with keys, and nothing to show
            // the focus by; the controls on its current page are the stops.
            activeFocusOnTab: false
            clip: true
            currentIndex: tabList.currentIndex

            MotionTabPage { lateralMargin: 35 }
            ButtonsAndWheelTabPage { lateralMargin: 35 }
            ApplicationSpecificTabPage { lateralMargin: 35 }
            SetUpPage { objectName: "setUpPage"; lateralMargin: 35 }
            AboutTabPage { lateralMargin: 35 }
        }

        Text {
            id: copyRight
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            text: Strings.copyRightLabel
            color: VelmoraThemesManager.companyInfoGreyColor
            font.family: VelmoraThemesManager.defaultNormalFontFamily
            font.pixelSize: 11
        }
        HyperLinkText {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            text: Strings.webSiteLabel
            url: Strings.webSiteUrl
            pixelSize: 11
            normalColor: VelmoraThemesManager.companyInfoGreyColor
            hoverColor: VelmoraThemesManager.subtitleColor
        }
    }

    // --- 7. Language and settings windows ------------------------------------------------------------

    PopupLoader {
        id: selectLanguageWindowLoader
        sourceComponent: SelectLanguage {
            objectName: "selectLanguageWindow"
            visible: false
        }
    }
    PopupLoader {
        id: settingsWindowLoader
        sourceComponent: Settings {
            objectName: "settingsWindow"
            visible: false
            containerWidth: mainWindow.width * 0.3
            containerHeight: mainWindow.height * 0.3
            appController: mainWindow.appController
        }
    }

    // --- 8. Click catcher under the notification bar and the theme switcher -------------------------

    MouseArea {
        id: bubbleCatcher
        objectName: "bubbleCatcher"
        // Escape closes them as a click beside them does: while either is shown the catcher holds
        // the keyboard focus, and gives it back to the item that had it unless another window
        // took it meanwhile.
        property Item focusBeforeShown: null
        readonly property Item keyTarget: bubbleCatcher
        anchors.fill: parent
        visible: mainWindow.notificationBarShown || mainWindow.themeSwitcherShown
        onVisibleChanged: {
            if (visible) {
                const active = mainWindow.activeFocusItem
                focusBeforeShown = KeyHandOver.isShown(active) ? active : null
                forceActiveFocus()
                return
            }
            const before = focusBeforeShown
            focusBeforeShown = null
            const holder = mainWindow.activeFocusItem
            if (holder !== null && KeyHandOver.within(holder, bubbleCatcher))
                KeyHandOver.handOver(mainWindow.contentItem, holder, before)
        }
        Keys.onEscapePressed: {
            mainWindow.hideNotificationBar()
            mainWindow.hideThemeSwitcher()
        }
        onClicked: {
            mainWindow.hideNotificationBar()
            mainWindow.hideThemeSwitcher()
        }
    }

    // --- 9. Notification bar and theme switcher ------------------------------------------------------

    PopupLoader {
        id: notificationBarLoader
        sourceComponent: Item {
            readonly property alias bar: notificationBar
            // Under the bubble, below its pointer.
            SoftShadow {
                x: notificationBar.x
                y: notificationBar.y + notificationBar.pointerHeight
                width: notificationBar.width
                height: notificationBar.bubbleHeight - notificationBar.pointerHeight
                cornerRadius: notificationBar.cornerRadius
                visible: notificationBar.visible
                opacity: notificationBar.opacity
                verticalOffset: 2
                radius: 10
                color: VelmoraThemesManager.dropshadowColorPopupCloudTopWindow
            }
            VelmoraNotificationBar {
                id: notificationBar
                objectName: "notificationBar"

                property real rightMarginShown: Math.max(0.03 * mainWindow.width, 5)
                readonly property alias fadeIn: notificationFadeIn

                anchors.right: parent.right
                anchors.rightMargin: pageAreaRightMargin() + rightMarginShown
                y: pageArea.y + topMenu.height + 4
                width: Math.min(350, mainWindow.width / 3)
                height: mainWindow.height - y - 40
                visible: false

                function pageAreaRightMargin() {
                    return mainWindow.width - (pageArea.x + pageArea.width)
                }

                NumberAnimation on opacity {
                    id: notificationFadeIn
                    running: false
                    from: 0
                    to: 1
                    duration: 500
                }
            }
        }
    }

    PopupLoader {
        id: themeSwitcherLoader
        sourceComponent: Item {
            readonly property alias switcher: themeSwitcher
            // Under the bubble, below its pointer.
            SoftShadow {
                anchors.fill: themeSwitcher
                anchors.topMargin: themeSwitcher.pointerHeight
                cornerRadius: themeSwitcher.cornerRadius
                visible: themeSwitcher.visible
                verticalOffset: 2
                radius: 10
                color: VelmoraThemesManager.dropshadowColorPopupCloudTopWindow
            }
            VelmoraThemeSwitcherBar {
                id: themeSwitcher
                objectName: "themeSwitcher"

                // From the themes icon's right edge to the page area's right edge (the menu ends there).
                readonly property real iconToEdge: topMenu.width - themesIcon.x - themesIcon.width

                x: pageArea.x + pageArea.width - iconToEdge - themesIcon.width / 2 - width / 2
                y: pageArea.y + topMenu.height + 4
                width: Math.min(200, 2 * iconToEdge - 10)
                visible: false
            }
        }
    }

    // --- 10. Account window --------------------------------------------------------------------------

    PopupLoader {
        id: loginWindowLoader
        sourceComponent: VelmoraAccountPopup {
            objectName: "loginWindow"
            visible: false
        }
    }

    // --- 11. Button action, macro action and firmware windows ----------------------------------------

    ActionWindowLoader {
        id: buttonActionWindowLoader
        objectName: "buttonActionWindowLoader"
        source: !mainWindow.selectedDeviceController ? ""
              : mainWindow.selectedDeviceController.isKeyboard ? "qrc:/Ui/Widgets/KeyboardButtonActionSelectionWindow.qml"
              : mainWindow.selectedDeviceController.isTouchpad ? "qrc:/Ui/Widgets/TouchpadButtonActionSelectionWindow.qml"
              : "qrc:/Ui/Widgets/ButtonActionSelectionWindow.qml"
    }
    ActionWindowLoader {
        id: macroActionWindowLoader
        objectName: "macroActionWindowLoader"
        source: !mainWindow.selectedDeviceController ? ""
              : mainWindow.selectedDeviceController.isKeyboard ? "qrc:/Ui/Widgets/MacroKbdActionSelectionWindow.qml"
              : mainWindow.selectedDeviceController.isTouchpad ? "qrc:/Ui/Widgets/MacroTouchActionSelectionWindow.qml"
              : "qrc:/Ui/Widgets/MacroActionSelectionWindow.qml"
    }
    PopupLoader {
        id: firmwareUpdateWindowLoader
        objectName: "firmwareUpdateWindowLoader"
        source: "qrc:/Ui/Widgets/FimwareUpdateWindow.qml"
        // Its panel beside the tab bar: the tabs' names stay in view, dimmed.
        onLoaded: item.uncoveredLeft = Qt.binding(() => tabBar.x + tabBar.width)
    }

    // --- 12. Program configuration window ------------------------------------------------------------

    PopupLoader {
        id: applicationContextWindowLoader
        sourceComponent: ApplicationContextConfiguration {
            objectName: "applicationContextWindow"
            visible: false
        }
    }

    // A window that closes on a click leaves the rest of that click (the second press of a double
    // click) to what it covered, or to a question it raised: the shield swallows it, and only
    // it. Every pop-up window that closes on a click calls this while handling the click.
    function absorbRestOfClick() {
        clickShield.absorbRestOfClick()
    }
    ClickShield {
        id: clickShield
        objectName: "clickShield"
    }
    // No key reaches an item that is hidden (a box that went while it held the keys, also while
    // the window was in the background, or the splash screen's moving area), nor one under the
    // pop-up window or box in front (a layout that took the keys as its device selected itself):
    // the keys go to the frontmost window shown first. Tab stays among that window's items.
    KeyGuard {
        onKeysInHiddenItem: holder => KeyHandOver.handOver(mainWindow.contentItem, holder, null)
        onKeysBehindCover: holder => KeyHandOver.handOver(mainWindow.contentItem, holder, null)
    }

    // --- 13. The window's fixed alert boxes -----------------------------------------------------------

    AlertBoxYesNo {
        id: yesNoAlertBox
        objectName: "yesNoAlertBox"
        visible: false
        windowRadius: mainWindow.windowRadius
    }
    AlertBoxText {
        id: alertBoxResetConfirmation
        objectName: "alertBoxResetConfirmation"
        visible: false
        windowRadius: mainWindow.windowRadius
    }
    AlertBoxProgress {
        id: alertBoxProgress
        objectName: "alertBoxProgress"
        visible: false
        windowRadius: mainWindow.windowRadius
    }

    // --- 14. Connect screen --------------------------------------------------------------------------

    ConnectADeviceScreen {
        id: connectADeviceScreen
        objectName: "connectADeviceScreen"
        radius: mainWindow.windowRadius
        onProductPicked: model => mainWindow.createConfigurationAction(model)
    }

    // --- 15. Update-complete alert --------------------------------------------------------------------

    AlertBoxYesNo {
        id: updateCompleteAlert
        objectName: "updateCompleteAlert"
        visible: false
        windowRadius: mainWindow.windowRadius
        questionText: Strings.softwareUpdateCompleteLabel
        yesText: Strings.restartNowLabel
        noText: Strings.restartLater
        hasCloseButton: false
    }

    // --- 16. Splash screen ----------------------------------------------------------------------------

    SplashScreen {
        id: splashScreen
        objectName: "splashScreen"
        radius: mainWindow.windowRadius
    }

    // --- 17. Alert queue -------------------------------------------------------------------------------

    AlertsContainer {
        id: alertsContainer
        objectName: "alertsContainer"
        anchors.fill: parent
        alertsController: mainWindow.alertsController
        windowRadius: mainWindow.windowRadius
    }
}
