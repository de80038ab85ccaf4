#pragma once
// What the sign-in object is built with. The defaults are the program's: the reply handler on port
// 12345 for at most ten minutes of a browser sign-in, giving each connection five seconds to send
// its request, the desktop's URL handler opening the pages, an account deletion's page counting as
// open once its handler has run three seconds, the token file authTokenPath() protected with the
// user's key file beside it, the system clock and file writer, the process's request manager
// (whose cloud environment also gives the identity server's base URL), and no window to raise.

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

class HttpRequestManager;

namespace platform {
class AtomicFileWriter;
class Clock;
class DataProtector;
class UrlOpener;
} // namespace platform

struct SignInSettings {
    static constexpr quint16 kReplyPort = 12345;
    // How long the reply handler waits for the browser's redirect of a sign-in in the browser.
    static constexpr std::chrono::milliseconds kBrowserFlowTimeout = std::chrono::minutes(10);
    // How long a connection to the reply handler may take to send its request.
    static constexpr std::chrono::milliseconds kReplyRequestTimeout = std::chrono::seconds(5);
    // How long the opener of an account deletion's page may keep running before the page counts as
    // open. A handler that finds no browser gives up well within it.
    static constexpr std::chrono::milliseconds kDeletionPageGrace = std::chrono::seconds(3);

    // The loopback port the browser's redirect comes back to; 0 takes any free port (tests). The
    // identity server accepts only the redirect URI it knows, so the program keeps kReplyPort.
    quint16 replyPort = kReplyPort;
    // After this long without the redirect, a sign-in in the browser counts as abandoned and the
    // reply handler stops listening.
    std::chrono::milliseconds browserFlowTimeout = kBrowserFlowTimeout;
    // A connection to the reply handler that has not sent its whole request head after this long
    // is closed (a browser sends it at once).
    std::chrono::milliseconds replyRequestTimeout = kReplyRequestTimeout;
    // Opens the identity server's pages in the browser and reports how its handler ended; null: the
    // desktop's URL handler, "xdg-open" from the system's program folders (platform::PosixUrlOpener).
    platform::UrlOpener* urlOpener = nullptr;
    // An account deletion signs out here once its page opened: its opener ended well, or is still
    // running after this long.
    std::chrono::milliseconds deletionPageGrace = kDeletionPageGrace;
    // The refresh-token file; authTokenPath() when unset.
    std::optional<std::string> tokenPath;
    // Protects the token file; null: the user's key file beside the token file.
    platform::DataProtector* protector = nullptr;
    // Writes the token file; null: the system's writer.
    platform::AtomicFileWriter* writer = nullptr;
    // Judges the tokens' expiry; null: the system clock.
    platform::Clock* clock = nullptr;
    // Sends the sign-out request and names the identity server; null: HttpRequestManager::instance().
    // Its extra trusted certificates are trusted by the token requests too.
    HttpRequestManager* requests = nullptr;
    // Brings the program's main window to the front once the identity server granted access;
    // nothing when empty.
    std::function<void()> showAppWindow;
};
