#pragma once
// Reading the cache database the way a test looks at it: the read flag of one notification row.

#include <sqlite3.h>

#include <optional>
#include <string>

namespace exectest {

// The "active" (read) column of row `id` of cacheNotifications; none while the database or the
// row is not there.
inline std::optional<int> storedReadFlag(const std::string& database, int id)
{
    sqlite3* db = nullptr;
    std::optional<int> flag;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT active FROM cacheNotifications WHERE id = ?1", -1, &statement, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_int(statement, 1, id);
            if (sqlite3_step(statement) == SQLITE_ROW)
                flag = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return flag;
}

} // namespace exectest
