/*
 * Merges a set of live notification models with the cacheNotifications table. execute runs merge
 * and turns any exception into Failed. merge opens the cache database and reads the rows of the
 * set's ids through readRows and rowModel. It then pauses, splits the set into rows to insert and
 * rows to update while settling read flags on both sides, and writes both lists through writeRow
 * in one transaction. The count of changed rows is kept for rowsWritten.
 */
#include "cloud/notifications/NotificationsCacheSyncRequest.h"

#include "common/system/DataFolders.h"
#include "common/system/LogManager.h"
#include "platform/time/Sleeper.h"

#include <sqlite3.h>

#include <string>

namespace {

// Selects every column, so rowModel recognises columns by name, not by position.
constexpr const char* kSelectRow = "SELECT * FROM cacheNotifications WHERE id = ?1;";
constexpr const char* kInsertRow =
    "INSERT INTO cacheNotifications (id, active, description, image_file_name, platform_to_apply_notification, "
    "title, type, url_link, image_checksum, update_time) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10);";
// Numbered like the insert, with the id as ?1 in the WHERE clause, so writeRow binds both
// statements the same way.
constexpr const char* kUpdateRow =
    "UPDATE cacheNotifications SET active = ?2, description = ?3, image_file_name = ?4, "
    "platform_to_apply_notification = ?5, title = ?6, type = ?7, url_link = ?8, image_checksum = ?9, "
    "update_time = ?10 WHERE id = ?1;";

// A function-local static: built on first use and alive until the program ends, so the default
// pause outlives every request.
platform::Sleeper& systemPause()
{
    static platform::SystemSleeper sleeper;
    return sleeper;
}

// Binds a model's ten columns in the table's order (the id first) and runs the statement once.
bool writeRow(SqliteStatement& statement, const NotificationModel& model)
{
    // Reset first so one prepared statement serves row after row; the row counts as written only
    // when the step reports SQLITE_DONE.
    statement.reset();
    const bool bound = statement.bind(1, model.getId()) && statement.bind(2, model.isRead() ? 1 : 0) &&
                       statement.bind(3, model.getDescription()) && statement.bind(4, model.getImageFileName()) &&
                       statement.bind(5, model.getPlatformToApplyNotification()) &&
                       statement.bind(6, model.getTitle()) && statement.bind(7, model.getType()) &&
                       statement.bind(8, model.getUrlLink()) && statement.bind(9, model.getImageChecksum()) &&
                       statement.bind(10, model.getUpdateTime());
    return bound && statement.step() == SQLITE_DONE;
}

// A model from the current row of `select`, its columns recognised by name.
std::shared_ptr<NotificationModel> rowModel(const SqliteStatement& select)
{
    // Columns with other names are ignored, and missing ones keep the model's defaults, so a row
    // without an id keeps -1 and fails isValid. An "active" of 1 reads as read and any other value
    // as unread. The type goes through typeFromInt, so an unknown number becomes
    // NotificationTypeNone.
    auto model = std::make_shared<NotificationModel>();
    for (int column = 0; column < select.columnCount(); ++column) {
        const std::string name = select.columnName(column);
        if (name == "id")
            model->setId(static_cast<std::int32_t>(select.columnInt64(column)));
        else if (name == "active")
            model->setRead(select.columnInt64(column) == 1);
        else if (name == "description")
            model->setDescription(select.columnText(column));
        else if (name == "image_file_name")
            model->setImageFileName(select.columnText(column));
        else if (name == "platform_to_apply_notification")
            model->setPlatformToApplyNotification(static_cast<std::int32_t>(select.columnInt64(column)));
        else if (name == "title")
            model->setTitle(select.columnText(column));
        else if (name == "type")
            model->setType(NotificationModel::typeFromInt(select.columnInt64(column)));
        else if (name == "url_link")
            model->setUrlLink(select.columnText(column));
        else if (name == "image_checksum")
            model->setImageChecksum(select.columnText(column));
        else if (name == "update_time")
            model->setUpdateTime(select.columnInt64(column));
    }
    return model;
}

} // namespace

NotificationsCacheSyncRequest::NotificationsCacheSyncRequest(platform::Sleeper* pause,
                                                             std::chrono::milliseconds busyTimeout)
    : BasicCacheDataRequest(NotificationsSync), pause_(pause != nullptr ? pause : &systemPause()),
      busyTimeout_(busyTimeout)
{
}

