/*
 * Reads an absolute path from an environment variable, trimming trailing slashes but keeping a
 * lone root.
 */
#include "platform/files/Environment.h"

#include <cstdlib>

namespace platform {

std::string absolutePathFromEnv(const char* name)
{
    const char* v = std::getenv(name);
    if (!v || v[0] != '/')
        return {};
    std::string path(v);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace platform
