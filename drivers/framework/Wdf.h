#pragma once
// The driver framework as drivers use it.

#include "drivers/framework/Device.h"
#include "drivers/framework/Driver.h"
#include "drivers/framework/IoQueue.h"
#include "drivers/framework/IoTarget.h"
#include "drivers/framework/Memory.h"
#include "drivers/framework/Object.h"
#include "drivers/framework/Request.h"
#include "drivers/framework/SpinLock.h"
#include "drivers/framework/System.h"
#include "drivers/framework/Timer.h"
#include "drivers/framework/WdfTypes.h"
