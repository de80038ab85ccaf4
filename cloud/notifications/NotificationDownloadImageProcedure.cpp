/*
 * Checks or fetches one notification image. prepare() either finds the cached file already
 * carrying the model's checksum, or deletes it and downloads the image into a fresh temporary
 * file. evaluate() moves that file over the image only when the transfer succeeded and its MD5
 * matches. downloadPath_ links prepare(), evaluate() and the destructor, and imageInPlace_ makes
 * stepEnded() notify the model's subscribers.
 */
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
    // mkstemp fills in the trailing XXXXXX in place and creates the file exclusively. Only the
    // name is kept, so the descriptor is closed at once.
    const int fd = ::mkstemp(path.data());
    if (fd < 0)
        return {};
    ::close(fd);
    return path;
}

// The cached image at `path` has the digest `checksum` (letter case aside).
bool hasChecksum(const std::string& path, const std::string& checksum)
{
    // iequals lets a hex digest written in either letter case match.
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

void NotificationDownloadImageProcedure::stepEnded(NotifUpdateState state)
{
    if (state == NotifUpdateState::Done && imageInPlace_)
        model_->notifySubscribers();
}

NotifUpdateState NotificationDownloadImageProcedure::prepare()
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
        imageInPlace_ = true;
        return NotifUpdateState::Done;
    }
    // A wrong or partial cached file is deleted before the download, so a failed download leaves
    // no image rather than a wrong one.
    removeIfExists(*path);

    auto request = newRequest(HttpRequestType::NotificationImageDownload);
    downloadPath_ = makeDownloadFile();
    if (!request || downloadPath_.empty())
        return NotifUpdateState::Failed;
    // The name is appended as one encoded segment, e.g. "a b.png" becomes "a%20b.png".
    request->setUrl(request->getUrl() + encodePathSegment(name));
    request->setDownloadFile(downloadPath_);
    sendRequest(std::move(request));
    return NotifUpdateState::Waiting;
}

NotifUpdateState NotificationDownloadImageProcedure::evaluate(const BaseHttpRequest& request)
{
    // Clearing downloadPath_ keeps the destructor from deleting a file this step has already moved
    // or removed.
    const std::string download = std::exchange(downloadPath_, {});
    const std::string name = model_->getImageFileName();
    const std::string checksum = model_->getImageChecksum();
    const auto path = notificationImagePath(name);
    // The name and checksum are read from the model again. An empty checksum, an unusable name or
    // a transfer error all lead to removal and Failed.
    if (request.getErrorCode() == 0 && !checksum.empty() && path && hasChecksum(download, checksum)) {
        std::error_code ec;
        // Both files lie in the same folder. The error_code overload reports a failed rename
        // instead of throwing, and such a failure falls through to the removal below.
        std::filesystem::rename(download, *path, ec);
        if (!ec) {
            imageInPlace_ = true;
            return NotifUpdateState::Done;
        }
    }
    removeIfExists(download);
    return NotifUpdateState::Failed;
}
