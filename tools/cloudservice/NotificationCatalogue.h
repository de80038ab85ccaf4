#pragma once
// The notification routes of the web-service stand-in, served from a catalogue a test fills:
//
//   POST /api/notifications-check answers {"result":"success","notifications":[...]} with the
//     catalogue's notifications, in catalogue order, whose "type" is one of the body's
//     "notificationTypesFilter" and whose "platformToApplyNotification" shares a bit with its
//     "platformsFilter", at most "maxCountNotifications" of them. The body is a JSON object,
//     optionally followed by one zero byte; anything else gets 400 {"result":"error"}.
//   GET /files/notificationImage/<name> answers the image stored under that name (the name as
//     the client meant it, after percent-decoding).
//
// Scripted and standing answers of the service still come first (a test scripts failures that
// way). All members may be called from any thread.

#include "tools/cloudservice/WebService.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <mutex>
#include <string>

namespace cloudservice {

class NotificationCatalogue {
public:
    static constexpr const char* kCheckPath = "/api/notifications-check";
    static constexpr const char* kImagePath = "/files/notificationImage/";

    // Installs the routes on `service`; images are kept as files in `imageFolder` (which must
    // exist). The service calls the catalogue from its threads: stop it before the catalogue goes.
    NotificationCatalogue(WebService& service, std::string imageFolder);

    // Replaces the catalogue: a JSON array of notification objects, served as they stand.
    void setNotifications(nlohmann::json notifications);
    // Serves `bytes` as the image `name`.
    void addImage(const std::string& name, const std::string& bytes);

private:
    Answer answerCheck(const RecordedRequest& request) const;

    WebService& service_;
    const std::string imageFolder_;
    mutable std::mutex mutex_;
    nlohmann::json notifications_ = nlohmann::json::array();
    std::size_t images_ = 0;
};

} // namespace cloudservice
