#include "engine/store/SettingsStore.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <utility>

namespace lantern {

namespace {

constexpr std::string_view kMemoryName = ":memory:";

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

// Statements prepared once for the store's life.
enum Statement { Select, Upsert, Delete, DeleteAll, Keys, Begin, Commit, Rollback, StatementCount };
constexpr std::array<const char*, StatementCount> kStatementSql = {
    "SELECT value FROM settings WHERE key = ?1",
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "DELETE FROM settings WHERE key = ?1",
    "DELETE FROM settings",
    "SELECT key FROM settings ORDER BY key",
    // Takes the write lock at once so a batch never fails half-way on a lock upgrade.
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

bool isCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Failures of the file or the disk under it, as opposed to a lock or a bad argument.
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

// An empty view may carry a null pointer, which sqlite would bind as NULL instead of "".
const char* textPointer(std::string_view text) {
    return text.data() ? text.data() : "";
}

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_STATIC: the text is used only until the statement is reset, within the calling function.
    return sqlite3_bind_text64(statement, index, textPointer(text), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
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

std::string_view columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (!text)
        return {};
    return {reinterpret_cast<const char*>(text),
            static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

// A connection opened and checked: either usable, or the reason it is not.
struct Connection {
    enum class Status { Ok, Corrupt, Unavailable };
    sqlite3* db = nullptr;
    Status status = Status::Ok;
    std::string reason;
    bool wal = false;
};

// Closing without the usual checkpoint leaves the file and its log as they were found, so that a bad
// file is moved aside unchanged (a close would otherwise fold the log in and delete it).
void closeUntouched(sqlite3* db) {
    if (!db)
        return;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db);
}

Connection failed(Connection connection, int rc, std::string reason) {
    closeUntouched(connection.db);
    connection.db = nullptr;
    connection.status = isCorruption(rc) ? Connection::Status::Corrupt : Connection::Status::Unavailable;
    connection.reason = std::move(reason);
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

Connection openConnection(const std::string& path, bool memory) {
    Connection connection;
    // NOMUTEX: a store is used from one thread, so the connection needs no locking of its own.
    int rc = sqlite3_open_v2(path.c_str(), &connection.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        return failed(connection, rc, connection.db ? sqlite3_errmsg(connection.db) : sqlite3_errstr(rc));
    sqlite3* db = connection.db;
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // The file may come from anywhere: never let its schema run code or be rewritten through SQL.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

    // Check before changing anything, so that a file found bad is moved aside exactly as it was.
    std::string text;
    if (!memory) {
        rc = queryText(db, "PRAGMA quick_check", text);
        if (rc != SQLITE_OK)
            return failed(connection, rc, sqlite3_errmsg(db));
        if (text != "ok")
            return failed(connection, SQLITE_CORRUPT, sqlite3_errstr(SQLITE_CORRUPT));
    }
    bool empty = false;
    std::string problem;
    rc = checkSchema(db, empty, problem);
    if (rc != SQLITE_OK)
        return failed(connection, rc, sqlite3_errmsg(db));
    if (!problem.empty())
        return failed(connection, SQLITE_CORRUPT, std::move(problem));
    if (!memory) {
        // WAL with synchronous=NORMAL: a commit is in the log (the OS holds it) when the set returns,
        // which survives the process dying; fsyncs happen only at checkpoints.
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

// fsync of a file or folder by path; a missing file is fine (nothing to make durable).
std::error_code syncPath(const std::string& path, bool directory) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (directory ? O_DIRECTORY : 0));
    if (fd < 0)
        return errno == ENOENT ? std::error_code{} : std::error_code(errno, std::generic_category());
    std::error_code result;
    if (::fsync(fd) != 0)
        result = std::error_code(errno, std::generic_category());
    ::close(fd);
    return result;
}

// Length of the UTF-8 sequence starting at `i`, or 1 for a byte that does not start a valid one.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
    if (lead >= 0xF5 || i + length > text.size())
        return 1;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return 1;
    return length;
}

std::string safePathComponent(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        char c = name[i];
        bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.' || c == ' ';
        if (kept) {
            out += c;
            ++i;
        } else {
            // One '_' per character, so "é" does not become "__".
            out += '_';
            i += utf8SequenceLength(name, i);
        }
    }
    constexpr std::size_t kMaxComponentBytes = 255; // NAME_MAX on common file systems
    if (out.size() > kMaxComponentBytes)
        out.resize(kMaxComponentBytes);
    if (out.empty())
        return "default";
    if (out == "." || out == "..")
        return std::string(out.size(), '_');
    return out;
}

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    return ec ? std::filesystem::path("/tmp") : temp;
}

// What an operation was doing, for log lines; formatted only when something fails.
struct Operation {
    const char* verb;
    std::string_view key;
    bool hasKey = true;
};

std::string describeOperation(const Operation& operation) {
    return operation.hasKey ? fmt::format("{} '{}'", operation.verb, operation.key) : operation.verb;
}

} // namespace

class SettingsStore::Impl {
public:
    Impl(std::filesystem::path file, Log& log);
    ~Impl();

