import QtQuick
import "../../Themes"
import "../../Localization"
import ".."

// The main window's yes/no question. "Yes" calls `yesCallBack` when set, "No" `noCallBack`, and
// then each, like the close icon, calls `hideAction` (the main window's hideYesNoAlert, which
// counts the open requests in `refs`).
AlertFrame {
    id: box

    property string questionText: ""
    property string yesText: Strings.yesLabel
    property string noText: Strings.noLabel
    property var yesCallBack: null
    property var noCallBack: null
    property bool hasCloseButton: true
    property int refs: 0
    property var hideAction: null

    readonly property int buttonLines: Math.max(yesText.split("<br>").length, noText.split("<br>").length)
    readonly property real buttonHeight: 30 * buttonLines

    closeIconVisible: hasCloseButton
    panelWidth: 2 * (170 + 10) + 100
    // At least its usual height; a longer question makes the box taller, up to the window's
    // height less 40, where a question longer still is written smaller.
    panelHeight: Math.min(Math.max(24 * 8 + buttonHeight, 40 + questionMeasure.implicitHeight + 30 + buttonHeight + 30),
                          height - 40)
    onCloseClicked: hide()
    // Escape does what the close icon does; a question without one waits for its answer.
    escapeEnabled: true
    escapeAction: hasCloseButton ? null : function() {}

    function resetToDefault() {
        yesCallBack = null
        noCallBack = null
    }

    function hide() {
        if (typeof hideAction === "function")
            hideAction()
    }

    function answer(callback) {
        if (typeof callback === "function")
            callback()
        hide()
    }

    // The question's height at its own size, for the box's height.
    Text {
        id: questionMeasure
        visible: false
        width: question.width
        wrapMode: Text.Wrap
        textFormat: Text.StyledText
        text: box.questionText
        font: question.font
    }
    Text {
        id: question
        objectName: "question"
        anchors.top: parent.top
        anchors.topMargin: 40
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 60
        height: Math.max(0, parent.height - 40 - 30 - box.buttonHeight - 30)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        fontSizeMode: Text.VerticalFit
        minimumPixelSize: 11
        textFormat: Text.StyledText
        text: box.questionText
        color: VelmoraThemesManager.buttonTextColor
        font.family: VelmoraThemesManager.defaultNormalFontFamily
        font.pixelSize: 19
    }

    Row {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 30
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 20

        VelmoraButton {
            objectName: "yesButton"
            width: 170
            height: box.buttonHeight
            btnText: box.yesText
            btnTextSize: 18
            btnFontFamily: VelmoraThemesManager.defaultMediumFontFamily
            onPressed: box.answer(box.yesCallBack)
        }
        VelmoraButton {
            objectName: "noButton"
            width: 170
            height: box.buttonHeight
            btnText: box.noText
            btnTextSize: 18
            btnFontFamily: VelmoraThemesManager.defaultMediumFontFamily
            onPressed: box.answer(box.noCallBack)
        }
    }
}
