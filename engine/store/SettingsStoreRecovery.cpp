// Opening the store's file, and what happens when it turns out damaged or stops working: a corrupt
// file is moved aside once and the store starts again on a fresh one; a file that cannot be written
// at open is read as it is; a failing disk, or the first change to a file read that way, moves the
// store to memory with the values it holds. Every such event is logged once.
#include "engine/core/Log.h"
#include "engine/store/internal/SettingsStoreImpl.h"

#include <fmt/format.h>

#include <array>
#include <system_error>
#include <utility>

namespace lantern {

using namespace store;

namespace {

std::string describeOperation(const Operation& operation) {
    return operation.hasKey ? fmt::format("{} '{}'", operation.verb, operation.key) : operation.verb;
}

} // namespace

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

void SettingsStore::Impl::cannotOpen(const std::string& reason) {
    log_.error("Settings store '{}' cannot be opened ({}); keeping settings in memory for this run only.",
               label_, reason);
    openMemory();
}

void SettingsStore::Impl::openFile() {
    // Only a regular file holds settings: a folder cannot be opened, and a device (a link to
    // /dev/null) would take every value and the files made beside it.
    std::error_code ec;
    if (auto status = std::filesystem::status(sqlitePath_, ec);
        std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        cannotOpen("not a regular file");
        return;
    }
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
        if (!isStorageFailure(connection.code) || !openReadOnly(connection.reason))
            cannotOpen(connection.reason);
        return;
    }
}

// A read-only file system or a full disk still lets the file be read: its values are kept, and the
// first change fails once and moves the store to memory with them. False when it cannot be read either.
bool SettingsStore::Impl::openReadOnly(const std::string& reason) {
    Connection connection = openReadOnlyConnection(sqlitePath_);
    if (connection.status == Connection::Status::Corrupt) {
        moveAsideAndReopen(connection.reason);
        return true;
    }
    if (connection.status != Connection::Status::Ok || !attach(std::move(connection)))
        return false;
    log_.warning("Settings store '{}' cannot be written ({}); reading its values, changes will be kept in "
                 "memory for this run only.",
                 label_, reason);
    return true;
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
        cannotOpen(connection.reason);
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

} // namespace lantern
