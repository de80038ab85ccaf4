#pragma once
// Runs one line of the control protocol (ControlProtocol.h) on the host's devices.

#include <string>

namespace driverhost {

class DriverHost;

// The whole answer to `line`: its output lines and the final "ok" or "error: ..." line, each
// ended by "\n". Takes the host's command lock.
std::string runControlCommand(DriverHost& host, const std::string& line);

} // namespace driverhost
