#pragma once
// Every button action class by its action type.

#include "executive/actions/KeyListActions.h"
#include "executive/actions/MouseButtonActions.h"

#include <memory>

// A new prototype of the class that performs `type` (a press action with the constructor's
// values; the click classes take `softwareClick`), or null when no class performs it: the wheel
// types, the types without an action and those whose classes carry data of their own.
std::unique_ptr<WindowsAction> makeButtonAction(ActionType type, bool softwareClick);
