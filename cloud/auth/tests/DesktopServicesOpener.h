#pragma once
// The sign-in's URL opener in the tests that play the browser: each page goes to
// QDesktopServices, where a living TestBrowser (SignInTestSupport.h) takes it, and its opener has
// then ended well. Without one (the offscreen platform opens nothing), or while `noBrowser` is set,
// no opener starts, as on a desktop without a URL handler.

#include "platform/desktop/UrlOpener.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QUrl>

#include <atomic>
#include <cerrno>

namespace signintest {

class DesktopServicesOpener final : public platform::UrlOpener {
public:
    int open(const std::string& url) override
    {
        if (noBrowser)
            return ENOENT;
        return QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode)) ? 0
                                                                                                              : ENOENT;
    }
    int openWatched(const std::string& url, Ended ended) override
    {
        const int error = open(url);
        if (error == 0 && ended)
            ended(0);
        return error;
    }

    std::atomic<bool> noBrowser {false};
};

} // namespace signintest
