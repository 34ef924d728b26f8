// The settings store under SIGKILL: a child process sets keys and reports each set that returned;
// the parent kills it at a pseudo-random moment and checks that every reported value reads back and
// that the file is sound. LANTERN_KILL_ITERATIONS sets the number of kills (default 25).
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lantern {
namespace {

namespace fs = std::filesystem;

int iterationsFromEnvironment() {
    const char* text = std::getenv("LANTERN_KILL_ITERATIONS");
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : 25;
}

// xorshift32: the same sequence on every machine, unlike the standard distributions.
struct Xorshift {
    std::uint32_t state;
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    std::uint32_t below(std::uint32_t bound) { return next() % bound; }
};

// Four keys of each type. Each key carries a counter that only grows; the value encodes it, so a
// value read back tells which set wrote it.
enum class Kind { Int, Float, String };
constexpr int kKeysPerKind = 4;
constexpr int kKeyCount = 3 * kKeysPerKind;

Kind kindOf(int key) {
    return static_cast<Kind>(key / kKeysPerKind);
}

std::string keyName(int key) {
    static const char* const kinds[] = {"int", "float", "string"};
    return std::string(kinds[key / kKeysPerKind]) + "." + std::to_string(key % kKeysPerKind);
}

// Strings of varying length (up to a few pages) so that commits touch changing sets of pages.
std::string stringFor(std::uint32_t counter) {
    return "v" + std::to_string(counter) + ":" + std::string((counter * 977u) % 9000u, 'x');
}

void setCounter(SettingsStore& store, int key, std::uint32_t counter) {
    switch (kindOf(key)) {
    case Kind::Int:
        store.setInt(keyName(key), static_cast<int>(counter));
        break;
    case Kind::Float:
        store.setFloat(keyName(key), static_cast<float>(counter) * 0.25f); // exact below 2^22
        break;
    case Kind::String:
        store.setString(keyName(key), stringFor(counter));
        break;
    }
}

// The counter a stored value encodes: nullopt when absent, -1 when it is not a value this test writes.
std::optional<std::int64_t> readCounter(const SettingsStore& store, int key) {
    const std::string name = keyName(key);
    if (!store.hasKey(name))
        return std::nullopt;
    switch (kindOf(key)) {
    case Kind::Int:
        return store.getInt(name, -1);
    case Kind::Float: {
        const float value = store.getFloat(name, -1.0f) * 4.0f;
        return value >= 0.0f && value == static_cast<float>(static_cast<std::int64_t>(value))
                   ? static_cast<std::int64_t>(value)
                   : -1;
    }
    case Kind::String: {
        const std::string value = store.getString(name);
        const std::size_t colon = value.find(':');
        if (value.size() < 2 || value[0] != 'v' || colon == std::string::npos)
            return -1;
        const std::uint32_t counter = static_cast<std::uint32_t>(std::stoul(value.substr(1, colon - 1)));
        return value == stringFor(counter) ? std::int64_t{counter} : -1;
    }
    }
    return -1;
}

// One pipe message per set that returned.
struct Report {
    std::uint32_t key;
    std::uint32_t counter;
};
constexpr std::uint32_t kChildFailed = 0xffffffffu;

bool writeAll(int fd, const Report& report) {
    // Smaller than PIPE_BUF, so each write is atomic.
    return ::write(fd, &report, sizeof report) == static_cast<ssize_t>(sizeof report);
}

// The child: continues every counter from what the store holds, then sets keys in bursts, with a
// save() after some bursts, until it is killed. Never returns.
[[noreturn]] void runWriter(const fs::path& file, int fd, std::uint32_t seed) {
    Log log;
    SettingsStore store(file, log);
    std::array<std::uint32_t, kKeyCount> counters{};
    for (int key = 0; key < kKeyCount; ++key)
        counters[key] =
            static_cast<std::uint32_t>(std::max<std::int64_t>(0, readCounter(store, key).value_or(0)));
    Xorshift random{seed};
    for (;;) {
        const std::uint32_t burst = 1 + random.below(40);
        for (std::uint32_t i = 0; i < burst; ++i) {
            const int key = static_cast<int>(random.below(kKeyCount));
            setCounter(store, key, ++counters[key]);
            if (store.inMemory() || log.count(LogLevel::Error) > 0) {
                writeAll(fd, Report{kChildFailed, 0});
                ::_exit(1);
            }
            if (!writeAll(fd, Report{static_cast<std::uint32_t>(key), counters[key]}))
                ::_exit(1);
        }
        if (random.below(3) == 0)
            store.save();
    }
}

// PRAGMA integrity_check on copies of the database and its log, so the store later opens the
// originals exactly as the kill left them.
std::string integrityOfCopy(const fs::path& file, const fs::path& scratch) {
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const fs::path copy = scratch / "check.db";
    fs::copy_file(file, copy);
    if (fs::exists(file.string() + "-wal"))
        fs::copy_file(file.string() + "-wal", copy.string() + "-wal");
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK) {
            result.clear();
            while (sqlite3_step(statement) == SQLITE_ROW)
                result += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

struct Child {
    pid_t pid = -1;
    int fd = -1; // read end of the pipe
};

template <class Body> Child startChild(Body body) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        body(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

// Reads one report; false at the end of the pipe.
bool readReport(int fd, Report& report) {
    auto* bytes = reinterpret_cast<char*>(&report);
    std::size_t got = 0;
    while (got < sizeof report) {
        const ssize_t n = ::read(fd, bytes + got, sizeof report - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

TEST(StoreKillTest, EveryReportedSetSurvivesSigkillAndTheFileStaysSound) {
    test::TempFolder folder;
    const fs::path file = folder.path() / "settings.db";
    const int iterations = iterationsFromEnvironment();
    // The last counter reported per key over all iterations (0: never set).
    std::array<std::int64_t, kKeyCount> reported{};
    Xorshift delays{20240601u};
    std::int64_t totalReports = 0;
    int killedInFlight = 0; // kills that left one committed set unreported

    for (int iteration = 0; iteration < iterations; ++iteration) {
        SCOPED_TRACE("kill " + std::to_string(iteration + 1));
        const std::uint32_t killAfter = 1 + delays.below(300); // pipe messages, not time
        Child child = startChild(
            [&](int fd) { runWriter(file, fd, 7919u * static_cast<std::uint32_t>(iteration) + 1u); });
        ASSERT_GT(child.pid, 0);
        Report report{};
        std::uint32_t received = 0;
        bool childFailed = false;
        while (received < killAfter && readReport(child.fd, report)) {
            if (report.key == kChildFailed) {
                childFailed = true;
                break;
            }
            reported[report.key] = report.counter;
            ++received;
        }
        ::kill(child.pid, SIGKILL);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        // What the child wrote before it died was committed before it was written: it counts too.
        while (!childFailed && readReport(child.fd, report)) {
            if (report.key == kChildFailed)
                childFailed = true;
            else
                reported[report.key] = report.counter;
            ++received;
        }
        ::close(child.fd);
        totalReports += received;
        ASSERT_FALSE(childFailed) << "the writer's store logged an error or fell back to memory";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own";
        ASSERT_GE(received, killAfter);

        ASSERT_EQ(integrityOfCopy(file, folder.path() / "check"), "ok");

        Log log;
        SettingsStore store(file, log);
        EXPECT_FALSE(store.inMemory());
        int inFlight = 0;
        for (int key = 0; key < kKeyCount; ++key) {
            SCOPED_TRACE(keyName(key));
            const std::optional<std::int64_t> stored = readCounter(store, key);
            if (reported[key] == 0 && !stored)
                continue;
            ASSERT_TRUE(stored.has_value()) << "reported " << reported[key] << ", now absent";
            // The set after the last report may have committed before the kill landed.
            ASSERT_TRUE(*stored == reported[key] || *stored == reported[key] + 1)
                << "reported " << reported[key] << ", read back " << *stored;
            if (*stored != reported[key]) {
                ++inFlight;
                reported[key] = *stored;
            }
        }
        EXPECT_LE(inFlight, 1) << "only the one set running when the kill landed can be unreported";
        killedInFlight += inFlight;
        EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{});
        EXPECT_EQ(log.texts(LogLevel::Warning), std::vector<std::string>{});
        if (HasFatalFailure() || HasNonfatalFailure())
            return;
    }
    EXPECT_GE(totalReports, iterations) << "every kill came after at least one report";
    RecordProperty("reports", static_cast<int>(totalReports));
    RecordProperty("unreportedCommits", killedInFlight);
}

// The process ends through exit() with the store still open and never saved: every set that
// returned reads back afterwards.
TEST(StoreKillTest, ExitWithoutSaveOrCloseLosesNothing) {
    test::TempFolder folder;
    const fs::path file = folder.path() / "settings.db";
    constexpr int kSets = 300;
    Child child = startChild([&](int fd) {
        // Reachable from a static, so the leak checker does not count the store that exit() leaves open.
        static SettingsStore* open = nullptr;
        static Log log;
        open = new SettingsStore(file, log);
        for (int i = 1; i <= kSets; ++i) {
            const int key = i % kKeyCount;
            setCounter(*open, key, static_cast<std::uint32_t>(i));
            writeAll(fd, Report{static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(i)});
        }
        std::exit(log.count(LogLevel::Error) == 0 ? 0 : 1);
    });
    ASSERT_GT(child.pid, 0);
    std::array<std::int64_t, kKeyCount> reported{};
    Report report{};
    int received = 0;
    while (readReport(child.fd, report)) {
        reported[report.key] = report.counter;
        ++received;
    }
    ::close(child.fd);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(received, kSets);
    EXPECT_TRUE(fs::exists(file.string() + "-wal")) << "the sets are still only in the log";

    Log log;
    SettingsStore store(file, log);
    for (int key = 0; key < kKeyCount; ++key)
        EXPECT_EQ(readCounter(store, key), reported[key]) << keyName(key);
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{});
}

} // namespace
} // namespace lantern
