#pragma once
// An item that keeps the rest of a click from what lies under a closed window. A pop-up window
// that closes on a click (a ready action's row, "Apply", a close icon) leaves the window's
// content under the pointer, and a double click's second press would reach it: a tip there
// opens another window. After absorbRestOfClick() the next press is swallowed, with its double
// click, its moves and its release, when Qt makes it a double click of the click being handled
// (Qt marks such a press before delivering it, and sends the double-click event right after).
// Any other press passes as it came and ends the shield's watch: a click of its own is never
// held back, lost or reordered.
//
// It watches the mouse events of the window it is shown in (an event filter on that window),
// wherever in the window they go; the item itself takes no input and draws nothing.

#include "ui/qml/WindowEventWatcher.h"

class ClickShield : public WindowEventWatcher {
    Q_OBJECT
    // The next press is swallowed if it continues the click.
    Q_PROPERTY(bool armed READ armed NOTIFY armedChanged)
    // Presses swallowed so far.
    Q_PROPERTY(int absorbedPresses READ absorbedPresses NOTIFY absorbedPressesChanged)

public:
    explicit ClickShield(QQuickItem* parent = nullptr);

    // Called while the click that closes a window is handled (on its press or its release).
    Q_INVOKABLE void absorbRestOfClick();

    bool armed() const { return armed_; }
    int absorbedPresses() const { return absorbedPresses_; }

signals:
    void armedChanged();
    void absorbedPressesChanged();

protected:
    void watchedWindowChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setArmed(bool armed);

    bool armed_ = false;
    bool swallowing_ = false; // a press was swallowed: its double click, moves and release go too
    int absorbedPresses_ = 0;
};
