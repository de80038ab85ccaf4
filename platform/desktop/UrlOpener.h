#pragma once
// Opening a web link with the user's default handler, as the shell opens a URL.

#include "platform/process/ProcessLauncher.h"

#include <string>

namespace platform {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Opens `url`, which reaches the handler as one argument whatever it holds. 0 once the
    // handler runs, else the error number (EINVAL for an empty URL or one that begins with "-",
    // which a handler would read as an option).
    virtual int open(const std::string& url) = 0;
};

// Starts the desktop's URL handler, "xdg-open" (looked up in the system's program folders only,
// never in the search path), with the URL as its one argument, detached, through the process
// launcher: no shell sees the URL. ENOENT when the handler is not installed.
class PosixUrlOpener final : public UrlOpener {
public:
    // `handler`: the handler's bare name, or an absolute path.
    explicit PosixUrlOpener(ProcessLauncher& launcher = systemProcessLauncher(), std::string handler = "xdg-open");
    int open(const std::string& url) override;

private:
    ProcessLauncher& launcher_;
    const std::string handler_;
};

} // namespace platform
