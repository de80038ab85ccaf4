/*
 * Holds a list of notification objects that a test fills, answers the check route by filtering
 * that list, and stores images as numbered files in a folder for the service to serve. The
 * constructor installs answerCheck as the service's handler, so the service's worker threads read
 * notifications_ while the test may be replacing it. mutex_ guards both the list and the image
 * counter. Each image is written to disk first and registered with the service only after the
 * write succeeded.
 */
#include "tools/cloudservice/NotificationCatalogue.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace cloudservice {

namespace {

// True for an array whose elements are all integers, including an empty array, which then matches
// no notification.
bool isIntegerList(const nlohmann::json& value)
{
    if (!value.is_array())
        return false;
    for (const auto& element : value)
        if (!element.is_number_integer())
            return false;
    return true;
}

} // namespace

NotificationCatalogue::NotificationCatalogue(WebService& service, std::string imageFolder)
    : service_(service), imageFolder_(std::move(imageFolder))
{
    service_.setHandler("POST", kCheckPath, [this](const RecordedRequest& request) { return answerCheck(request); });
}

void NotificationCatalogue::setNotifications(nlohmann::json notifications)
{
    if (!notifications.is_array())
        throw std::invalid_argument("notification catalogue: an array of notifications is expected");
    std::lock_guard lock(mutex_);
    notifications_ = std::move(notifications);
}

void NotificationCatalogue::addImage(const std::string& name, const std::string& bytes)
{
    std::string file;
    {
        std::lock_guard lock(mutex_);
        // The counter, not the client-visible name, makes the file name, so a name with any
        // characters works and a repeated name gets a new file. The lock keeps two concurrent
        // calls from getting the same number.
        file = imageFolder_ + "/image-" + std::to_string(++images_);
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("notification catalogue: cannot store an image in " + imageFolder_);
    service_.serveFile(kImagePath + name, file);
}

Answer NotificationCatalogue::answerCheck(const RecordedRequest& request) const
{
    std::string text = request.body;
    if (!text.empty() && text.back() == '\0')
        text.pop_back();
    // Parsing without exceptions yields a discarded value on malformed JSON, which is not an
    // object and so gets the 400 answer.
    const nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
    const auto maxCount = body.is_object() ? body.find("maxCountNotifications") : body.end();
    const auto types = body.is_object() ? body.find("notificationTypesFilter") : body.end();
    const auto platforms = body.is_object() ? body.find("platformsFilter") : body.end();
    if (!body.is_object() || maxCount == body.end() || !maxCount->is_number_integer() || types == body.end() ||
        !isIntegerList(*types) || platforms == body.end() || !platforms->is_number_integer())
        return Answer::json(R"({"result":"error"})", 400);

    const auto limit = maxCount->get<std::int64_t>();
    const auto platformBits = platforms->get<std::int64_t>();
    nlohmann::json chosen = nlohmann::json::array();
    std::lock_guard lock(mutex_);
    for (const auto& notification : notifications_) {
        // Checked before each entry, so a limit of 0 or below returns an empty list. With a limit
        // of 2 and three matches, the first two in catalogue order are sent.
        if (static_cast<std::int64_t>(chosen.size()) >= limit)
            break;
        const auto type = notification.find("type");
        const auto target = notification.find("platformToApplyNotification");
        if (type == notification.end() || !type->is_number_integer() || target == notification.end() ||
            !target->is_number_integer())
            continue;
        const bool wanted = std::find(types->begin(), types->end(), *type) != types->end();
        // The target must share a bit with the filter: target 6 and filter 2 share bit 2 and
        // match, while target 4 and filter 3 share none.
        if (wanted && (target->get<std::int64_t>() & platformBits) != 0)
            chosen.push_back(notification);
    }
    return Answer::json(nlohmann::json{{"result", "success"}, {"notifications", chosen}}.dump());
}

} // namespace cloudservice
