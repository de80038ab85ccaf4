pragma Singleton
import QtQuick

// Every text the views show, in English, the source language: the translation catalogues under
// Translations/ replace the texts wrapped in qsTr (translation context "Strings") when the user
// chooses another language, and the engine's retranslation re-evaluates every binding showing them.
// Besides the texts: the label lists of the choosers, indexed by the values the controllers use (an
// empty entry is a separator row, and still counts), the key-code twins of the key-name lists, and
// the key-name functions at the end.
//
// Key codes: a Qt key code, or 20000000 + the Windows virtual-key code for a key without a Qt key
// of its own (the numeric-pad digits and operators, and five special keys).
Item {
    // The maker's web addresses: fixed configuration values, in one place. The web addresses below
    // are built from them only.
    readonly property QtObject site: QtObject {
        readonly property string home: "https://www.velmora-labs.example"
        readonly property string displayHost: "www.velmora-labs.example"
        readonly property string feedbackMail: "feedback@velmora-labs.example"
        readonly property string shortLinks: "https://go.velmora-labs.example/"
    }

    //: Title of the main window
    readonly property string windowTitleName: qsTr("Velmora Personalization App")
    //: Shown while the background executive is not running (the devices then show as not connected)
    readonly property string executiveNotRunningText: qsTr("The background service is not running. Your changes take effect when it runs again.")
    //: Button that opens the support page
    readonly property string contactButtonLabel: qsTr("Contact")
    //: Tooltip of the window's close icon
    readonly property string closeTooltip: qsTr("Close")
    //: Tooltip of the window's minimise icon
    readonly property string minimizeTooltip: qsTr("Minimize")
    //: Tooltip of the icon that opens the language window
    readonly property string languageTooltip: qsTr("Language")
    //: Tooltip of the icon that opens the list of themes
    readonly property string themesTooltip: qsTr("Themes")
    //: Tooltip of the icon that opens the account window
    readonly property string accountTooltip: qsTr("Account")
    //: Tooltip of the bell that opens the notification list
    readonly property string notificationsTooltip: qsTr("Notifications")
    //: Copyright line of the About page
    readonly property string copyRightLabel: qsTr("Copyright © Velmora Labs. All rights reserved.")
    //: Label before the web site's address
    readonly property string webSiteLabel: qsTr("Website")
    // The web addresses (not translated), built from the block above.
    readonly property string webSiteLabelSupport: site.displayHost + "/pages/support"
    readonly property string webSiteUrl: site.home
    readonly property string webSiteUrlSupport: site.home + "/pages/support"
    readonly property string provideFeedbackEmail: "mailto:" + site.feedbackMail
    //: Link to the privacy policy
    readonly property string webSitePrivacyLabel: qsTr("Privacy Policy")
    readonly property string webSitePrivacyUrl: site.home + "/policies/privacy-policy"
    //: Link to the GDPR page
    readonly property string webSiteGDPRLabel: qsTr("GDPR Compliance")
    readonly property string webSiteGDPRUrl: site.home + "/pages/gdpr-compliance"
    //: Product names, indexed by device model
    readonly property var deviceModelNames: [
        "", // 0
        qsTr("Ferrando"), // 1
        qsTr("Ferrando"), // 2
        qsTr("Drevano VESKER"), // 3
        qsTr("Drevano Tarnel 3"), // 4
        qsTr("Drevano Kelvo3"), // 5
        qsTr("Drevano Lyrane"), // 6
        qsTr("Drevano Kelvo"), // 7
        qsTr("Drevano Solvane"), // 8
        qsTr("Drevano Zippel"), // 9
        qsTr("Skelvano Kelvo"), // 10
        qsTr("Velmora Mouse"), // 11
        qsTr("Velmora Mouse"), // 12
        qsTr("Keyboard"), // 13
        qsTr("Dongle-A"), // 14
        qsTr("Dongle-C"), // 15
        qsTr("Halvern Mid-Size"), // 16
        qsTr("Halvern Full-Size"), // 17
        qsTr("Velmora Touch") // 18
    ]
    //: Names of the main window's tabs
    readonly property var menuTabsText: [
        qsTr("Motion"),
        qsTr("Buttons & Wheel"),
        qsTr("Application specific"),
        qsTr("Set up"),
        qsTr("About & Support")
    ]
    //: Title of the motion tab
    readonly property string motionTabTitle: qsTr("Motion")
    //: Title of the pointer speed settings
    readonly property string sensiAndAccLabel: qsTr("Sensitivity & Acceleration")
    //: Description of the pointer speed settings
    readonly property string sensiAndAccLabelDesc: qsTr("Adjust how fast the pointer moves and how much it speeds up with quick movements.")
    //: Slider label
    readonly property string cursorSens: qsTr("Cursor Sensitivity")
    //: Slider label
    readonly property string cursorAcc: qsTr("Cursor Acceleration")
    //: Description of the buttons tab of a mouse, with the warning that one button must keep a primary click
    readonly property string buttonsAndWheelsDescription: qsTr("Click a button to choose its action in all applications. Keep a primary click on one of the buttons.")
    //: Description of the buttons tab of the touchpad
    readonly property string buttonsAndWheelsDescriptionWithoutPrimaryClickWarning: qsTr("Click a button to choose its action in all applications.")
    //: Description of the keys tab
    readonly property string buttonsAndWheelsDescriptionKeyboard: qsTr("Click a key to choose its action in all applications.")
    //: Description of the application specific tab
    readonly property string applicationSpecificDescription: qsTr("Give the buttons other actions while a chosen application is in front.")
    //: Description of the application specific tab for keyboards
    readonly property string applicationSpecificDescriptionKeyboard: qsTr("Give the keys other actions while a chosen application is in front.")
    //: Title of the device settings
    readonly property string deviceSettingsTabTitle: qsTr("Device Settings")
    //: Title of the AI key's setting
    readonly property string deviceSettingsAITitle: qsTr("AI Key")
    //: Explanation of the AI key's setting
    readonly property string deviceSettingsAIExplication: qsTr("The AI key opens the assistant chosen in the system settings.")
    //: Button that opens the system's assistant settings
    readonly property string changeAssistantLabel: qsTr("Change AI Assistant")
    //: Title of the touchpad settings
    readonly property string touchpadSettings: qsTr("Touchpad Settings")
    //: Shown when "Change AI Assistant" asks for a system settings page this computer does not have
    readonly property string assistantSettingsMissingText: qsTr("This computer has no system settings page for the AI key's assistant.")
    //: Shown when the touchpad's settings link asks for a system settings page this computer does not have
    readonly property string touchpadSettingsMissingText: qsTr("This computer has no system settings page for the touchpad.")
    //: Shown when a link asks for a system settings page this computer does not have
    readonly property string systemSettingsMissingText: qsTr("This computer has no such system settings page.")
    //: Explanation of the touchpad settings
    readonly property string touchpadExplanation: qsTr("Tapping, gestures and scrolling of the touchpad are set in the system's touchpad settings.")
    //: A key's built-in action
    readonly property string defaultLabel: qsTr("Default")
    //: Button that closes a warning
    readonly property string confirmAlertTxt: qsTr("I understand!")
    //: Action names of mouse buttons, custom actions included
    readonly property var allActionsLabels: [
        qsTr("Disabled"), // 0
        "", // 1
        qsTr("Primary Click (left click)"), // 2
        qsTr("Secondary Click (right click)"), // 3
        qsTr("Middle Click"), // 4
        qsTr("Fourth Click (Back)"), // 5
        qsTr("Fifth Click (Forward)"), // 6
        qsTr("Double Click"), // 7
        qsTr("Click Lock"), // 8
        qsTr("Shift Click"), // 9
        qsTr("Control Click"), // 10
        qsTr("Alt Click"), // 11
        "", // 12
        qsTr("Copy"), // 13
        qsTr("Paste"), // 14
        qsTr("Undo"), // 15
        "", // 16
        qsTr("Volume Up"), // 17
        qsTr("Volume Down"), // 18
        qsTr("Mute"), // 19
        qsTr("Pan"), // 20
        qsTr("Show Desktop"), // 21
        "", // 22
        qsTr("Run Macro"), // 23
        qsTr("Custom action..."), // 24
        qsTr("Scroll Up"), // 25
        qsTr("Scroll Down"), // 26
        qsTr("Press Key"), // 27
        qsTr("Run program") // 28
    ]
    //: Actions of a mouse button
    readonly property var buttonsPrimaryActionsLabels: [
        qsTr("Disabled"), // 0
        "", // 1
        qsTr("Primary Click (left click)"), // 2
        qsTr("Secondary Click (right click)"), // 3
        qsTr("Middle Click"), // 4
        qsTr("Fourth Click (Back)"), // 5
        qsTr("Fifth Click (Forward)"), // 6
        qsTr("Double Click"), // 7
        qsTr("Click Lock"), // 8
        qsTr("Shift Click"), // 9
        qsTr("Control Click"), // 10
        qsTr("Alt Click"), // 11
        "", // 12
        qsTr("Copy"), // 13
        qsTr("Paste"), // 14
        qsTr("Undo"), // 15
        "", // 16
        qsTr("Volume Up"), // 17
        qsTr("Volume Down"), // 18
        qsTr("Mute"), // 19
        qsTr("Pan"), // 20
        qsTr("Show Desktop"), // 21
        "", // 22
        qsTr("Run Macro"), // 23
        qsTr("Custom action...") // 24
    ]
    //: Actions of a touchpad button
    readonly property var touchpadButtonsPrimaryActionsLabels: [
        qsTr("Disabled"), // 0
        "", // 1
        qsTr("Primary Click (left click)"), // 2
        qsTr("Secondary Click (right click)"), // 3
        qsTr("Middle Click"), // 4
        qsTr("Fourth Click (Back)"), // 5
        qsTr("Fifth Click (Forward)"), // 6
        qsTr("Double Click"), // 7
        qsTr("Click Lock"), // 8
        qsTr("Shift Click"), // 9
        qsTr("Control Click"), // 10
        qsTr("Alt Click"), // 11
        "", // 12
        qsTr("Copy"), // 13
        qsTr("Paste"), // 14
        qsTr("Paste Without Formatting"), // 15
        qsTr("Undo"), // 16
        qsTr("Redo"), // 17
        qsTr("Cut"), // 18
        qsTr("Select All"), // 19
        qsTr("Save"), // 20
        qsTr("Save As"), // 21
        qsTr("Print"), // 22
        qsTr("Find Text"), // 23
        qsTr("Find And Replace Text"), // 24
        "", // 25
        qsTr("Back"), // 26
        qsTr("Forward"), // 27
        qsTr("Home"), // 28
        qsTr("End"), // 29
        qsTr("Page Up"), // 30
        qsTr("Page Down"), // 31
        qsTr("Insert"), // 32
        qsTr("Delete"), // 33
        qsTr("Backspace"), // 34
        qsTr("Show Desktop"), // 35
        qsTr("Task View"), // 36
        qsTr("Switch Windows"), // 37
        qsTr("Switch Tabs"), // 38
        "", // 39
        qsTr("Volume Up"), // 40
        qsTr("Volume Down"), // 41
        qsTr("Mute/Unmute Sound"), // 42
        qsTr("Mute/Unmute Microphone"), // 43
        qsTr("Previous Track"), // 44
        qsTr("Play/Pause"), // 45
        qsTr("Next Track"), // 46
        qsTr("Brightness Up"), // 47
        qsTr("Brightness Down"), // 48
        qsTr("Snipping Tool"), // 49
        qsTr("Lock Computer"), // 50
        "", // 51
        qsTr("Open Copilot"), // 52
        qsTr("Open Settings"), // 53
        qsTr("Open Action Center"), // 54
        qsTr("Open Outlook"), // 55
        qsTr("Open PowerPoint"), // 56
        qsTr("Open Excel"), // 57
        qsTr("Open Word"), // 58
        qsTr("Open OneNote"), // 59
        qsTr("Open Teams"), // 60
        qsTr("Open OneDrive"), // 61
        qsTr("Open Microsoft 365"), // 62
        qsTr("Open File Explorer"), // 63
        qsTr("Open Voice Dictation"), // 64
        "", // 65
        qsTr("Run Macro"), // 66
        qsTr("Custom action...") // 67
    ]
    //: Actions of a keyboard key
    readonly property var keyboardButtonsPrimaryActionsLabels: [
        qsTr("Disabled"), // 0
        "", // 1
        qsTr("Default"), // 2
        "", // 3
        qsTr("Copy"), // 4
        qsTr("Paste"), // 5
        qsTr("Paste Without Formatting"), // 6
        qsTr("Undo"), // 7
        qsTr("Redo"), // 8
        qsTr("Cut"), // 9
        qsTr("Select All"), // 10
        qsTr("Save"), // 11
        qsTr("Save As"), // 12
        qsTr("Print"), // 13
        qsTr("Find Text"), // 14
        qsTr("Find And Replace Text"), // 15
        qsTr("Back"), // 16
        qsTr("Forward"), // 17
        qsTr("Scroll Lock"), // 18
        qsTr("Context Menu"), // 19
        qsTr("Show Desktop"), // 20
        qsTr("Task View"), // 21
        qsTr("Switch Windows"), // 22
        qsTr("Switch Tabs"), // 23
        qsTr("Zoom In"), // 24
        qsTr("Zoom Out"), // 25
        qsTr("Volume Up"), // 26
        qsTr("Volume Down"), // 27
        qsTr("Mute/Unmute Sound"), // 28
        qsTr("Mute/Unmute Microphone"), // 29
        qsTr("Previous Track"), // 30
        qsTr("Play/Pause"), // 31
        qsTr("Next Track"), // 32
        qsTr("Brightness Up"), // 33
        qsTr("Brightness Down"), // 34
        qsTr("Snipping Tool"), // 35
        qsTr("Clear Entry"), // 36
        qsTr("Negative Number Toggle"), // 37
        qsTr("Close Window"), // 38
        qsTr("New Window"), // 39
        qsTr("Close Browser Tab"), // 40
        qsTr("New Browser Tab"), // 41
        qsTr("Refresh"), // 42
        qsTr("Emojis"), // 43
        qsTr("Change Keyboard Layout"), // 44
        qsTr("Maximize Window"), // 45
        qsTr("Minimize Window"), // 46
        qsTr("Lock Computer"), // 47
        qsTr("Open Action Center"), // 48
        qsTr("Open Outlook"), // 49
        qsTr("Open PowerPoint"), // 50
        qsTr("Open Excel"), // 51
        qsTr("Open Word"), // 52
        qsTr("Open OneNote"), // 53
        qsTr("Open Teams"), // 54
        qsTr("Open OneDrive"), // 55
        qsTr("Open Microsoft 365"), // 56
        qsTr("Open File Explorer"), // 57
        qsTr("Open Voice Dictation"), // 58
        qsTr("Open Calculator"), // 59
        "", // 60
        qsTr("Run Macro"), // 61
        qsTr("Custom action...") // 62
    ]
    //: Actions of a keyboard key, custom actions included
    readonly property var keyboardButtonsPrimaryActionsWithCustomActionsLabels: [
        qsTr("Disabled"), // 0
        "", // 1
        qsTr("Default"), // 2
        "", // 3
        qsTr("Copy"), // 4
        qsTr("Paste"), // 5
        qsTr("Paste Without Formatting"), // 6
        qsTr("Undo"), // 7
        qsTr("Redo"), // 8
        qsTr("Cut"), // 9
        qsTr("Select All"), // 10
        qsTr("Save"), // 11
        qsTr("Save As"), // 12
        qsTr("Print"), // 13
        qsTr("Find Text"), // 14
        qsTr("Find And Replace Text"), // 15
        qsTr("Back"), // 16
        qsTr("Forward"), // 17
        qsTr("Scroll Lock"), // 18
        qsTr("Context Menu"), // 19
        qsTr("Show Desktop"), // 20
        qsTr("Task View"), // 21
        qsTr("Switch Windows"), // 22
        qsTr("Switch Tabs"), // 23
        qsTr("Zoom In"), // 24
        qsTr("Zoom Out"), // 25
        qsTr("Volume Up"), // 26
        qsTr("Volume Down"), // 27
        qsTr("Mute/Unmute Sound"), // 28
        qsTr("Mute/Unmute Microphone"), // 29
        qsTr("Previous Track"), // 30
        qsTr("Play/Pause"), // 31
        qsTr("Next Track"), // 32
        qsTr("Brightness Up"), // 33
        qsTr("Brightness Down"), // 34
        qsTr("Snipping Tool"), // 35
        qsTr("Clear Entry"), // 36
        qsTr("Negative Number Toggle"), // 37
        qsTr("Close Window"), // 38
        qsTr("New Window"), // 39
        qsTr("Close Browser Tab"), // 40
        qsTr("New Browser Tab"), // 41
        qsTr("Refresh"), // 42
        qsTr("Emojis"), // 43
        qsTr("Change Keyboard Layout"), // 44
        qsTr("Maximize Window"), // 45
        qsTr("Minimize Window"), // 46
        qsTr("Lock Computer"), // 47
        qsTr("Open Action Center"), // 48
        qsTr("Open Outlook"), // 49
        qsTr("Open PowerPoint"), // 50
        qsTr("Open Excel"), // 51
        qsTr("Open Word"), // 52
        qsTr("Open OneNote"), // 53
        qsTr("Open Teams"), // 54
        qsTr("Open OneDrive"), // 55
        qsTr("Open Microsoft 365"), // 56
        qsTr("Open File Explorer"), // 57
        qsTr("Open Voice Dictation"), // 58
        qsTr("Open Calculator"), // 59
        "", // 60
        qsTr("Run Macro"), // 61
        qsTr("Custom action..."), // 62
        qsTr("Left Click"), // 63
        qsTr("Right Click"), // 64
        qsTr("Middle Click"), // 65
        qsTr("Fourth Click"), // 66
        qsTr("Fifth Click"), // 67
        qsTr("Scroll Up"), // 68
        qsTr("Scroll Down"), // 69
        qsTr("Press Key"), // 70
        qsTr("Open App") // 71
    ]
    //: Actions of a macro step on a mouse
    readonly property var macroButtonsPrimaryActionsLabels: [
        qsTr("Primary Click (left click)"), // 0
        qsTr("Secondary Click (right click)"), // 1
        qsTr("Middle Click"), // 2
        qsTr("Fourth Click (Back)"), // 3
        qsTr("Fifth Click (Forward)"), // 4
        qsTr("Double Click"), // 5
        qsTr("Click Lock"), // 6
        qsTr("Shift Click"), // 7
        qsTr("Control Click"), // 8
        qsTr("Alt Click"), // 9
        "", // 10
        qsTr("Copy"), // 11
        qsTr("Paste"), // 12
        qsTr("Undo"), // 13
        "", // 14
        qsTr("Volume Up"), // 15
        qsTr("Volume Down"), // 16
        qsTr("Mute"), // 17
        qsTr("Pan"), // 18
        qsTr("Show Desktop"), // 19
        "", // 20
        qsTr("Custom action...") // 21
    ]
    //: Actions of a macro step on a mouse, custom actions included
    readonly property var macroButtonsPrimaryActionsLabelsWithCustomLabels: [
        qsTr("Primary Click (left click)"), // 0
        qsTr("Secondary Click (right click)"), // 1
        qsTr("Middle Click"), // 2
        qsTr("Fourth Click (Back)"), // 3
        qsTr("Fifth Click (Forward)"), // 4
        qsTr("Double Click"), // 5
        qsTr("Click Lock"), // 6
        qsTr("Shift Click"), // 7
        qsTr("Control Click"), // 8
        qsTr("Alt Click"), // 9
        "", // 10
        qsTr("Copy"), // 11
        qsTr("Paste"), // 12
        qsTr("Undo"), // 13
        "", // 14
        qsTr("Volume Up"), // 15
        qsTr("Volume Down"), // 16
        qsTr("Mute"), // 17
        qsTr("Pan"), // 18
        qsTr("Show Desktop"), // 19
        "", // 20
        qsTr("Custom action..."), // 21
        qsTr("Scroll Up"), // 22
        qsTr("Scroll Down"), // 23
        qsTr("Press Key"), // 24
        qsTr("Open App") // 25
    ]
    //: Actions of a macro step on the touchpad
    readonly property var macroTouchpadButtonsPrimaryActionsLabels: [
        qsTr("Primary Click (left click)"), // 0
        qsTr("Secondary Click (right click)"), // 1
        qsTr("Middle Click"), // 2
        qsTr("Fourth Click (Back)"), // 3
        qsTr("Fifth Click (Forward)"), // 4
        qsTr("Double Click"), // 5
        qsTr("Click Lock"), // 6
        qsTr("Shift Click"), // 7
        qsTr("Control Click"), // 8
        qsTr("Alt Click"), // 9
        "", // 10
        qsTr("Copy"), // 11
        qsTr("Paste"), // 12
        qsTr("Paste Without Formatting"), // 13
        qsTr("Undo"), // 14
        qsTr("Redo"), // 15
        qsTr("Cut"), // 16
        qsTr("Select All"), // 17
        qsTr("Save"), // 18
        qsTr("Save As"), // 19
        qsTr("Print"), // 20
        qsTr("Find Text"), // 21
        qsTr("Find And Replace Text"), // 22
        "", // 23
        qsTr("Back"), // 24
        qsTr("Forward"), // 25
        qsTr("Home"), // 26
        qsTr("End"), // 27
        qsTr("Page Up"), // 28
        qsTr("Page Down"), // 29
        qsTr("Insert"), // 30
        qsTr("Delete"), // 31
        qsTr("Backspace"), // 32
        qsTr("Show Desktop"), // 33
        qsTr("Task View"), // 34
        qsTr("Switch Windows"), // 35
        qsTr("Switch Tabs"), // 36
        "", // 37
        qsTr("Volume Up"), // 38
        qsTr("Volume Down"), // 39
        qsTr("Mute/Unmute Sound"), // 40
        qsTr("Mute/Unmute Microphone"), // 41
        qsTr("Previous Track"), // 42
        qsTr("Play/Pause"), // 43
        qsTr("Next Track"), // 44
        qsTr("Brightness Up"), // 45
        qsTr("Brightness Down"), // 46
        qsTr("Snipping Tool"), // 47
        qsTr("Lock Computer"), // 48
        "", // 49
        qsTr("Open Copilot"), // 50
        qsTr("Open Settings"), // 51
        qsTr("Open Action Center"), // 52
        qsTr("Open Outlook"), // 53
        qsTr("Open PowerPoint"), // 54
        qsTr("Open Excel"), // 55
        qsTr("Open Word"), // 56
        qsTr("Open OneNote"), // 57
        qsTr("Open Teams"), // 58
        qsTr("Open OneDrive"), // 59
        qsTr("Open Microsoft 365"), // 60
        qsTr("Open File Explorer"), // 61
        qsTr("Open Voice Dictation"), // 62
        "", // 63
        qsTr("Custom action...") // 64
    ]
    //: Actions of a macro step on the touchpad, custom actions included
    readonly property var macroTouchpadButtonsPrimaryActionsLabelsWithCustomActions: [
        qsTr("Primary Click (left click)"), // 0
        qsTr("Secondary Click (right click)"), // 1
        qsTr("Middle Click"), // 2
        qsTr("Fourth Click (Back)"), // 3
        qsTr("Fifth Click (Forward)"), // 4
        qsTr("Double Click"), // 5
        qsTr("Click Lock"), // 6
        qsTr("Shift Click"), // 7
        qsTr("Control Click"), // 8
        qsTr("Alt Click"), // 9
        "", // 10
        qsTr("Copy"), // 11
        qsTr("Paste"), // 12
        qsTr("Paste Without Formatting"), // 13
        qsTr("Undo"), // 14
        qsTr("Redo"), // 15
        qsTr("Cut"), // 16
        qsTr("Select All"), // 17
        qsTr("Save"), // 18
        qsTr("Save As"), // 19
        qsTr("Print"), // 20
        qsTr("Find Text"), // 21
        qsTr("Find And Replace Text"), // 22
        "", // 23
        qsTr("Back"), // 24
        qsTr("Forward"), // 25
        qsTr("Home"), // 26
        qsTr("End"), // 27
        qsTr("Page Up"), // 28
        qsTr("Page Down"), // 29
        qsTr("Insert"), // 30
        qsTr("Delete"), // 31
        qsTr("Backspace"), // 32
        qsTr("Show Desktop"), // 33
        qsTr("Task View"), // 34
        qsTr("Switch Windows"), // 35
        qsTr("Switch Tabs"), // 36
        "", // 37
        qsTr("Volume Up"), // 38
        qsTr("Volume Down"), // 39
        qsTr("Mute/Unmute Sound"), // 40
        qsTr("Mute/Unmute Microphone"), // 41
        qsTr("Previous Track"), // 42
        qsTr("Play/Pause"), // 43
        qsTr("Next Track"), // 44
        qsTr("Brightness Up"), // 45
        qsTr("Brightness Down"), // 46
        qsTr("Snipping Tool"), // 47
        qsTr("Lock Computer"), // 48
        "", // 49
        qsTr("Open Copilot"), // 50
        qsTr("Open Settings"), // 51
        qsTr("Open Action Center"), // 52
        qsTr("Open Outlook"), // 53
        qsTr("Open PowerPoint"), // 54
        qsTr("Open Excel"), // 55
        qsTr("Open Word"), // 56
        qsTr("Open OneNote"), // 57
        qsTr("Open Teams"), // 58
        qsTr("Open OneDrive"), // 59
        qsTr("Open Microsoft 365"), // 60
        qsTr("Open File Explorer"), // 61
        qsTr("Open Voice Dictation"), // 62
        "", // 63
        qsTr("Custom action..."), // 64
        qsTr("Scroll Up"), // 65
        qsTr("Scroll Down"), // 66
        qsTr("Press Key"), // 67
        qsTr("Open App") // 68
    ]
    //: Actions of a macro step on a keyboard
    readonly property var macroKeyboardButtonsPrimaryActionsLabels: [
        qsTr("Copy"), // 0
        qsTr("Paste"), // 1
        qsTr("Paste Without Formatting"), // 2
        qsTr("Undo"), // 3
        qsTr("Redo"), // 4
        qsTr("Cut"), // 5
        qsTr("Select All"), // 6
        qsTr("Save"), // 7
        qsTr("Save As"), // 8
        qsTr("Print"), // 9
        qsTr("Find Text"), // 10
        qsTr("Find And Replace Text"), // 11
        qsTr("Back"), // 12
        qsTr("Forward"), // 13
        qsTr("Scroll Lock"), // 14
        qsTr("Show Desktop"), // 15
        qsTr("Task View"), // 16
        qsTr("Switch Windows"), // 17
        qsTr("Switch Tabs"), // 18
        qsTr("Zoom In"), // 19
        qsTr("Zoom Out"), // 20
        qsTr("Volume Up"), // 21
        qsTr("Volume Down"), // 22
        qsTr("Mute/Unmute Sound"), // 23
        qsTr("Mute/Unmute Microphone"), // 24
        qsTr("Previous Track"), // 25
        qsTr("Play/Pause"), // 26
        qsTr("Next Track"), // 27
        qsTr("Brightness Up"), // 28
        qsTr("Brightness Down"), // 29
        qsTr("Snipping Tool"), // 30
        qsTr("Clear Entry"), // 31
        qsTr("Negative Number Toggle"), // 32
        qsTr("Close Window"), // 33
        qsTr("New Window"), // 34
        qsTr("Close Browser Tab"), // 35
        qsTr("New Browser Tab"), // 36
        qsTr("Refresh"), // 37
        qsTr("Emojis"), // 38
        qsTr("Change Keyboard Layout"), // 39
        qsTr("Maximize Window"), // 40
        qsTr("Minimize Window"), // 41
        qsTr("Lock Computer"), // 42
        qsTr("Open Action Center"), // 43
        qsTr("Open Outlook"), // 44
        qsTr("Open PowerPoint"), // 45
        qsTr("Open Excel"), // 46
        qsTr("Open Word"), // 47
        qsTr("Open OneNote"), // 48
        qsTr("Open Teams"), // 49
        qsTr("Open OneDrive"), // 50
        qsTr("Open Microsoft 365"), // 51
        qsTr("Open File Explorer"), // 52
        qsTr("Open Voice Dictation"), // 53
        qsTr("Open Calculator"), // 54
        "", // 55
        qsTr("Custom action...") // 56
    ]
    //: Actions of a macro step on a keyboard, custom actions included
    readonly property var macroKeyboardButtonsPrimaryActionsWithCustomActionsLabels: [
        qsTr("Copy"), // 0
        qsTr("Paste"), // 1
        qsTr("Paste Without Formatting"), // 2
        qsTr("Undo"), // 3
        qsTr("Redo"), // 4
        qsTr("Cut"), // 5
        qsTr("Select All"), // 6
        qsTr("Save"), // 7
        qsTr("Save As"), // 8
        qsTr("Print"), // 9
        qsTr("Find Text"), // 10
        qsTr("Find And Replace Text"), // 11
        qsTr("Back"), // 12
        qsTr("Forward"), // 13
        qsTr("Scroll Lock"), // 14
        qsTr("Show Desktop"), // 15
        qsTr("Task View"), // 16
        qsTr("Switch Windows"), // 17
        qsTr("Switch Tabs"), // 18
        qsTr("Zoom In"), // 19
        qsTr("Zoom Out"), // 20
        qsTr("Volume Up"), // 21
        qsTr("Volume Down"), // 22
        qsTr("Mute/Unmute Sound"), // 23
        qsTr("Mute/Unmute Microphone"), // 24
        qsTr("Previous Track"), // 25
        qsTr("Play/Pause"), // 26
        qsTr("Next Track"), // 27
        qsTr("Brightness Up"), // 28
        qsTr("Brightness Down"), // 29
        qsTr("Snipping Tool"), // 30
        qsTr("Clear Entry"), // 31
        qsTr("Negative Number Toggle"), // 32
        qsTr("Close Window"), // 33
        qsTr("New Window"), // 34
        qsTr("Close Browser Tab"), // 35
        qsTr("New Browser Tab"), // 36
        qsTr("Refresh"), // 37
        qsTr("Emojis"), // 38
        qsTr("Change Keyboard Layout"), // 39
        qsTr("Maximize Window"), // 40
        qsTr("Minimize Window"), // 41
        qsTr("Lock Computer"), // 42
        qsTr("Open Action Center"), // 43
        qsTr("Open Outlook"), // 44
        qsTr("Open PowerPoint"), // 45
        qsTr("Open Excel"), // 46
        qsTr("Open Word"), // 47
        qsTr("Open OneNote"), // 48
        qsTr("Open Teams"), // 49
        qsTr("Open OneDrive"), // 50
        qsTr("Open Microsoft 365"), // 51
        qsTr("Open File Explorer"), // 52
        qsTr("Open Voice Dictation"), // 53
        qsTr("Open Calculator"), // 54
        "", // 55
        qsTr("Custom action..."), // 56
        qsTr("Left Click"), // 57
        qsTr("Right Click"), // 58
        qsTr("Middle Click"), // 59
        qsTr("Fourth Click"), // 60
        qsTr("Fifth Click"), // 61
        qsTr("Scroll Up"), // 62
        qsTr("Scroll Down"), // 63
        qsTr("Press Key"), // 64
        qsTr("Open App") // 65
    ]
    //: Built-in actions of the full-size keyboard's special keys
    readonly property var tobrennaFullDefaultActionsLabel: [
        qsTr("Mute/Unmute Sound"), // 0
        qsTr("Volume Down"), // 1
        qsTr("Volume Up"), // 2
        qsTr("Mute/Unmute Microphone"), // 3
        qsTr("Previous Track"), // 4
        qsTr("Play/Pause"), // 5
        qsTr("Next Track"), // 6
        qsTr("Brightness Down"), // 7
        qsTr("Brightness Up"), // 8
        qsTr("Task View"), // 9
        qsTr("Show Desktop"), // 10
        qsTr("Search"), // 11
        qsTr("Open Settings"), // 12
        qsTr("Open Calculator"), // 13
        qsTr("Clear Entry"), // 14
        qsTr("Negative Number Toggle"), // 15
        qsTr("Lock Computer"), // 16
        qsTr("Open AI") // 17
    ]
    //: Built-in actions of the mid-size keyboard's special keys
    readonly property var tobrennaMidDefaultActionsLabel: [
        qsTr("Mute/Unmute Sound"), // 0
        qsTr("Volume Down"), // 1
        qsTr("Volume Up"), // 2
        qsTr("Mute/Unmute Microphone"), // 3
        qsTr("Previous Track"), // 4
        qsTr("Play/Pause"), // 5
        qsTr("Next Track"), // 6
        qsTr("Brightness Down"), // 7
        qsTr("Brightness Up"), // 8
        qsTr("Open Settings"), // 9
        qsTr("Task View"), // 10
        qsTr("Print Screen"), // 11
        "", // 12
        qsTr("Open Calculator"), // 13
        qsTr("Clear Entry"), // 14
        qsTr("Negative Number Toggle"), // 15
        qsTr("Lock Computer"), // 16
        qsTr("Open AI") // 17
    ]
    //: Waits after a macro step
    readonly property var macroActionWaitTypes: [
        qsTr("Don't Wait"), // 0
        "", // 1
        qsTr("Wait 1ms"), // 2
        qsTr("Wait 2ms"), // 3
        qsTr("Wait 5ms"), // 4
        "", // 5
        qsTr("Wait 10ms"), // 6
        qsTr("Wait 20ms"), // 7
        qsTr("Wait 50ms"), // 8
        "", // 9
        qsTr("Wait 100ms"), // 10
        qsTr("Wait 200ms"), // 11
        qsTr("Wait 500ms"), // 12
        "", // 13
        qsTr("Wait 1s"), // 14
        qsTr("Wait 2s"), // 15
        qsTr("Wait 5s"), // 16
        "", // 17
        qsTr("Wait 10s") // 18
    ]
    //: Label of an action's type
    readonly property string typeLabel: qsTr("Type")
    //: Action kind
    readonly property string mouseClickLabel: qsTr("Mouse Click")
    //: Mouse button
    readonly property string primaryLabel: qsTr("Primary")
    //: Mouse button
    readonly property string rightLabel: qsTr("Right")
    //: Mouse button
    readonly property string middleLabel: qsTr("Middle")
    //: Mouse button
    readonly property string backLabel: qsTr("Back")
    //: Mouse button
    readonly property string forwardLabel: qsTr("Forward")
    //: Action kind
    readonly property string mouseScrollLabel: qsTr("Mouse Scroll")
    //: Scroll direction
    readonly property string upLabel: qsTr("Up")
    //: Scroll direction
    readonly property string downLabel: qsTr("Down")
    //: Action kind
    readonly property string keyboardLabel: qsTr("Keyboard")
    //: A key field with no key
    readonly property string notAssignedLabel: qsTr("Not assigned")
    readonly property string pressAnyKeyLabel: "Press the desired key"
    //: A key field refusing a key the preferences cannot keep
    readonly property string keyNotStorableLabel: qsTr("This key can't be assigned")
    //: Note of the key field when "Keyboard" is applied without a key
    readonly property string keyMissingLabel: qsTr("Press a key here or choose one from the key list")
    //: Note under the program field when "Run Program" is applied without a program
    readonly property string programPathMissing: qsTr("Choose the program to run: write its path or use Browse.")
    //: Title of the key chooser
    readonly property string keyListLabel: qsTr("Key List")
    //: A key action made of modifiers alone
    readonly property string justModifiersLabel: qsTr("Modifiers only")
    //: Action kind
    readonly property string runProgramLabel: qsTr("Run Program")
    //: Field label
    readonly property string programPathToRun: qsTr("Program path")
    //: Field label
    readonly property string programArguments: qsTr("Arguments")
    //: Modifier key
    readonly property string shiftLabel: qsTr("Shift")
    //: Modifier key
    readonly property string controlLabel: qsTr("Control")
    //: Modifier keys
    readonly property var keyModifiersLabels: [
        qsTr("Shift"),
        qsTr("Alt"),
        qsTr("Ctrl"),
        qsTr("Win")
    ]
    //: Title of the repetition chooser
    readonly property string repetitionsLabel: qsTr("Repetitions")
    //: How an action repeats
    readonly property var repetitionsOptionsLabels: [
        qsTr("Once Only"), // 0
        qsTr("Syncronized with Button Click"), // 1
        qsTr("Hold Down and Auto-Repeat"), // 2
        qsTr("As Fast as Possible"), // 3
        "", // 4
        qsTr("60 Times per Second"), // 5
        qsTr("45 Times per Second"), // 6
        qsTr("30 Times per Second"), // 7
        qsTr("15 Times per Second"), // 8
        qsTr("10 Times per Second"), // 9
        qsTr("5 Times per Second"), // 10
        qsTr("2 Times per Second"), // 11
        qsTr("Once Every Second"), // 12
        qsTr("Once Every Two Seconds"), // 13
        qsTr("Once Every Three Seconds"), // 14
        "", // 15
        qsTr("Repeat 2 Times"), // 16
        qsTr("Repeat 3 Times"), // 17
        qsTr("Repeat 4 Times"), // 18
        qsTr("Repeat 5 Times"), // 19
        qsTr("Repeat 6 Times"), // 20
        qsTr("Repeat 7 Times"), // 21
        "", // 22
        qsTr("Custom") // 23
    ]
    //: Button
    readonly property string applyBtnLabel: qsTr("Apply")
    //: Button
    readonly property string cancelBtnLabel: qsTr("Cancel")
    //: Key group
    readonly property string functionKeysLabel: qsTr("Function Keys")
    //: Key group
    readonly property string motionAndEditingKeysLabel: qsTr("Motion and Editing Keys")
    //: Key names
    readonly property var motionAndEditingKeysOptionsLabels: [
        qsTr("Caps Lock"), // 0
        qsTr("Up Arrow"), // 1
        qsTr("Down Arrow"), // 2
        qsTr("Left Arrow"), // 3
        qsTr("Right Arrow"), // 4
        qsTr("Page Up"), // 5
        qsTr("Page Down"), // 6
        qsTr("Home"), // 7
        qsTr("End"), // 8
        qsTr("Insert"), // 9
        qsTr("Delete"), // 10
        qsTr("Backspace") // 11
    ]
    //: Key group
    readonly property string numericPadKeysLabel: qsTr("Numeric Pad Keys")
    //: Key group
    readonly property string multimediaKeysLabel: qsTr("Multimedia Keys")
    //: Key group
    readonly property string specialKeysLabel: qsTr("Special Keys")
    //: Key name
    readonly property string numLockLabel: qsTr("Num Lock")
    //: Name of a numeric-pad digit key; %1 is the digit
    readonly property string numPadFormated: qsTr("NumPad %1")
    //: Numeric-pad key
    readonly property string decimalLabel: qsTr("Decimal")
    //: Numeric-pad key
    readonly property string enterLabel: qsTr("Enter")
    //: Key group
    readonly property string internetBrowserLabel: qsTr("Internet Browser")
    //: Key group
    readonly property string mediaPlayerLabel: qsTr("Media Player")
    //: Key group
    readonly property string mailApplicationLabel: qsTr("Mail Application")
    //: Browser key names
    readonly property var internetBrowserOptionsLabels: [
        qsTr("Back"),
        qsTr("Forward"),
        qsTr("Refresh"),
        qsTr("Stop"),
        qsTr("Search"),
        qsTr("Favorites")
    ]
    //: Media key names
    readonly property var mediaPlayerOptionsLabels: [
        qsTr("Play"),
        qsTr("Stop"),
        qsTr("Next track"),
        qsTr("Previous track")
    ]
    //: Special key names
    readonly property var specialKeysOptionsLabels: [
        qsTr("Applications Key"), // 0
        qsTr("Tab"), // 1
        qsTr("Enter"), // 2
        qsTr("Scroll Lock"), // 3
        qsTr("Escape"), // 4
        qsTr("Print Screen"), // 5
        qsTr("Pause"), // 6
        qsTr("Help"), // 7
        qsTr("Execute"), // 8
        qsTr("Select"), // 9
        qsTr("Clear"), // 10
        qsTr("Play"), // 11
        qsTr("Volume Up"), // 12
        qsTr("Volume Down"), // 13
        qsTr("Mute"), // 14
        qsTr("Zoom"), // 15
        qsTr("Erase EOF"), // 16
        qsTr("Attn"), // 17
        qsTr("CrSel"), // 18
        qsTr("ExSel"), // 19
        qsTr("PA1") // 20
    ]
    readonly property var deviceButtonsNames: ["Left Click", "Right Click", "Middle Scroll Click", "Double Click", "Fourth Click", "Fifth Click", "Button 7", "Button 8", "Button 9", "Button 10", "Button 11", "Button 12", "Button 13", "Button 14", "Button 15", "Primary Click (Bar)", "Scroll Wheel", "Copy Button", "Paste Button", "Custom Button 1", "Custom Button 2", "Custom Button 3", "Custom Button 4", "Custom Button 5"]
    readonly property var deviceButtonsHandheldNames: ["Left Click", "Right Click", "Middle Scroll Click", "Middle Click", "Fourth Click", "Fifth Click", "Button 7", "Button 8", "Button 9", "Button 10", "Button 11", "Button 12", "Button 13", "Button 14", "Button 15", "Primary Click (Bar)", "Scroll Wheel", "Copy Button", "Paste Button", "Custom Button 1", "Custom Button 2", "Custom Button 3", "Custom Button 4", "Custom Button 5"]
    //: Title of the connect screen
    readonly property string connectADeviceTxt: qsTr("Connect a device to start with")
    //: Button
    readonly property string createAConfTxt: qsTr("Create a<br>configuration")
    //: Button
    readonly property string resetToDefault: qsTr("Reset to default")
    //: Actions of the scroll wheel
    readonly property var scrollWheelButtonActions: [
        qsTr("Disabled"),
        "",
        qsTr("Scroll"),
        qsTr("Volume")
    ]
    //: Button that opens a file chooser
    readonly property string browseLabel: qsTr("Browse")
    //: Title of the About page
    readonly property string aboutAndSupportLabel: qsTr("About & Support")
    //: Driver version; %1 is the version
    readonly property string driverDescription: qsTr("Driver v. %1")
    //: Title
    readonly property string troubleshootLabel: qsTr("Troubleshoot")
    //: Button
    readonly property string resetToFactoryBtnLabel: qsTr("Reset to factory settings")
    //: Button of a button's action window: gives that one button its default action back
    readonly property string resetThisButtonLabel: qsTr("Reset this button")
    //: Title of a button's action window; %1 is the button's or the key's name
    readonly property string editedButtonTitle: qsTr("Action of %1")
    //: Title of the window that adds a step to a macro group; %1 is the group's number, %2 the macro's name
    readonly property string macroStepTitle: qsTr("New step of Group %1 in \"%2\"")
    //: A keyboard key in a window's title; %1 is the key's caption (F1, 1)
    readonly property string keyboardKeyName: qsTr("key %1")
    //: Link that writes a mail to the maker
    readonly property string provideFeedbackLabel: qsTr("Provide feedback to Velmora")
    //: Title of the support box
    readonly property string hereToHelpLabel: qsTr("We are here to help!")
    //: Link
    readonly property string visitOurSiteLabel: qsTr("Visit our website for more information about your favourite device!")
    //: Title of the application specific tab
    readonly property string applicationSpecificTitle: qsTr("Application Specific")
    //: Button
    readonly property string newBtnLabel: qsTr("New")
    //: Button
    readonly property string deleteBtnLabel: qsTr("Delete")
    //: Title of the buttons tab
    readonly property string buttonsAndWheelTitle: qsTr("Buttons & Wheel")
    //: Title of the buttons tab of a device without a wheel
    readonly property string buttonsAndWheelTitleOnlyBtn: qsTr("Buttons")
    //: Title of the keys tab
    readonly property string buttonsAndWheelTitleOnlyKeys: qsTr("Keys")
    //: Title of the scroll settings
    readonly property string scrollLabel: qsTr("Scroll")
    //: Description of the scroll speed
    readonly property string scrollSpeedDescriptionLabel: qsTr("Set how far one step of the wheel scrolls.")
    //: Slider label
    readonly property string scrollSpeedLabel: qsTr("Scroll Speed")
    //: Check box
    readonly property string invertScrollBtnLabel: qsTr("Invert scroll direction")
    //: Question before a factory reset
    readonly property string resetConfirmationWarningText: qsTr("Are you sure you want to reset? You won't be able to get this back!")
    //: Title of the set-up tab
    readonly property string setUpTitle: qsTr("Set Up")
    //: Description of the set-up tab
    readonly property string tutorialDetails: qsTr("Watch the videos to learn about:")
    //: Set-up instructions
    readonly property string newSetUpInstructions: qsTr("Watch the new set up videos online!")
    //: Title of a set-up video
    readonly property string newSetUpVideoTitleFerrando: qsTr("Setting up your Ferrando")
    //: Title of a set-up video
    readonly property string newSetUpVideoTitleQuarnel: qsTr("Setting up your Velmora Mouse")
    //: Title of a set-up video
    readonly property string newSetUpVideoTitleDrevKelvo: qsTr("Setting up your Drevano Kelvo")
    //: Title of a set-up video
    readonly property string newSetUpVideoTitleSkelKelvo: qsTr("Setting up your Skelvano Kelvo")
    //: Title of a set-up video
    readonly property string newSetUpVideoTitleDrevVesker: qsTr("Setting up your Drevano VESKER")
    //: Title of a set-up video
    readonly property string newSetUpVideoTitleTobrennaFull: qsTr("Setting up your Halvern Full-Size keyboard")
    //: Title of a set-up video
    readonly property string newSetUpVideoTitleTobrennaMidWd: qsTr("Setting up your wired Halvern Mid-Size keyboard")
    //: Title of a set-up video
    readonly property string newSetUpVideoTitleTobrennaMidWr: qsTr("Setting up your wireless Halvern Mid-Size keyboard")
    //: Title of a set-up video
    readonly property string newSetUpVideoTitleVelmoraTouchWd: qsTr("Setting up your wired Velmora Touch")
    //: Title of a set-up video
    readonly property string newSetUpVideoTitleVelmoraTouchWr: qsTr("Setting up your wireless Velmora Touch")
    //: Link to a guide
    readonly property string quickStartQUARNEL: qsTr("Quick start guide for the Velmora Mouse")
    //: Link to a guide
    readonly property string quickStartDrev: qsTr("Quick start guide for the Drevano mice")
    readonly property string newSetUpLinkFerrando: site.home + "/pages/getting-started-with-ferrando"
    readonly property string newSetUpLinkQUARNEL: site.shortLinks + "qrnl-start"
    readonly property string newSetUpLinkDrevKelvo: site.home + "/pages/getting-started-with-drevano-kelvo"
    readonly property string newSetUpLinkSkelKelvo: site.home + "/pages/getting-started-with-skelvano-kelvo"
    readonly property string newSetUpLinkDrevVesker: site.home + "/pages/getting-started-with-drevano"
    readonly property string newSetUpLinkTobrennaMidWd: site.shortLinks + "hmid-wired"
    readonly property string newSetUpLinkTobrennaMidWr: site.shortLinks + "hmid-wireless"
    readonly property string newSetUpLinkTobrennaFullWr: site.shortLinks + "hfull-wireless"
    readonly property string newSetUpLinkVelmoraTouchWd: site.shortLinks + "touch-wired"
    readonly property string newSetUpLinkVelmoraTouchWr: site.shortLinks + "touch-wireless"
    //: Title of the macro window
    readonly property string macroTitleText: qsTr("Run Macro / Key Composer")
    //: Label
    readonly property string macroSelectionText: qsTr("Macro selection")
    //: Button
    readonly property string newText: qsTr("New")
    //: Title of the box asking for a macro name
    readonly property string addMacroText: qsTr("Write a name for the macro")
    //: Question
    readonly property string deleteMacroText: qsTr("Are you sure you want to delete this macro?")
    //: Under the question of a macro's deletion; %1 is the macro's name
    readonly property string deleteMacroNameText: qsTr("Macro \"%1\"")
    //: Under the question of a macro's deletion when a button runs the macro; %1 is the macro's name
    readonly property string deleteMacroInUseText: qsTr("A button runs the macro \"%1\": after the deletion that button does nothing.")
    //: Error
    readonly property string macroNameAlreadyExists: qsTr("Macro name already exists")
    //: Error when a macro is to be saved or renamed without a name
    readonly property string macroNameMissing: qsTr("A macro needs a name: write one in the field.")
    //: Button
    readonly property string renameText: qsTr("Rename")
    //: Button
    readonly property string deleteText: qsTr("Delete")
    //: Title of a macro's steps
    readonly property string actionSequenceText: qsTr("Action Sequence")
    //: Button
    readonly property string saveText: qsTr("Save")
    //: Button
    readonly property string addGroupText: qsTr("Add Group")
    //: Button
    readonly property string delGroupText: qsTr("Remove Group")
    //: Button
    readonly property string addActionText: qsTr("Add Action")
    //: Button
    readonly property string removeActionText: qsTr("Remove Action")
    //: Shown over a button of the product picture
    readonly property string editBtnLabel: qsTr("Click to edit")
    //: Language chooser: a title, an empty row, then each language's name in the current language
    readonly property var selectLanguagesList: [
        qsTr("Choose Language"),
        qsTr(""),
        qsTr("English"),
        qsTr("French"),
        qsTr("German"),
        qsTr("Italian"),
        qsTr("Japanese"),
        qsTr("Dutch"),
        qsTr("Portuguese"),
        qsTr("Spanish"),
        qsTr("Norwegian"),
        qsTr("Swedish"),
        qsTr("Finnish"),
        qsTr("Danish")
    ]
    // Each language's name in that language, in the order of the language rows above (not
    // translated).
    readonly property var languageOwnNames: [
        "English", "Français", "Deutsch", "Italiano", "日本語", "Nederlands", "Português", "Español", "Norsk",
        "Svenska", "Suomi", "Dansk"
    ]
    //: Shown on a hovered key row
    readonly property string clickToEditText: qsTr("Click to Edit")
    //: Shown on a key row
    readonly property string editText: qsTr("Edit")
    //: Under the path of a program to run that names no program on this computer
    readonly property string programNotFoundNote: qsTr("No program is at this path yet. It can still be chosen, and starts once it is installed there.")
    //: Under the program path of a program's configuration that names no program on this computer
    readonly property string profileProgramNotFoundNote: qsTr("No program is at this path yet. The configuration can still be added: its bindings apply once that program is installed there and its window is in front.")
    //: Button
    readonly property string choseAnApp: qsTr("Choose an application")
    //: File dialog: button that shows the folder holding the one shown
    readonly property string parentFolderLabel: qsTr("Parent folder")
    //: File dialog: button that opens the chosen folder or takes the chosen file
    readonly property string openFileLabel: qsTr("Open")
    //: File dialog: a folder with no sub-folders and no file the dialog lists
    readonly property string emptyFolderLabel: qsTr("No folders or matching files here")
    //: File dialog: which files it lists; %1 is the filter, such as "Firmware file (*.bin)"
    readonly property string filesShownLabel: qsTr("Files shown: %1")
    //: Title
    readonly property string configDetails: qsTr("Configuration details")
    //: Error
    readonly property string configNameAlreadyExists: qsTr("A configuration with this name already exists.")
    //: Error
    readonly property string configPathAlreadyExists: qsTr("A configuration for this application already exists.")
    //: Error when a configuration is to be added without a name
    readonly property string configNameMissing: qsTr("Write a name for the configuration.")
    //: Error when a configuration is to be added without its application
    readonly property string configPathMissing: qsTr("Choose the application this configuration is for.")
    //: Field label
    readonly property string configName: qsTr("Configuration name")
    //: Field label
    readonly property string progContext: qsTr("Application")
    //: Button
    readonly property string yesLabel: qsTr("Yes")
    //: Button
    readonly property string noLabel: qsTr("No")
    //: Question of the factory reset: it removes every device's settings and button actions and the
    //: program profiles the user added; the macros stay
    readonly property string resetToDefaultQ: qsTr("Do you want to reset to default?<br>The settings and button actions of all devices and the program profiles you added will be removed.<br>Your macros are kept.")
    //: Question
    readonly property string resetToDefaultContextDeviceModelQ: qsTr("Do you want to reset to default \"%1\" configuration for %2?")
    //: Name of the configuration for all applications
    readonly property string defaultUpper: qsTr("DEFAULT")
    //: Question; %1 is the program configuration's name
    readonly property string deleteConfQ: qsTr("Do you want to delete \"%1\" configuration?")
    //: Title of the cursor drift setting
    readonly property string endDetectionLabel: qsTr("End of Bar Detection")
    //: Explanation of the cursor drift setting
    readonly property string endDetectionExplanation: qsTr("Choose how the cursor keeps moving when your finger reaches the end of the rolling bar.")
    //: Slider label
    readonly property string cursorDriftLabel: qsTr("Cursor Drift")
    readonly property var endDetectionTicksDescription: ["Off", "Slow", "Fast", "Immediate"]
    //: Title of the settings window, and the tooltip of the icon that opens it
    readonly property string settingsTitle: qsTr("Settings")
    //: Check box
    readonly property string allowDownloadWithoutPermissionLabel: qsTr("Download updates without asking")
    //: Check box
    readonly property string allowInstallWithoutPermissionLabel: qsTr("Install updates without asking")
    //: Check box
    readonly property string configSyncPermissionLabel: qsTr("Keep my configuration in sync with my account")
    //: Check box
    readonly property string allowCheckForUpdatesWithoutPermissionLabel: qsTr("Check for updates automatically")
    //: Field label
    readonly property string checkForUpdatesIntervalLabel: qsTr("Check for updates every (hours)")
    //: Message after a factory reset
    readonly property string resetConfirmationText: qsTr("Reset to factory settings complete!<br>The settings and button actions of all devices and the program profiles you added were removed.<br>Your macros were kept.")
    //: Button
    readonly property string confirmationButtonText: qsTr("Ok")
    //: Greeting before the user's name
    readonly property string welcomeText: qsTr("Welcome back, ")
    //: Field label
    readonly property string emailText: qsTr("Email")
    //: Title
    readonly property string accountInfoText: qsTr("Account information")
    //: Field label
    readonly property string accountUsernameText: qsTr("Username")
    //: Field label
    readonly property string accountEmailText: qsTr("Email")
    //: Field label
    readonly property string accountFirstNameText: qsTr("First name")
    //: Field label
    readonly property string accountLastNameText: qsTr("Last name")
    //: Link
    readonly property string forgotPass: qsTr("Forgot password?")
    //: Button
    readonly property string syncConfigText: qsTr("Sync configuration")
    //: Button
    readonly property string deleteAccountText: qsTr("Delete account")
    //: Question
    readonly property string deleteAccountConfirmQuestion: qsTr("Your Velmora Labs account will be deleted permanently.<br>Are you sure you want to delete your account?")
    //: Button
    readonly property string loginText: qsTr("Sign in")
    //: Button
    readonly property string logoutText: qsTr("Sign out")
    //: Message in the account window when the sign-in cannot listen on its port (%1)
    readonly property string signInPortBusyText: qsTr("Sign-in could not start: another program is using port %1. Close it, then sign in again.")
    //: Message in the account window when no web browser could be opened for the sign-in
    readonly property string signInNoBrowserText: qsTr("Sign-in could not start: no web browser could be opened. Set up a default browser, then sign in again.")
    //: Message in the account window when no web browser could be opened for the password recovery page
    readonly property string resetNoBrowserText: qsTr("The password recovery page could not open: no web browser could be opened. Set up a default browser, then try again.")
    //: Message in the account window when the account deletion cannot listen on its port (%1)
    readonly property string deletionPortBusyText: qsTr("Account deletion could not start: another program is using port %1. Close it, then try again. Your account was not deleted.")
    //: Message in the account window when no web browser could be opened for the account deletion
    readonly property string deletionNoBrowserText: qsTr("Account deletion could not start: no web browser could be opened. Set up a default browser, then try again. Your account was not deleted.")
    //: Message in the account window when the identity server gave no tokens after the browser said the sign-in went through
    readonly property string signInIncompleteText: qsTr("Sign-in did not complete: the program could not confirm it with the sign-in service. Sign in again.")
    //: Label before the other sign-in services
    readonly property string orSignInWithText: qsTr("or sign in with")
    //: Sign-in service
    readonly property string microsoftText: qsTr("Microsoft")
    //: Sign-in service
    readonly property string googleText: qsTr("Google")
    //: Link
    readonly property string createNewAccountText: qsTr("Create a new account")
    //: Message
    readonly property string applicationConfigurationDeletedText: qsTr("The application's configuration was deleted.")
    //: Message
    readonly property string deviceConfigurationDeletedText: qsTr("Device configuration reset to factory settings complete!")
    //: Title of the program chooser
    readonly property string selectProgram: qsTr("Select a program")
    //: Warning before saving a configuration without a primary click
    readonly property string noPrimaryClickWarning: qsTr("This configuration has no primary click assigned to any button. This would prevent the device to operate correctly in your system.\nDo you wish to proceed?")
    //: Key captions of the full-size keyboard
    readonly property var tobrennaFullLayoutButtons: [
        qsTr("F1"), // 0
        qsTr("F2"), // 1
        qsTr("F3"), // 2
        qsTr("F4"), // 3
        qsTr("F5"), // 4
        qsTr("F6"), // 5
        qsTr("F7"), // 6
        qsTr("F8"), // 7
        qsTr("F9"), // 8
        qsTr("F10"), // 9
        qsTr("F11"), // 10
        qsTr("F12"), // 11
        qsTr("1"), // 12
        qsTr("2"), // 13
        qsTr("3"), // 14
        qsTr("4"), // 15
        qsTr("5"), // 16
        qsTr("6") // 17
    ]
    //: Key captions of the mid-size keyboard
    readonly property var tobrennaMidLayoutButtons: [
        qsTr("F1"), // 0
        qsTr("F2"), // 1
        qsTr("F3"), // 2
        qsTr("F4"), // 3
        qsTr("F5"), // 4
        qsTr("F6"), // 5
        qsTr("F7"), // 6
        qsTr("F8"), // 7
        qsTr("F9"), // 8
        qsTr("F10"), // 9
        qsTr("F11"), // 10
        qsTr("F12"), // 11
        qsTr("1"), // 12
        qsTr("2"), // 13
        qsTr("3"), // 14
        qsTr("4"), // 15
        qsTr("5") // 16
    ]
    //: Title
    readonly property string updateFirmwareLabel: qsTr("Update firmware")
    //: Option
    readonly property string automaticFirmwareUpdateLabel: qsTr("Automatic firmware update")
    //: Option
    readonly property string manualFirmwareUpdateLabel: qsTr("Manual firmware update")
    //: Label
    readonly property string selectFimwareUpdateFile: qsTr("Select the firmware update file")
    //: Button
    readonly property string choseFirmFile: qsTr("Please choose firmware file")
    //: Button
    readonly property string startUpdateBtnLabel: qsTr("Start Update")
    //: Field label
    readonly property string checkForNotificationsIntervalLabel: qsTr("Check for notifications every (minutes)")
    readonly property var motionKeysQt: [Qt.Key_CapsLock, Qt.Key_Up, Qt.Key_Down, Qt.Key_Left, Qt.Key_Right, Qt.Key_PageUp, Qt.Key_PageDown, Qt.Key_Home, Qt.Key_End, Qt.Key_Insert, Qt.Key_Delete, Qt.Key_Backspace]
    readonly property var internetBrowserKeysQt: [Qt.Key_Back, Qt.Key_Forward, Qt.Key_Refresh, Qt.Key_Stop, Qt.Key_Search, Qt.Key_Favorites]
    readonly property var mediaKeysQt: [Qt.Key_MediaPlay, Qt.Key_MediaStop, Qt.Key_MediaNext, Qt.Key_MediaPrevious]
    // Erase EOF, Attn, CrSel, ExSel, PA1: virtual keys without a Qt key
    readonly property var specialKeysQt: [Qt.Key_Menu, Qt.Key_Tab, Qt.Key_Return, Qt.Key_ScrollLock, Qt.Key_Escape, Qt.Key_Print, Qt.Key_Pause, Qt.Key_Help, Qt.Key_Execute, Qt.Key_Select, Qt.Key_Clear, Qt.Key_Play, Qt.Key_VolumeUp, Qt.Key_VolumeDown, Qt.Key_VolumeMute, Qt.Key_Zoom, 20000249, 20000246, 20000247, 20000248, 20000253]
    // decimal, add, subtract, multiply, divide, separator ("="), numeric-pad Enter
    readonly property var aritmeticOp: [20000110, 20000107, 20000109, 20000106, 20000111, 20000108, 20000010]
    //: Button
    readonly property string checkForUpdatesLabel: qsTr("Check for updates")
    //: Progress
    readonly property string checkingForUpdatesLabel: qsTr("Checking for updates...")
    //: Error
    readonly property string timeoutCheckingForUpdatesLabel: qsTr("Checking for updates took too long. Please try again later.")
    //: Error
    readonly property string updateCheckFailedLabel: qsTr("The update check failed.")
    //: Question
    readonly property string newSoftwareUpdateFoundWantToDownloadLabel: qsTr("A new software version is available.<br>Do you want to download it?")
    //: Question; %1 is the version offered
    readonly property string newSoftwareVersionWantToDownloadLabel: qsTr("Software version %1 is available.<br>Do you want to download it?")
    //: Progress
    readonly property string downloadingSoftwareUpdate: qsTr("Downloading the software update...")
    //: Message
    readonly property string softwareUpdateCanceledLabel: qsTr("The software update was canceled.")
    //: Question; %1 is the date, %2 the configuration version
    readonly property string cloudOrLocalConfigQuestion: qsTr("Your local config is different than your cloud config. Last sync data: Date: %1, Config Version: %2.\nWhich config version do you want to keep?")
    //: Answer
    readonly property string cloudOrLocalConfigYesMsgQuestion: qsTr("Get Cloud Config")
    //: Answer
    readonly property string cloudOrLocalConfigNoMsgQuestion: qsTr("Keep Local Config<br>and update Cloud")
    //: Question
    readonly property string cloudUploadConfigQuestion: qsTr("Do you want to upload your configuration to the cloud?")
    //: Question
    readonly property string cloudSyncResetToDefaultQuestion: qsTr("The configuration in the cloud was reset to default. Do you want to reset your local configuration too?")
    //: Question
    readonly property string cloudDownloadInvalidConfigQuestion: qsTr("The configuration in the cloud cannot be read. Do you want to replace it with your local configuration?")
    //: Question
    readonly property string cloudUploadInvalidConfigQuestion: qsTr("Your local configuration cannot be read. Do you want to replace it with the configuration in the cloud?")
    //: Progress
    readonly property string downloadingConfigCloud: qsTr("Downloading the configuration from the cloud...")
    //: Message
    readonly property string configDownloadCanceledLabel: qsTr("The configuration download was canceled.")
    //: Progress
    readonly property string uploadingConfigCloud: qsTr("Uploading the configuration to the cloud...")
    //: Message
    readonly property string configUploadCanceledLabel: qsTr("The configuration upload was canceled.")
    //: Message
    readonly property string configResetCompletedLabel: qsTr("The configuration was reset.")
    //: Error
    readonly property string configSyncFailedLabel: qsTr("The configuration sync failed.")
    //: Error
    readonly property string configUploadFailedLabel: qsTr("The configuration upload failed.")
    //: Error
    readonly property string configDownloadFailedLabel: qsTr("The configuration download failed.")
    //: Message
    readonly property string settingsSyncedLabel: qsTr("Settings synced!")
    //: Question
    readonly property string wantToInstallLabel: qsTr("The new software version is downloaded and ready to be installed!<br>Do you want to install it?")
    //: Message
    readonly property string softwareUpToDate: qsTr("Your software is up to date.")
    //: Slider label
    readonly property string dpiLevelLabel: qsTr("DPI Level")
    //: Under the DPI slider while the device has not yet confirmed the chosen level
    readonly property string dpiPendingLabel: qsTr("Waiting for the device to confirm the new level...")
    //: Under the DPI slider when the device did not confirm the chosen level
    readonly property string dpiNotConfirmedLabel: qsTr("The device did not confirm the new level; it keeps the level shown.")
    //: Question
    readonly property string newFirmwareUpdateFoundWantToDownloadLabel: qsTr("A new firmware version is available for your device.<br>Do you want to download it?")
    //: Question; %1 is the device's name, %2 the firmware version offered
    readonly property string newFirmwareForDeviceWantToDownloadLabel: qsTr("Firmware version %2 is available for your %1.<br>Do you want to download it?")
    //: Question; %1 lists the devices, each with the version offered to it in brackets
    readonly property string newFirmwareForDevicesWantToDownloadLabel: qsTr("New firmware is available for your %1.<br>Do you want to download it?")
    //: Joins the last two devices of a list
    readonly property string listLastSeparator: qsTr(" and ")
    //: Progress
    readonly property string downloadingFirmwareUpdate: qsTr("Downloading the firmware update...")
    //: Message
    readonly property string firmwareUpdateDownloadCanceledLabel: qsTr("The firmware download was canceled.")
    //: Error
    readonly property string firmUpdateFailedDownloadLabel: qsTr("The firmware download failed.")
    //: Question
    readonly property string wantToInstallFirmwareLabel: qsTr("New firmware version is downloaded and ready to be installed!<br>Do you want to install it?<br>(You can rollback your device firmware on anytime using manual firmware update)")
    //: Question; %1 is the device's name, %2 the firmware version downloaded
    readonly property string wantToInstallFirmwareForDeviceLabel: qsTr("Firmware version %2 for your %1 is downloaded and ready to be installed!<br>Do you want to install it?<br>(You can rollback your device firmware on anytime using manual firmware update)")
    //: Question; %1 lists the devices, each with the version downloaded for it in brackets
    readonly property string wantToInstallFirmwareForDevicesLabel: qsTr("New firmware for your %1 is downloaded and ready to be installed!<br>Do you want to install it?<br>(You can rollback your device firmware on anytime using manual firmware update)")
    //: Error
    readonly property string noFirmUpgradableDeviceFound: qsTr("No device that can take a firmware update was found.")
    //: Error
    readonly property string onlyOneDeviceForFirmwareUpgrade: qsTr("Connect only one device to update its firmware.")
    //: Error
    readonly property string deviceNeedToBeOverWireFirmwareUpgrade: qsTr("Connect the device over the wire to update its firmware.")
    //: Message
    readonly property string softwareUpdateCompleteLabel: qsTr("Your Velmora Labs Software has been updated.<br>Please restart your computer to complete the software update process.")
    //: Button
    readonly property string restartNowLabel: qsTr("Restart now")
    //: Button
    readonly property string restartLater: qsTr("Restart later")
    //: Shown in an empty notification list
    readonly property string noNotifications: qsTr("No notifications")
    //: Question
    readonly property string putInDfuManualy: qsTr("Unable to put device in flash mode.<br>Do you want to try to put device in flash mode using manual steps?")
    //: Messages of a firmware update, indexed by message number
    readonly property var firmwareUpdateMessages: [
        qsTr("Put your device in flash mode according to online FAQ..."), // 0
        qsTr("Invalid firmware update file or no firmware update available!"), // 1
        qsTr("To be able to firmware upgrade your device, you should connect it over wire."), // 2
        qsTr("To be able to firmware flash a device you should have only one product connected over the wire"), // 3
        qsTr("Waiting for flash mode device..."), // 4
        qsTr("Could not set proxy blanket!"), // 5
        qsTr("Couldn't connect to service!"), // 6
        qsTr("Instantiation of device conection locator failed!"), // 7
        qsTr("Security initialization failed!"), // 8
        qsTr("COM initialization failed!"), // 9
        qsTr("Found DFU device: %1"), // 10
        qsTr("Start flashing process..."), // 11
        qsTr("Unable to find any device in flashing mode!"), // 12
        qsTr("Invalid firmware upgrade file!"), // 13
        qsTr("Flash process COMPLETED!"), // 14
        qsTr("Flashing process started - please do not disconnect your device!"), // 15
        qsTr("Flash process FAILED!"), // 16
        // What became of "Check for updates".
        qsTr("No device of this model is connected: there is no firmware to check."), // 17
        qsTr("The device has not reported its firmware version yet: try again in a moment."), // 18
        qsTr("There are no firmware updates for this device's firmware."), // 19
        qsTr("A firmware check is under way or has just ended: try again in a few seconds."), // 20
        qsTr("Firmware updates can't be checked: the update service is not available."), // 21
        qsTr("Checking for firmware updates..."), // 22
        qsTr("New firmware is available for the device."), // 23
        qsTr("The device's firmware %1 is up to date."), // 24
        qsTr("The firmware update check failed.") // 25
    ]
    readonly property var availableThemesNames: ["Monochrome", "Miracle Mist"]

    // An entry of a list, or "" past its ends (a view never shows "undefined").
    // What a box says for a system settings page ("ms-settings:…") this computer does not have.
    function systemSettingsPageMissingText(page) {
        const name = String(page).replace(/^ms-settings:/i, "")
        return name === "personalization-textinput-copilot-hardwarekey" ? assistantSettingsMissingText
             : name === "devices-touchpad" ? touchpadSettingsMissingText : systemSettingsMissingText
    }
    function textAt(list, index) {
        return list && index >= 0 && index < list.length ? list[index] : ""
    }

    // The software download question, naming the version offered when it is known.
    function softwareDownloadQuestion(version) {
        return version ? newSoftwareVersionWantToDownloadLabel.arg(version) : newSoftwareUpdateFoundWantToDownloadLabel
    }
    // The firmware download question, naming each device ({ model, version }) and the version
    // offered to it; the same device and version once.
    function firmwareDownloadQuestion(offers) {
        return firmwareQuestion(offers, newFirmwareUpdateFoundWantToDownloadLabel, newFirmwareForDeviceWantToDownloadLabel,
                                newFirmwareForDevicesWantToDownloadLabel)
    }
    // The firmware install question, naming the devices and versions as the download question.
    function firmwareInstallQuestion(offers) {
        return firmwareQuestion(offers, wantToInstallFirmwareLabel, wantToInstallFirmwareForDeviceLabel,
                                wantToInstallFirmwareForDevicesLabel)
    }
    // `unnamed` without a device to name, `one` with the device's name and version, else `many`
    // with the list "A (1.0), B (2.0) and C (2.1)".
    function firmwareQuestion(offers, unnamed, one, many) {
        const named = []
        for (const offer of offers || []) {
            const name = textAt(deviceModelNames, offer.model)
            if (name !== "" && offer.version && !named.some(n => n.name === name && n.version === offer.version))
                named.push({ name: name, version: offer.version })
        }
        if (named.length === 0)
            return unnamed
        if (named.length === 1)
            return one.arg(named[0].name).arg(named[0].version)
        const items = named.map(n => n.name + " (" + n.version + ")")
        return many.arg(items.slice(0, -1).join(", ") + listLastSeparator + items[items.length - 1])
    }

    // The names F1 to F24.
    function generateFunctionButtons() {
        const names = []
        for (let i = 0; i < 24; ++i)
            names.push("F" + (i + 1))
        return names
    }

    // The Qt keys F1 to F24.
    function generateFunctionQtKeys() {
        const keys = []
        for (let i = 0; i < 24; ++i)
            keys.push(Qt.Key_F1 + i)
        return keys
    }

    // Num Lock, the ten digits, then the operators and Enter: the names of generateNumLockQtKeys.
    function generateNumlockButtons() {
        const names = [numLockLabel]
        for (let digit = 0; digit < 10; ++digit)
            names.push(numPadFormated.arg(digit))
        return names.concat([decimalLabel, "+", "-", "*", "/", "=", enterLabel])
    }

    // The key codes of generateNumlockButtons, position by position.
    function generateNumLockQtKeys() {
        const keys = [Qt.Key_NumLock]
        for (let digit = 0; digit < 10; ++digit)
            keys.push(20000096 + digit)
        return keys.concat(aritmeticOp)
    }

    // The key code of a chooser's choice: category 0 motion and editing keys, 1 browser keys,
    // 2 media keys, 3 special keys, 4 function keys, 5 numeric pad, 6 mail application; 0 for an
    // index outside its list or any other category.
    function keyQtKeyFromSelectedOption(category, index) {
        if (index < 0)
            return 0
        const inList = list => index < list.length ? list[index] : 0
        switch (category) {
        case 0: return inList(motionKeysQt)
        case 1: return inList(internetBrowserKeysQt)
        case 2: return inList(mediaKeysQt)
        case 3: return inList(specialKeysQt)
        case 4: return index < 24 ? Qt.Key_F1 + index : 0
        case 5:
            if (index === 0)
                return Qt.Key_NumLock
            if (index <= 10)
                return 20000096 + index - 1
            return index < 18 ? aritmeticOp[index - 11] : 0
        case 6: return index === 0 ? Qt.Key_LaunchMail : 0
        default: return 0
        }
    }

    // The name of a key code: the character for codes 33 to 127, else its name in the first list
    // holding it (motion, browser, media, special keys), else its numeric-pad or function-key
    // name; "" when none has it.
    function getKeyStrFromKeyCode(keyCode) {
        if (keyCode >= 33 && keyCode <= 127)
            return String.fromCharCode(keyCode)
        const lists = [[motionKeysQt, motionAndEditingKeysOptionsLabels],
                       [internetBrowserKeysQt, internetBrowserOptionsLabels],
                       [mediaKeysQt, mediaPlayerOptionsLabels],
                       [specialKeysQt, specialKeysOptionsLabels],
                       [generateNumLockQtKeys(), generateNumlockButtons()],
                       [generateFunctionQtKeys(), generateFunctionButtons()]]
        for (const [codes, names] of lists) {
            const at = codes.indexOf(keyCode)
            if (at >= 0)
                return names[at]
        }
        return ""
    }
}
