#pragma once
// One button of one device as the views show and edit it. The device controller makes one per
// button of its model for the program it shows, as the button's Qt child, and gives it the
// button's applied action. Editing (the edit copy, applying and resetting, the main action
// values) builds on these two records.
//
// Lives on the interface thread; takes no locks.

#include "common/preferences/ActionPreference.h"

#include <QObject>

class DeviceButtonController : public QObject {
    Q_OBJECT

public:
    // The "none" main action value of each device kind: what the action marker holds while no
    // custom action is being chosen.
    static constexpr int kMouseNoneAction = 29;
    static constexpr int kKeyboardNoneAction = 72;
    static constexpr int kTouchpadNoneAction = 72;

    // The parent is the owning device controller, whose kind (keyboard, touchpad, else mouse)
    // decides the marker; both records start as default records.
    explicit DeviceButtonController(QObject* parent = nullptr);

    // The applied action becomes a copy of `action`; no signal.
    void setCurrentAction(const ActionPreference& action);
    const ActionPreference& currentAction() const { return applied_; }
    int actionMarker() const { return actionMarker_; }

private:
    ActionPreference applied_; // what the store holds for this button and program, or the default
    ActionPreference edit_;    // the action being edited
    int actionMarker_;         // the kind's custom value while the custom entry is chosen, else its none value
};
