// The demo's gameplay scenes played headless for hours of game time, reloading a scene every ten
// game minutes (Scene 1, 2, 3, 1, ...): memory, live objects and pending routines stay level,
// transforms and stored values stay finite, and no problem shows up that a short run does not show.
//
// LANTERN_SOAK_HOURS sets the game time (default 1 h, a tenth of that under AddressSanitizer);
// tools/soak.sh runs the full 24 h. LANTERN_SOAK_STORE=file keeps the settings in a file instead of
// in memory (the game saves every half second, so a long run then also soaks the store).
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "player/Session.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define LANTERN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LANTERN_ASAN 1
#endif
#endif

namespace lantern {
namespace {

namespace fs = std::filesystem;

#ifdef LANTERN_ASAN
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kReloadSeconds = 600.0; // ten game minutes
constexpr int kFirstScene = 1;           // build indices of the gameplay scenes: 1..3
constexpr int kSceneCount = 3;

double soakHours() {
    if (const char* text = std::getenv("LANTERN_SOAK_HOURS"))
        if (const double hours = std::atof(text); hours > 0.0)
            return hours;
    // The shadow memory checks make each frame several times slower.
    return kAddressSanitizer ? 0.1 : 1.0;
}

// Resident memory in bytes, from /proc/self/statm (second field, in pages).
std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0;
    std::size_t resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool finite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// What is looked at each time a scene is about to be left.
struct Snapshot {
    int scene = -1;
    std::size_t objects = 0;
    std::size_t pending = 0;
    std::size_t keys = 0;
    std::vector<std::string> nonFinite; // "transform of 'World/Gate'", "store key 'volume'"
};

// The demo, opened the way the player opens it, with every warning and error text collected.
class DemoRun {
public:
    explicit DemoRun(const fs::path& storePath) {
        std::ostringstream err;
        session_ = Session::open({fs::path(LANTERN_SOURCE_DIR) / "demo", storePath, 0}, err);
        openProblems_ = err.str();
        if (!session_)
            return;
        session_->log().addSink([this](const LogLine& line) {
            if (line.level != LogLevel::Info)
                problems_.insert(std::string(logLevelName(line.level)) + " " + line.text);
        });
    }

    bool ok() const { return session_ != nullptr; }
    const std::string& openProblems() const { return openProblems_; }
    Engine& engine() { return session_->engine(); }
    const std::set<std::string>& problems() const { return problems_; }

    bool start() { return session_->start(); }

    // Asks for a gameplay scene and runs the frame that loads it.
    bool load(int buildIndex) {
        engine().scenes().loadScene(buildIndex);
        engine().frame(kFrameSeconds);
        return engine().scenes().activeBuildIndex() == buildIndex;
    }

    // Runs frames until `seconds` more game time has passed; false if game time stood still.
    bool play(double seconds) {
        const double end = engine().time().gameTime() + seconds - kFrameSeconds / 2;
        const std::int64_t limit =
            engine().time().frameCount() + static_cast<std::int64_t>(seconds / kFrameSeconds) + 2;
        while (engine().time().gameTime() < end) {
            if (engine().time().frameCount() > limit)
                return false;
            engine().frame(kFrameSeconds);
        }
        return true;
    }