    template <class OnRow> void lookup(std::string_view key, OnRow&& onRow);
    template <class Bind> void write(Statement statement, const Operation& operation, Bind&& bind);
    std::vector<std::string> keys();
    void endBatch();
    void save();

    Log& log_;
    std::filesystem::path file_;
    std::string label_;      // the file as given, for log lines
    std::string sqlitePath_; // absolute, so that a name like "file:x" is never read as a URI
    sqlite3* db_ = nullptr;
    std::array<sqlite3_stmt*, StatementCount> statements_{};
    bool wal_ = false;
    bool inMemory_ = false;
    bool movedAside_ = false; // a corrupt file is moved aside once per store; after that, memory
    int batchDepth_ = 0;
    bool savePending_ = false;

private:
    bool attach(Connection connection);
    void detach(bool untouched = false);
    void openMemory();
    void openFile();
    void moveAsideAndReopen(const std::string& reason);
    void switchToMemory(const std::string& reason, const Operation& operation, bool copyValues);
    bool recover(int rc, const Operation& operation);
    int ensureTransaction();
    void doSave();
};

SettingsStore::Impl::Impl(std::filesystem::path file, Log& log)
    : log_(log), file_(std::move(file)), label_(file_.string()) {
    if (file_.empty() || file_ == kMemoryName) {
        if (file_.empty())
            log_.warning("Settings store has no file name; keeping settings in memory for this run only.");
        label_ = kMemoryName;
        openMemory();
        return;
    }
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(file_, ec);
    sqlitePath_ = ec ? file_.string() : absolute.string();
    if (std::filesystem::path parent = file_.parent_path(); !parent.empty())
        std::filesystem::create_directories(parent, ec);
    if (ec) {
        log_.error("Settings store '{}' cannot be opened ({}); keeping settings in memory for this run only.",
                   label_, ec.message());
        openMemory();
        return;
    }
    openFile();
}

SettingsStore::Impl::~Impl() {
    // A batch still open here outlived its store; keep its values rather than drop them.
    if (db_ && !sqlite3_get_autocommit(db_))
        exec(db_, "COMMIT");
    detach();
}

bool SettingsStore::Impl::attach(Connection connection) {
    db_ = connection.db;
    wal_ = connection.wal;
    for (std::size_t i = 0; i < StatementCount; ++i) {
        int rc = sqlite3_prepare_v3(db_, kStatementSql[i], -1, SQLITE_PREPARE_PERSISTENT, &statements_[i],
                                    nullptr);
        if (rc != SQLITE_OK) {
            log_.error("Settings store '{}' cannot prepare its statements ({}).", label_,
                       sqlite3_errmsg(db_));
            detach();
            return false;
        }
    }
    return true;
}

void SettingsStore::Impl::detach(bool untouched) {
    for (sqlite3_stmt*& statement : statements_) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    if (untouched)
        closeUntouched(db_);
    else
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SettingsStore::Impl::openMemory() {
    inMemory_ = true;
    Connection connection = openConnection(std::string(kMemoryName), true);
    if (connection.status != Connection::Status::Ok) {
        log_.error("Settings store '{}' cannot even start in memory ({}); settings are not kept.", label_,
                   connection.reason);
        return;
    }
    attach(std::move(connection));
}

void SettingsStore::Impl::openFile() {
    Connection connection = openConnection(sqlitePath_, false);
    switch (connection.status) {
    case Connection::Status::Ok:
        if (!connection.wal)
            log_.warning("Settings store '{}' cannot use a write-ahead log; each set costs a full commit.",
                         label_);
        if (!attach(std::move(connection)))
            openMemory();
        return;
    case Connection::Status::Corrupt:
        moveAsideAndReopen(connection.reason);
        return;
    case Connection::Status::Unavailable:
        log_.error("Settings store '{}' cannot be opened ({}); keeping settings in memory for this run only.",
                   label_, connection.reason);
        openMemory();
        return;
    }
}

void SettingsStore::Impl::moveAsideAndReopen(const std::string& reason) {
    detach(true);
    movedAside_ = true;
    // Companions go along under the same new name, so the moved file can still be opened as it was.
    constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};
    auto isFree = [&](const std::string& base) {
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(base, ec)))
            return false;
        for (const char* suffix : kCompanions)
            if (std::filesystem::exists(std::filesystem::symlink_status(base + suffix, ec)))
                return false;
        return true;
    };
    std::string aside;
    for (int n = 1; n <= 100000 && aside.empty(); ++n)
        if (std::string candidate = fmt::format("{}.corrupt-{}", label_, n); isFree(candidate))
            aside = std::move(candidate);

