/*
 * Resolves the handler program on each call and hands the URL to the launcher as its single
 * argument, either detached or watched.
 */
#include "platform/desktop/UrlOpener.h"

#include "platform/process/ProcessRunner.h"

#include <cerrno>
#include <utility>

namespace platform {

PosixUrlOpener::PosixUrlOpener(ProcessLauncher& launcher, std::string handler)
    : launcher_(launcher), handler_(std::move(handler))
{
}

std::string PosixUrlOpener::handlerFor(const std::string& url, int& error) const
{
    // A leading "-" is refused before anything runs, since the handler would read it as an option.
    if (url.empty() || url.front() == '-') {
        error = EINVAL;
        return {};
    }
    const std::string program = PosixProcessRunner::resolve(handler_, error);
    // resolve may return "" without setting an error; ENOENT then reports the missing handler.
    if (program.empty() && error == 0)
        error = ENOENT;
    return program;
}

int PosixUrlOpener::open(const std::string& url)
{
    int error = 0;
    const std::string program = handlerFor(url, error);
    // Nothing is launched when resolution failed; its error number is returned instead.
    return program.empty() ? error : launcher_.launchDetached(program, {url}, {});
}

int PosixUrlOpener::openWatched(const std::string& url, Ended ended)
{
    int error = 0;
    const std::string program = handlerFor(url, error);
    return program.empty() ? error : launcher_.launchWatched(program, {url}, {}, std::move(ended));
}

} // namespace platform
