import QtQuick
import QtQuick.Controls.Basic

// A vertical scroll bar for `flickable` that stands whenever its content goes on past its edge,
// so that content out of sight is seen to be there, and is gone when everything fits.
ScrollBar {
    required property Flickable flickable
    readonly property bool overflows: flickable.contentHeight > flickable.height + 1

    policy: overflows ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
}
