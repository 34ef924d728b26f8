// The settings store on a file against raw sqlite3 on a file of the same shape, opened the same
// way (WAL, synchronous=NORMAL, the same flags and table):
// - one set: SettingsStore::setInt against an autocommit upsert through a prepared statement;
// - a batch of K sets: a Batch against BEGIN IMMEDIATE, K upserts, COMMIT;
// - a save pass of K keys, as GameObjectStateManager does it (a Batch of sets, then save()),
//   against the same raw transaction followed by the same full checkpoint and folder sync.

#include "bench/BenchSupport.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace lantern::bench {
namespace {

// Each benchmark opens its own database before the timed loop and then writes a counter that rises
// every pass, so no pass stores the value already there. The store* functions go through
// SettingsStore, and the raw* functions drive RawStore, which opens one connection, prepares its
// statements once and reuses them. Both sides take the same keys from here, built ahead of the
// loop so that string building stays out of the timings. Within a pass the order is begin, sets,
// commit, then the optional save.
std::vector<std::string> stateKeys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back("GameObjectState_Switch " + std::to_string(i));
    return keys;
}

// Takes results of both plain calls (OK) and steps (ROW or DONE). Anything else aborts the
// process, so a failing statement can't be timed as a fast one.
void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        fprintf(stderr, "sqlite %s: %s\n", what, sqlite3_errmsg(db));
        std::abort();
    }
}

// The raw baseline: one connection and the statements the store also keeps prepared.
struct RawStore {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* checkpoint = nullptr;
    std::string folder;

    // The table has to exist before the upsert is prepared, since sqlite resolves table and column
    // names while compiling a statement.
    explicit RawStore(const std::filesystem::path& file) : folder(file.parent_path().string()) {
        // NOMUTEX leaves out the connection's own locking, so a RawStore must not be used by two
        // threads at once.
        check(sqlite3_open_v2(file.c_str(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr),
              db, "open");
        sqlite3_busy_timeout(db, 200);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        check(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), db, "wal");
        // In WAL mode NORMAL leaves the sync to checkpoints instead of commits, so the set and
        // batch rows mostly show statement cost while the save rows wait for the disk.
        check(sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr), db, "sync");
        check(sqlite3_exec(db,
                           "CREATE TABLE IF NOT EXISTS settings"
                           "(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID",
                           nullptr, nullptr, nullptr),
              db, "table");
        prepare("INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
                "excluded.value",
                upsert);
        // IMMEDIATE takes the write lock here, so a busy database shows up at the begin and not at
        // the first upsert.
        prepare("BEGIN IMMEDIATE", begin);
        prepare("COMMIT", commit);
        prepare("PRAGMA wal_checkpoint(FULL)", checkpoint);
    }
    // Statements are finalized before the connection they belong to is closed; finalizing a null
    // one does nothing.
    ~RawStore() {
        for (sqlite3_stmt* s : {upsert, begin, commit, checkpoint})
            sqlite3_finalize(s);
        sqlite3_close_v2(db);
    }
    void prepare(const char* sql, sqlite3_stmt*& out) {
        check(sqlite3_prepare_v2(db, sql, -1, &out, nullptr), db, sql);
    }
    // One step completes a statement that returns no rows. The reset must follow, because binding
    // new values to a statement that was stepped and not reset fails.
    void run(sqlite3_stmt* s) {
        check(sqlite3_step(s), db, "step");
        sqlite3_reset(s);
    }
    void setInt(const std::string& key, int value) {
        // SQLITE_STATIC makes sqlite read the key's own bytes without a copy. That holds because
        // the step happens before setInt returns, and the next call binds again before stepping.
        sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int(upsert, 2, value);
        run(upsert);
    }
    void save() {
        check(sqlite3_step(checkpoint), db, "checkpoint");
        sqlite3_reset(checkpoint);
        const int fd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
};

void storeSet(benchmark::State& state) {
    Log log;
    SettingsStore store(benchFolder("store-set") / "settings.db", log);
    int value = 0;
    for (auto _ : state)
        store.setInt("Volume", ++value);
    // Timings of a store that lives in memory would say nothing about the file, so such a run is
    // reported as an error.
    if (store.inMemory())
        state.SkipWithError("the store fell back to memory");
}

void rawSet(benchmark::State& state) {
    RawStore raw(benchFolder("raw-set") / "settings.db");
    const std::string key = "Volume";
    int value = 0;
    for (auto _ : state)
        raw.setInt(key, ++value);
}

void storeBatch(benchmark::State& state, bool save) {
    Log log;
    SettingsStore store(benchFolder(save ? "store-save" : "store-batch") / "settings.db", log);
    const auto keys = stateKeys(static_cast<int>(state.range(0)));
    int value = 0;
    for (auto _ : state) {
        ++value;
        {
            // The inner block ends the batch before save() is called, matching the
            // commit-then-save order in rawBatch.
            auto batch = store.batch();
            for (const std::string& key : keys)
                store.setInt(key, value);
        }
        if (save)
            store.save();
    }
    if (store.inMemory())
        state.SkipWithError("the store fell back to memory");
    // Counts keys, not passes: 10 passes over 200 keys are 2000 items, which makes the 20 and 200
    // rows comparable per key.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void rawBatch(benchmark::State& state, bool save) {
    RawStore raw(benchFolder(save ? "raw-save" : "raw-batch") / "settings.db");
    const auto keys = stateKeys(static_cast<int>(state.range(0)));
    int value = 0;
    for (auto _ : state) {
        ++value;
        raw.run(raw.begin);
        for (const std::string& key : keys)
            raw.setInt(key, value);
        raw.run(raw.commit);
        if (save)
            raw.save();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(storeSet)->Name("settings_set/store");
BENCHMARK(rawSet)->Name("settings_set/raw");
BENCHMARK_CAPTURE(storeBatch, batch, false)->Name("settings_batch/store")->Arg(20)->Arg(200);
BENCHMARK_CAPTURE(rawBatch, batch, false)->Name("settings_batch/raw")->Arg(20)->Arg(200);
// Waiting for a disk sync uses little CPU time, so the save rows are measured by wall clock.
BENCHMARK_CAPTURE(storeBatch, save, true)->Name("settings_save/store")->Arg(20)->Arg(200)->UseRealTime();
BENCHMARK_CAPTURE(rawBatch, save, true)->Name("settings_save/raw")->Arg(20)->Arg(200)->UseRealTime();

} // namespace
} // namespace lantern::bench

BENCHMARK_MAIN();
