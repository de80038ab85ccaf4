#pragma once
// Makes sure that one notification's image lies in the notification image folder with the MD5
// the notification names, downloading it (request type 7) when it is missing or wrong.
//
// States: 1 checking the cached file and sending the download, 2 waiting for it, 5 done (nothing
// to fetch, or the image is in place: the model's subscribers are told unless there was nothing
// to fetch), 3 failed (no model, an image name that is not a plain file name, no request, a
// transfer or HTTP error, a download with the wrong MD5).
//
// The download goes to a temporary file in the image folder (".download-" and six characters,
// a name no image can have), which replaces the image only once its MD5 matches; on any failure
// it is removed, so the image path never holds a partial or wrong file. The name is sent as one
// percent-encoded URL path segment.

#include "cloud/notifications/NotificationBaseProcedure.h"
#include "cloud/notifications/NotificationModel.h"

#include <memory>
#include <string>

class NotificationDownloadImageProcedure final : public NotificationBaseProcedure {
public:
    explicit NotificationDownloadImageProcedure(HttpRequestManager& requests);
    // Removes the temporary file of a download that never came back.
    ~NotificationDownloadImageProcedure() override;

    // Before the procedure is shared.
    void setModel(std::shared_ptr<NotificationModel> model) { model_ = std::move(model); }
    const std::shared_ptr<NotificationModel>& getModel() const { return model_; }

protected:
    NotifUpdateState prepare() override;
    NotifUpdateState evaluate(const BaseHttpRequest& request) override;
    // The image is in place: the model's subscribers hear of it.
    void stepEnded(NotifUpdateState state) override;

private:
    std::shared_ptr<NotificationModel> model_;
    bool imageInPlace_ = false;
    std::string downloadPath_; // the temporary file of the running download
};
