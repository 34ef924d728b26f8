// Values, types, batches and durability of the settings store, and where it keeps its file; the
// recovery from damaged and failing files is in SettingsStoreRecoveryTest.cpp.
#include "engine/store/SettingsStore.h"
#include "tests/engine/store/StoreFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lantern {
namespace {

namespace fs = std::filesystem;
using test::SettingsStoreTest;

using Value = std::variant<int, float, std::string>;

// Calls the setter that matches the type held. The last branch takes for granted that what is
// neither int nor float is a string; another type added to Value needs its own branch, or std::get
// throws.
void writeValue(SettingsStore& store, const std::string& key, const Value& value) {
    if (auto* i = std::get_if<int>(&value))
        store.setInt(key, *i);
    else if (auto* f = std::get_if<float>(&value))
        store.setFloat(key, *f);
    else
        store.setString(key, std::get<std::string>(value));
}

// Each case goes through the same cycle on a key of its own: absent, set, read through all three
// getters, deleted, absent again.
TEST_F(SettingsStoreTest, TypedValuesRoundTripAndOtherTypesReadAsDefaults) {
    using namespace std::string_literals;
    struct Case {
        Value value;
        std::string described;
    };
    // The second column pins the text of describe(): a type name, then the shortest form of a
    // number, so 1.0f is "float 1", or a quoted string with quotes, newlines and NUL escaped. The
    // s suffix keeps the bytes after an embedded NUL; "a\0b"s has three.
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
    // Memory is asked for here and not a fallback, so the store opens without a message, as the
    // check at the end confirms.
    SettingsStore store(":memory:", log_);
    EXPECT_TRUE(store.inMemory());
    // The name must not be taken for a path and create a file in the working directory.
    EXPECT_FALSE(fs::exists(":memory:"));
    int index = 0;
    for (const Case& c : cases) {
        std::string key = "key" + std::to_string(index++);
        SCOPED_TRACE(key + " " + c.described);
        EXPECT_FALSE(store.hasKey(key));
        EXPECT_EQ(store.describe(key), std::nullopt);
        // The default differs from the stored integers, so a default cannot be mistaken for a
        // value that was read.
        EXPECT_EQ(store.getInt(key, 77), 77);

        writeValue(store, key, c.value);
        EXPECT_TRUE(store.hasKey(key));
        EXPECT_EQ(store.describe(key), c.described);
        // One of these three pointers is set and the other two are null, which selects the getter
        // that must return the value; the others must return their defaults.
        const int* i = std::get_if<int>(&c.value);
        const float* f = std::get_if<float>(&c.value);
        const std::string* s = std::get_if<std::string>(&c.value);
        // Types are not converted. For the case 5, getInt gives 5, getFloat gives its default 7.5
        // and getString gives "dflt".
        EXPECT_EQ(store.getInt(key, 77), i ? *i : 77);
        // Compared as bits, because -0.0f == 0.0f is true and a lost sign would go unnoticed.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.getFloat(key, 7.5f)),
                  std::bit_cast<std::uint32_t>(f ? *f : 7.5f));
        EXPECT_EQ(store.getString(key, "dflt"), s ? *s : "dflt");

        store.deleteKey(key);
        EXPECT_FALSE(store.hasKey(key));
        EXPECT_EQ(store.getInt(key, 77), 77);
        EXPECT_EQ(store.getFloat(key, 7.5f), 7.5f);
        EXPECT_EQ(store.getString(key, "dflt"), "dflt");
    }
    // Deleting a key that does not exist is no error; the problem list at the end stays empty.
    store.deleteKey("never-set");
    EXPECT_TRUE(store.keys().empty());
    // A default view has no data pointer at all; it is still the empty text, never NULL.
    store.setString(std::string_view(), std::string_view());
    // The empty key was really set, so the stored empty text is returned and not the default.
    EXPECT_EQ(store.getString("", "dflt"), "");
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(SettingsStoreTest, WritingAnotherTypeReplacesTheKey) {
    SettingsStore store(":memory:", log_);
    store.setInt("volume", 3);
    store.setString("volume", "loud");
    // The old integer is gone and not hidden behind the string: a read with the former type gives
    // the default.
    EXPECT_EQ(store.getInt("volume", -1), -1);
    EXPECT_EQ(store.getString("volume"), "loud");
    store.setFloat("volume", 0.25f);
    EXPECT_EQ(store.getString("volume", "none"), "none");
    EXPECT_EQ(store.getFloat("volume"), 0.25f);
    // Three sets with three types leave one entry, so a key has one value and one type at a time.
    EXPECT_EQ(store.keys(), std::vector<std::string>{"volume"});
    EXPECT_EQ(store.describe("volume"), "float 0.25");
}

TEST_F(SettingsStoreTest, FloatsComeBackBitForBitAfterReopening) {
    // The edges of the float range, where a conversion on the way to the file and back is most
    // likely to change a bit: the sign of zero, subnormals, infinity and fractions with no exact
    // binary form.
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
    // Ten values are listed above, so 2990 more are generated here, not counting the patterns that
    // are skipped.
    while (values.size() < 3000) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        float value = std::bit_cast<float>(state);
        // Some bit patterns are NaN, which the store refuses to keep; see the next test.
        if (!std::isnan(value))
            values.push_back(value);
    }
    // The default 42.0f makes a missing key show up as a wrong value. The assertion leaves the
    // lambda at the first mismatch, which avoids thousands of similar messages.
    auto expectAll = [&](const SettingsStore& store) {
        for (std::size_t i = 0; i < values.size(); ++i)
            ASSERT_EQ(std::bit_cast<std::uint32_t>(store.getFloat("f" + std::to_string(i), 42.0f)),
                      std::bit_cast<std::uint32_t>(values[i]))
                << "value " << i << " = " << values[i];
    };
    {
        SettingsStore store(file_, log_);
        {
            // One commit for 3000 sets. The inner block ends the batch before the values are read
            // back.
            auto batch = store.batch();
            for (std::size_t i = 0; i < values.size(); ++i)
                store.setFloat("f" + std::to_string(i), values[i]);
        }
        expectAll(store);
    }
    // The first store is closed by now, so these values are read from the file and not from
    // anything it held.
    SettingsStore reopened(file_, log_);
    expectAll(reopened);
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

// The set is refused as a whole: the value from before stays readable, and the single error names
// the key.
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
    // Keys with quotes, SQL fragments, a parameter marker and wildcards would break or change a
    // statement built by joining strings. "a" and "a\0b" are both listed because they look the
    // same to code that stops at the first NUL.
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
        // keys() is expected in byte order, which is how std::string compares: the empty key comes
        // first, "a" stands before "a\0b", and the Cyrillic key, whose bytes are above 127, comes
        // last.
        std::vector<std::string> sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(store.keys(), sorted);
    }
    SettingsStore store(file_, log_);
    // Each value is the position of its key in the list, so two keys mixed up would show as a
    // wrong number and not just as a missing one.
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store.getInt(keys[i], -1), static_cast<int>(i)) << "key '" << keys[i] << "'";
    store.deleteKey("'; DROP TABLE settings; --");
    // 12 of the 13 keys remain: the text of the key removed its own entry and nothing else.
    EXPECT_EQ(store.keys().size(), keys.size() - 1);
    // Two bytes, "a" and NUL, which match neither the stored "a" nor the stored "a\0b".
    EXPECT_FALSE(store.hasKey("a\0"s)) << "a key is matched on all its bytes";
    store.deleteAll();
    EXPECT_TRUE(store.keys().empty());
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(SettingsStoreTest, ValuesSurviveTheStoreEndingWithoutSave) {
    // Neither folder exists yet, so the store has to create both levels, one of them with a space
    // in its name.
    const fs::path nested = dir_ / "made" / "on demand" / "settings.db";
    {
        SettingsStore store(nested, log_);
        EXPECT_FALSE(store.inMemory());
        store.setString("scene", "Cellar");
        store.setInt("lamp.active", 1);
        store.setFloat("volume", 0.8f);
    }
    // The first store ended without a call to save(), so closing alone must leave its values
    // readable.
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
    // Set after the second store was opened and had already read from the file, so the second
    // store must not answer from an old state. The steps below check the other direction and a
    // deletion.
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
    // A second connection to the same file sees committed values alone, so it shows the moment at
    // which the batch commits.
    SettingsStore observer(file_, log_);
    {
        SettingsStore::Batch outer = store.batch();
        // The odd objects get 1 and the even ones 0; object199 therefore reads 1, and the default
        // -1 would reveal a missing key.
        for (int i = 0; i < 200; ++i)
            store.setInt("object" + std::to_string(i) + ".active", i % 2);
        EXPECT_EQ(store.getInt("object199.active", -1), 1) << "the batch's own store sees its sets";
        EXPECT_FALSE(observer.hasKey("object0.active")) << "nothing is committed before the batch ends";
        {
            // Its end must not commit, or the observer would see half of the outer batch.
            SettingsStore::Batch inner = store.batch();
            store.setString("scene", "Crypt");
        }
        EXPECT_FALSE(observer.hasKey("scene")) << "a nested batch joins the outer one";
        // The duty to end the batch passes to the new object. At the end of the block both are
        // destroyed, and the sets must then be committed.
        SettingsStore::Batch moved = std::move(outer);
        EXPECT_FALSE(observer.hasKey("scene")) << "a moved-from batch does not end the batch";
    }
    EXPECT_EQ(observer.getInt("object199.active", -1), 1);
    EXPECT_EQ(observer.getString("scene"), "Crypt");

    SettingsStore::Batch early = store.batch();
    store.setInt("coins", 3);
    // Ends the batch before its scope does; the observer sees the value while the object still
    // exists.
    early.commit();
    EXPECT_EQ(observer.getInt("coins"), 3);
    store.setInt("coins", 4); // after commit() the store is back to one commit per set
    EXPECT_EQ(observer.getInt("coins"), 4);
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(SettingsStoreTest, SaveWritesEverythingIntoTheDatabaseFileItself) {
    // Without the log file next to it, a copy of the database shows what is durable in it.
    const fs::path copy = dir_ / "copy.db";
    // Copies the database file alone and opens the copy as a store. The old copy is removed first
    // because copy_file refuses an existing target. "absent" means that the value has not reached
    // the main file yet.
    auto copiedValue = [&] {
        fs::remove(copy);
        fs::copy_file(file_, copy);
        Log copyLog;
        return SettingsStore(copy, copyLog).getString("scene", "absent");
    };
    SettingsStore store(file_, log_);
    store.setString("scene", "Tower");
    // The set is committed but still lies in the log beside the database, so the copy does not
    // have it.
    EXPECT_EQ(copiedValue(), "absent");
    store.save();
    EXPECT_EQ(copiedValue(), "Tower");

    {
        auto batch = store.batch();
        store.setString("scene", "Vault");
        store.save();
        EXPECT_EQ(copiedValue(), "Tower") << "a save inside a batch waits for the batch";
    }
    // No second save() is made: the one requested inside the batch takes effect when the batch
    // ends.
    EXPECT_EQ(copiedValue(), "Vault");

    // A save with nothing new to write costs nothing; the next real change is saved all the same.
    store.setString("scene", "Vault");
    store.save();
    store.setString("scene", "Cellar");
    store.save();
    EXPECT_EQ(copiedValue(), "Cellar");
    // A deletion counts as a change as well, so the save after it has to bring the main file up to
    // date.
    store.deleteKey("scene");
    store.save();
    EXPECT_EQ(copiedValue(), "absent");
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

// Sets or clears environment variables for one test and puts them back afterwards.
class EnvironmentGuard {
public:
    // The values are copied because a later setenv may invalidate the pointer that getenv
    // returned. An unset variable is stored as nullopt, to keep it apart from one set to the empty
    // string.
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

    // nullopt removes the variable; a value, even an empty one, replaces what is there.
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
    // An absolute XDG_DATA_HOME is used as it is. Unset, empty and relative ones give the same
    // result, the folder under HOME, so a relative value cannot tie the file to the working
    // directory.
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
    // Replacement goes by character and not by byte: é takes two bytes in UTF-8 but becomes one
    // underscore, while each invalid byte becomes one of its own. Dots stay unless they are the
    // whole name, so "../escape" turns into ".._escape" and ".." into "__". Names are cut to 255
    // characters, and an empty one becomes "default".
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
        // The slash in a name must not add a folder level: the result has one folder between
        // lantern and settings.db.
        EXPECT_EQ(SettingsStore::defaultPath(name), fs::path("/data/lantern") / folder / "settings.db");
    }
}

} // namespace
} // namespace lantern
