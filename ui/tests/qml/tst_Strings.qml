import QtQuick
import QtTest
import "qrc:/Ui"

// The strings catalogue: its key functions, and the label lists at their exact positions (an empty
// entry is a separator row and still counts).
TestCase {
    name: "Strings"

    function test_keyNames_data() {
        return [
            { tag: "space has no name", code: 32, name: "" },
            { tag: "first character", code: 33, name: "!" },
            { tag: "letter", code: 65, name: "A" },
            { tag: "last character", code: 127, name: String.fromCharCode(127) },
            { tag: "motion key", code: Qt.Key_PageDown, name: "Page Down" },
            { tag: "in browser and media: the browser's", code: Qt.Key_Back, name: "Back" },
            { tag: "media key", code: Qt.Key_MediaNext, name: "Next track" },
            { tag: "special keys only", code: Qt.Key_VolumeUp, name: "Volume Up" },
            { tag: "virtual key without a Qt key", code: 20000253, name: "PA1" },
            { tag: "numeric-pad digit", code: 20000103, name: "NumPad 7" },
            { tag: "numeric-pad separator", code: 20000108, name: "=" },
            { tag: "numeric-pad Enter", code: 20000010, name: "Enter" },
            { tag: "Num Lock", code: Qt.Key_NumLock, name: "Num Lock" },
            { tag: "function key", code: Qt.Key_F24, name: "F24" },
            { tag: "unknown", code: 0, name: "" },
            { tag: "unknown Qt key", code: Qt.Key_Launch0, name: "" },
        ]
    }
    function test_keyNames(row) {
        compare(Strings.getKeyStrFromKeyCode(row.code), row.name)
    }

    function test_keyCodesOfChoices_data() {
        return [
            { tag: "motion", category: 0, index: 11, code: Qt.Key_Backspace },
            { tag: "motion past the end", category: 0, index: 12, code: 0 },
            { tag: "negative index", category: 0, index: -1, code: 0 },
            { tag: "browser", category: 1, index: 0, code: Qt.Key_Back },
            { tag: "media", category: 2, index: 3, code: Qt.Key_MediaPrevious },
            { tag: "media past the end", category: 2, index: 4, code: 0 },
            { tag: "special Qt key", category: 3, index: 15, code: Qt.Key_Zoom },
            { tag: "special virtual key", category: 3, index: 16, code: 20000249 },
            { tag: "function key 23", category: 4, index: 23, code: Qt.Key_F24 },
            { tag: "function key 24", category: 4, index: 24, code: 0 },
            { tag: "Num Lock", category: 5, index: 0, code: Qt.Key_NumLock },
            { tag: "numeric pad 0", category: 5, index: 1, code: 20000096 },
            { tag: "numeric pad 9", category: 5, index: 10, code: 20000105 },
            { tag: "decimal", category: 5, index: 11, code: 20000110 },
            { tag: "numeric-pad =", category: 5, index: 16, code: 20000108 },
            { tag: "numeric-pad 17: Enter", category: 5, index: 17, code: 20000010 },
            { tag: "numeric-pad 18", category: 5, index: 18, code: 0 },
            { tag: "mail", category: 6, index: 0, code: Qt.Key_LaunchMail },
            { tag: "mail 1", category: 6, index: 1, code: 0 },
            { tag: "bad category", category: 7, index: 0, code: 0 },
            { tag: "negative category", category: -1, index: 0, code: 0 },
        ]
    }
    function test_keyCodesOfChoices(row) {
        compare(Strings.keyQtKeyFromSelectedOption(row.category, row.index), row.code)
    }

    function test_generatedKeyLists() {
        const functionNames = Strings.generateFunctionButtons()
        compare(functionNames.length, 24)
        compare(functionNames[0], "F1")
        compare(Strings.generateFunctionQtKeys()[23], Qt.Key_F24)
        compare(Strings.generateNumlockButtons(), ["Num Lock", "NumPad 0", "NumPad 1", "NumPad 2", "NumPad 3",
            "NumPad 4", "NumPad 5", "NumPad 6", "NumPad 7", "NumPad 8", "NumPad 9", "Decimal", "+", "-", "*", "/",
            "=", "Enter"])
        compare(Strings.generateNumLockQtKeys(), [Qt.Key_NumLock, 20000096, 20000097, 20000098, 20000099, 20000100,
            20000101, 20000102, 20000103, 20000104, 20000105, 20000110, 20000107, 20000109, 20000106, 20000111,
            20000108, 20000010])
        // Each name list has its twin of codes, position by position.
        for (const [names, codes] of [["motionAndEditingKeysOptionsLabels", "motionKeysQt"],
                                      ["internetBrowserOptionsLabels", "internetBrowserKeysQt"],
                                      ["mediaPlayerOptionsLabels", "mediaKeysQt"],
                                      ["specialKeysOptionsLabels", "specialKeysQt"]])
            compare(Strings[names].length, Strings[codes].length, names)
    }

    // Sizes and separator positions of the lists, where a shifted entry would change what a
    // chooser's value means.
    function test_listPositions_data() {
        return [
            { tag: "buttonsPrimaryActionsLabels", size: 25, separators: [1, 12, 16, 22] },
            { tag: "allActionsLabels", size: 29, separators: [1, 12, 16, 22] },
            { tag: "touchpadButtonsPrimaryActionsLabels", size: 68, separators: [1, 12, 25, 39, 51, 65] },
            { tag: "keyboardButtonsPrimaryActionsLabels", size: 63, separators: [1, 3, 60] },
            { tag: "keyboardButtonsPrimaryActionsWithCustomActionsLabels", size: 72, separators: [1, 3, 60] },
            { tag: "macroButtonsPrimaryActionsLabels", size: 22, separators: [10, 14, 20] },
            { tag: "macroButtonsPrimaryActionsLabelsWithCustomLabels", size: 26, separators: [10, 14, 20] },
            { tag: "macroTouchpadButtonsPrimaryActionsLabels", size: 65, separators: [10, 23, 37, 49, 63] },
            { tag: "macroTouchpadButtonsPrimaryActionsLabelsWithCustomActions", size: 69, separators: [10, 23, 37, 49, 63] },
            { tag: "macroKeyboardButtonsPrimaryActionsLabels", size: 57, separators: [55] },
            { tag: "macroKeyboardButtonsPrimaryActionsWithCustomActionsLabels", size: 66, separators: [55] },
            { tag: "tobrennaFullDefaultActionsLabel", size: 18, separators: [] },
            { tag: "tobrennaMidDefaultActionsLabel", size: 18, separators: [12] },
            { tag: "macroActionWaitTypes", size: 19, separators: [1, 5, 9, 13, 17] },
            { tag: "repetitionsOptionsLabels", size: 24, separators: [4, 15, 22] },
            { tag: "scrollWheelButtonActions", size: 4, separators: [1] },
            { tag: "deviceButtonsNames", size: 24, separators: [] },
            { tag: "deviceButtonsHandheldNames", size: 24, separators: [] },
            { tag: "selectLanguagesList", size: 14, separators: [1] },
            { tag: "languageOwnNames", size: 12, separators: [] },
            { tag: "firmwareUpdateMessages", size: 26, separators: [] },
            { tag: "deviceModelNames", size: 19, separators: [0] },
            { tag: "menuTabsText", size: 5, separators: [] },
            { tag: "tobrennaFullLayoutButtons", size: 18, separators: [] },
            { tag: "tobrennaMidLayoutButtons", size: 17, separators: [] },
            { tag: "specialKeysOptionsLabels", size: 21, separators: [] },
        ]
    }
    function test_listPositions(row) {
        const list = Strings[row.tag]
        compare(list.length, row.size)
        const separators = []
        for (let i = 0; i < list.length; ++i) {
            if (list[i] === "")
                separators.push(i)
        }
        compare(separators, row.separators)
    }

    function test_entriesAtTheirPositions_data() {
        return [
            { tag: "macro mouse", list: "macroButtonsPrimaryActionsLabels", at: 21, text: "Custom action..." },
            { tag: "macro mouse, custom", list: "macroButtonsPrimaryActionsLabelsWithCustomLabels", at: 25, text: "Open App" },
            { tag: "macro touchpad", list: "macroTouchpadButtonsPrimaryActionsLabels", at: 62, text: "Open Voice Dictation" },
            { tag: "macro touchpad, custom", list: "macroTouchpadButtonsPrimaryActionsLabelsWithCustomActions", at: 65, text: "Scroll Up" },
            { tag: "macro keyboard 13", list: "macroKeyboardButtonsPrimaryActionsLabels", at: 13, text: "Forward" },
            { tag: "macro keyboard 14", list: "macroKeyboardButtonsPrimaryActionsLabels", at: 14, text: "Scroll Lock" },
            { tag: "macro keyboard 15", list: "macroKeyboardButtonsPrimaryActionsLabels", at: 15, text: "Show Desktop" },
            { tag: "macro keyboard 54", list: "macroKeyboardButtonsPrimaryActionsLabels", at: 54, text: "Open Calculator" },
            { tag: "macro keyboard, custom", list: "macroKeyboardButtonsPrimaryActionsWithCustomActionsLabels", at: 57, text: "Left Click" },
            { tag: "handheld middle", list: "deviceButtonsHandheldNames", at: 3, text: "Middle Click" },
            { tag: "wait", list: "macroActionWaitTypes", at: 18, text: "Wait 10s" },
            { tag: "repetition", list: "repetitionsOptionsLabels", at: 23, text: "Custom" },
            { tag: "language", list: "selectLanguagesList", at: 3, text: "French" },
            { tag: "language's own name", list: "languageOwnNames", at: 1, text: "Français" },
            { tag: "full keyboard default", list: "tobrennaFullDefaultActionsLabel", at: 17, text: "Open AI" },
            { tag: "full keyboard caption", list: "tobrennaFullLayoutButtons", at: 17, text: "6" },
            { tag: "theme", list: "availableThemesNames", at: 1, text: "Miracle Mist" },
        ]
    }
    function test_entriesAtTheirPositions(row) {
        compare(Strings[row.list][row.at], row.text)
    }

    function test_textsAndAddresses() {
        compare(Strings.windowTitleName, "Velmora Personalization App")
        compare(Strings.noPrimaryClickWarning.split("\n")[1], "Do you wish to proceed?")
        compare(Strings.textAt(Strings.allActionsLabels, 29), "")
        compare(Strings.textAt(Strings.allActionsLabels, -1), "")
        compare(Strings.textAt(Strings.allActionsLabels, 28), "Run program")
        // Every web address is a fixed https or mailto address under the placeholder domain.
        for (const key of ["webSiteUrl", "webSiteUrlSupport", "webSitePrivacyUrl", "webSiteGDPRUrl",
                           "newSetUpLinkFerrando", "newSetUpLinkQUARNEL", "newSetUpLinkDrevKelvo",
                           "newSetUpLinkSkelKelvo", "newSetUpLinkDrevVesker", "newSetUpLinkTobrennaMidWd",
                           "newSetUpLinkTobrennaMidWr", "newSetUpLinkTobrennaFullWr", "newSetUpLinkVelmoraTouchWd",
                           "newSetUpLinkVelmoraTouchWr"])
            verify(/^https:\/\/[a-z.-]+\.example\//.test(Strings[key] + "/"), key + ": " + Strings[key])
        compare(Strings.webSitePrivacyUrl, Strings.webSiteUrl + "/policies/privacy-policy")
        compare(Strings.newSetUpLinkDrevVesker, Strings.webSiteUrl + "/pages/getting-started-with-drevano")
        verify(/^mailto:[a-z]+@[a-z.-]+\.example$/.test(Strings.provideFeedbackEmail))
    }
}
