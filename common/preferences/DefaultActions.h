#pragma once
// The built-in default actions: what every button of every supported model does as long as the
// user has not bound it to something else.

#include "common/preferences/ActionPreference.h"

#include <map>

// DeviceModel -> DeviceButton -> the built-in default action (15 models, 130 actions). Built on
// first use and only read afterwards; read it through ActionPreference::defaultFor.
const std::map<int, std::map<int, ActionPreference>>& defaultActionsByModel();
