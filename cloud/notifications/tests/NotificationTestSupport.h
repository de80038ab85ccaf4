#pragma once
// Shared by the notification tests: data folders in a private temporary folder, the web-service
// stand-in with its notification routes, and notifications as the check answers them.

#include "cloud/http/HttpRequestManager.h"
#include "common/system/DataFolders.h"
#include "tools/cloudservice/NotificationCatalogue.h"

#include "CloudTestSupport.h"
#include "TempDataFolders.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>

namespace notiftest {

// A notification of the check's answer: type 1 (a title) unless an image is named.
inline nlohmann::json notificationJson(int id, const std::string& title, const std::string& image = "",
                                       const std::string& checksum = "", int type = 0)
{
    nlohmann::json n{{"id", id},
                     {"type", type != 0 ? type : (image.empty() ? 1 : 3)},
                     {"platformToApplyNotification", 1},
                     {"title", title},
                     {"description", "About " + title},
                     {"urlLink", "https://example.com/" + std::to_string(id)},
                     {"updateTime", "2024-03-05T10:20:30"}};
    if (!image.empty()) {
        n["imageFileName"] = image;
        n["imageChecksum"] = checksum;
    }
    return n;
}

// The names in a folder ("" entries for none).
inline std::set<std::string> folderEntries(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.insert(entry.path().filename().string());
    return names;
}

// The user's data folder in a private temporary folder, and the web-service stand-in with its
// notification routes and a request manager that talks to it.
class NotificationServiceTest : public testing::Test {
protected:
    NotificationServiceTest() { std::filesystem::create_directories(services.dir / "images"); }
    // No request is under way, and the stand-in calls the catalogue no more, once the members go.
    ~NotificationServiceTest() override
    {
        requests.shutdown();
        services.http.stop();
    }

    // The requests the stand-in saw for `path` (or for every path with "").
    std::vector<cloudtest::RecordedRequest> requestsTo(const std::string& path) const
    {
        std::vector<cloudtest::RecordedRequest> seen;
        for (const auto& request : services.http.requests())
            if (path.empty() || request.path.rfind(path, 0) == 0)
                seen.push_back(request);
        return seen;
    }

    cloudtest::TempDataFolders folders;
    const testsupport::TempDir& data = folders.dir;
    cloudtest::LoopbackServices services;
    cloudservice::NotificationCatalogue catalogue{services.http, (services.dir / "images").string()};
    HttpRequestManager requests{CloudEnvironment::Local, services.endpoints(), services.settings()};
};

} // namespace notiftest
