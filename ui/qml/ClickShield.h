#pragma once
// An item that keeps the rest of a click from what lies under a closed window. A pop-up window
// that closes on a click (a ready action's row, "Apply", a close icon) leaves the window's
// content under the pointer, and a double click's second press would reach it: a tip there
// opens another window. After absorbRestOfClick() the next press is swallowed, with its moves
// and its release, when Qt makes it a double click of the click being handled: the double-click
// event Qt sends right after such a press decides. Until that is known the press is held back;
// any other event first delivers it, so a click of its own is never lost or reordered.
//
// It watches the mouse events of the window it is shown in (an event filter on that window),
// wherever in the window they go; the item itself takes no input and draws nothing.

#include <QPointer>
#include <QQuickItem>
#include <memory>

class QMouseEvent;
class QQuickWindow;

class ClickShield : public QQuickItem {
    Q_OBJECT
    // The next press is held back until it is known whether it continues the click.
    Q_PROPERTY(bool armed READ armed NOTIFY armedChanged)
    // Presses swallowed so far.
    Q_PROPERTY(int absorbedPresses READ absorbedPresses NOTIFY absorbedPressesChanged)

public:
    explicit ClickShield(QQuickItem* parent = nullptr);
    ~ClickShield() override;

    // Called while the click that closes a window is handled (on its press or its release).
    Q_INVOKABLE void absorbRestOfClick();

    bool armed() const { return armed_; }
    int absorbedPresses() const { return absorbedPresses_; }

signals:
    void armedChanged();
    void absorbedPressesChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QQuickWindow* window);
    void setArmed(bool armed);
    // Delivers the press held back, as it came.
    void deliverHeldPress();

    QPointer<QQuickWindow> window_;
    bool armed_ = false;
    std::unique_ptr<QMouseEvent> heldPress_;
    bool delivering_ = false; // the held press is being delivered: let it through
    bool swallowing_ = false; // a press was swallowed: its moves and release go too
    int absorbedPresses_ = 0;
};
