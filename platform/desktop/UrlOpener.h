#pragma once
// Opening a web link with the user's default handler, as the shell opens a URL.

#include "platform/process/ProcessLauncher.h"

#include <string>

namespace platform {

class UrlOpener {
public:
    // How the handler ended: its exit status (0: it handed the URL on), or -1 when a signal ended it.
    using Ended = ProcessLauncher::Ended;

    virtual ~UrlOpener() = default;
    // Opens `url`, which reaches the handler as one argument whatever it holds. 0 once the
    // handler runs, else the error number (EINVAL for an empty URL or one that begins with "-",
    // which a handler would read as an option).
    virtual int open(const std::string& url) = 0;
    // Opens `url` as open() does and watches the handler: once it runs, `ended` is called once,
    // on another thread, when it ends (a handler that finds no program for the URL ends with an
    // error status; one that keeps running is never reported while it runs). Nothing is called
    // when the handler could not be started.
    virtual int openWatched(const std::string& url, Ended ended) = 0;
};

// Starts the desktop's URL handler, "xdg-open" (looked up in the system's program folders only,
// never in the search path), with the URL as its one argument, detached, through the process
// launcher: no shell sees the URL. ENOENT when the handler is not installed.
class PosixUrlOpener final : public UrlOpener {
public:
    // `handler`: the handler's bare name, or an absolute path.
    explicit PosixUrlOpener(ProcessLauncher& launcher = systemProcessLauncher(), std::string handler = "xdg-open");
    int open(const std::string& url) override;
    int openWatched(const std::string& url, Ended ended) override;

private:
    // The handler's file for `url`; "" with `error` set when the URL or the handler is refused.
    std::string handlerFor(const std::string& url, int& error) const;

    ProcessLauncher& launcher_;
    const std::string handler_;
};

} // namespace platform
