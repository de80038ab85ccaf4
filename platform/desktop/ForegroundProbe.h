#pragma once
// The program in front, in place of GetForegroundWindow, GetAncestor (GA_ROOTOWNER),
// GetWindowThreadProcessId with OpenProcess and QueryFullProcessImageName, and GetWindowText.
// A headless session has no foreground window, so here the window in front is whatever a small
// file in the runtime folder says; the simulator (or a person) writes it.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A top-level window; 0 is no window.
using WindowId = std::uint64_t;

class ForegroundProbe {
public:
    virtual ~ForegroundProbe() = default;

    // The root owner window of the foreground window; 0 when there is no foreground window or it
    // has no root owner.
    virtual WindowId foregroundRootWindow() = 0;
    // The image path of the program that owns `window`; "" when its process cannot be opened or
    // queried.
    virtual std::string programPath(WindowId window) = 0;
    // The window's title; "" when it cannot be read.
    virtual std::string windowTitle(WindowId window) = 0;
};

// The foreground file: three lines, the window (a decimal number, 0 or anything else for none),
// the program's path and the window's title. A missing or unreadable file is no foreground window.
// Each foregroundRootWindow() reads the file once; programPath and windowTitle answer from that
// reading when they ask about its window (so a tick costs one read), else "".
class FileForegroundProbe final : public ForegroundProbe {
public:
    // Files longer than this are not foreground files: no window.
    static constexpr std::size_t kMaxFileSize = 8192;

    explicit FileForegroundProbe(std::string file);

    WindowId foregroundRootWindow() override;
    std::string programPath(WindowId window) override;
    std::string windowTitle(WindowId window) override;

private:
    std::string file_;
    WindowId window_ = 0;
    std::string path_;
    std::string title_;
};

// "vlmforeground" in the runtime folder; nullopt without a runtime folder.
std::optional<std::string> defaultForegroundFile();

// Writes the foreground file (atomically): `window` 0 is no foreground window. A path or title
// holding a line break is refused (false), as is a failed write.
bool writeForegroundFile(const std::string& file, WindowId window, const std::string& programPath,
                         const std::string& title);

} // namespace platform
