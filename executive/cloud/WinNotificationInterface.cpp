/*
 * Shows the executive's toasts through a toast kit and acts on their clicks. The front end sets
 * the kit up once. It then builds each toast and gives the kit a handler that carries the toast's
 * kind, its link and a reference to the front end's services. On a click, the handler starts the
 * configuration program for an update toast, or opens the link of any other toast when isWebLink
 * accepts it. SystemToasts joins the front end to the journal kit, the URL opener and the system
 * launcher.
 */
#include "executive/cloud/WinNotificationInterface.h"

#include "common/system/LogManager.h"
#include "common/util/Utilities.h"

#include <string_view>
#include <utility>

namespace VelmoraGeneric {

WinToastHandler::WinToastHandler(ToastKind kind, std::string link, const ToastServices& services)
    : kind_(kind), link_(std::move(link)), services_(services)
{
}

bool WinToastHandler::isWebLink(const std::string& link)
{
    // An http or https link that names a host: the character after "//" begins the host.
    const auto withHost = [&](std::string_view scheme) {
        if (link.size() <= scheme.size() || !iequals(std::string_view(link).substr(0, scheme.size()), scheme))
            return false;
        const char first = link[scheme.size()];
        return first != '/' && first != '?' && first != '#' && first != '@' && first != ':';
    };
    return withHost("http://") || withHost("https://");
}

void WinToastHandler::toastActivated()
{
    if (kind_ == ToastKind::Update) {
        const std::string& program = services_.uiProgram;
        // The folder runs up to and including the last slash: "/opt/a b/ui" gives "/opt/a b/".
        // With no slash, npos + 1 wraps to 0 and the folder is empty.
        const std::string folder = program.substr(0, program.find_last_of('/') + 1);
        const int error = services_.launcher->launchDetached(program, {kUpdateArgument}, folder);
        if (error != 0)
            logMessage('W', "The configuration program could not be started (error %d)\n", error);
        return;
    }
    if (!isWebLink(link_))
        return;
    if (const int error = services_.urls->open(link_); error != 0)
        logMessage('W', "A notification's link could not be opened (error %d)\n", error);
}

WinNotificationInterface::WinNotificationInterface(ToastServices services) : services_(std::move(services)) {}

void WinNotificationInterface::setUp()
{
    std::call_once(setUp_, [this] {
        const std::string id = platform::composeAppUserModelId(kCompany, kProduct, kSubProduct, kVersion);
        if (const int error = services_.sink->initialise(kApplicationName, id); error != 0)
            logMessage('E', "Failed to initialize the toast kit :%d\n", error);
    });
}

bool WinNotificationInterface::showNotification(std::string title, ToastKind kind, std::string link,
                                                std::string secondLine, std::string imagePath, bool hero)
{
    setUp();
    platform::Toast toast;
    toast.firstLine = std::move(title) + kTitleSuffix;
    toast.secondLine = std::move(secondLine);
    toast.imagePath = std::move(imagePath);
    // Asking for a hero without an image gives a plain toast.
    toast.hero = hero && !toast.imagePath.empty();
    toast.longDuration = true;
    // The handler refers to services_, so this front end must outlive the toasts it shows; the
    // kit's negative results count as refused.
    return services_.sink->show(toast, std::make_unique<WinToastHandler>(kind, std::move(link), services_)) >= 0;
}

// sink_ and urls_ are declared before frontEnd_, so the pointers handed over name members already
// built, and the front end is destroyed before them.
SystemToasts::SystemToasts(std::string uiProgram)
    : sink_(platform::toastJournalPath(), [](char level, const std::string& text) { logMessage(level, "%s\n", text.c_str()); })
    , frontEnd_(std::make_unique<WinNotificationInterface>(
          ToastServices {&sink_, &urls_, &platform::systemProcessLauncher(), std::move(uiProgram)}))
{
}

} // namespace VelmoraGeneric
