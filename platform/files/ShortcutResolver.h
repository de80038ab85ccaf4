#pragma once
// Resolving a start-menu shortcut to the path of the program or file it points to.

#include "platform/errors/HResult.h"

#include <string>

namespace platform {

class ShortcutResolver {
public:
    virtual ~ShortcutResolver() = default;

    // Resolves the shortcut at `shortcutPath`. On success returns S_OK and sets `target` to the
    // path it points to; on failure returns the failing step's code and leaves `target` unchanged.
    virtual HRESULT resolve(const std::string& shortcutPath, std::string& target) = 0;
};

// Shortcuts on this system are symbolic links and desktop-entry files:
// - a symbolic link resolves to its target (a relative target is taken from the link's folder);
// - a desktop entry of type Link resolves to the local path of its "file://" URL;
// - a desktop entry of type Application resolves to its TryExec program, else to the program
//   of its Exec line, looked up in PATH when it is not an absolute path.
// A missing file gives the file-not-found code, a file that is neither gives E_FAIL, a shortcut
// without a usable local target E_FAIL, and an empty path or one with a NUL byte E_INVALIDARG.
class PosixShortcutResolver final : public ShortcutResolver {
public:
    HRESULT resolve(const std::string& shortcutPath, std::string& target) override;
};

// The resolver the programs use.
ShortcutResolver& systemShortcutResolver();

} // namespace platform
