#include "executive/watcher/ForegroundWatcher.h"

#include "executive/registry/VLExecutive.h"

namespace VelmoraGeneric {
namespace {

std::string cut(std::string text)
{
    if (text.size() > ForegroundWatcher::kMaxText)
        text.resize(ForegroundWatcher::kMaxText);
    return text;
}

} // namespace

ForegroundWatcher::ForegroundWatcher(VLExecutive& executive, platform::ForegroundProbe& probe,
                                     platform::Sleeper& sleeper, WatcherFlags& flags)
    : executive_(executive), probe_(probe), sleeper_(sleeper), flags_(flags)
{
}

ForegroundWatcher::~ForegroundWatcher()
{
    stop();
}

bool ForegroundWatcher::start()
{
    std::lock_guard lock(threadMutex_);
    if (flags_.running.exchange(true))
        return false;
    if (thread_.joinable())
        thread_.join();
    thread_ = std::thread([this] { run(); });
    return true;
}

void ForegroundWatcher::stop()
{
    std::lock_guard lock(threadMutex_);
    flags_.running = false;
    sleeper_.wake();
    if (thread_.joinable())
        thread_.join();
}

void ForegroundWatcher::run()
{
    // The running flag was set by start(); setting it here could undo a stop() made meanwhile.
    lastWindow_ = 0;
    lastPath_.clear();
    seenResets_ = executive_.contextResets();
    for (;;) {
        if (!flags_.resumeInProgress) {
            if (!flags_.running || executive_.deviceCount() == 0)
                break;
        }
        sleeper_.sleepFor(kPeriod);
        if ((!flags_.running && !flags_.resumeInProgress) || executive_.isShuttingDown())
            break;
        executive_.retryHeldSessions();
        tick();
    }
    flags_.running = false;
}

bool ForegroundWatcher::tick()
{
    // Read before the look: a reset that ends after this is seen at the next tick, and one seen
    // here is over, so the profile applied below comes after it.
    const std::uint64_t resets = executive_.contextResets();
    if (resets != seenResets_) {
        seenResets_ = resets;
        lastWindow_ = 0;
        lastPath_.clear();
    }

    const platform::WindowId root = probe_.foregroundRootWindow();
    if (root == 0) {
        lastPath_.clear();
        if (lastWindow_ == 0)
            return false;
        lastWindow_ = 0;
        executive_.applyContextToAll({}, {});
        return true;
    }
    std::string path = cut(probe_.programPath(root));
    if (root == lastWindow_ && path == lastPath_)
        return false;
    lastWindow_ = root;
    lastPath_ = std::move(path);
    executive_.applyContextToAll(cut(probe_.windowTitle(root)), lastPath_);
    return true;
}

} // namespace VelmoraGeneric
