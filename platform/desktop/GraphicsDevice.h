#pragma once
// Whether the machine has a graphics processor that the window system's OpenGL can draw with.

#include <string>

namespace platform {

// True when `folder` (the kernel's DRM device folder) holds a render node, "renderD<number>",
// that this user may open for reading and writing. Without one, OpenGL runs on the CPU through
// the driver's software rasteriser.
bool hasGraphicsProcessor(const std::string& folder = "/dev/dri");

} // namespace platform
