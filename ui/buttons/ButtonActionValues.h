#pragma once
// The main action values of a button: one list per device kind (the mice's, with the scroll
// wheel's own list on that button, the keyboards' and the touchpad's), their rows as data, how a
// button's record reads as a value, and which records count as custom actions, that is, actions
// the plain list cannot show. The values are the enumerations DeviceButtonController declares for
// the views, whose label lists they index.

#include "ui/buttons/MainActionTable.h"

class ActionPreference;

namespace buttonactions {

enum class DeviceKind { Mouse, Keyboard, Touchpad };

const MainActionTable& mouseTable();
const MainActionTable& scrollWheelTable();
const MainActionTable& keyboardTable();
const MainActionTable& touchpadTable();

// The list a record of this kind is written and read with: on a mouse, the scroll wheel's for a
// record of the wheel button.
const MainActionTable& tableFor(DeviceKind kind, const ActionPreference& record);

// The marker values of a kind (29 mouse, 72 keyboard and touchpad; custom 24, 62, 67).
int noneValue(DeviceKind kind);
int customValue(DeviceKind kind);

// The record as a value of its kind's list.
int readValue(DeviceKind kind, const ActionPreference& record);
// Applies the row of `value` to the record and the marker.
void writeValue(DeviceKind kind, int value, ActionPreference& record, int& marker);

// Whether the plain list cannot show the record: modifiers that no row carries, key presses,
// programs, scrolling and, on mice, any repetition other than the default one.
//   keyboard: any click type (1 to 5), or a value from the custom value on;
//   touchpad: a click type 2 to 5 with a modifier, a click with several modifiers or the Windows
//             key alone, or a value from the custom value on;
//   mouse:    never on the scroll wheel; otherwise a repetition other than the default, then as
//             the touchpad for the click types, or a value from 25 to 28.
bool isCustomAction(DeviceKind kind, const ActionPreference& record);

} // namespace buttonactions
