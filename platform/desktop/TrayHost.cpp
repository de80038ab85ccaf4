/*
 * Runs the tray icon as log lines plus simulated user input. Clicks pass through TrayClickTarget
 * to the sink set by addIcon, and menu choices queued by choose() are handed out one per showMenu,
 * in the order they were queued.
 */
#include "platform/desktop/TrayHost.h"

#include <utility>

namespace platform {

std::string describeTrayMenu(const std::vector<TrayMenuItem>& items)
{
    std::string text;
    for (const TrayMenuItem& item : items) {
        if (!text.empty())
            text += " | ";
        // Items {1, "Open"} and {2, "Quit"} give "1 Open | 2 Quit"; no items give "".
        text += std::to_string(item.id) + " " + item.text;
    }
    return text;
}

void TrayClickTarget::set(TrayIconSink* sink)
{
    std::lock_guard lock(mutex_);
    sink_ = sink;
}

bool TrayClickTarget::click(TrayClick click)
{
    TrayIconSink* sink;
    {
        std::lock_guard lock(mutex_);
        // The sink is read under the lock but called outside it, so a sink that removes the icon
        // from its click does not deadlock.
        sink = sink_;
    }
    if (sink == nullptr)
        return false;
    sink->trayIconClicked(click);
    return true;
}

LoggingTrayHost::LoggingTrayHost(std::function<void(const std::string&)> log) : log_(std::move(log)) {}

bool LoggingTrayHost::addIcon(const std::string& tooltip, TrayIconSink& sink)
{
    {
        std::lock_guard lock(mutex_);
        shown_ = true;
    }
    // A second addIcon replaces the sink, and clicks then go to the latest one.
    target_.set(&sink);
    if (log_)
        log_("Tray icon added: " + tooltip);
    return true;
}

void LoggingTrayHost::removeIcon()
{
    {
        std::lock_guard lock(mutex_);
        // exchange makes a removal when no icon is shown, or a repeated removal, do nothing and
        // log nothing.
        if (!std::exchange(shown_, false))
            return;
    }
    target_.set(nullptr);
    if (log_)
        log_("Tray icon removed");
}

std::uint32_t LoggingTrayHost::showMenu(const std::vector<TrayMenuItem>& items)
{
    // The menu is logged before any choice is taken, so a dismissed menu still shows in the log.
    if (log_)
        log_("Tray menu: " + describeTrayMenu(items));
    std::lock_guard lock(mutex_);
    // With no queued choice the menu counts as dismissed.
    if (choices_.empty())
        return 0;
    const std::uint32_t id = choices_.front();
    choices_.pop_front();
    return id;
}

bool LoggingTrayHost::click(TrayClick click)
{
    return target_.click(click);
}

void LoggingTrayHost::choose(std::uint32_t id)
{
    std::lock_guard lock(mutex_);
    choices_.push_back(id);
}

} // namespace platform
