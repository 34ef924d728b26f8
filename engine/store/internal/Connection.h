#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace lantern::store {

// The file name that asks for a store in memory only.
inline constexpr std::string_view kMemoryName = ":memory:";

// A connection opened and checked: either usable, or the reason it is not.
struct Connection {
    enum class Status { Ok, Corrupt, Unavailable };
    sqlite3* db = nullptr;
    Status status = Status::Ok;
    std::string reason;
    int code = SQLITE_OK; // the sqlite result that made it unusable
    bool wal = false;
    bool readOnly = false;
};

// Opens the database at `path` (`memory`: the in-memory one) and checks it before changing
// anything: its pages, then that it holds the settings table and nothing else; then it turns on
// the write-ahead log and makes the table if the file is new. A file found bad is left exactly as
// it was and the connection closed; the status tells corrupt from unavailable.
Connection openConnection(const std::string& path, bool memory);

// Opens the file at `path` for reading only, checked the same way, for a file system that takes no
// writes or has no room: as it is, with its log; or, when there is no log to read, as a file that
// nothing changes (which needs no shared-memory file beside it). A file that holds no settings
// table yet is unavailable, since the table cannot be made.
Connection openReadOnlyConnection(const std::string& path);

// Closes without the usual checkpoint, so the file and its log stay as they were found (a close
// would otherwise fold the log in and delete it).
void closeUntouched(sqlite3* db);

bool isCorruption(int rc);
// Failures of the file or the disk under it, as opposed to a lock or a bad argument.
bool isStorageFailure(int rc);

// Binds text that is used only until the statement is reset, within the calling function.
int bindText(sqlite3_stmt* statement, int index, std::string_view text);
std::string_view columnText(sqlite3_stmt* statement, int column);
int exec(sqlite3* db, const char* sql);

} // namespace lantern::store
