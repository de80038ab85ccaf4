#pragma once
// The main action values of a macro step: one list per device kind (the mice's, the keyboards'
// and the touchpad's), their rows as data, how a step's record reads as a value, which steps count
// as custom actions, and the rows of the wait-time list. The values are the enumerations
// MacroGroupActionController declares for the views, whose label lists they index.

#include "ui/buttons/ButtonActionValues.h"
#include "ui/buttons/MainActionTable.h"

class ActionPreference;

namespace macroactions {

using buttonactions::DeviceKind;

// The kind of a macro's family: 5 keyboard, 3 touchpad, anything else mouse.
DeviceKind kindOfDeviceType(int deviceType);

const MainActionTable& mouseTable();
const MainActionTable& keyboardTable();
const MainActionTable& touchpadTable();
const MainActionTable& tableFor(DeviceKind kind);

// The marker values of a kind: none 26, 66, 69; custom 21, 56, 64.
int noneValue(DeviceKind kind);
int customValue(DeviceKind kind);

// The record as a value of its kind's list: a keyboard's click whatever its modifiers is the left
// click; a mouse's or touchpad's click is the shift, control or alt click with exactly that one
// flag, else the primary click; a type no row writes is the none value.
int readValue(DeviceKind kind, const ActionPreference& record);
// Applies the row of `value` (a value without a row counts as the none value) to the record and
// the marker; true when that counts as a change.
bool writeValue(DeviceKind kind, int value, ActionPreference& record, int& marker);

// Whether the plain list cannot show the step:
//   keyboard, touchpad: the marker is the custom or the none value, that is always;
//   mouse: only a step with the repetition a cleared action has (repeat type 2); then a click
//          with modifiers no row carries, or scrolling, a key press or a program.
bool isCustomAction(DeviceKind kind, const ActionPreference& record, int marker);

// The wait-time list: 19 rows, a separator after every three wait times (rows 1, 5, 9, 13, 17).
inline constexpr int kWaitRows = 19;
// The row of a wait index (0 to 13); 0 for 0 and for 14, the index of a step whose timing is no
// wait time.
int waitRowOfIndex(int waitIndex);
// The wait index of a row: 0 up to row 1, a separator the index of the row above it; rows beyond
// the list give indexes above 13, which a record ignores.
int waitIndexOfRow(int row);

} // namespace macroactions
