#include "engine/store/SettingsStore.h"
#include "tests/support/TempFolder.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lantern {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A plain connection to the same file, standing for another program or a hand-made database.
class RawDatabase {
public:
    explicit RawDatabase(const fs::path& path) { sqlite3_open(path.c_str(), &db_); }
    ~RawDatabase() { sqlite3_close(db_); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;
    int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = folder_.path();
        file_ = dir_ / "settings.db";
    }

    std::vector<std::string> problems() const {
        std::vector<std::string> out = log_.texts(LogLevel::Error);
        for (auto& text : log_.texts(LogLevel::Warning))
            out.push_back(text);
        return out;
    }

    test::TempFolder folder_;
    fs::path dir_;
    fs::path file_;
    Log log_;
};

using Value = std::variant<int, float, std::string>;

void writeValue(SettingsStore& store, const std::string& key, const Value& value) {
    if (auto* i = std::get_if<int>(&value))
        store.setInt(key, *i);
    else if (auto* f = std::get_if<float>(&value))
        store.setFloat(key, *f);
    else
        store.setString(key, std::get<std::string>(value));
}

TEST_F(SettingsStoreTest, TypedValuesRoundTripAndOtherTypesReadAsDefaults) {
    using namespace std::string_literals;
    struct Case {
        Value value;
        std::string described;
    };
    const std::vector<Case> cases = {
        {0, "int 0"},
        {5, "int 5"},
        {std::numeric_limits<int>::max(), "int 2147483647"},
        {std::numeric_limits<int>::min(), "int -2147483648"},
        {0.5f, "float 0.5"},
        {1.0f, "float 1"},
        {-0.0f, "float -0"},
        {std::numeric_limits<float>::infinity(), "float inf"},
        {std::numeric_limits<float>::denorm_min(), "float 1e-45"},
        {""s, "string \"\""},
        {"en"s, "string \"en\""},
        {"say \"hi\"\n"s, "string \"say \\\"hi\\\"\\n\""},
        {"a\0b"s, "string \"a\\x00b\""},
        {"ünïcødé 日本"s, "string \"ünïcødé 日本\""},
    };
    SettingsStore store(":memory:", log_);
    EXPECT_TRUE(store.inMemory());
    EXPECT_FALSE(fs::exists(":memory:"));
    int index = 0;
    for (const Case& c : cases) {
        std::string key = "key" + std::to_string(index++);
        SCOPED_TRACE(key + " " + c.described);
        EXPECT_FALSE(store.hasKey(key));
        EXPECT_EQ(store.describe(key), std::nullopt);
        EXPECT_EQ(store.getInt(key, 77), 77);

        writeValue(store, key, c.value);
        EXPECT_TRUE(store.hasKey(key));
        EXPECT_EQ(store.describe(key), c.described);
        const int* i = std::get_if<int>(&c.value);
        const float* f = std::get_if<float>(&c.value);
        const std::string* s = std::get_if<std::string>(&c.value);
        EXPECT_EQ(store.getInt(key, 77), i ? *i : 77);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.getFloat(key, 7.5f)),
                  std::bit_cast<std::uint32_t>(f ? *f : 7.5f));
        EXPECT_EQ(store.getString(key, "dflt"), s ? *s : "dflt");

        store.deleteKey(key);
        EXPECT_FALSE(store.hasKey(key));
        EXPECT_EQ(store.getInt(key, 77), 77);
        EXPECT_EQ(store.getFloat(key, 7.5f), 7.5f);
        EXPECT_EQ(store.getString(key, "dflt"), "dflt");
    }
    store.deleteKey("never-set");
    EXPECT_TRUE(store.keys().empty());
    // A default view has no data pointer at all; it is still the empty text, never NULL.
    store.setString(std::string_view(), std::string_view());
    EXPECT_EQ(store.getString("", "dflt"), "");
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(SettingsStoreTest, WritingAnotherTypeReplacesTheKey) {
    SettingsStore store(":memory:", log_);
    store.setInt("volume", 3);
    store.setString("volume", "loud");
    EXPECT_EQ(store.getInt("volume", -1), -1);
    EXPECT_EQ(store.getString("volume"), "loud");
    store.setFloat("volume", 0.25f);
    EXPECT_EQ(store.getString("volume", "none"), "none");
    EXPECT_EQ(store.getFloat("volume"), 0.25f);
    EXPECT_EQ(store.keys(), std::vector<std::string>{"volume"});
    EXPECT_EQ(store.describe("volume"), "float 0.25");
}

