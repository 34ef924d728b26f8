#include "engine/store/SettingsStore.h"

#include "engine/core/FilePaths.h"
#include "engine/core/Log.h"
#include "engine/store/internal/SettingsStoreImpl.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <utility>

namespace lantern {

using namespace store;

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
        cannotOpen(ec.message());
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
    readOnly_ = connection.readOnly;
    // A new connection (a new file, or one recovered) has never been saved by this store.
    unsaved_ = true;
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
    // A file read only holds nothing new.
    if (!db_ || inMemory_ || readOnly_)
        return;
    // When no page reached the file or its log since the last save that succeeded, everything is
    // durable already: the game's periodic checkpoint (twice a second, rewriting the same values,
    // which SQLite leaves unwritten) then costs no fsync.
    if (!unsaved_ && pagesWritten() == pagesWrittenAtSave_)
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
    else {
        unsaved_ = false;
        pagesWrittenAtSave_ = pagesWritten();
    }
}

int SettingsStore::Impl::pagesWritten() const {
    int current = 0;
    int highest = 0;
    sqlite3_db_status(db_, SQLITE_DBSTATUS_CACHE_WRITE, &current, &highest, 0);
    return current;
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
