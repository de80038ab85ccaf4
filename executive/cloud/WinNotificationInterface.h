#pragma once
// The executive's toasts: the front end that names the program to the toast kit and shows the
// update toast and the notification toasts, and the handler of a toast's click.
//
// A click on the update toast starts the configuration program (an absolute path, an argument
// vector) on its update hand-over; a click on a notification toast opens the notification's link
// with the user's default handler, but only an http or https link, and always as one argument:
// the link comes from the web service.

#include "platform/process/ProcessLauncher.h"
#include "platform/desktop/ToastSink.h"
#include "platform/desktop/UrlOpener.h"

#include <memory>
#include <mutex>
#include <string>

namespace VelmoraGeneric {

// What the toasts run on; every pointer must be set.
struct ToastServices {
    platform::ToastSink* sink = nullptr;
    platform::UrlOpener* urls = nullptr;
    platform::ProcessLauncher* launcher = nullptr;
    // The configuration program: an absolute path, started in its own folder.
    std::string uiProgram;
};

enum class ToastKind : int {
    Update = 0,       // a newer software version
    Notification = 1, // one of the maker's notifications
};

class WinToastHandler final : public platform::ToastHandler {
public:
    static constexpr const char* kUpdateArgument = "-updateDriver";

    WinToastHandler(ToastKind kind, std::string link, const ToastServices& services);

    void toastActivated() override;

    // Whether `link` is an http or https URL (the scheme in any letter case) that names a host.
    static bool isWebLink(const std::string& link);

private:
    const ToastKind kind_;
    const std::string link_;
    const ToastServices& services_;
};

class WinNotificationInterface {
public:
    static constexpr const char* kApplicationName = "Velmora Personalization App";
    static constexpr const char* kCompany = "Velmora Labs";
    static constexpr const char* kProduct = "Velmora Personalization App";
    static constexpr const char* kSubProduct = "Velmora Personalization App";
    static constexpr const char* kVersion = "20230725";
    static constexpr const char* kTitleSuffix = " - Velmora";

    explicit WinNotificationInterface(ToastServices services);
    virtual ~WinNotificationInterface() = default;
    WinNotificationInterface(const WinNotificationInterface&) = delete;
    WinNotificationInterface& operator=(const WinNotificationInterface&) = delete;

    // Names the program to the kit and initialises it, once; a failure is logged ('E', with the
    // kit's code) and the kit then refuses every toast. showNotification does it when it was not
    // done yet.
    void setUp();

    // Shows one toast: `title` followed by " - Velmora", `secondLine`, and the image at
    // `imagePath` ("" for none) beside the text or, with `hero`, as the hero image. True when the
    // kit accepted it.
    virtual bool showNotification(std::string title, ToastKind kind, std::string link, std::string secondLine,
                                  std::string imagePath, bool hero);

private:
    const ToastServices services_;
    std::once_flag setUp_;
};

// The toasts of the program: the journal toast kit of the runtime folder, the desktop's URL
// handler and the system's process launcher, for the configuration program at `uiProgram`.
class SystemToasts {
public:
    explicit SystemToasts(std::string uiProgram);
    WinNotificationInterface& frontEnd() { return *frontEnd_; }

private:
    platform::JournalToastSink sink_;
    platform::PosixUrlOpener urls_;
    std::unique_ptr<WinNotificationInterface> frontEnd_;
};

} // namespace VelmoraGeneric
