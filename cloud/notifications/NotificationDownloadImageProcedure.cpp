#include "cloud/notifications/NotificationDownloadImageProcedure.h"

#include "cloud/notifications/NotificationImagePath.h"
#include "common/system/DataFolders.h"
#include "common/util/Utilities.h"

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <unistd.h>

namespace {

// A new empty file, private to the user, beside the images; "" when none can be made.
std::string makeDownloadFile()
{
    const std::string folder = cacheNotifDir();
    if (folder.empty())
        return {};
    std::string path = folder + "/.download-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0)
        return {};
    ::close(fd);
    return path;
}

// The cached image at `path` has the digest `checksum` (letter case aside).
bool hasChecksum(const std::string& path, const std::string& checksum)
{
    return fileExists(path) && iequals(md5OfFile(path), checksum);
}

} // namespace

NotificationDownloadImageProcedure::NotificationDownloadImageProcedure(HttpRequestManager& requests)
    : NotificationBaseProcedure(ProcedureType::NotificationDownloadImage, requests)
{
}

NotificationDownloadImageProcedure::~NotificationDownloadImageProcedure()
{
    if (!downloadPath_.empty())
        removeIfExists(downloadPath_);
}

void NotificationDownloadImageProcedure::step()
{
    switch (getNotifState()) {
    case NotifUpdateState::Started: {
        bool imageInPlace = false;
        setState(begin(imageInPlace));
        if (imageInPlace)
            model_->notifySubscribers();
        return;
    }
    case NotifUpdateState::Waiting: {
        if (!currentRequest())
            return;
        const auto request = currentRequest();
        releaseRequest();
        const NotifUpdateState next = finish(*request);
        setState(next);
        if (next == NotifUpdateState::Done)
            model_->notifySubscribers();
        return;
    }
    default:
        return;
    }
}

NotifUpdateState NotificationDownloadImageProcedure::begin(bool& imageInPlace)
{
    if (!model_)
        return NotifUpdateState::Failed;
    const std::string name = model_->getImageFileName();
    const std::string checksum = model_->getImageChecksum();
    if (name.empty() || checksum.empty())
        return NotifUpdateState::Done; // nothing to fetch
    const auto path = notificationImagePath(name);
    if (!path)
        return NotifUpdateState::Failed;

    createCacheDirs();
    releaseRequest();
    if (hasChecksum(*path, checksum)) {
        imageInPlace = true;
        return NotifUpdateState::Done;
    }
    removeIfExists(*path);

    auto request = newRequest(HttpRequestType::NotificationImageDownload);
    downloadPath_ = makeDownloadFile();
    if (!request || downloadPath_.empty())
        return NotifUpdateState::Failed;
    request->setUrl(request->getUrl() + encodePathSegment(name));
    request->setDownloadFile(downloadPath_);
    sendRequest(std::move(request));
    return NotifUpdateState::Waiting;
}

NotifUpdateState NotificationDownloadImageProcedure::finish(const BaseHttpRequest& request)
{
    const std::string download = std::exchange(downloadPath_, {});
    const std::string name = model_->getImageFileName();
    const std::string checksum = model_->getImageChecksum();
    const auto path = notificationImagePath(name);
    if (request.getErrorCode() == 0 && !checksum.empty() && path && hasChecksum(download, checksum)) {
        std::error_code ec;
        std::filesystem::rename(download, *path, ec);
        if (!ec)
            return NotifUpdateState::Done;
    }
    removeIfExists(download);
    return NotifUpdateState::Failed;
}
