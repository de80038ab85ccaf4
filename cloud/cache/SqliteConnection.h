#pragma once
// A thin owner of one SQLite connection and its prepared statements, so that every path out of a
// unit of work closes what it opened. Values reach SQL only as bound parameters; exec() is for
// the fixed statements of this program (table creation, transaction control).

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

class SqliteConnection {
public:
    // How long a statement waits for another connection's lock before it fails as busy.
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout{5000};

    // Opens the database file at `path` for reading and writing, creating it when missing. An
    // empty path is refused (SQLite would open a private temporary database instead).
    explicit SqliteConnection(const std::string& path, std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    // SQLite's message for the last failure (of opening, when the connection is not open).
    std::string errorMessage() const;

    // Runs fixed SQL text (no outside values); false on failure (errorMessage() tells why).
    bool exec(const char* sql);
    // Rows inserted, updated or deleted through this connection so far.
    std::int64_t totalChanges() const;

    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::string openError_;
};

// One prepared statement of a connection; the connection must outlive it.
class SqliteStatement {
public:
    SqliteStatement(SqliteConnection& connection, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isPrepared() const { return stmt_ != nullptr; }

    // Bind a value to the parameter `index` (from 1); false on failure.
    bool bind(int index, std::int64_t value);
    bool bind(int index, std::string_view text);

    // One step: SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    // Ready to run again with new bindings.
    void reset();

    int columnCount() const;
    std::string columnName(int column) const;
    bool columnIsNull(int column) const;
    std::int64_t columnInt64(int column) const;
    // The column's bytes as text ("" for NULL).
    std::string columnText(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
};