    std::error_code ec;
    if (aside.empty())
        ec = std::make_error_code(std::errc::file_exists);
    else
        std::filesystem::rename(file_, aside, ec);
    if (ec) {
        log_.error(
            "Settings store '{}' is unreadable ({}) and cannot be moved aside ({}); keeping settings in "
            "memory for this run only.",
            label_, reason, ec.message());
        openMemory();
        return;
    }
    for (const char* suffix : kCompanions) {
        std::string companion = label_ + suffix;
        if (!std::filesystem::exists(std::filesystem::symlink_status(companion, ec)))
            continue;
        std::filesystem::rename(companion, aside + suffix, ec);
        if (ec)
            log_.warning("Settings store '{}': cannot move '{}' aside ({}).", label_, companion,
                         ec.message());
    }
    log_.error("Settings store '{}' is unreadable ({}); moved it to '{}' and started empty.", label_, reason,
               aside);

    Connection connection = openConnection(sqlitePath_, false);
    if (connection.status != Connection::Status::Ok) {
        log_.error("Settings store '{}' cannot be opened ({}); keeping settings in memory for this run only.",
                   label_, connection.reason);
        openMemory();
    } else if (!attach(std::move(connection))) {
        openMemory();
    }
}

void SettingsStore::Impl::switchToMemory(const std::string& reason, const Operation& operation,
                                         bool copyValues) {
    Connection memory = openConnection(std::string(kMemoryName), true);
    bool copied = false;
    if (copyValues && memory.status == Connection::Status::Ok) {
        // The copy reads through this connection, so it includes a batch still open on it.
        if (sqlite3_backup* backup = sqlite3_backup_init(memory.db, "main", db_, "main")) {
            int rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            copied = rc == SQLITE_DONE;
        }
        if (!copied) {
            sqlite3_close_v2(memory.db);
            memory = openConnection(std::string(kMemoryName), true);
        }
    }
    detach();
    inMemory_ = true;
    if (memory.status != Connection::Status::Ok || !attach(std::move(memory))) {
        log_.error("Settings store '{}' failed to {} ({}) and cannot start in memory; settings are not kept.",
                   label_, describeOperation(operation), reason);
        return;
    }
    log_.error(
        "Settings store '{}' failed to {} ({}); keeping settings in memory for the rest of this run{}, "
        "changes from now on are not saved.",
        label_, describeOperation(operation), reason, copied ? "" : " (started empty)");
}

// Called after a statement failed (and was reset). Returns true when the store now runs on a new
// connection and the operation should be tried again; every path logs once.
bool SettingsStore::Impl::recover(int rc, const Operation& operation) {
    std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    if (db_ && !inMemory_ && isCorruption(rc)) {
        if (!movedAside_)
            moveAsideAndReopen(reason);
        else
            switchToMemory(reason, operation, false);
        return db_ != nullptr;
    }
    if (db_ && !inMemory_ && isStorageFailure(rc)) {
        switchToMemory(reason, operation, true);
        return db_ != nullptr;
    }
    log_.error("Settings store '{}' could not {} ({}).", label_, describeOperation(operation), reason);
    return false;
}

// Inside a batch the transaction starts with the first change. It also starts again after a failure
// rolled it back or the store moved to a new connection, so later sets still commit together.
int SettingsStore::Impl::ensureTransaction() {
    if (batchDepth_ == 0 || !sqlite3_get_autocommit(db_))
        return SQLITE_OK;
    sqlite3_stmt* begin = statements_[Begin];
    int rc = sqlite3_step(begin);
    sqlite3_reset(begin);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

template <class OnRow> void SettingsStore::Impl::lookup(std::string_view key, OnRow&& onRow) {
    while (db_) {
        sqlite3_stmt* statement = statements_[Select];
        int rc = bindText(statement, 1, key);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) {
                onRow(statement);
                rc = SQLITE_DONE;
            }
        }
        // Reset at once: a statement left open would pin an old snapshot and block checkpoints.
        sqlite3_reset(statement);
        if (rc == SQLITE_DONE || !recover(rc, Operation{"read", key}))
            return;
    }
}

