import QtQuick
import QtQuick.Controls.Basic
import "../../Themes"

// The action list of the action windows: one 24-high row per label, indexed as the label list.
// A row shows a check mark column (the mark on `currentRow`) and its label without line breaks;
// an empty label is a separator line that can't be clicked. A click on any other row emits
// `rowClicked` with its index; the window decides what the row does.
//
// The list is as wide as its widest label in the bold font of the current row, whichever rows are
// in view, so the panel keeps its width from one opening to the next. When the rows do not fit, a
// scroll bar stays shown beside them; `showCurrentRow()` scrolls the current row into view. At
// rest the list shows whole rows only (its owner makes it a whole number of rows high, and it
// settles on a row's edge after a flick, a wheel turn or a drag of its scroll bar), so the
// keyboard's frame is never cut at its edges.
// From the keyboard: Tab reaches the list, the arrow keys move a framed row (separators are
// skipped) and Return, Enter or Space choose it.
ListView {
    id: list

    property var labels: []
    property int currentRow: -1
    readonly property real rowHeight: 24
    readonly property real scrollBarWidth: 8
    readonly property real textWidth: Math.max(185, widest + 14 + 5 + 10)
    readonly property real rowWidth: textWidth + scrollBarWidth + 4
    readonly property real widest: {
        let widest = 0
        const count = labels ? labels.length : 0
        for (let row = 0; row < count; ++row)
            widest = Math.max(widest, boldMetrics.advanceWidth(labelAt(row)))
        return Math.ceil(widest)
    }
    readonly property bool overflows: contentHeight > height

    signal rowClicked(int row)

    function labelAt(row) {
        return labels && row >= 0 && row < labels.length ? String(labels[row]).replace(/<br>/g, "") : ""
    }
    function isSeparator(row) {
        return labelAt(row) === ""
    }
    // The keyboard's row starts on the current row, and the view shows it.
    function showCurrentRow() {
        const count = labels ? labels.length : 0
        currentIndex = currentRow >= 0 && currentRow < count ? currentRow : nextRow(-1, 1)
        if (currentIndex >= 0)
            positionViewAtIndex(currentIndex, ListView.Contain)
    }
    // The next row from `row` in `step`'s direction that is not a separator; `row` when none is.
    function nextRow(row, step) {
        const count = labels ? labels.length : 0
        for (let next = row + step; next >= 0 && next < count; next += step) {
            if (!isSeparator(next))
                return next
        }
        return row
    }
    function moveKeyboardRow(step) {
        currentIndex = nextRow(currentIndex, step)
        positionViewAtIndex(currentIndex, ListView.Contain)
    }
    // Moves the view to the nearest row's edge.
    function settleOnRow() {
        const last = Math.max(0, contentHeight - height)
        contentY = originY + Math.min(last, Math.max(0, Math.round((contentY - originY) / rowHeight) * rowHeight))
    }

    implicitWidth: rowWidth
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    snapMode: ListView.SnapToItem
    model: labels ? labels.length : 0
    activeFocusOnTab: true
    keyNavigationEnabled: false
    highlightFollowsCurrentItem: true
    highlightMoveDuration: 0
    ScrollBar.vertical: ScrollBar {
        objectName: "actionScrollBar"
        width: list.scrollBarWidth
        policy: list.overflows ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        onPressedChanged: if (!pressed) list.settleOnRow()
    }

    Keys.onUpPressed: moveKeyboardRow(-1)
    Keys.onDownPressed: moveKeyboardRow(1)
    Keys.onReturnPressed: if (currentIndex >= 0) rowClicked(currentIndex)
    Keys.onEnterPressed: if (currentIndex >= 0) rowClicked(currentIndex)
    Keys.onSpacePressed: if (currentIndex >= 0) rowClicked(currentIndex)

    FontMetrics {
        id: boldMetrics
        font.family: VelmoraThemesManager.defaultMediumFontFamily
        font.pixelSize: 12
    }

    // The keyboard's row, framed while the list has the focus.
    highlight: Rectangle {
        objectName: "keyboardRow"
        visible: list.activeFocus
        color: "transparent"
        radius: 4
        border.width: 1
        border.color: VelmoraThemesManager.subtitleColor
    }

    delegate: Item {
        id: row

        required property int index
        readonly property string label: list.labelAt(index)
        readonly property bool separator: label === ""
        readonly property bool current: index === list.currentRow

        objectName: "actionRow" + index
        width: list.textWidth
        height: list.rowHeight

        Image {
            id: mark
            x: 2
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            sourceSize: Qt.size(width, height)
            fillMode: Image.PreserveAspectFit
            visible: row.current && !row.separator
            source: VelmoraThemesManager.checkMarkNoBorderIcon
        }
        Text {
            id: text
            anchors.left: mark.right
            anchors.leftMargin: 5
            anchors.verticalCenter: parent.verticalCenter
            visible: !row.separator
            text: row.label
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.family: row.current ? VelmoraThemesManager.defaultMediumFontFamily : VelmoraThemesManager.defaultNormalFontFamily
            color: row.current ? VelmoraThemesManager.selectedTextColor : VelmoraThemesManager.buttonTextColor
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 1
            visible: row.separator
            color: VelmoraThemesManager.sliderBackgroundColor
        }
        MouseArea {
            anchors.fill: parent
            enabled: !row.separator
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                list.currentIndex = row.index
                list.forceActiveFocus()
                list.rowClicked(row.index)
            }
        }
    }
}
