#pragma once
// The private per-user folder of the running session, for the local socket, named locks and the
// device bus.

#include <optional>
#include <string>

namespace platform {

// $XDG_RUNTIME_DIR when it is an absolute path to a folder owned by the user with no access for
// anyone else; otherwise "velmora-<uid>" in the system's temporary folder ($TMPDIR, else /tmp),
// created with mode 0700 when missing. That folder is refused (nullopt) unless it is a real
// folder (not a link) owned by the user with no access for anyone else, so no other user can
// place or watch files in it.
std::optional<std::string> runtimeFolder();

} // namespace platform
