/*
 * Delivers arrival and removal notices by watching the bus folder with inotify.
 * registerForAllInterfaces makes sure the folder exists, creates a non-blocking inotify watch and
 * an eventfd, and gives both to a BusWatch. The BusWatch records the entries present into known_
 * before starting its thread, so after construction only that thread touches known_. The thread
 * polls both descriptors and turns path-file events into arrived or removed calls, which update
 * known_ and tell the sink. The destructor sets stop_, signals the eventfd, joins the thread and
 * closes both descriptors.
 */
#include "platform/devices/DeviceNotifications.h"

#include "platform/devices/DeviceBusProtocol.h"
#include "platform/errors/Win32Error.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

// Arrivals are seen when a file is written in place or renamed into the folder, removals when one
// is deleted or renamed out; the self events report the folder itself going away.
constexpr std::uint32_t kWatchedEvents =
    IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF;

// "<name>.path" → "<name>"; empty for any other file.
std::string entryName(const char* file)
{
    // For example "4242-000001.path" gives "4242-000001". Names starting with a dot are rejected,
    // and so is the bare suffix, since the name must be longer than it.
    const std::string name = file;
    const std::string suffix = devicebus::kPathSuffix;
    if (name.size() <= suffix.size() || name[0] == '.' ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return {};
    return name.substr(0, name.size() - suffix.size());
}

class BusWatch final : public DeviceNotificationRegistration {
public:
    BusWatch(std::string folder, DeviceNotificationSink& sink, int inotifyFd, int wakeFd)
        : folder_(std::move(folder)), sink_(sink), inotify_(inotifyFd), wake_(wakeFd)
    {
        // What is there now is known (so its removal can be told) but not announced.
        std::vector<std::string> names;
        // The watch already exists, so an entry that arrives during this snapshot is also reported
        // by an event; arrived then finds the same path and says nothing.
        devicebus::listEntryNames(folder_, names);
        for (const std::string& name : names)
            if (std::optional<devicebus::PathFile> entry = devicebus::readPathFile(folder_, name))
                known_.emplace(name, std::move(*entry));
        thread_ = std::thread([this] { run(); });
    }

    ~BusWatch() override
    {
        // stop_ is set before the eventfd write so the woken thread exits.
        stop_ = true;
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
        thread_.join();
        ::close(inotify_);
        ::close(wake_);
    }

private:
    void run()
    {
        alignas(inotify_event) char buffer[8192];
        pollfd fds[2] = {{inotify_, POLLIN, 0}, {wake_, POLLIN, 0}};
        while (!stop_) {
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            // A wake from the eventfd alone leads back to the stop_ check; the eventfd is never
            // read.
            if (stop_ || !(fds[0].revents & POLLIN))
                continue;
            const ssize_t n = ::read(inotify_, buffer, sizeof buffer);
            if (n <= 0)
                continue;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // Each record is the fixed header followed by len bytes of name.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                // IN_IGNORED comes when the watch itself ends; every known entry is then reported
                // removed.
                if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                    removeAll(); // the bus folder itself went away
                    continue;
                }
                const std::string name = event->len > 0 ? entryName(event->name) : std::string();
                if (name.empty())
                    continue;
                if (event->mask & (IN_MOVED_TO | IN_CLOSE_WRITE))
                    arrived(name);
                else if (event->mask & (IN_DELETE | IN_MOVED_FROM))
                    removed(name);
            }
        }
    }

    // The same name with the same path was told already. A changed path is told as a removal of
    // the old path followed by an arrival of the new one.
    void arrived(const std::string& name)
    {
        std::optional<devicebus::PathFile> entry = devicebus::readPathFile(folder_, name);
        if (!entry)
            return; // gone again already, or not a path file of the bus
        const auto it = known_.find(name);
        if (it != known_.end()) {
            if (it->second.interfacePath == entry->interfacePath)
                return; // told already
            removed(name);
        }
        known_.emplace(name, *entry);
        sink_.deviceInterfaceChanged(
            {DeviceInterfaceNotice::Kind::Arrival, entry->interfaceClass, entry->interfacePath});
    }

    void removed(const std::string& name)
    {
        const auto it = known_.find(name);
        if (it == known_.end())
            return;
        const devicebus::PathFile entry = std::move(it->second);
        known_.erase(it);
        sink_.deviceInterfaceChanged({DeviceInterfaceNotice::Kind::Removal, entry.interfaceClass, entry.interfacePath});
    }

    void removeAll()
    {
        // removed erases the first entry each time, so the loop ends.
        while (!known_.empty())
            removed(known_.begin()->first);
    }

    const std::string folder_;
    DeviceNotificationSink& sink_;
    const int inotify_;
    const int wake_;
    std::atomic<bool> stop_{false};
    std::map<std::string, devicebus::PathFile> known_;
    std::thread thread_;
};

} // namespace

PosixDeviceNotifications::PosixDeviceNotifications(std::string busFolder) : busFolder_(std::move(busFolder)) {}

std::unique_ptr<DeviceNotificationRegistration> PosixDeviceNotifications::registerForAllInterfaces(
    DeviceNotificationSink& sink, std::uint32_t& error)
{
    // Stays the error when the inotify or eventfd setup fails.
    error = ERROR_GEN_FAILURE;
    if (!devicebus::ensureBusFolder(busFolder_)) {
        error = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    const int inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotifyFd < 0)
        return nullptr;
    const int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // IN_ONLYDIR makes the watch fail when the path is not a directory.
    if (wakeFd < 0 || ::inotify_add_watch(inotifyFd, busFolder_.c_str(), kWatchedEvents | IN_ONLYDIR) < 0) {
        ::close(inotifyFd);
        if (wakeFd >= 0)
            ::close(wakeFd);
        return nullptr;
    }
    error = ERROR_SUCCESS;
    return std::make_unique<BusWatch>(busFolder_, sink, inotifyFd, wakeFd);
}

} // namespace platform