template <class Bind>
void SettingsStore::Impl::write(Statement which, const Operation& operation, Bind&& bind) {
    // Each recovery moves to a later state (file, fresh file, memory), so this ends.
    while (db_) {
        int rc = ensureTransaction();
        if (rc == SQLITE_OK) {
            sqlite3_stmt* statement = statements_[which];
            rc = bind(statement);
            if (rc == SQLITE_OK)
                rc = sqlite3_step(statement);
            sqlite3_reset(statement);
        }
        if (rc == SQLITE_DONE || !recover(rc, operation))
            return;
    }
}

std::vector<std::string> SettingsStore::Impl::keys() {
    std::vector<std::string> out;
    while (db_) {
        out.clear();
        sqlite3_stmt* statement = statements_[Keys];
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            out.emplace_back(columnText(statement, 0));
        sqlite3_reset(statement);
        if (rc == SQLITE_DONE)
            return out;
        if (!recover(rc, Operation{"list keys", {}, false}))
            break;
    }
    return {};
}

void SettingsStore::Impl::endBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0)
        return;
    if (db_ && !sqlite3_get_autocommit(db_)) {
        sqlite3_stmt* commit = statements_[Commit];
        int rc = sqlite3_step(commit);
        sqlite3_reset(commit);
        if (rc != SQLITE_DONE) {
            // A recovered store holds the values already (memory copy) or has lost them (moved aside);
            // otherwise the transaction is dropped so that later sets are not caught in it.
            if (!recover(rc, Operation{"commit a batch", {}, false}) && db_ && !sqlite3_get_autocommit(db_)) {
                sqlite3_stmt* rollback = statements_[Rollback];
                sqlite3_step(rollback);
                sqlite3_reset(rollback);
            }
        }
    }
    if (savePending_) {
        savePending_ = false;
        doSave();
    }
}

void SettingsStore::Impl::save() {
    if (batchDepth_ > 0) {
        savePending_ = true;
        return;
    }
    doSave();
}

void SettingsStore::Impl::doSave() {
    if (!db_ || inMemory_)
        return;
    bool logSynced = !wal_;
    if (wal_) {
        // A full checkpoint copies the log into the database and fsyncs both.
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db_, "PRAGMA wal_checkpoint(FULL)", -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) {
                // Columns: busy flag, frames in the log, frames copied into the database.
                logSynced = sqlite3_column_int(statement, 0) == 0 &&
                            sqlite3_column_int(statement, 1) == sqlite3_column_int(statement, 2);
                rc = SQLITE_OK;
            }
            int finalizeRc = sqlite3_finalize(statement);
            if (rc == SQLITE_OK)
                rc = finalizeRc;
        }
        if (rc != SQLITE_OK) {
            recover(rc, Operation{"save", {}, false});
            return;
        }
    }
    // When another reader kept the checkpoint from finishing, the committed frames are still only in the
    // log: fsync it directly. The folder is synced too, so that a newly made file keeps its name.
    std::error_code ec;
    if (!logSynced)
        ec = syncPath(wal_ ? sqlitePath_ + "-wal" : sqlitePath_, false);
    if (!ec)
        ec = syncPath(std::filesystem::path(sqlitePath_).parent_path().string(), true);
    if (ec)
        log_.error("Settings store '{}' could not save ({}).", label_, ec.message());
}

SettingsStore::SettingsStore(std::filesystem::path file, Log& log)
    : impl_(std::make_unique<Impl>(std::move(file), log)) {}

SettingsStore::~SettingsStore() = default;

int SettingsStore::getInt(std::string_view key, int defaultValue) const {
    int result = defaultValue;
    impl_->lookup(key, [&](sqlite3_stmt* statement) {
        if (sqlite3_column_type(statement, 0) != SQLITE_INTEGER)
            return;
        sqlite3_int64 value = sqlite3_column_int64(statement, 0);
        // Only values that fit are ints; a wider one can only come from outside and is not ours.
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            result = static_cast<int>(value);
    });
    return result;
}

