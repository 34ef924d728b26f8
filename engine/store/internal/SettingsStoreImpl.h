#pragma once

#include "engine/store/SettingsStore.h"
#include "engine/store/internal/Connection.h"

#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

namespace store {

// Statements prepared once for the store's life.
enum Statement { Select, Upsert, Delete, DeleteAll, Keys, Begin, Commit, Rollback, StatementCount };
inline constexpr std::array<const char*, StatementCount> kStatementSql = {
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

// What an operation was doing, for log lines; formatted only when something fails.
struct Operation {
    const char* verb;
    std::string_view key;
    bool hasKey = true;
};

} // namespace store

// The store's connection and its state. Reading, writing and batches are in SettingsStore.cpp;
// opening and the recovery from damaged or failing files in SettingsStoreRecovery.cpp.
class SettingsStore::Impl {
public:
    Impl(std::filesystem::path file, Log& log);
    ~Impl();

    template <class OnRow> void lookup(std::string_view key, OnRow&& onRow);
    template <class Bind>
    void write(store::Statement statement, const store::Operation& operation, Bind&& bind);
    std::vector<std::string> keys();
    void endBatch();
    void save();

    Log& log_;
    std::filesystem::path file_;
    std::string label_;      // the file as given, for log lines
    std::string sqlitePath_; // absolute, so that a name like "file:x" is never read as a URI
    sqlite3* db_ = nullptr;
    std::array<sqlite3_stmt*, store::StatementCount> statements_{};
    bool wal_ = false;
    bool inMemory_ = false;
    bool readOnly_ = false;   // on a file that takes no writes: the first change moves to memory
    bool movedAside_ = false; // a corrupt file is moved aside once per store; after that, memory
    int batchDepth_ = 0;
    bool savePending_ = false;
    bool unsaved_ = true;        // this connection has not been saved yet
    int pagesWrittenAtSave_ = 0; // pagesWritten() after the last save that succeeded

private:
    bool attach(store::Connection connection);
    void detach(bool untouched = false);
    void openMemory();
    void cannotOpen(const std::string& reason);
    void openFile();
    bool openReadOnly(const std::string& reason);
    void moveAsideAndReopen(const std::string& reason);
    void switchToMemory(const std::string& reason, const store::Operation& operation, bool copyValues);
    bool recover(int rc, const store::Operation& operation);
    int ensureTransaction();
    void doSave();
    // Pages the connection has written to the file or its log so far.
    int pagesWritten() const;
};

} // namespace lantern