    Snapshot snapshot() {
        Snapshot s;
        Engine& e = engine();
        s.scene = e.scenes().activeBuildIndex();
        s.objects = e.world().objectCount();
        s.pending = e.scheduler().pendingCount();
        e.world().forEachObject([&](GameObject& o) {
            const Transform& t = o.transform();
            if (!finite(t.localPosition()) || !finite(t.localRotation()) || !finite(t.localScale()) ||
                !finite(t.position()) || !finite(t.rotation()) || !finite(t.lossyScale()))
                s.nonFinite.push_back("transform of '" + o.name() + "'");
        });
        const SettingsStore& store = e.store();
        const std::vector<std::string> keys = store.keys();
        s.keys = keys.size();
        for (const auto& key : keys)
            if (store.describe(key).value_or("").starts_with("float ") && !std::isfinite(store.getFloat(key)))
                s.nonFinite.push_back("store key '" + key + "'");
        return s;
    }

private:
    std::unique_ptr<Session> session_;
    std::string openProblems_;
    std::set<std::string> problems_;
};

std::string storePathFor(const test::TempFolder& folder, const char* name) {
    const char* kind = std::getenv("LANTERN_SOAK_STORE");
    return kind && std::strcmp(kind, "file") == 0 ? (folder.path() / name).string() : ":memory:";
}

// The same cycle of scenes with a few seconds in each: the problems any run prints.
std::set<std::string> shortRunProblems(const std::string& storePath) {
    DemoRun run(storePath);
    if (!run.ok() || !run.start())
        return {"cannot start"};
    for (int i = 0; i < 2 * kSceneCount; ++i) {
        run.load(kFirstScene + i % kSceneCount);
        run.play(5.0);
    }
    return run.problems();
}

TEST(LongRunTest, HoursOfPlayStayLevelAndFinite) {
    test::TempFolder folder;
    const double hours = soakHours();
    const int spans =
        std::max(3 * kSceneCount, static_cast<int>(std::lround(hours * 3600.0 / kReloadSeconds)));
    const double spanSeconds = hours * 3600.0 / spans; // ten minutes, unless the run is under 1.5 hours
    DemoRun run(storePathFor(folder, "long.db"));
    ASSERT_TRUE(run.ok()) << run.openProblems();
    ASSERT_TRUE(run.start());

    std::map<int, Snapshot> firstVisit; // per scene: the counts of its first visit
    // Resident bytes once every scene has been visited twice, measured as the third cycle starts:
    // a scene's navigation mesh is baked on each visit into a heap the other scenes have shaped
    // meanwhile (scenes where nothing walks bake none), and its second bake may touch pages of
    // the heap that the first left untouched.
    std::size_t baseline = 0;
    std::size_t peak = 0;
    std::optional<std::size_t> steadyKeys;
    for (int span = 0; span < spans; ++span) {
        const int scene = kFirstScene + span % kSceneCount;
        SCOPED_TRACE("span " + std::to_string(span) + ", scene " + std::to_string(scene) + ", game time " +
                     std::to_string(run.engine().time().gameTime()) + " s");
        ASSERT_TRUE(run.load(scene));
        if (span == 2 * kSceneCount)
            baseline = residentBytes();
        // Settled: the first frames have started the scene's repeating calls, and the routines
        // of its first seconds (a health slider hiding itself after full health) have ended.
        ASSERT_TRUE(run.play(5.0));
        const Snapshot loaded = run.snapshot();
        ASSERT_TRUE(run.play(spanSeconds)) << "game time stood still";
        const Snapshot left = run.snapshot();

        // Nothing piles up within a scene, nor from one visit of a scene to the next.
        EXPECT_EQ(left.objects, loaded.objects);
        EXPECT_EQ(left.pending, loaded.pending);
        EXPECT_EQ(loaded.nonFinite, std::vector<std::string>{});
        EXPECT_EQ(left.nonFinite, std::vector<std::string>{});
        auto [first, isFirst] = firstVisit.try_emplace(scene, left);
        if (!isFirst) {
            EXPECT_EQ(left.objects, first->second.objects);
            EXPECT_EQ(left.pending, first->second.pending);
        }
        // Each scene adds its own keys on its first visit; after that the store holds no more.
        if (span >= kSceneCount - 1) {
            if (!steadyKeys)
                steadyKeys = left.keys;
            EXPECT_EQ(left.keys, *steadyKeys);
        }
        if (span >= 2 * kSceneCount)
            peak = std::max(peak, residentBytes());
        if (HasFailure())
            return;
    }

    // The shadow memory's quarantine keeps freed blocks for a while, so resident memory says
    // nothing about leaks under AddressSanitizer (its leak checker does that job there).
    if (!kAddressSanitizer) {
        EXPECT_LE(static_cast<double>(peak), static_cast<double>(baseline) * 1.01)
            << "resident memory grew from " << baseline << " to " << peak
            << " bytes after the first two cycles of scenes";
    }
    RecordProperty("residentBaseline", static_cast<int>(baseline / 1024));
    RecordProperty("residentPeak", static_cast<int>(peak / 1024));

    const std::set<std::string> expected = shortRunProblems(storePathFor(folder, "short.db"));
    std::vector<std::string> unexpected;
    for (const auto& problem : run.problems())
        if (!expected.count(problem))
            unexpected.push_back(problem);
    EXPECT_EQ(unexpected, std::vector<std::string>{}) << "problems that only the long run printed";
}

} // namespace
} // namespace lantern
