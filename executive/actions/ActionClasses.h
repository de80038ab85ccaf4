#pragma once
// Every button action class by its action type.

#include "executive/actions/KeyListActions.h"
#include "executive/actions/MouseButtonActions.h"

#include <memory>

// A new prototype of the class that performs `type`: a press action with the constructor's
// values (repeat count 1, no delays, no modifiers; the click classes take `softwareClick`). Null
// when no class here performs it: the wheel types, the types without an action and those whose
// classes carry data of their own or call system services. Which devices take a DisabledAction
// (type 0) is the caller's choice.
std::unique_ptr<WindowsAction> makeButtonAction(ActionType type, bool softwareClick);