TEST_F(SettingsStoreTest, FloatsComeBackBitForBitAfterReopening) {
    std::vector<float> values = {0.1f,
                                 -0.0f,
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::lowest(),
                                 std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::epsilon(),
                                 -std::numeric_limits<float>::infinity(),
                                 16777217.0f,
                                 1.0f / 3.0f};
    std::uint32_t state = 0x9e3779b9u; // xorshift32: arbitrary bit patterns, the same every run
    while (values.size() < 3000) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        float value = std::bit_cast<float>(state);
        if (!std::isnan(value))
            values.push_back(value);
    }
    auto expectAll = [&](const SettingsStore& store) {
        for (std::size_t i = 0; i < values.size(); ++i)
            ASSERT_EQ(std::bit_cast<std::uint32_t>(store.getFloat("f" + std::to_string(i), 42.0f)),
                      std::bit_cast<std::uint32_t>(values[i]))
                << "value " << i << " = " << values[i];
    };
    {
        SettingsStore store(file_, log_);
        {
            auto batch = store.batch();
            for (std::size_t i = 0; i < values.size(); ++i)
                store.setFloat("f" + std::to_string(i), values[i]);
        }
        expectAll(store);
    }
    SettingsStore reopened(file_, log_);
    expectAll(reopened);
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(SettingsStoreTest, NanIsRefusedWithAnErrorAndTheOldValueKept) {
    SettingsStore store(":memory:", log_);
    store.setFloat("gamma", 0.25f);
    store.setFloat("gamma", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(store.getFloat("gamma"), 0.25f);
    EXPECT_EQ(log_.texts(LogLevel::Error),
              std::vector<std::string>{
                  "Settings store ':memory:' could not set 'gamma' (not a number); kept its old value."});
}

TEST_F(SettingsStoreTest, KeysAreDataNeverSql) {
    using namespace std::string_literals;
    const std::vector<std::string> keys = {
        ""s,
        " "s,
        "it's"s,
        "\"quoted\""s,
        "'; DROP TABLE settings; --"s,
        "x' OR '1'='1"s,
        "Robert'); DELETE FROM settings; --"s,
        "?1"s,
        "%_*"s,
        "key with spaces"s,
        "ключ"s,
        "a\0b"s,
        "a"s,
    };
    {
        SettingsStore store(file_, log_);
        for (std::size_t i = 0; i < keys.size(); ++i)
            store.setInt(keys[i], static_cast<int>(i));
        std::vector<std::string> sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(store.keys(), sorted);
    }
    SettingsStore store(file_, log_);
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store.getInt(keys[i], -1), static_cast<int>(i)) << "key '" << keys[i] << "'";
    store.deleteKey("'; DROP TABLE settings; --");
    EXPECT_EQ(store.keys().size(), keys.size() - 1);
    EXPECT_FALSE(store.hasKey("a\0"s)) << "a key is matched on all its bytes";
    store.deleteAll();
    EXPECT_TRUE(store.keys().empty());
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(SettingsStoreTest, ValuesSurviveTheStoreEndingWithoutSave) {
    const fs::path nested = dir_ / "made" / "on demand" / "settings.db";
    {
        SettingsStore store(nested, log_);
        EXPECT_FALSE(store.inMemory());
        store.setString("scene", "Cellar");
        store.setInt("lamp.active", 1);
        store.setFloat("volume", 0.8f);
    }
    SettingsStore store(nested, log_);
    EXPECT_EQ(store.getString("scene"), "Cellar");
    EXPECT_EQ(store.getInt("lamp.active"), 1);
    EXPECT_EQ(store.getFloat("volume"), 0.8f);
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(SettingsStoreTest, StoresOpenOnTheSameFileSeeEachOthersCommittedValues) {
    SettingsStore first(file_, log_);
    first.setString("scene", "Hall");
    SettingsStore second(file_, log_);
    EXPECT_EQ(second.getString("scene"), "Hall");
    first.setInt("coins", 12);
    EXPECT_EQ(second.getInt("coins"), 12);
    second.setString("scene", "Attic");
    EXPECT_EQ(first.getString("scene"), "Attic");
    first.deleteKey("coins");
    EXPECT_FALSE(second.hasKey("coins"));
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(SettingsStoreTest, BatchCommitsOnceWhenTheOutermostBatchEnds) {
    SettingsStore store(file_, log_);
    SettingsStore observer(file_, log_);
    {
        SettingsStore::Batch outer = store.batch();
        for (int i = 0; i < 200; ++i)
            store.setInt("object" + std::to_string(i) + ".active", i % 2);
        EXPECT_EQ(store.getInt("object199.active", -1), 1) << "the batch's own store sees its sets";
        EXPECT_FALSE(observer.hasKey("object0.active")) << "nothing is committed before the batch ends";
        {
            SettingsStore::Batch inner = store.batch();
            store.setString("scene", "Crypt");
        }
        EXPECT_FALSE(observer.hasKey("scene")) << "a nested batch joins the outer one";
        SettingsStore::Batch moved = std::move(outer);
        EXPECT_FALSE(observer.hasKey("scene")) << "a moved-from batch does not end the batch";
    }
    EXPECT_EQ(observer.getInt("object199.active", -1), 1);
    EXPECT_EQ(observer.getString("scene"), "Crypt");

    SettingsStore::Batch early = store.batch();
    store.setInt("coins", 3);
    early.commit();
    EXPECT_EQ(observer.getInt("coins"), 3);
    store.setInt("coins", 4); // after commit() the store is back to one commit per set
    EXPECT_EQ(observer.getInt("coins"), 4);
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(SettingsStoreTest, SaveWritesEverythingIntoTheDatabaseFileItself) {
    // Without the log file next to it, a copy of the database shows what is durable in it.
    const fs::path copy = dir_ / "copy.db";
    auto copiedValue = [&] {
        fs::remove(copy);
        fs::copy_file(file_, copy);
        Log copyLog;
        return SettingsStore(copy, copyLog).getString("scene", "absent");
    };
    SettingsStore store(file_, log_);
    store.setString("scene", "Tower");
    EXPECT_EQ(copiedValue(), "absent");
    store.save();
    EXPECT_EQ(copiedValue(), "Tower");

    {
        auto batch = store.batch();
        store.setString("scene", "Vault");
        store.save();
        EXPECT_EQ(copiedValue(), "Tower") << "a save inside a batch waits for the batch";
    }
    EXPECT_EQ(copiedValue(), "Vault");
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

std::string pseudoRandomBytes(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t state = 12345u;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// A real settings file of many pages (400 keys of 200 bytes), closed cleanly.
void writeFilledDatabase(const fs::path& path) {
    Log scratch;
    SettingsStore store(path, scratch);
    auto batch = store.batch();
    for (int i = 0; i < 400; ++i)
        store.setString("key" + std::to_string(i), std::string(200, 'v'));
}

TEST_F(SettingsStoreTest, CorruptFilesAreMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"random bytes", [](const fs::path& p) { writeBytes(p, pseudoRandomBytes(3 * 4096)); },
         "file is not a database"},
        {"NUL-filled", [](const fs::path& p) { writeBytes(p, std::string(2 * 4096, '\0')); },
         "file is not a database"},
        {"truncated database",
         [](const fs::path& p) {
             writeFilledDatabase(p);
             fs::resize_file(p, fs::file_size(p) / 2);
         },
         "database disk image is malformed"},
        {"one damaged page, found only by a full check",
         [](const fs::path& p) {
             writeFilledDatabase(p);
             std::fstream file(p, std::ios::in | std::ios::out | std::ios::binary);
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
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        log_.clear();
        c.make(file_);
        const std::string original = readBytes(file_);
        const fs::path aside = dir_ / "settings.db.corrupt-1";
        {
            SettingsStore store(file_, log_);
            EXPECT_EQ(log_.texts(LogLevel::Error),
                      std::vector<std::string>{"Settings store '" + file_.string() + "' is unreadable (" +
                                               c.reason + "); moved it to '" + aside.string() +
                                               "' and started empty."});
            EXPECT_FALSE(store.inMemory());
            EXPECT_TRUE(store.keys().empty());
            store.setString("language", "fr");
            EXPECT_EQ(store.getString("language"), "fr");
        }
        EXPECT_EQ(readBytes(aside), original) << "the bad file is kept as it was";
        log_.clear();
        SettingsStore reopened(file_, log_);
        EXPECT_EQ(reopened.getString("language"), "fr");
        EXPECT_EQ(problems(), std::vector<std::string>{});
    }
}

TEST_F(SettingsStoreTest, MovingAsideTakesTheFirstFreeNameAndTheCompanionFiles) {
    writeBytes(dir_ / "settings.db.corrupt-1", "an earlier bad file");
    writeBytes(file_, pseudoRandomBytes(4096));
    writeBytes(dir_ / "settings.db-wal", "junk log");
    SettingsStore store(file_, log_);
    const fs::path aside = dir_ / "settings.db.corrupt-2";
    EXPECT_TRUE(log_.contains("Settings store '" + file_.string() +
                              "' is unreadable (file is not a database); moved it to '" + aside.string() +
                              "' and started empty."));
    EXPECT_EQ(readBytes(dir_ / "settings.db.corrupt-1"), "an earlier bad file");
    EXPECT_EQ(readBytes(aside), pseudoRandomBytes(4096));
    EXPECT_EQ(readBytes(dir_ / "settings.db.corrupt-2-wal"), "junk log");
    store.setInt("coins", 1);
    EXPECT_EQ(store.getInt("coins"), 1);
}

TEST_F(SettingsStoreTest, ZeroLengthFileIsAFreshStore) {
    writeBytes(file_, "");
    SettingsStore store(file_, log_);
    store.setInt("coins", 5);
    EXPECT_EQ(store.getInt("coins"), 5);
    EXPECT_FALSE(fs::exists(dir_ / "settings.db.corrupt-1"));
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(SettingsStoreTest, CorruptionFoundWhileRunningMovesTheFileAsideOnceThenGoesToMemory) {
    SettingsStore store(file_, log_);
    auto corruptBehindTheStore = [&] {
        store.save(); // every page is now in the database file
        {
            // Overwrite all pages after the first (which holds the schema).
            std::fstream file(file_, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(4096);
            const std::string garbage = pseudoRandomBytes(fs::file_size(file_) - 4096);
            file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
        }
        // A commit from another connection makes the store drop its cached pages and read the file again.
        ASSERT_EQ(RawDatabase(file_).exec("PRAGMA user_version = 7"), SQLITE_OK);
    };
    for (int i = 0; i < 50; ++i)
        store.setString("key" + std::to_string(i), std::string(200, 'v'));
    corruptBehindTheStore();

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
        EXPECT_EQ(reopened.keys(), std::vector<std::string>{"language"});
        EXPECT_EQ(reopenLog.count(LogLevel::Error), 0u);
    }

    // A second corruption in the same run is not chased further: the run goes on in memory.
    corruptBehindTheStore();
    EXPECT_EQ(store.getString("language", "gone"), "gone");
    ASSERT_EQ(log_.count(LogLevel::Error), 2u);
    EXPECT_EQ(
        log_.texts(LogLevel::Error)[1],
        "Settings store '" + file_.string() +
            "' failed to read 'language' (database disk image is malformed); keeping settings in memory "
            "for the rest of this run (started empty), changes from now on are not saved.");
    EXPECT_TRUE(store.inMemory());
    EXPECT_FALSE(fs::exists(dir_ / "settings.db.corrupt-2"));
    store.setString("language", "es");
    EXPECT_EQ(store.getString("language"), "es");
}

TEST_F(SettingsStoreTest, UnusableFolderKeepsSettingsInMemoryForTheRun) {
    writeBytes(dir_ / "blocker", "a file where a folder should be");
    const fs::path file = dir_ / "blocker" / "settings.db";
    SettingsStore store(file, log_);
    ASSERT_EQ(log_.count(LogLevel::Error), 1u);
    const std::string line = log_.texts(LogLevel::Error)[0];
    const std::string head = "Settings store '" + file.string() + "' cannot be opened (";
    const std::string tail = "); keeping settings in memory for this run only.";
    EXPECT_EQ(line.substr(0, head.size()), head) << line;
    EXPECT_TRUE(line.ends_with(tail)) << line;
    EXPECT_TRUE(store.inMemory());
    store.setString("language", "de");
    EXPECT_EQ(store.getString("language"), "de");
    store.save();
    EXPECT_EQ(log_.count(LogLevel::Error), 1u);
}

TEST_F(SettingsStoreTest, FailingSetLogsTheKeyAndTheStoreGoesOn) {
    SettingsStore store(file_, log_);
    store.setInt("volume", 1);
    {
        RawDatabase other(file_);
        ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK); // holds the write lock
        store.setInt("volume", 2);
        EXPECT_EQ(log_.texts(LogLevel::Error),
                  std::vector<std::string>{"Settings store '" + file_.string() +
                                           "' could not set 'volume' (database is locked)."});
        EXPECT_EQ(store.getInt("volume"), 1) << "reads go on while another connection writes";
    }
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
    auto run = [file] {
        Log log;
        SettingsStore store(file, log);
        store.setInt("kept", 7);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string big(256 * 1024, 'x');
        store.setString("big", big);
        const std::string head = "Settings store '" + file.string() + "' failed to set 'big' (";
        const std::string tail =
            "); keeping settings in memory for the rest of this run, changes from now on are not saved.";
        std::vector<std::string> errors = log.texts(LogLevel::Error);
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

// Sets or clears environment variables for one test and puts them back afterwards.
class EnvironmentGuard {
public:
    explicit EnvironmentGuard(std::vector<const char*> names) {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~EnvironmentGuard() {
        for (const auto& [name, value] : saved_)
            set(name, value);
    }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

    static void set(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(SettingsStoreDefaultPath, FollowsXdgDataHomeElseHome) {
    EnvironmentGuard guard({"XDG_DATA_HOME", "HOME"});
    struct Case {
        std::optional<std::string> xdg;
        fs::path expected;
    };
    const std::vector<Case> cases = {
        {"/xdg/data", "/xdg/data/lantern/Night Shift/settings.db"},
        {std::nullopt, "/home/ann/.local/share/lantern/Night Shift/settings.db"},
        {"", "/home/ann/.local/share/lantern/Night Shift/settings.db"},
        {"relative/data", "/home/ann/.local/share/lantern/Night Shift/settings.db"},
    };
    EnvironmentGuard::set("HOME", "/home/ann");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        EnvironmentGuard::set("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(SettingsStore::defaultPath("Night Shift"), c.expected);
    }
}

TEST(SettingsStoreDefaultPath, ProjectNameBecomesOneSafeFolderName) {
    EnvironmentGuard guard({"XDG_DATA_HOME"});
    EnvironmentGuard::set("XDG_DATA_HOME", "/data");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"My Game-2_v1.0", "My Game-2_v1.0"},
        {"a/b\\c", "a_b_c"},
        {"../escape", ".._escape"},
        {".", "_"},
        {"..", "__"},
        {"", "default"},
        {"Café", "Caf_"},
        {"日本", "__"},
        {"bad\xff\xfe", "bad__"},
        {"tab\tnew\nline", "tab_new_line"},
        {std::string(300, 'a'), std::string(255, 'a')},
    };
    for (const auto& [name, folder] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SettingsStore::defaultPath(name), fs::path("/data/lantern") / folder / "settings.db");
    }
}

} // namespace
} // namespace lantern