float SettingsStore::getFloat(std::string_view key, float defaultValue) const {
    float result = defaultValue;
    impl_->lookup(key, [&](sqlite3_stmt* statement) {
        // Stored from a float widened to double, so narrowing back gives the same bits.
        if (sqlite3_column_type(statement, 0) == SQLITE_FLOAT)
            result = static_cast<float>(sqlite3_column_double(statement, 0));
    });
    return result;
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
    std::string result;
    bool found = false;
    impl_->lookup(key, [&](sqlite3_stmt* statement) {
        if (sqlite3_column_type(statement, 0) == SQLITE_TEXT) {
            result = columnText(statement, 0);
            found = true;
        }
    });
    return found ? result : std::string(defaultValue);
}

void SettingsStore::setInt(std::string_view key, int value) {
    impl_->write(Upsert, Operation{"set", key}, [&](sqlite3_stmt* statement) {
        int rc = bindText(statement, 1, key);
        return rc == SQLITE_OK ? sqlite3_bind_int(statement, 2, value) : rc;
    });
}

void SettingsStore::setFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        // sqlite turns NaN into NULL, which is no float; refuse it rather than lose the type.
        impl_->log_.error("Settings store '{}' could not set '{}' (not a number); kept its old value.",
                          impl_->label_, key);
        return;
    }
    impl_->write(Upsert, Operation{"set", key}, [&](sqlite3_stmt* statement) {
        int rc = bindText(statement, 1, key);
        return rc == SQLITE_OK ? sqlite3_bind_double(statement, 2, static_cast<double>(value)) : rc;
    });
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    impl_->write(Upsert, Operation{"set", key}, [&](sqlite3_stmt* statement) {
        int rc = bindText(statement, 1, key);
        return rc == SQLITE_OK ? bindText(statement, 2, value) : rc;
    });
}

bool SettingsStore::hasKey(std::string_view key) const {
    bool found = false;
    impl_->lookup(key, [&](sqlite3_stmt*) { found = true; });
    return found;
}

void SettingsStore::deleteKey(std::string_view key) {
    impl_->write(Delete, Operation{"delete", key},
                 [&](sqlite3_stmt* statement) { return bindText(statement, 1, key); });
}

void SettingsStore::deleteAll() {
    impl_->write(DeleteAll, Operation{"delete all keys", {}, false}, [](sqlite3_stmt*) { return SQLITE_OK; });
}

void SettingsStore::save() {
    impl_->save();
}

std::vector<std::string> SettingsStore::keys() const {
    return impl_->keys();
}

std::optional<std::string> SettingsStore::describe(std::string_view key) const {
    std::optional<std::string> result;
    impl_->lookup(key, [&](sqlite3_stmt* statement) {
        switch (sqlite3_column_type(statement, 0)) {
        case SQLITE_INTEGER:
            result = fmt::format("int {}", sqlite3_column_int64(statement, 0));
            break;
        case SQLITE_FLOAT:
            // Shortest text that reads back as the same float.
            result = fmt::format("float {}", static_cast<float>(sqlite3_column_double(statement, 0)));
            break;
        case SQLITE_TEXT:
            result = fmt::format("string {:?}", columnText(statement, 0));
            break;
        default:
            result = fmt::format("blob of {} bytes", sqlite3_column_bytes(statement, 0));
            break;
        }
    });
    return result;
}

SettingsStore::Batch SettingsStore::batch() {
    ++impl_->batchDepth_;
    return Batch(this);
}

bool SettingsStore::inMemory() const {
    return impl_->inMemory_;
}

void SettingsStore::endBatch() {
    impl_->endBatch();
}

std::filesystem::path SettingsStore::defaultPath(std::string_view projectName) {
    std::filesystem::path base;
    // Per the XDG rules a relative XDG_DATA_HOME is invalid and ignored.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME");
        dataHome && *dataHome && std::filesystem::path(dataHome).is_absolute())
        base = dataHome;
    else
        base = homeFolder() / ".local" / "share";
    return base / "lantern" / safePathComponent(projectName) / "settings.db";
}

SettingsStore::Batch::Batch(Batch&& other) noexcept : store_(std::exchange(other.store_, nullptr)) {}

SettingsStore::Batch& SettingsStore::Batch::operator=(Batch&& other) noexcept {
    if (this != &other) {
        commit();
        store_ = std::exchange(other.store_, nullptr);
    }
    return *this;
}

SettingsStore::Batch::~Batch() {
    commit();
}

void SettingsStore::Batch::commit() {
    if (SettingsStore* store = std::exchange(store_, nullptr))
        store->endBatch();
}

} // namespace lantern
