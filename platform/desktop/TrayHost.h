#pragma once
// The icon in the notification area and its popup menu, in place of Shell_NotifyIcon, the icon's
// callback message and TrackPopupMenu (TPM_RETURNCMD). There is no notification area here: the
// icon and every menu are written to the log, and the clicks and menu choices a user would make
// are made by calling the host (a test, or the program on a person's request).

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// What the user did with the mouse on the icon, as the icon's callback message tells it.
enum class TrayClick {
    LeftUp,          // WM_LBUTTONUP
    RightUp,         // WM_RBUTTONUP
    LeftDoubleClick, // WM_LBUTTONDBLCLK
    Other,           // any other mouse message
};

class TrayIconSink {
public:
    virtual ~TrayIconSink() = default;
    // A click on the icon; on the caller's thread.
    virtual void trayIconClicked(TrayClick click) = 0;
};

struct TrayMenuItem {
    std::uint32_t id = 0; // what showMenu returns when the item is chosen; not 0
    std::string text;
    friend bool operator==(const TrayMenuItem&, const TrayMenuItem&) = default;
};

class TrayHost {
public:
    virtual ~TrayHost() = default;

    // Shows the icon with `tooltip`; clicks go to `sink` until removeIcon. False when the icon
    // cannot be shown (its image cannot be loaded).
    virtual bool addIcon(const std::string& tooltip, TrayIconSink& sink) = 0;
    virtual void removeIcon() = 0;
    // Shows a popup menu at the pointer and waits for the user: the chosen item's id, or 0 when
    // the menu was dismissed.
    virtual std::uint32_t showMenu(const std::vector<TrayMenuItem>& items) = 0;
};

// Where the icon's clicks go while it is shown; clicks come from any thread.
class TrayClickTarget {
public:
    void set(TrayIconSink* sink);
    // Passes the click to the sink; false when no icon is shown.
    bool click(TrayClick click);

private:
    std::mutex mutex_;
    TrayIconSink* sink_ = nullptr;
};

// Logs "Tray icon added: <tooltip>", "Tray icon removed" and each menu as "Tray menu: <id> <text> |
// ..." through `log`. click() passes a click to the icon's sink; each menu takes the next choice
// given with choose() (0, dismissed, when none is waiting).
class LoggingTrayHost final : public TrayHost {
public:
    explicit LoggingTrayHost(std::function<void(const std::string&)> log);

    bool addIcon(const std::string& tooltip, TrayIconSink& sink) override;
    void removeIcon() override;
    std::uint32_t showMenu(const std::vector<TrayMenuItem>& items) override;

    // A click on the icon; false when no icon is shown.
    bool click(TrayClick click);
    // The choice the next menu returns.
    void choose(std::uint32_t id);

private:
    std::function<void(const std::string&)> log_;
    TrayClickTarget target_;
    std::mutex mutex_;
    bool shown_ = false;
    std::deque<std::uint32_t> choices_;
};

// The menu as one line: "<id> <text> | <id> <text> ...".
std::string describeTrayMenu(const std::vector<TrayMenuItem>& items);

} // namespace platform
