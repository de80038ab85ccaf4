#pragma once
// The cache request that merges a set of notifications with the table cacheNotifications, so that
// read flags survive restarts, notifications whose content changed become unread again, and new
// notifications are stored.
//
// The notifications are the live models of the notification manager's store: read flags the
// merge changes are seen at once, and their subscribers hear of it on the request's thread.
//
// The request ends in Done when the table agrees with the set, and in Failed when the database
// could not be opened, read or written; a failed write leaves the table as it was (the whole
// batch is one transaction). A row that does not read as a valid notification counts as none: the
// notification with its id is stored in its place. The database may be busy with another merge or the other program's
// cache: every statement waits up to the busy timeout for it.

#include "cloud/cache/BasicCacheDataRequest.h"
#include "cloud/cache/SqliteConnection.h"
#include "cloud/notifications/NotificationModel.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <set>

namespace platform {
class Sleeper;
} // namespace platform

class SqliteStatement;

class NotificationsCacheSyncRequest : public BasicCacheDataRequest {
public:
    // The pause between reading the rows and writing the batch.
    static constexpr std::chrono::milliseconds kPauseBeforeWrite{1000};

    // `pause` waits kPauseBeforeWrite (the system's sleeper when null; it must outlive the request).
    explicit NotificationsCacheSyncRequest(platform::Sleeper* pause = nullptr,
                                           std::chrono::milliseconds busyTimeout = SqliteConnection::kDefaultBusyTimeout);

    // True: for a stored notification the cache's read flag wins, and new ones start unread.
    // False: the given read flags win.
    void setKeepLocalRead(bool keep) { keepLocalRead_ = keep; }
    // The set to merge (the map is copied, the models shared).
    void setNotifications(const NotificationMap& notifications) { notifications_ = notifications; }

    // Rows the batch inserted or updated (0 until the request has run).
    std::int64_t rowsWritten() const { return rowsWritten_.load(); }

    void execute() override;

private:
    // The work; the state it ends in.
    int merge();
    // The rows of the set's ids, as models, and the ids whose row does not read as a valid
    // notification; false when reading failed.
    bool readRows(SqliteConnection& db, NotificationMap& rows, std::set<int>& unreadable);

    platform::Sleeper* pause_;
    const std::chrono::milliseconds busyTimeout_;
    bool keepLocalRead_ = false;
    NotificationMap notifications_;
    std::atomic<std::int64_t> rowsWritten_{0};
};
