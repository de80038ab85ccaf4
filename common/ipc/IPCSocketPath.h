#pragma once
// Where the executive listens and the configuration program connects: the socket file
// "vlmlisten" in the user's private runtime folder. Both ends build the path here.

#include <string>

inline constexpr char kIPCSocketName[] = "vlmlisten";

// "<folder>/vlmlisten", or "" when that path with its terminating zero does not fit a local
// socket address (108 bytes).
std::string ipcSocketPathIn(const std::string& folder);

// The socket file in the runtime folder; "" when there is no private runtime folder or the
// path does not fit.
std::string ipcSocketPath();
