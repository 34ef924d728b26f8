// The settings store on a file it cannot write: a read-only file, a disk full from the start and one
// that fills while the game runs. In each case the game goes on with the values it had, an error
// names the file, and nothing stored before is lost: the file is never deleted or emptied.
//
// As root, permission bits do not stop writes, so there the read-only case uses a read-only file
// system instead; it and the full disks need a small tmpfs, mounted in a private mount namespace
// of a child process (gone with the child). Where that is not allowed the cases skip.
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lantern {
namespace {

namespace fs = std::filesystem;

// Checks made inside a child process, where gtest assertions do not reach the parent: failures are
// printed and turn into the exit status.
class ChildChecks {
public:
    void expect(bool ok, const std::string& what) {
        if (!ok)
            failures_.push_back(what);
    }
    [[noreturn]] void finish(const Log& log) {
        for (const auto& failure : failures_)
            std::fprintf(stderr, "FAILED: %s\n", failure.c_str());
        if (!failures_.empty())
            for (const auto& line : log.lines())
                std::fprintf(stderr, "  log %s: %s\n", std::string(logLevelName(line.level)).c_str(),
                             line.text.c_str());
        std::fflush(stderr);
        std::_Exit(failures_.empty() ? 0 : 1);
    }

private:
    std::vector<std::string> failures_;
};

// A tmpfs of `size` mounted on `folder` in a mount namespace of this process alone.
bool mountPrivateTmpfs(const fs::path& folder, const char* size) {
    if (::unshare(CLONE_NEWNS) != 0)
        return false;
    // Keep the mounts below from propagating back to the parent's namespace.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    const std::string options = std::string("size=") + size + ",mode=0755";
    return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

bool remount(const fs::path& folder, unsigned long flags, const char* options) {
    return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | flags, options) == 0;
}

// Whether a child may mount a private tmpfs here (root, or a user namespace allowing it).
bool canMountPrivateTmpfs(const fs::path& folder) {
    const pid_t pid = ::fork();
    if (pid == 0)
        std::_Exit(mountPrivateTmpfs(folder, "64k") ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs `body` in a child that exits with 0 when its checks pass; the child's output shows on failure.
void expectChildPasses(const std::function<void()>& body) {
    EXPECT_EXIT(
        {
            body();
            std::_Exit(2); // the body always finishes through ChildChecks
        },
        ::testing::ExitedWithCode(0), "");
}

void fillStore(const fs::path& file) {
    Log log;
    SettingsStore store(file, log);
    store.setString("language", "fr");
    store.setInt("coins", 12);
    store.setFloat("volume", 0.5f);
    store.save();
}

// The keys and values in the file, read through a plain connection (no store logic in between) on
// a copy, since the original's folder may not take the files a connection makes beside it.
std::string rawValues(const fs::path& file) {
    const fs::path copy = file.parent_path().parent_path() / "copy.db";
    std::error_code ec;
    fs::remove(copy, ec);
    fs::remove(copy.string() + "-wal", ec);
    fs::copy_file(file, copy, ec);
    if (fs::exists(file.string() + "-wal"))
        fs::copy_file(file.string() + "-wal", copy.string() + "-wal", ec);
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings ORDER BY key", -1, &statement, nullptr) ==
            SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW)
                out += std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) + "=" +
                       reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)) + ";";
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return out;
}

const std::string kFilledValues = "coins=12;language=fr;volume=0.5;";

// What every store that cannot be written from the start must show: the file's values are read, a
// warning at open and one error at the first set name the file, every set reads back for the run
// (in memory, beside the file's other values), and afterwards the file holds what it held.
void checkUnwritableStore(ChildChecks& checks, const fs::path& file, Log& log) {
    const std::string named = "Settings store '" + file.string() + "' ";
    {
        SettingsStore store(file, log);
        checks.expect(store.getString("language") == "fr" && store.getInt("coins") == 12 &&
                          store.getFloat("volume") == 0.5f,
                      "the file's values read back, language '" + store.getString("language") + "'");
        const std::vector<std::string> warnings = log.texts(LogLevel::Warning);
        checks.expect(warnings.size() == 1 && warnings[0].starts_with(named + "cannot be written ("),
                      "one warning at open names the file");
        checks.expect(log.count(LogLevel::Error) == 0 && !store.inMemory(), "the store reads the file");
        store.setString("language", "de");
        store.setInt("coins", 13);
        store.save();
        checks.expect(store.getString("language") == "de" && store.getInt("coins") == 13,
                      "the sets read back for the run");
        checks.expect(store.getFloat("volume") == 0.5f, "the file's other values stay");
        checks.expect(store.inMemory(), "the store keeps the run's values in memory");
        const std::vector<std::string> errors = log.texts(LogLevel::Error);
        checks.expect(errors.size() == 1 && errors[0].starts_with(named + "failed to set 'language' ("),
                      "one error, at the first set, names the file");
    }
    checks.expect(fs::exists(file), "the file is still there");
    checks.expect(rawValues(file) == kFilledValues,
                  "the file still holds " + kFilledValues + ", has " + rawValues(file));
}

