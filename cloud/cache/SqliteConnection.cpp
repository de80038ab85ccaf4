/*
 * Wraps one SQLite connection and its prepared statements so that a failure leaves a null handle
 * instead of escaping. A connection that cannot open keeps its message in openError_, and a
 * statement that cannot prepare stays null. Every later call checks that handle first and returns
 * a neutral value (false, 0, "", SQLITE_MISUSE). Callers can therefore test isOpen() or
 * isPrepared() once, or just watch the results of step().
 */
#include "cloud/cache/SqliteConnection.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>

SqliteConnection::SqliteConnection(const std::string& path, std::chrono::milliseconds busyTimeout)
{
    // An empty path leaves db_ null, so isOpen() is false and errorMessage() returns this text.
    if (path.empty()) {
        openError_ = "no database path";
        return;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 may hand back a handle even on failure. Its message is more specific
        // than the code's generic text, and the handle must be closed either way; closing null
        // does nothing.
        openError_ = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return;
    }
    // The timeout is clamped into int range for sqlite3_busy_timeout. For example, 5000 ms stays
    // 5000, a count above INT_MAX becomes INT_MAX, and a negative count becomes 0.
    const auto ms = std::min<std::chrono::milliseconds::rep>(busyTimeout.count(), std::numeric_limits<int>::max());
    sqlite3_busy_timeout(db, static_cast<int>(std::max<std::chrono::milliseconds::rep>(ms, 0)));
    db_ = db;
}

SqliteConnection::~SqliteConnection()
{
    // Every statement of this connection is finalised by its owner before the connection goes.
    sqlite3_close(db_);
}

std::string SqliteConnection::errorMessage() const
{
    return db_ != nullptr ? sqlite3_errmsg(db_) : openError_;
}

bool SqliteConnection::exec(const char* sql)
{
    return db_ != nullptr && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::int64_t SqliteConnection::totalChanges() const
{
    return db_ != nullptr ? sqlite3_total_changes64(db_) : 0;
}

SqliteStatement::SqliteStatement(SqliteConnection& connection, const char* sql)
{
    // On a closed connection no prepare is tried and stmt_ stays null. A failed prepare is
    // finalised and nulled so that isPrepared() reports the failure.
    if (connection.isOpen() && sqlite3_prepare_v2(connection.handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(stmt_);
}

bool SqliteStatement::bind(int index, std::int64_t value)
{
    return stmt_ != nullptr && sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK;
}

bool SqliteStatement::bind(int index, std::string_view text)
{
    // sqlite3_bind_text takes an int length, so longer texts are refused. SQLITE_TRANSIENT makes
    // SQLite copy the bytes, so the view need not outlive this call.
    if (stmt_ == nullptr || text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return false;
    return sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

int SqliteStatement::step()
{
    return stmt_ != nullptr ? sqlite3_step(stmt_) : SQLITE_MISUSE;
}

void SqliteStatement::reset()
{
    if (stmt_ != nullptr) {
        sqlite3_reset(stmt_);
        // A reset alone keeps the old bindings; clearing them sets every parameter back to NULL
        // before the next run.
        sqlite3_clear_bindings(stmt_);
    }
}

int SqliteStatement::columnCount() const
{
    return stmt_ != nullptr ? sqlite3_column_count(stmt_) : 0;
}

std::string SqliteStatement::columnName(int column) const
{
    const char* name = stmt_ != nullptr ? sqlite3_column_name(stmt_, column) : nullptr;
    return name != nullptr ? name : "";
}

bool SqliteStatement::columnIsNull(int column) const
{
    // An unprepared statement reports each of its columns as NULL.
    return stmt_ == nullptr || sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::columnInt64(int column) const
{
    return stmt_ != nullptr ? sqlite3_column_int64(stmt_, column) : 0;
}

std::string SqliteStatement::columnText(int column) const
{
    if (stmt_ == nullptr)
        return {};
    const auto* text = sqlite3_column_text(stmt_, column);
    // The length is read after the text pointer, so it counts the bytes of the converted text;
    // passing an explicit length also keeps any embedded NUL bytes.
    const int length = sqlite3_column_bytes(stmt_, column);
    return text != nullptr && length > 0 ? std::string(reinterpret_cast<const char*>(text), length) : std::string();
}
