#pragma once
// What a window shows where the program has not drawn it yet.

class QColor;
class QWindow;

namespace platform {

// Has the window system fill `window` with `colour` wherever the program has not drawn it yet,
// above all from the moment the window appears until its first frame is drawn. On the X window
// system that is the window's background pixel, which the server paints when it shows the window
// (a window made by Qt has none there, so whatever lay under it shows through: black on most
// screens); elsewhere nothing is done. Makes the native window when it does not exist yet; call
// it before the window is shown.
void setUndrawnWindowColour(QWindow& window, const QColor& colour);

} // namespace platform