// Writes to `path` until the disk it is on has no room left.
void fillDisk(const fs::path& path) {
    std::FILE* filler = std::fopen(path.c_str(), "wb");
    const std::string block(4096, 'f');
    while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
           std::fflush(filler) == 0) {
    }
    if (filler)
        std::fclose(filler);
}

class StoreFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = folder_.path() / "store";
        fs::create_directories(dir_);
        file_ = dir_ / "settings.db";
    }

    test::TempFolder folder_;
    fs::path dir_;
    fs::path file_;
};

TEST_F(StoreFailureTest, ReadOnlyFileKeepsItsValuesAndTheGameGoesOn) {
    const fs::path dir = dir_;
    const fs::path file = file_;
    if (::geteuid() != 0) {
        fillStore(file);
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        expectChildPasses([&] {
            Log log;
            ChildChecks checks;
            checkUnwritableStore(checks, file, log);
            checks.finish(log);
        });
        fs::permissions(dir, fs::perms::owner_all);
        return;
    }
    // Root writes through permission bits: only a read-only file system stops it.
    if (!canMountPrivateTmpfs(dir))
        GTEST_SKIP() << "running as root without permission to mount a private tmpfs; a chmod 0444 file "
                        "would not stop root's writes";
    expectChildPasses([&] {
        Log log;
        ChildChecks checks;
        checks.expect(mountPrivateTmpfs(dir, "1m"), "mount a tmpfs");
        fillStore(file);
        checks.expect(rawValues(file) == kFilledValues, "the values are in the file before");
        checks.expect(remount(dir, MS_RDONLY, nullptr),
                      std::string("remount read-only: ") + std::strerror(errno));
        checkUnwritableStore(checks, file, log);
        checks.finish(log);
    });
}

TEST_F(StoreFailureTest, FullDiskAtStartKeepsTheValuesAndTheGameGoesOn) {
    const fs::path dir = dir_;
    const fs::path file = file_;
    if (!canMountPrivateTmpfs(dir))
        GTEST_SKIP() << "needs a private tmpfs (root, or a user namespace that allows mounting)";
    expectChildPasses([&] {
        Log log;
        ChildChecks checks;
        checks.expect(mountPrivateTmpfs(dir, "1m"), "mount a tmpfs");
        fillStore(file);
        fillDisk(dir / "filler");
        checkUnwritableStore(checks, file, log);
        checks.finish(log);
    });
}

TEST_F(StoreFailureTest, FullDiskMovesTheStoreToMemoryAndLosesNothingStored) {
    const fs::path dir = dir_;
    const fs::path file = file_;
    if (!canMountPrivateTmpfs(dir))
        GTEST_SKIP() << "needs a private 64 KiB tmpfs (root, or a user namespace that allows mounting)";
    expectChildPasses([&] {
        Log log;
        ChildChecks checks;
        checks.expect(mountPrivateTmpfs(dir, "64k"), "mount a 64 KiB tmpfs");
        fillStore(file);
        std::vector<std::string> committed; // keys set while the file still took them
        {
            SettingsStore store(file, log);
            checks.expect(!store.inMemory(), "the store starts on the file");
            // Each value takes a page or so: the disk fills after a handful of sets.
            const std::string big(3000, 'x');
            int set = 0;
            for (; set < 200 && !store.inMemory(); ++set) {
                const std::string key = "key" + std::to_string(set);
                store.setString(key, big + std::to_string(set));
                if (!store.inMemory())
                    committed.push_back(key);
            }
            checks.expect(store.inMemory(), "the disk filled up and the store moved to memory");
            checks.expect(!committed.empty(), "some sets reached the file first");
            const std::vector<std::string> errors = log.texts(LogLevel::Error);
            checks.expect(errors.size() == 1, "one error line, got " + std::to_string(errors.size()));
            if (!errors.empty()) {
                checks.expect(errors[0].find("'" + file.string() + "'") != std::string::npos,
                              "it names the file");
                checks.expect(errors[0].find("full") != std::string::npos,
                              "it says the disk is full: " + errors[0]);
            }
            // The game goes on with every value it had, and the failed set too.
            checks.expect(store.getString("language") == "fr", "the old values read back in memory");
            for (int i = 0; i < set; ++i)
                checks.expect(store.getString("key" + std::to_string(i)) == big + std::to_string(i),
                              "key" + std::to_string(i) + " reads back in memory");
            store.setInt("coins", 3);
            checks.expect(store.getInt("coins") == 3, "sets go on in memory");
            store.save();
        }
        checks.expect(fs::exists(file), "the file is still there");
        // With room again, the file still holds every set that reached it.
        checks.expect(remount(dir, 0, "size=4m"), "grow the tmpfs");
        Log reopenLog;
        SettingsStore reopened(file, reopenLog);
        checks.expect(reopened.getString("language") == "fr" && reopened.getInt("coins") == 12,
                      "the values stored before are still in the file");
        for (const auto& key : committed)
            checks.expect(reopened.hasKey(key), key + " is still in the file");
        checks.expect(!reopened.hasKey("key" + std::to_string(committed.size())),
                      "the set that failed is not");
        checks.expect(reopenLog.count(LogLevel::Error) == 0, "the file opens cleanly");
        checks.finish(log);
    });
}

} // namespace
} // namespace lantern
