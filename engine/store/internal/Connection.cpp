#include "engine/store/internal/Connection.h"

#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

namespace lantern::store {

namespace {

// How long a statement waits for a lock held by another connection to the same file (a second
// store, another process) before it fails: long enough for a commit, short enough to stay a hitch.
constexpr int kBusyTimeoutMs = 200;

// The one table. Values keep the storage class they were written with (STRICT + ANY preserves it
// exactly, so a REAL never turns into an INTEGER); that class is the key's type.
constexpr const char* kTableSql =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID";
// sqlite keeps the text above (without IF NOT EXISTS) in its schema; that is what is checked at open.
// IF NOT EXISTS: another program may make the table between our check and this.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings"
    "(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID";

// An empty view may carry a null pointer, which sqlite would bind as NULL instead of "".
const char* textPointer(std::string_view text) {
    return text.data() ? text.data() : "";
}

// Runs `sql` and gives the first column of its first row (empty when there is no row).
int queryText(sqlite3* db, const char* sql, std::string& out) {
    out.clear();
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        if (const unsigned char* text = sqlite3_column_text(statement, 0))
            out.assign(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    // Finalize keeps the step's error as the connection's message.
    int finalizeRc = sqlite3_finalize(statement);
    return rc != SQLITE_OK ? rc : finalizeRc;
}

Connection failed(Connection connection, int rc, std::string reason) {
    closeUntouched(connection.db);
    connection.db = nullptr;
    connection.status = isCorruption(rc) ? Connection::Status::Corrupt : Connection::Status::Unavailable;
    connection.reason = std::move(reason);
    connection.code = rc;
    return connection;
}

// Checks that the file holds our table and nothing else (objects named sqlite_* belong to sqlite
// itself). `empty` tells that the table is still to be made.
int checkSchema(sqlite3* db, bool& empty, std::string& problem) {
    problem.clear();
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(
        db, "SELECT type, name, sql FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", -1,
        &statement, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    empty = true;
    std::string wrongShape;
    std::string unexpected;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        empty = false;
        std::string_view type = columnText(statement, 0);
        std::string_view name = columnText(statement, 1);
        if (type == "table" && name == "settings") {
            if (columnText(statement, 2) != kTableSql)
                wrongShape = "the settings table has the wrong shape";
        } else if (unexpected.empty()) {
            unexpected = fmt::format("unexpected {} '{}'", type, name);
        }
    }
    int finalizeRc = sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        return rc;
    if (finalizeRc != SQLITE_OK)
        return finalizeRc;
    if (!wrongShape.empty())
        problem = std::move(wrongShape);
    else if (!unexpected.empty())
        problem = std::move(unexpected);
    return SQLITE_OK;
}

// Opens `name` with `flags` and checks it before changing anything, so that a file found bad is
// moved aside exactly as it was: its pages (`pages`), then its schema. `empty` tells that the
// settings table is still to be made.
Connection openChecked(const std::string& name, int flags, bool pages, bool& empty) {
    Connection connection;
    // NOMUTEX: a store is used from one thread, so the connection needs no locking of its own.
    int rc = sqlite3_open_v2(name.c_str(), &connection.db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        return failed(connection, rc, connection.db ? sqlite3_errmsg(connection.db) : sqlite3_errstr(rc));
    sqlite3* db = connection.db;
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // The file may come from anywhere: never let its schema run code or be rewritten through SQL.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    if (pages) {
        std::string text;
        rc = queryText(db, "PRAGMA quick_check", text);
        if (rc != SQLITE_OK)
            return failed(connection, rc, sqlite3_errmsg(db));
        if (text != "ok")
            return failed(connection, SQLITE_CORRUPT, sqlite3_errstr(SQLITE_CORRUPT));
    }
    std::string problem;
    rc = checkSchema(db, empty, problem);
    if (rc != SQLITE_OK)
        return failed(connection, rc, sqlite3_errmsg(db));
    if (!problem.empty())
        return failed(connection, SQLITE_CORRUPT, std::move(problem));
    return connection;
}

// Whether a log with content lies beside the file (one that cannot be looked at counts as one).
bool hasLog(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path + "-wal", ec);
    return ec ? ec != std::errc::no_such_file_or_directory : size > 0;
}

// The file as a URI that opens it immutable; '%', '?' and '#' would otherwise be read as URI syntax.
std::string immutableUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02x}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return uri + "?immutable=1";
}

} // namespace

Connection openConnection(const std::string& path, bool memory) {
    bool empty = false;
    Connection connection = openChecked(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, !memory, empty);
    if (connection.status != Connection::Status::Ok)
        return connection;
    sqlite3* db = connection.db;
    int rc = SQLITE_OK;
    if (!memory) {
        // WAL with synchronous=NORMAL: a commit is in the log (the OS holds it) when the set returns,
        // which survives the process dying; fsyncs happen only at checkpoints.
        std::string text;
        rc = queryText(db, "PRAGMA journal_mode=WAL", text);
        if (rc != SQLITE_OK)
            return failed(connection, rc, sqlite3_errmsg(db));
        connection.wal = text == "wal";
        rc = exec(db, "PRAGMA synchronous=NORMAL");
        if (rc != SQLITE_OK)
            return failed(connection, rc, sqlite3_errmsg(db));
    }
    if (empty && (rc = exec(db, kCreateTable)) != SQLITE_OK)
        return failed(connection, rc, sqlite3_errmsg(db));
    return connection;
}

Connection openReadOnlyConnection(const std::string& path) {
    bool empty = false;
    Connection connection = openChecked(path, SQLITE_OPEN_READONLY, true, empty);
    // Reading a log needs its shared-memory file, which a read-only folder may not have and cannot
    // make. Without a log the file alone holds every value, and an immutable open needs no such file
    // (it would not read a log).
    if (connection.status == Connection::Status::Unavailable && !hasLog(path))
        connection = openChecked(immutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, true, empty);
    if (connection.status != Connection::Status::Ok)
        return connection;
    if (empty)
        return failed(connection, SQLITE_CANTOPEN, "it holds no settings table");
    connection.readOnly = true;
    return connection;
}

void closeUntouched(sqlite3* db) {
    if (!db)
        return;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db);
}

bool isCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool isStorageFailure(int rc) {
    switch (rc & 0xff) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_NOLFS:
        return true;
    default:
        return false;
    }
}

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_STATIC: sqlite does not copy the text.
    return sqlite3_bind_text64(statement, index, textPointer(text), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string_view columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (!text)
        return {};
    return {reinterpret_cast<const char*>(text),
            static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

} // namespace lantern::store