void NotificationsCacheSyncRequest::execute()
{
    // Failed stays the state when merge throws.
    int state = Failed;
    try {
        state = merge();
    } catch (...) {
        logMessage('E', "Notification cache merge failed\n");
    }
    setState(state, true);
}

bool NotificationsCacheSyncRequest::readRows(SqliteConnection& db, NotificationMap& rows)
{
    SqliteStatement select(db, kSelectRow);
    if (!select.isPrepared())
        return false;
    for (const auto& entry : notifications_) {
        // The one prepared select is reset and rebound for each id of the set.
        select.reset();
        if (!select.bind(1, entry.first))
            return false;
        // Steps until SQLITE_DONE; any code other than SQLITE_ROW ends the read as failed. A row
        // that is not valid is skipped, so its id looks absent from the table.
        for (;;) {
            const int rc = select.step();
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
                return false;
            auto model = rowModel(select);
            if (model->isValid())
                rows[model->getId()] = std::move(model);
        }
    }
    return true;
}

int NotificationsCacheSyncRequest::merge()
{
    // An empty set has nothing to merge: Done without touching the database.
    if (notifications_.empty())
        return Done;
    SqliteConnection db(cacheDbPath(), busyTimeout_);
    if (!db.isOpen()) {
        logMessage('E', "Can't open database: %s\n", db.errorMessage().c_str());
        return Failed;
    }
    NotificationMap rows;
    if (!readRows(db, rows)) {
        logMessage('E', "SQL error: %s\n", db.errorMessage().c_str());
        return Failed;
    }

    pause_->sleepFor(kPauseBeforeWrite);

    // toInsert starts as the whole set and toUpdate as every stored row. The loop removes from
    // toInsert each id that has a row, and from toUpdate each row that needs no write. E.g. set
    // {1, 2} and rows {1} with the same content and flag: 1 leaves both lists, and only 2 is
    // inserted.
    NotificationMap toInsert = notifications_;
    NotificationMap toUpdate = rows;
    for (auto it = toInsert.begin(); it != toInsert.end();) {
        NotificationModel& notification = *it->second;
        const auto row = rows.find(it->first);
        if (row == rows.end()) {
            // setRead on a live model tells its subscribers, on this request's thread.
            if (keepLocalRead_)
                notification.setRead(false);
            ++it;
            continue;
        }
        NotificationModel& stored = *row->second;
        // Content is compared without the read flag.
        if (stored.toString(false) != notification.toString(false)) {
            // Changed content: the row takes it and both are unread again.
            stored.copyFrom(notification, true);
            stored.setRead(false);
            notification.setRead(false);
        } else if (stored.isRead() == notification.isRead()) {
            toUpdate.erase(row->first);
        } else if (keepLocalRead_) {
            notification.setRead(stored.isRead());
            toUpdate.erase(row->first);
        } else {
            // The given flag wins: the row takes it and is written.
            stored.setRead(notification.isRead());
        }
        it = toInsert.erase(it);
    }
    if (toInsert.empty() && toUpdate.empty())
        return Done;

    // One transaction: the table takes the whole batch or none of it.
    bool written = db.exec("BEGIN IMMEDIATE;");
    // BEGIN IMMEDIATE takes SQLite's write lock at the start, so any busy wait happens before a
    // row is written.
    if (written) {
        SqliteStatement insert(db, kInsertRow);
        SqliteStatement update(db, kUpdateRow);
        written = insert.isPrepared() && update.isPrepared();
        // Each loop stops at the first write that fails, leaving written false.
        for (auto it = toInsert.begin(); written && it != toInsert.end(); ++it)
            written = writeRow(insert, *it->second);
        for (auto it = toUpdate.begin(); written && it != toUpdate.end(); ++it)
            written = writeRow(update, *it->second);
    }
    if (written)
        written = db.exec("COMMIT;");
    if (!written) {
        logMessage('E', "SQL error: %s\n", db.errorMessage().c_str());
        // Also reached when BEGIN itself failed; the rollback undoes whatever part of the batch
        // was written.
        db.exec("ROLLBACK;");
        return Failed;
    }
    // The connection's running count of changed rows; the connection was opened for this merge and
    // the reads change nothing, so the count is the batch.
    rowsWritten_ = db.totalChanges();
    return Done;
}
