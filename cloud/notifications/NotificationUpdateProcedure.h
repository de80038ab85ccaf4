#pragma once
// Asks the web service which notifications exist for the client's notification types and
// platforms (request type 6) and turns the answer into a map of valid notifications.
//
// States: 1 sending the check, 2 waiting for the answer, 5 done (the map holds the valid
// notifications of a "success" answer, the later of two with one id), 3 failed (no request,
// transfer or HTTP error, an empty body, a body that is not JSON, a "result" other than "success",
// or "notifications" missing or not an array; the map stays empty).

#include "cloud/notifications/NotificationBaseProcedure.h"
#include "cloud/notifications/NotificationModel.h"

#include <string>
#include <vector>

class NotificationUpdateProcedure final : public NotificationBaseProcedure {
public:
    explicit NotificationUpdateProcedure(HttpRequestManager& requests);

    // Before the procedure is shared.
    void setMaxCount(int maxCount) { maxCount_ = maxCount; }
    void setTypesFilter(std::vector<int> types);
    void setPlatformsFilter(int platforms);

    // Read without the procedure mutex: from inside the procedure's own report (the thread that
    // holds the mutex) or once it has ended.
    std::vector<int> getTypesFilter() const { return typesFilter_; }
    NotificationMap getNotifications() const { return notifications_; }

    // The check's body: compact JSON, keys in name order, e.g.
    // {"maxCountNotifications":5,"notificationTypesFilter":[1,2,3],"platformsFilter":1}
    static std::string checkBody(int maxCount, const std::vector<int>& types, int platforms);

protected:
    NotifUpdateState prepare() override;
    // The answer of the finished check.
    NotifUpdateState evaluate(const BaseHttpRequest& request) override;

private:

    NotificationMap notifications_;
    std::vector<int> typesFilter_;
    int platformsFilter_ = 0;
    int maxCount_ = 0;
};
