#include "platform/desktop/UrlOpener.h"

#include "platform/process/ProcessRunner.h"

#include <cerrno>
#include <utility>

namespace platform {

PosixUrlOpener::PosixUrlOpener(ProcessLauncher& launcher, std::string handler)
    : launcher_(launcher), handler_(std::move(handler))
{
}

int PosixUrlOpener::open(const std::string& url)
{
    if (url.empty() || url.front() == '-')
        return EINVAL;
    int error = 0;
    const std::string program = PosixProcessRunner::resolve(handler_, error);
    if (program.empty())
        return error != 0 ? error : ENOENT;
    return launcher_.launchDetached(program, {url}, {});
}

} // namespace platform
