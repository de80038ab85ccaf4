#pragma once
// Who a process that opens a published device is, to the device's security descriptor: root
// counts as the system and an administrator ("SY", "BA"), the user whose session the host
// serves as the interactive user ("IU"); everyone else only as Everyone and Authenticated Users.

#include "drivers/framework/SecurityDescriptor.h"

#include <sys/types.h>

namespace driverhost {

inline wdf::AccessToken accessTokenFor(uid_t peer, uid_t sessionUser)
{
    wdf::AccessToken token;
    token.system = peer == 0;
    token.administrator = peer == 0;
    token.interactive = peer == sessionUser;
    return token;
}

// The descriptor of the host's own simulated devices (the wired raw device and the HID
// interfaces): the one the filter drivers give their raw children.
const wdf::SecurityDescriptor& simulatedDeviceSecurity();

} // namespace driverhost
