/*
 * Builds the notification check from the configured count and filters, sends it, and reads a
 * "success" answer into a map of valid notifications by id. prepare starts the request and leaves
 * the procedure waiting. evaluate runs on the finished request and either fails, leaving the map
 * as it was, or replaces the whole map.
 */
#include "cloud/notifications/NotificationUpdateProcedure.h"

#include <nlohmann/json.hpp>

NotificationUpdateProcedure::NotificationUpdateProcedure(HttpRequestManager& requests)
    : NotificationBaseProcedure(ProcedureType::NotificationUpdate, requests)
{
}

void NotificationUpdateProcedure::setTypesFilter(std::vector<int> types)
{
    std::lock_guard lock(mutex_);
    typesFilter_ = std::move(types);
}

void NotificationUpdateProcedure::setPlatformsFilter(int platforms)
{
    std::lock_guard lock(mutex_);
    platformsFilter_ = platforms;
}

// nlohmann::json keeps object keys sorted, and dump() without an indent gives compact text; that
// is what makes the header's example exact.
std::string NotificationUpdateProcedure::checkBody(int maxCount, const std::vector<int>& types, int platforms)
{
    nlohmann::json body;
    body["maxCountNotifications"] = maxCount;
    body["notificationTypesFilter"] = types;
    body["platformsFilter"] = platforms;
    return body.dump();
}

NotifUpdateState NotificationUpdateProcedure::prepare()
{
    auto request = newRequest(HttpRequestType::NotificationsCheck);
    // Without a request object nothing can be sent, so the procedure fails at once.
    if (!request)
        return NotifUpdateState::Failed;
    request->setBody(checkBody(maxCount_, typesFilter_, platformsFilter_), true);
    sendRequest(std::move(request));
    return NotifUpdateState::Waiting;
}

NotifUpdateState NotificationUpdateProcedure::evaluate(const BaseHttpRequest& request)
{
    if (request.getErrorCode() != 0)
        return NotifUpdateState::Failed;
    const std::vector<char> body = request.getResponseBody();
    if (body.empty())
        return NotifUpdateState::Failed;
    // Parsing without exceptions: malformed text gives a discarded value instead of a throw.
    const nlohmann::json answer = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (answer.is_discarded() || !answer.is_object())
        return NotifUpdateState::Failed;
    const auto result = answer.find("result");
    if (result == answer.end() || !result->is_string() || result->get_ref<const std::string&>() != "success")
        return NotifUpdateState::Failed;
    const auto list = answer.find("notifications");
    if (list == answer.end() || !list->is_array())
        return NotifUpdateState::Failed;

    NotificationMap fetched;
    for (const nlohmann::json& element : *list) {
        auto model = std::make_shared<NotificationModel>();
        // An element that does not parse or is not valid is dropped on its own. When one id
        // appears twice, the later element replaces the earlier one.
        if (model->fromJson(element) && model->isValid())
            fetched[model->getId()] = std::move(model);
    }
    notifications_ = std::move(fetched);
    return NotifUpdateState::Done;
}
