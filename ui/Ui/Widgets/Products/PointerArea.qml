import QtQuick

// A button's pointer area on a product layout: a MouseArea whose `containsMouse` is only ever set
// by the window's hover delivery, which also tells it when the pointer has left.
//
// A MouseArea that is shown (or created hidden and then shown) while hover is on takes itself for
// hovered when the pointer rests inside its rectangle, without the window counting it among its
// hovered items. When it then lies elsewhere by the next frame (a new layout under a resting
// pointer places its tips after it shows them) or under another item that takes the hover (a
// smaller button over it, the application page's shade), the window never tells it that the
// pointer left, and its button stays highlighted. So hover goes on only once the area is shown:
// the area hears of its new visibility before this binding follows it, and the window's next hover
// delivery (the frame after a change of the scene under a resting pointer, or the pointer's next
// move) marks it hovered if the pointer is really on it.
MouseArea {
    hoverEnabled: visible
}
