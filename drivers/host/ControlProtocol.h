#pragma once
// The driver host's control socket, through which the device simulator (and tests) drive the
// simulated devices. Text lines: each request is one line of at most kMaxControlLine bytes ended
// by "\n"; each answer is zero or more lines of output followed by "ok" or "error: <reason>".
// An over-long line is answered with an error and ends the connection.
//
//   list                                   one line per device: name, driver, state, paths
//   plug NAME | unplug NAME
//   press NAME SLOT | release NAME SLOT | click NAME SLOT
//   wheel NAME STEPS                       tilt NAME left|right|center      move NAME DX DY
//   status NAME [battery=N] [firmware=MAJOR.MINOR] [dpi=N] [announce=N] [model=N]
//   report NAME BYTES...                   a raw input report in hexadecimal ("01 00 05" or "010005")
//   keys NAME PACKET...                    raw keyboard packets: make:0x1e, break:e0:0x5b, ...
//   record NAME BYTES...                   a raw 57-byte record (wired devices)
//   config NAME                            the configuration the driver holds
//   commands NAME                          the device commands its HID interface received
//   help
//
// Input commands answer with what reached the system ("system 01 00 ..."); numbers are decimal
// or "0x" hexadecimal.

#include <cstddef>
#include <optional>
#include <string>

namespace driverhost {

constexpr std::size_t kMaxControlLine = 4096;
constexpr const char* kControlSocketName = "vlmsim";
constexpr const char* kAnswerOk = "ok";
constexpr const char* kAnswerErrorPrefix = "error: ";

// "vlmsim" in the session's runtime folder; nothing when there is no private runtime folder.
std::optional<std::string> defaultControlSocketPath();

} // namespace driverhost
