import QtQuick
import VelmoraUI 1.0
import "qrc:/Ui/Themes"

// The real main window, driven into one scene (`sceneName`) over the program's controllers:
//   tarnel3_buttons         the Drevano Tarnel 3 on the Buttons & Wheel tab;
//   ferrando_buttons_mist   the Ferrando on the Buttons & Wheel tab, in the Miracle Mist flavour;
//   hovered_button_mist     the Drevano VESKER's left button under the pointer: its overlay and
//                           "Click to edit" over the product (Miracle Mist);
//   key_list_scrolled       a full-size keyboard's F2, bound to "Open Calculator", in its action
//                           window: the list opens scrolled to that row;
//   about_reset_question    the About page's factory reset question;
//   upgrade_button          the product bar's firmware upgrade button beside a connected mouse
//                           that has an update, under the pointer;
//   settings_intervals      the settings window with the notification interval's list open;
//   key_list_menu           a mouse button's custom action panel with the key list open and the
//                           pointer on "Function Keys": its submenu beside it;
//   product_switch_software the Drevano VESKER's layout drawn, then the Drevano Tarnel 3 chosen:
//                           the Tarnel 3's tips as the renderer repaints them after the switch
//                           (the screenshot script runs the "_software" scenes with Qt Quick's
//                           software renderer);
//   theme_switch_software   the Drevano Tarnel 3's layout drawn, then Miracle Mist chosen on the
//                           theme switcher;
//   smallest_motion, smallest_buttons, smallest_keys, smallest_application, smallest_setup,
//   smallest_about          the window at the smallest size it allows, on each page: a connected
//                           Drevano VESKER's motion settings, the Drevano Tarnel 3's buttons, a
//                           full-size keyboard's keys, the Tarnel 3 on Application specific, the
//                           touchpad's two set-up guides, About & Support.
//   smallest_key_list_menu  key_list_menu in the smallest window: the function keys' submenu
//                           inside the button window;
//   smallest_program_message a mouse button's custom panel in the smallest window, "Run program"
//                           applied without a path: the message, and "Apply" and "Cancel" in view;
//   file_dialog             the custom panel's "Browse" file dialog in the smallest window, over the
//                           test folder tests/data/file_dialog, its third row chosen;
//   firmware_window_tabs    the firmware update window of a connected Drevano VESKER that has an
//                           update, at the smallest window: the tab bar dimmed beside its panel;
//   halvern_mid_keys, halvern_mid_keys_smallest
//                           the mid-size keyboard's keys on its picture, at 1200 × 700 and at the
//                           smallest window;
//   batteries_signed_in     the product bar's batteries (low, half, full; one selected) of
//                           connected mice at the smallest window, and the greeting of a signed-in
//                           user beside "Contact";
//   upgrade_button_smallest the upgrade button beside the hovered first product at the smallest
//                           window, clear of the tabs' names and the page;
//   sync_question_smallest  the configuration sync's cloud-or-local question, as the About page
//                           asks it, at the smallest window: its two answers in their buttons;
// Where the scene needs the pointer somewhere, it prints "pointer <x> <y>" (screen pixels) for
// the screenshot script to move it there. Once the scene shows what it is for, it prints
// "scene ready".
QtObject {
    id: scene

    property var window: null
    readonly property bool mist: String(sceneName).endsWith("_mist")

    // The first item named `name` under `item`.
    function find(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const children = item.children || []
        for (let i = 0; i < children.length; ++i) {
            const found = find(children[i], name)
            if (found)
                return found
        }
        return null
    }
    function pointAt(item, x, y) {
        const p = item.mapToGlobal(x, y)
        console.info("pointer " + Math.round(p.x) + " " + Math.round(p.y))
    }
    function showButtons(model) {
        window.appController.setSelectedProductByType(model)
        window.appController.selectedTab = 1
    }
    function layout() {
        const loader = find(window.contentItem, "buttonsLayoutLoader")
        return loader ? loader.item : null
    }
    // Whether what the scene's last step changed was drawn: a frame was shown since the step and
    // none for a while after, so that the scene's next step changes a picture on the screen.
    property int frames: 0
    property int framesAtStep: 0
    property real lastFrameTime: 0
    property Connections frameCounter: Connections {
        target: scene.window
        function onFrameSwapped() {
            ++scene.frames
            scene.lastFrameTime = Date.now()
        }
    }
    function drawn() { return frames > framesAtStep && Date.now() - lastFrameTime >= 300 }
    // The window at its smallest, `model` selected (connected first when `device` is given), on
    // page `tab`: a scene.
    function smallest(model, tab, device) {
        return {
            run: () => {
                window.width = window.minimumWidth
                window.height = window.minimumHeight
                if (device)
                    executive.report([device])
            },
            until: () => !device || window.appController.countConnectedDevices > 0,
            then: () => {
                window.appController.setSelectedProductByType(model)
                window.appController.selectedTab = tab
            },
            shown: () => window.width === window.minimumWidth && find(window.contentItem, "pageView").currentIndex === tab
                         && drawn()
        }
    }
    // The buttons page shows `model`'s layout.
    function showsLayout(model) {
        return layout() !== null && window.appController.selectedProductModel === model
            && find(window.contentItem, "pageView").currentIndex === 1
    }

    // A mouse button's action window in the smallest window, its custom panel shown (for `then`).
    function smallestCustomPanel() {
        window.width = window.minimumWidth
        window.height = window.minimumHeight
        showButtons(DeviceController.FerrandoLeft)
    }
    function customPanel() {
        const loader = find(window.contentItem, "buttonActionWindowLoader")
        const actionWindow = loader ? loader.item : null
        if (actionWindow && !actionWindow.visible) {
            const button = window.appController.selectedDeviceController.listButtons[DeviceButtonController.MouseButton_4]
            button.prepareForButtonEdit()
            window.showButtonsActionsWindow(button)
            actionWindow.chooseRow(DeviceButtonController.CustomAction)
        }
        return actionWindow ? find(actionWindow, "customActionPanel") : null
    }
    function buttonWindowMade() { return find(window.contentItem, "buttonActionWindowLoader").item !== null }

    // Each scene: a first step, then `until` is waited for before `then` runs, then `shown` before
    // the scene is ready.
    readonly property var scenes: ({
        tarnel3_buttons: { run: () => showButtons(DeviceController.DrevanoTarnel3), shown: () => layout() !== null },
        ferrando_buttons_mist: { run: () => showButtons(DeviceController.FerrandoLeft), shown: () => layout() !== null },
        hovered_button_mist: {
            run: () => showButtons(DeviceController.DrevanoVesker),
            until: () => layout() !== null,
            then: () => {
                const area = find(find(layout(), "button_" + DeviceButtonController.MouseButton_1), "area").item
                pointAt(area, area.width / 2, area.height / 2)
            },
            shown: () => find(find(layout(), "button_" + DeviceButtonController.MouseButton_1), "tip").selected
        },
        key_list_scrolled: {
            run: () => {
                showButtons(DeviceController.TobrennaKeyboardFullLayout)
                const key = window.appController.selectedDeviceController.listButtons[DeviceButtonController.Keyboard_F2]
                key.prepareForButtonEdit()
                key.editActionType = DeviceButtonController.OpenCalculatorKbd
                key.applyEditSettings("")
            },
            until: () => window.appController.selectedDeviceController
                         .listButtons[DeviceButtonController.Keyboard_F2].mainActionType
                         === DeviceButtonController.OpenCalculatorKbd,
            then: () => {
                const key = window.appController.selectedDeviceController.listButtons[DeviceButtonController.Keyboard_F2]
                key.prepareForButtonEdit()
                window.showButtonsActionsWindow(key)
            },
            shown: () => find(window.contentItem, "buttonActionWindowLoader").item.visible
        },
        about_reset_question: {
            run: () => {
                window.appController.selectedTab = 4
                find(window.contentItem, "aboutPage").resetToFactorySettings()
            },
            shown: () => find(window.contentItem, "pageView").currentIndex === 4
                         && find(window.contentItem, "yesNoAlertBox").visible
        },
        settings_intervals: {
            run: () => window.openSettingsWindow(),
            until: () => find(window.contentItem, "settingsWindow") !== null,
            then: () => find(find(window.contentItem, "settingsWindow"), "checkNotificationsIntervalBox").popup.open(),
            shown: () => find(find(window.contentItem, "settingsWindow"), "checkNotificationsIntervalBox").popup.opened
        },
        key_list_menu: {
            run: () => showButtons(DeviceController.FerrandoLeft),
            until: () => find(window.contentItem, "buttonActionWindowLoader").item !== null,
            then: () => {
                const button = window.appController.selectedDeviceController.listButtons[DeviceButtonController.MouseButton_4]
                button.prepareForButtonEdit()
                window.showButtonsActionsWindow(button)
                const actionWindow = find(window.contentItem, "buttonActionWindowLoader").item
                actionWindow.chooseRow(DeviceButtonController.CustomAction)
                const panel = find(actionWindow, "customActionPanel")
                panel.chooseType("key")
                panel.openKeyList()
                const functionKeys = panel.keyListMenu.itemAt(0)
                pointAt(functionKeys, functionKeys.width / 2, functionKeys.height / 2)
            },
            shown: () => {
                const panel = find(find(window.contentItem, "buttonActionWindowLoader").item, "customActionPanel")
                return panel.keyListMenu.itemAt(0).subMenu.opened
            }
        },
        upgrade_button: {
            run: () => {
                executive.report([{ type: DeviceController.DeviceTypeUI_Drevano, model: DeviceController.DrevanoVesker,
                                    driver: 40, firmware: 0x0109, battery: 80 }])
            },
            until: () => window.appController.countConnectedDevices > 0,
            then: () => {
                executive.offerFirmware(0x3021, "1.11")
                window.appController.setSelectedProductByType(DeviceController.DrevanoVesker)
                const list = find(window.contentItem, "productList")
                const index = window.appController.selectedProductIndex
                list.positionViewAtIndex(index, ListView.Contain)
                const entry = list.itemAtIndex(index)
                pointAt(entry, entry.width / 2, entry.height / 2)
            },
            shown: () => find(window.contentItem, "firmwareUpgradeButton").visible
        },
        product_switch_software: {
            run: () => showButtons(DeviceController.DrevanoVesker),
            until: () => showsLayout(DeviceController.DrevanoVesker) && drawn(),
            then: () => window.appController.setSelectedProductByType(DeviceController.DrevanoTarnel3),
            shown: () => showsLayout(DeviceController.DrevanoTarnel3) && drawn()
        },
        theme_switch_software: {
            run: () => {
                showButtons(DeviceController.DrevanoTarnel3)
                window.showThemeSwitcher()
            },
            until: () => showsLayout(DeviceController.DrevanoTarnel3) && find(window.contentItem, "themeRow1") !== null
                         && drawn(),
            // What a click on the switcher's Miracle Mist row does.
            then: () => find(window.contentItem, "themeRow1").clicked(null),
            shown: () => VelmoraThemesManager.currentThemeIndex === 1 && !window.themeSwitcherShown && drawn()
        },
        smallest_motion: smallest(DeviceController.DrevanoVesker, 0,
                                  { type: DeviceController.DeviceTypeUI_Drevano, model: DeviceController.DrevanoVesker,
                                    driver: 40, firmware: 0x0109, battery: 80, dpi: 2 }),
        smallest_buttons: smallest(DeviceController.DrevanoTarnel3, 1),
        smallest_keys: smallest(DeviceController.TobrennaKeyboardFullLayout, 1),
        smallest_application: smallest(DeviceController.DrevanoTarnel3, 2),
        smallest_setup: smallest(DeviceController.OstrelTouchpadMouse, 3),
        smallest_about: smallest(DeviceController.DrevanoTarnel3, 4),
        smallest_key_list_menu: {
            run: smallestCustomPanel,
            until: buttonWindowMade,
            then: () => {
                const panel = customPanel()
                panel.chooseType("key")
                panel.openKeyList()
                const functionKeys = panel.keyListMenu.itemAt(0)
                pointAt(functionKeys, functionKeys.width / 2, functionKeys.height / 2)
            },
            shown: () => customPanel().keyListMenu.itemAt(0).subMenu.opened && drawn()
        },
        smallest_program_message: {
            run: smallestCustomPanel,
            until: buttonWindowMade,
            then: () => {
                const panel = customPanel()
                panel.chooseType("program")
                panel.contentY = Math.max(0, panel.contentHeight - panel.height)
                panel.applyClicked()
            },
            shown: () => find(customPanel(), "programPathMissing").visible && drawn()
        },
        file_dialog: {
            run: smallestCustomPanel,
            until: buttonWindowMade,
            then: () => {
                const panel = customPanel()
                panel.chooseType("program")
                const dialog = panel.programFileDialog
                dialog.currentFolder = Qt.resolvedUrl("../data/file_dialog")
                dialog.open()
            },
            shown: () => {
                const dialog = customPanel().programFileDialog
                const list = dialog.opened ? find(dialog.contentItem, "fileDialogListView") : null
                if (!list || list.count < 5)
                    return false
                if (dialog.chosenRow < 0) {
                    dialog.chosenRow = 2
                    scene.framesAtStep = scene.frames
                    return false
                }
                return drawn()
            }
        },

        firmware_window_tabs: {
            run: () => {
                window.width = window.minimumWidth
                window.height = window.minimumHeight
                executive.report([veskerWithUpdate])
            },
            until: () => window.appController.countConnectedDevices > 0,
            then: () => {
                executive.offerFirmware(0x3021, "2.5")
                window.appController.setSelectedProductByType(DeviceController.DrevanoVesker)
                window.appController.selectedTab = 1
                window.showFirmwareUpdateWindow(window.appController.selectedDeviceController)
            },
            // (Its upgrade icon blinks: frames never stop coming.)
            shown: () => find(window.contentItem, "firmwareUpdateWindowLoader").shown
                         && window.appController.selectedDeviceController.firmwareUpdateAvailable
        },
        halvern_mid_keys: { run: () => showButtons(DeviceController.TobrennaKeyboardMidLayout),
                            shown: () => showsLayout(DeviceController.TobrennaKeyboardMidLayout) && drawn() },
        halvern_mid_keys_smallest: smallest(DeviceController.TobrennaKeyboardMidLayout, 1),
        batteries_signed_in: {
            run: () => {
                window.width = window.minimumWidth
                window.height = window.minimumHeight
                const mouse = (model, battery) => ({ type: DeviceController.DeviceTypeUI_Drevano, model: model,
                                                     uuid: "m" + model, battery: battery })
                executive.report([mouse(DeviceController.DrevanoVesker, 10), mouse(DeviceController.DrevanoKelvo, 50),
                                  mouse(DeviceController.DrevanoSolvane, 100), mouse(DeviceController.DrevanoZippel, 65)])
            },
            until: () => window.appController.countConnectedDevices > 0,
            then: () => {
                window.appController.setSelectedProductByType(DeviceController.DrevanoKelvo)
                window.appController.selectedTab = 1
                find(window.contentItem, "welcomeStrip").account = signedInAccount
            },
            shown: () => find(window.contentItem, "welcomeStrip").visible && drawn()
        },
        sync_question_smallest: {
            run: () => {
                window.width = window.minimumWidth
                window.height = window.minimumHeight
                const page = find(window.contentItem, "aboutPage")
                page.configSyncController = syncWithCloudCopy
                syncWithCloudCopy.syncProcessStateUpdate(3, 0)
            },
            shown: () => window.width === window.minimumWidth && find(window.contentItem, "yesNoAlertBox").visible
                         && drawn()
        },
        upgrade_button_smallest: {
            run: () => {
                window.width = window.minimumWidth
                window.height = window.minimumHeight
                executive.report([veskerWithUpdate])
            },
            until: () => window.appController.countConnectedDevices > 0,
            then: () => {
                executive.offerFirmware(0x3021, "2.5")
                window.appController.selectedTab = 1
                const entry = find(window.contentItem, "productList").itemAtIndex(0)
                pointAt(entry, entry.width / 2, entry.height / 2)
            },
            // (The button slides without end: frames never stop coming.)
            shown: () => find(window.contentItem, "firmwareUpgradeButton").visible
        }
    })
    readonly property var veskerWithUpdate: ({ type: DeviceController.DeviceTypeUI_Drevano, model: DeviceController.DrevanoVesker,
                                               driver: 40, firmware: 0x0109, battery: 80 })
    // A sync whose account holds a copy of the configuration, as the About page reads it.
    property QtObject syncWithCloudCopy: QtObject {
        property string lastUpdateDate: "2026-11-30 18:02:44"
        property string configVersion: "12"
        signal syncProcessStateUpdate(int newState, int progressProc)
        function userResponseOnSync(accept) {}
    }
    // A signed-in user, as the account window's greeting reads it.
    property QtObject signedInAccount: QtObject {
        property bool valid: true
        property string firstName: "Mara"
        property string lastName: "Keller"
    }

    property Timer stepper: Timer {
        interval: 20
        repeat: true
        running: true
        property int stage: 0
        onTriggered: {
            const current = scene.scenes[sceneName]
            if (!current) {
                console.error("no scene " + sceneName)
                Qt.exit(2)
                stop()
                return
            }
            if (stage === 0 && scene.window.uiIsReady) {
                scene.find(scene.window.contentItem, "splashScreen").visible = false
                // The pages change at once: no picture of a page half-way.
                scene.find(scene.window.contentItem, "pageView").contentItem.highlightMoveDuration = 0
                scene.window.createConfigurationAction(0)
                if (scene.mist)
                    scene.window.appController.currentUiThemeIndex = 1
                current.run()
                scene.framesAtStep = scene.frames
                stage = 1
            } else if (stage === 1 && (!current.until || current.until())) {
                if (current.then)
                    current.then()
                scene.framesAtStep = scene.frames
                stage = 2
            } else if (stage === 2 && (!current.shown || current.shown())) {
                console.info("scene ready")
                stop()
            }
        }
    }

    Component.onCompleted: {
        const component = Qt.createComponent("qrc:/Ui/main.qml")
        window = component.createObject(null, { uiReadyDelay: 10, loginWindowDelay: 3600000 })
        if (!window)
            console.error(component.errorString())
    }
}
