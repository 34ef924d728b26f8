// What the settings store does with damaged, unusable and failing files.
#include "engine/store/SettingsStore.h"
#include "tests/engine/store/StoreFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace lantern {
namespace {

namespace fs = std::filesystem;
using test::SettingsStoreTest;

// A missing or unreadable file gives an empty string here instead of a failure, so a comparison
// with expected bytes shows the problem.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncation replaces the old content entirely, and the stream closes on return, so the bytes are
// in the file before the next line opens it. Empty input leaves a zero-length file.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A plain connection to the same file, standing for another program or a hand-made database.
class RawDatabase {
public:
    // SQLite creates the file when a statement first writes to it, so the same class serves for
    // making a database and for joining an existing one. Used as a temporary, as in
    // RawDatabase(p).exec(...), it closes its connection at the end of that statement.
    explicit RawDatabase(const fs::path& path) { sqlite3_open(path.c_str(), &db_); }
    // Closing rolls back a transaction that is still open, which is how the write lock is released
    // in FailingSetLogsTheKeyAndTheStoreGoesOn.
    ~RawDatabase() { sqlite3_close(db_); }
    // The handle has one owner; a copy would close it a second time.
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;
    // Returns the SQLite result code, so a caller can compare it with SQLITE_OK. Result rows are
    // dropped.
    int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

// A linear congruential generator with a fixed seed, so two calls give the same bytes and a test
// can build the expected content again instead of keeping it. A longer result starts with the
// shorter one.
std::string pseudoRandomBytes(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t state = 12345u;
    for (char& byte : bytes) {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. From 12345 the
        // first state is 87628868.
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after a short
        // period. The first state gives 87628868 >> 24 = 5, while a SQLite file starts with the
        // letter S, so the result cannot pass for a database.
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// A real settings file of many pages (400 keys of 200 bytes), closed cleanly.
void writeFilledDatabase(const fs::path& path) {
    // A log of its own keeps the messages of this preparation out of the log that the test checks.
    Log scratch;
    SettingsStore store(path, scratch);
    // One transaction for the 400 sets instead of 400 commits. Being declared after the store, the
    // batch is destroyed first, so it commits while the store is still open. The values come to
    // 80,000 bytes, about twenty pages of 4096.
    auto batch = store.batch();
    for (int i = 0; i < 400; ++i)
        store.setString("key" + std::to_string(i), std::string(200, 'v'));
}

// Each case builds a bad file, opens a store on it, checks the single error line and then reopens
// the fresh file to prove that it took the new value.
TEST_F(SettingsStoreTest, CorruptFilesAreMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    // The reason is the text between the brackets of the error line. The first four come from
    // SQLite's own wording; the last two describe files that are valid databases but do not have
    // the store's layout.
    const std::vector<Case> cases = {
        {"random bytes", [](const fs::path& p) { writeBytes(p, pseudoRandomBytes(3 * 4096)); },
         "file is not a database"},
        {"NUL-filled", [](const fs::path& p) { writeBytes(p, std::string(2 * 4096, '\0')); },
         "file is not a database"},
        {"truncated database",
         [](const fs::path& p) {
             writeFilledDatabase(p);
             // The first page survives, so the file still identifies itself as a database, but
             // half of the pages that its header counts are gone.
             fs::resize_file(p, fs::file_size(p) / 2);
         },
         "database disk image is malformed"},
        {"one damaged page, found only by a full check",
         [](const fs::path& p) {
             writeFilledDatabase(p);
             // Opening for both reading and writing keeps the content; an output stream alone
             // would empty the file first.
             std::fstream file(p, std::ios::in | std::ios::out | std::ios::binary);
             // The last 4096 bytes are replaced. The header and the schema at the front stay
             // intact, so merely opening the file and reading its schema would not show the
             // damage.
             file.seekp(static_cast<std::streamoff>(fs::file_size(p) - 4096));
             file.write(pseudoRandomBytes(4096).data(), 4096);
         },
         "database disk image is malformed"},
        {"settings table of the wrong shape",
         [](const fs::path& p) { RawDatabase(p).exec("CREATE TABLE settings(key, value)"); },
         "the settings table has the wrong shape"},
        {"another program's tables",
         [](const fs::path& p) { RawDatabase(p).exec("CREATE TABLE scores(name TEXT, points INTEGER)"); },
         "unexpected table 'scores'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that corrupt-1 is free again and no log or moved file of
        // the previous case is left.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        log_.clear();
        c.make(file_);
        // Taken before the store opens the file, so the later comparison also catches a change
        // made while the store was examining it.
        const std::string original = readBytes(file_);
        const fs::path aside = dir_ / "settings.db.corrupt-1";
        {
            SettingsStore store(file_, log_);
            // Comparing the whole list also proves that the damage is reported once and with no
            // second error.
            EXPECT_EQ(log_.texts(LogLevel::Error),
                      std::vector<std::string>{"Settings store '" + file_.string() + "' is unreadable (" +
                                               c.reason + "); moved it to '" + aside.string() +
                                               "' and started empty."});
            // The store works on a new file in the old place, not in memory; the reopening below
            // depends on that.
            EXPECT_FALSE(store.inMemory());
            EXPECT_TRUE(store.keys().empty());
            store.setString("language", "fr");
            EXPECT_EQ(store.getString("language"), "fr");
        }
        EXPECT_EQ(readBytes(aside), original) << "the bad file is kept as it was";
        log_.clear();
        // The first store has ended with its block, so this value must come from the new file. An
        // empty problem list shows that the new file is sound and is not moved aside again.
        SettingsStore reopened(file_, log_);
        EXPECT_EQ(reopened.getString("language"), "fr");
        EXPECT_EQ(problems(), std::vector<std::string>{});
    }
}

TEST_F(SettingsStoreTest, MovingAsideTakesTheFirstFreeNameAndTheCompanionFiles) {
    // Takes the first name, so the store has to go on to corrupt-2.
    writeBytes(dir_ / "settings.db.corrupt-1", "an earlier bad file");
    writeBytes(file_, pseudoRandomBytes(4096));
    // The write-ahead log belongs to the bad file. Left behind, it would lie beside the new
    // database of the same name.
    writeBytes(dir_ / "settings.db-wal", "junk log");
    SettingsStore store(file_, log_);
    const fs::path aside = dir_ / "settings.db.corrupt-2";
    EXPECT_TRUE(log_.contains("Settings store '" + file_.string() +
                              "' is unreadable (file is not a database); moved it to '" + aside.string() +
                              "' and started empty."));
    EXPECT_EQ(readBytes(dir_ / "settings.db.corrupt-1"), "an earlier bad file");
    EXPECT_EQ(readBytes(aside), pseudoRandomBytes(4096));
    // The suffix goes after the new name: settings.db-wal becomes settings.db.corrupt-2-wal, so
    // the moved pair still matches.
    EXPECT_EQ(readBytes(dir_ / "settings.db.corrupt-2-wal"), "junk log");
    store.setInt("coins", 1);
    EXPECT_EQ(store.getInt("coins"), 1);
}

TEST_F(SettingsStoreTest, ZeroLengthFileIsAFreshStore) {
    // SQLite takes an empty file for an empty database, unlike the NUL-filled file above, which
    // has content but no valid header.
    writeBytes(file_, "");
    SettingsStore store(file_, log_);
    store.setInt("coins", 5);
    EXPECT_EQ(store.getInt("coins"), 5);
    EXPECT_FALSE(fs::exists(dir_ / "settings.db.corrupt-1"));
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(SettingsStoreTest, CorruptionFoundWhileRunningMovesTheFileAsideOnceThenGoesToMemory) {
    SettingsStore store(file_, log_);
    // Used twice below, each time on the file that the store has open at that moment. It returns
    // nothing because ASSERT_EQ can only be used in a void function.
    auto corruptBehindTheStore = [&] {
        store.save(); // every page is now in the database file
        {
            // Overwrite all pages after the first (which holds the schema).
            std::fstream file(file_, std::ios::in | std::ios::out | std::ios::binary);
            // Skips one page of 4096 bytes. With the schema still readable, the damage shows when
            // a value is read.
            file.seekp(4096);
            const std::string garbage = pseudoRandomBytes(fs::file_size(file_) - 4096);
            file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
        }
        // A commit from another connection makes the store drop its cached pages and read the file again.
        ASSERT_EQ(RawDatabase(file_).exec("PRAGMA user_version = 7"), SQLITE_OK);
    };
    // 50 values of 200 bytes are 10,000 bytes, more than two pages hold, so the keys reach into
    // the part that gets overwritten.
    for (int i = 0; i < 50; ++i)
        store.setString("key" + std::to_string(i), std::string(200, 'v'));
    corruptBehindTheStore();

    // The read itself finds the damage, moves the file and then answers with the caller's default,
    // because the new store is empty.
    EXPECT_EQ(store.getString("key1", "gone"), "gone");
    const fs::path aside = dir_ / "settings.db.corrupt-1";
    EXPECT_EQ(log_.texts(LogLevel::Error),
              std::vector<std::string>{"Settings store '" + file_.string() +
                                       "' is unreadable (database disk image is malformed); moved it to '" +
                                       aside.string() + "' and started empty."});
    EXPECT_TRUE(fs::exists(aside));
    store.setString("language", "it");
    EXPECT_EQ(store.getString("language"), "it");
    EXPECT_FALSE(store.inMemory());
    {
        Log reopenLog;
        SettingsStore reopened(file_, reopenLog);
        // The fifty old keys are not carried over; the new file holds just what was set after the
        // move.
        EXPECT_EQ(reopened.keys(), std::vector<std::string>{"language"});
        EXPECT_EQ(reopenLog.count(LogLevel::Error), 0u);
    }

    // A second corruption in the same run is not chased further: the run goes on in memory.
    corruptBehindTheStore();
    EXPECT_EQ(store.getString("language", "gone"), "gone");
    // An assertion that stops the test, since the next check reads the second entry.
    ASSERT_EQ(log_.count(LogLevel::Error), 2u);
    EXPECT_EQ(
        log_.texts(LogLevel::Error)[1],
        "Settings store '" + file_.string() +
            "' failed to read 'language' (database disk image is malformed); keeping settings in memory "
            "for the rest of this run (started empty), changes from now on are not saved.");
    EXPECT_TRUE(store.inMemory());
    // The second bad file stays where it is; just the first one was moved.
    EXPECT_FALSE(fs::exists(dir_ / "settings.db.corrupt-2"));
    // Sets and reads go on in memory without a further error for the caller to handle.
    store.setString("language", "es");
    EXPECT_EQ(store.getString("language"), "es");
}

TEST_F(SettingsStoreTest, UnusableFolderKeepsSettingsInMemoryForTheRun) {
    // A plain file as the parent makes the path impossible even for root, which removing
    // permissions would not do.
    writeBytes(dir_ / "blocker", "a file where a folder should be");
    const fs::path file = dir_ / "blocker" / "settings.db";
    SettingsStore store(file, log_);
    ASSERT_EQ(log_.count(LogLevel::Error), 1u);
    const std::string line = log_.texts(LogLevel::Error)[0];
    const std::string head = "Settings store '" + file.string() + "' cannot be opened (";
    const std::string tail = "); keeping settings in memory for this run only.";
    // Only the start and the end of the line are compared; the reason between them is left open.
    EXPECT_EQ(line.substr(0, head.size()), head) << line;
    EXPECT_TRUE(line.ends_with(tail)) << line;
    EXPECT_TRUE(store.inMemory());
    store.setString("language", "de");
    EXPECT_EQ(store.getString("language"), "de");
    // A save in memory mode must not report the same trouble again, so the count stays at one.
    store.save();
    EXPECT_EQ(log_.count(LogLevel::Error), 1u);
}

// A folder or a device in the file's place: a link to /dev/null would take every value, and the
// files made beside it would land in /dev.
TEST_F(SettingsStoreTest, APathThatIsNoRegularFileKeepsSettingsInMemory) {
    fs::create_directories(dir_ / "folder.db");
    fs::create_symlink("/dev/null", dir_ / "null.db");
    // Both names exist before the store opens them, so the store has to look at what kind of thing
    // the path leads to, with the link followed to its device.
    for (const char* name : {"folder.db", "null.db"}) {
        SCOPED_TRACE(name);
        log_.clear();
        const fs::path file = dir_ / name;
        SettingsStore store(file, log_);
        EXPECT_EQ(log_.texts(LogLevel::Error),
                  std::vector<std::string>{"Settings store '" + file.string() +
                                           "' cannot be opened (not a regular file); keeping settings in "
                                           "memory for this run only."});
        store.setInt("coins", 3);
        EXPECT_EQ(store.getInt("coins"), 3);
        EXPECT_TRUE(store.inMemory());
    }
    EXPECT_FALSE(fs::exists("/dev/null-journal") || fs::exists("/dev/null-wal"));
}

TEST_F(SettingsStoreTest, FailingSetLogsTheKeyAndTheStoreGoesOn) {
    SettingsStore store(file_, log_);
    // Done before the lock is taken, so the file and its table already exist when the second
    // connection opens it.
    store.setInt("volume", 1);
    {
        RawDatabase other(file_);
        ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK); // holds the write lock
        // The write is refused, the old value 1 stays, and the store keeps using the file: a lock
        // passes, so it is no reason to go to memory.
        store.setInt("volume", 2);
        EXPECT_EQ(log_.texts(LogLevel::Error),
                  std::vector<std::string>{"Settings store '" + file_.string() +
                                           "' could not set 'volume' (database is locked)."});
        EXPECT_EQ(store.getInt("volume"), 1) << "reads go on while another connection writes";
    }
    // The other connection closed with its block and its lock went with it, so this set succeeds
    // and adds no error.
    store.setInt("volume", 3);
    EXPECT_EQ(store.getInt("volume"), 3);
    EXPECT_FALSE(store.inMemory());
    EXPECT_EQ(log_.count(LogLevel::Error), 1u);
}

// The child process caps the size of the files it may write, so the next large write fails the way
// a full disk does; the store must carry its values over to memory and take the write there.
using SettingsStoreDeathTest = SettingsStoreTest;

TEST_F(SettingsStoreDeathTest, FullDiskMovesTheStoreToMemoryWithItsValues) {
    const fs::path file = file_;
    // Runs in the child process of EXPECT_EXIT, so neither the size limit nor the ignored signal
    // affects the other tests. The path is captured by value.
    auto run = [file] {
        Log log;
        SettingsStore store(file, log);
        store.setInt("kept", 7);
        // The default action of SIGXFSZ ends the process. With the signal ignored, the write
        // returns an error that the store can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // The value below is 256 KiB, four times this limit of 64 KiB, while the small set before
        // it was made without a limit.
        rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string big(256 * 1024, 'x');
        store.setString("big", big);
        const std::string head = "Settings store '" + file.string() + "' failed to set 'big' (";
        const std::string tail =
            "); keeping settings in memory for the rest of this run, changes from now on are not saved.";
        std::vector<std::string> errors = log.texts(LogLevel::Error);
        // A failed expectation in the child would not be counted by the parent, so the checks are
        // gathered into one bool that becomes the exit code.
        bool ok = store.inMemory() && store.getInt("kept") == 7 && store.getString("big") == big &&
                  errors.size() == 1 && errors[0].starts_with(head) && errors[0].ends_with(tail);
        for (const auto& text : log.texts())
            std::fprintf(stderr, "%s\n", text.c_str());
        // _Exit skips the fixture's clean-up, which matters where the child runs a fixture of its own.
        std::error_code ec;
        fs::remove_all(file.parent_path(), ec);
        std::_Exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

// A file that may not grow at all from the start (no root needed) fails the way a full disk does:
// not even the shared-memory file beside it can be made. The store must read the file as it is, and
// the first set must fail once and carry the file's values over to memory.
TEST_F(SettingsStoreDeathTest, AFileThatCannotGrowAtOpenIsReadAndTheFirstSetMovesToMemory) {
    {
        // This store closes before the child starts, so the child finds a complete file and not
        // one in use.
        Log scratch;
        SettingsStore store(file_, scratch);
        store.setString("language", "fr");
        store.setInt("coins", 12);
    }
    const fs::path file = file_;
    auto run = [file] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{0, 0};
        setrlimit(RLIMIT_FSIZE, &limit);
        Log log;
        SettingsStore store(file, log);
        const std::string named = "Settings store '" + file.string() + "' ";
        const std::vector<std::string> warnings = log.texts(LogLevel::Warning);
        // Reading works and the store still counts as being on its file: the trouble is one
        // warning at opening, and no error until something is set.
        bool ok = store.getString("language") == "fr" && store.getInt("coins") == 12 && !store.inMemory() &&
                  log.count(LogLevel::Error) == 0 && warnings.size() == 1 &&
                  warnings[0].starts_with(named + "cannot be written (");
        // This set meets the failure and moves the store to memory; the next one already works
        // there, which is why one error is expected for two sets.
        store.setString("language", "de");
        store.setInt("volume", 3);
        const std::vector<std::string> errors = log.texts(LogLevel::Error);
        ok = ok && store.inMemory() && store.getString("language") == "de" && store.getInt("coins") == 12 &&
             store.getInt("volume") == 3 && errors.size() == 1 &&
             errors[0].starts_with(named + "failed to set 'language' (");
        for (const auto& text : log.texts())
            std::fprintf(stderr, "%s\n", text.c_str());
        // The folder is left in place here, because the parent opens the same file afterwards.
        std::_Exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
    Log log;
    SettingsStore reopened(file_, log);
    // The child's "de" and its volume lived in memory alone, so the file must still hold what was
    // written before the limit.
    EXPECT_EQ(reopened.getString("language"), "fr");
    EXPECT_FALSE(reopened.hasKey("volume"));
    EXPECT_EQ(log.texts(), std::vector<std::string>{});
}

} // namespace
} // namespace lantern
