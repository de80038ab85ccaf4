#pragma once
// Reading paths from environment variables.

#include <string>

namespace platform {

// The value of the environment variable `name` when it is an absolute path, without trailing
// separators ("/" stays "/"); empty when the variable is unset, empty or relative.
std::string absolutePathFromEnv(const char* name);

} // namespace platform
