/*
 * Checks a manager that keeps the active flags of a list of objects in a settings store, one key
 * per object name. When its scene loads, it applies the stored flags and saves the result at once;
 * after that it saves every half second of game time, and once more when it is disabled or its
 * scene is unloaded. The tests build scenes from short lists, change flags as gameplay would, and
 * compare the store with the objects. Keys carry no scene name, so scenes, reloads and later runs
 * on the same store all see each other's values.
 */
#include "game/flow/GameObjectStateManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "game/GameTypes.h"
#include "tests/game/flow/FlowTestSupport.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace lantern {
namespace {

// One listed object: its name and own flag in the scene; hiddenParent puts it under a hidden
// root. An empty name gives an empty entry in the list.
struct Listed {
    std::string name;
    bool active = true;
    bool hiddenParent = false;
};

// A scene whose first object "StateManager" lists the objects that follow it, in order.
SceneBuilder stateScene(std::vector<Listed> listed) {
    // The list is captured by value because the builder runs later than this call, and once for
    // every load of the scene.
    return [listed](World& w, Scene& s) {
        auto* manager =
            w.createObject("StateManager", &s, nullptr, false)->addComponent<GameObjectStateManager>();
        GameObject* hidden = nullptr;
        for (const Listed& l : listed) {
            if (l.name.empty()) {
                // An empty entry still takes up a place, so positions in gameObjectsToSave match
                // those in the list given to stateScene.
                manager->gameObjectsToSave.emplace_back();
                continue;
            }
            GameObject* parent = nullptr;
            if (l.hiddenParent) {
                if (!hidden) {
                    // Made on first need and then shared by every entry that asks for a hidden
                    // parent.
                    hidden = w.createObject("Hidden", &s, nullptr, false);
                    hidden->setActive(false);
                }
                parent = hidden;
            }
            GameObject* o = w.createObject(l.name, &s, parent, false);
            o->setActive(l.active);
            manager->gameObjectsToSave.emplace_back(o);
        }
        return true;
    };
}

// Must build the same key as the manager does. Only the name goes into it, so equal names meet in
// one value.
std::string key(const std::string& name) {
    return "GameObjectActive_" + name;
}

GameObjectStateManager& managerOf(Engine& engine) {
    // Looked up on every call, so after a reload the result is the new scene's manager. A scene
    // with a manager must be loaded first.
    return *engine.world().findObjectOfType<GameObjectStateManager>(true);
}
GameObject& listed(Engine& engine, std::size_t i) {
    // The entry at i must refer to a living object; an empty or destroyed one can't be returned as
    // a reference.
    return *managerOf(engine).gameObjectsToSave.at(i);
}

// Frames of 1/8 s, so that half a second of game time is exactly four frames.
constexpr double kEighth = 0.125;

class GameObjectStateManagerTest : public ::testing::Test {
protected:
    void load(std::vector<Listed> objects) {
        registerGameTypes(t.engine.types());
        t.engine.scenes().setSceneList({{"Level", stateScene(std::move(objects))}});
        ASSERT_TRUE(t.engine.scenes().loadNow(0));
    }
    GameObject& object(std::size_t i) { return listed(t.engine, i); }
    GameObjectStateManager& manager() { return managerOf(t.engine); }
    // Tells a key that was never written (nullopt) from one stored as 0, which a plain getInt with
    // a default would blur.
    std::optional<int> stored(const std::string& name) {
        if (!t.store.hasKey(key(name)))
            return std::nullopt;
        return t.store.getInt(key(name));
    }

    test::TestEngine t;
};

// The flag is the object's own one: a lamp under a hidden parent is stored as on.
TEST_F(GameObjectStateManagerTest, EmptyStoreKeepsTheSceneFlagsAndSavesThemAtOnce) {
    load({{"Lamp", true}, {"Door", false}, {"Torch", true, true}});
    EXPECT_TRUE(object(0).activeSelf());
    EXPECT_FALSE(object(1).activeSelf());
    EXPECT_TRUE(object(2).activeSelf());
    EXPECT_FALSE(object(2).activeInHierarchy());
    // No frame has run: the first save happens when the manager is enabled.
    EXPECT_EQ(stored("Lamp"), 1);
    EXPECT_EQ(stored("Door"), 0);
    EXPECT_EQ(stored("Torch"), 1);
}

TEST(GameObjectStateManagerLoadTest, AnyNonZeroStoredValueCountsAsActive) {
    struct Case {
        std::optional<int> storedValue;
        bool sceneFlag;
        bool expected;
    };
    // In the stored cases the scene flag is the opposite of the expected one, so the result can
    // only come from the store. The -3 row shows that the test is for non-zero, not for greater
    // than zero.
    const Case cases[] = {{5, false, true},
                          {1, false, true},
                          {-3, false, true},
                          {0, true, false},
                          {std::nullopt, false, false},
                          {std::nullopt, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "stored " << (c.storedValue ? std::to_string(*c.storedValue) : "none")
                     << ", scene flag " << c.sceneFlag);
        // Each case gets an engine and a store of its own; a shared store would carry the value
        // saved by the case before.
        test::TestEngine t;
        registerGameTypes(t.engine.types());
        if (c.storedValue)
            t.store.setInt(key("Lamp"), *c.storedValue);
        t.engine.scenes().setSceneList({{"Level", stateScene({{"Lamp", c.sceneFlag}})}});
        ASSERT_TRUE(t.engine.scenes().loadNow(0));
        EXPECT_EQ(listed(t.engine, 0).activeSelf(), c.expected);
        EXPECT_EQ(t.store.getInt(key("Lamp")), c.expected ? 1 : 0) << "saved back as 1 or 0";
    }
}

TEST_F(GameObjectStateManagerTest, PeriodicSaveRecordsGameplayChangesEveryHalfSecond) {
    load({{"Lamp", true}});
    object(0).setActive(false);
    // Three frames are 0.375 s, short of the half second; the fourth brings it to 0.5 s and the
    // save runs.
    t.run(3, kEighth);
    EXPECT_EQ(stored("Lamp"), 1) << "saved twice a second, not every frame";
    t.run(1, kEighth);
    EXPECT_EQ(stored("Lamp"), 0);
    object(0).setActive(true);
    t.run(4, kEighth);
    EXPECT_EQ(stored("Lamp"), 1) << "the save repeats";
}

// Objects with one name share one key: the later entry's flag wins wherever two disagree.
TEST_F(GameObjectStateManagerTest, EqualNamesShareOneKeyAndTheLaterEntryWins) {
    load({{"Door", true}, {"Door", false}});
    EXPECT_FALSE(object(0).activeSelf()) << "with nothing stored both take the later one's flag";
    EXPECT_FALSE(object(1).activeSelf());
    EXPECT_EQ(stored("Door"), 0);

    // The two entries now disagree as on and off, and further down as off and on. The store holds
    // 0 and then 1, the flag of entry 1 both times.
    object(0).setActive(true);
    t.run(4, kEighth);
    EXPECT_EQ(stored("Door"), 0);
    object(0).setActive(false);
    object(1).setActive(true);
    t.run(4, kEighth);
    EXPECT_EQ(stored("Door"), 1);

    // Loaded again with 1 stored, both come up active.
    object(1).setActive(true);
    // Unloading saves once more with entry 1 on, so 1 stays stored. The scene builds entry 1
    // switched off, which means only the store can turn it on here.
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    EXPECT_TRUE(object(0).activeSelf());
    EXPECT_TRUE(object(1).activeSelf());
}

TEST_F(GameObjectStateManagerTest, ScenesShareKeysByNameAndUnloadingSaves) {
    registerGameTypes(t.engine.types());
    // The gate is on in both scenes, so finding it off in Scene B proves that the store was used.
    // The well has no stored value and keeps its scene flag.
    t.engine.scenes().setSceneList({{"Scene A", stateScene({{"Gate", true}})},
                                    {"Scene B", stateScene({{"Gate", true}, {"Well", true}})}});
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    object(0).setActive(false);
    // No frame passes: leaving the scene disables the manager, which saves.
    ASSERT_TRUE(t.engine.scenes().loadNow(1));
    EXPECT_FALSE(object(0).activeSelf()) << "Scene B's gate takes what Scene A stored";
    EXPECT_TRUE(object(1).activeSelf());
}

TEST_F(GameObjectStateManagerTest, PausedTimeStopsThePeriodicSaveButDisablingStillSaves) {
    load({{"Lamp", true}});
    t.engine.time().setTimeScale(0.0f);
    object(0).setActive(false);
    t.run(120);
    EXPECT_EQ(stored("Lamp"), 1) << "no periodic save while game time stands still";

    // Disabling saves directly, without waiting for game time, so the change gets through even
    // while time stands still.
    manager().setEnabled(false);
    EXPECT_EQ(stored("Lamp"), 0);
    EXPECT_EQ(t.engine.scheduler().pendingCount(), 0u) << "disabling stops the periodic save";

    // Changed while the manager is off, with 0 still stored. Enabling it again must save the
    // lamp's present state, not bring back the old 0.
    object(0).setActive(true);
    manager().setEnabled(true);
    EXPECT_EQ(stored("Lamp"), 1) << "a fresh periodic save starts with a save";
    EXPECT_EQ(t.engine.scheduler().pendingCount(), 1u) << "only one periodic save runs";

    t.engine.time().setTimeScale(1.0f);
    object(0).setActive(false);
    t.run(4, kEighth);
    EXPECT_EQ(stored("Lamp"), 0);
    // Still one pending entry after the cycle of disabling and enabling: the repeating save renews
    // itself and doesn't pile up.
    EXPECT_EQ(t.engine.scheduler().pendingCount(), 1u);
}

TEST_F(GameObjectStateManagerTest, DestroyedEntryIsSkippedWithOneErrorAndLaterEntriesStillSave) {
    load({{"A", true}, {"B", true}, {"C", true}, {"D", true}});
    t.world().destroyNow(object(2));
    // D comes after the destroyed C at index 2, so its flag reaches the store only if the pass
    // goes on beyond that entry.
    object(3).setActive(false);
    t.run(4, kEighth);
    EXPECT_EQ(stored("D"), 0);

    object(3).setActive(true);
    t.run(8, kEighth); // two more passes meet the same entry
    manager().setEnabled(false);
    EXPECT_EQ(stored("D"), 1);
    const std::string error = "GameObjectStateManager on 'StateManager': entry 2 of gameObjectsToSave is "
                              "empty or destroyed; skipped.";
    const auto texts = t.log.texts(LogLevel::Error);
    // The bad entry was met by three periodic saves and by the one on disabling, yet its message
    // may appear only once.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), error), 1);
}

TEST(GameObjectStateManagerEmptyEntryTest, EmptyEntryInTheSceneDoesNotStopTheLoad) {
    test::TestEngine t;
    registerGameTypes(t.engine.types());
    t.store.setInt(key("Door"), 0);
    t.engine.scenes().setSceneList({{"Level", stateScene({{"Lamp", false}, {""}, {"Door", true}})}});
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    EXPECT_FALSE(listed(t.engine, 2).activeSelf()) << "the entry after the empty one is still restored";
    // The default of -1 would come back if the lamp had never been saved, so 0 here is a stored
    // value.
    EXPECT_EQ(t.store.getInt(key("Lamp"), -1), 0);
    // Comparing the whole list of errors also shows that restoring and saving, which both walk
    // over the empty entry, don't each report it.
    EXPECT_EQ(
        t.log.texts(LogLevel::Error),
        std::vector<std::string>{"GameObjectStateManager on 'StateManager': entry 1 of gameObjectsToSave is "
                                 "empty or destroyed; skipped."});
}

// Switched off in play, the lamp is switched off when the game starts again on the same file.
TEST(GameObjectStateManagerRestartTest, StatesComeBackAfterARestart) {
    // Declared first, so the folder is removed only after both sessions have closed their settings
    // file.
    test::TempFolder folder;
    const auto file = folder.path() / "settings.db";
    const auto scene = stateScene({{"Lamp", true}, {"Crate", false}});
    {
        // The inner scope ends this session, engine and store included, before the second one
        // opens the same file.
        test::FileSession first(file);
        first.engine.scenes().setSceneList({{"Level", scene}});
        ASSERT_TRUE(first.engine.scenes().loadNow(0));
        // Both flags are turned against what the scene sets, so the second run can't pass on scene
        // values alone.
        listed(first.engine, 0).setActive(false);
        listed(first.engine, 1).setActive(true);
        first.run(4, kEighth);
    }
    test::FileSession second(file);
    second.engine.scenes().setSceneList({{"Level", scene}});
    ASSERT_TRUE(second.engine.scenes().loadNow(0));
    EXPECT_FALSE(listed(second.engine, 0).activeSelf());
    EXPECT_TRUE(listed(second.engine, 1).activeSelf());
}

} // namespace
} // namespace lantern
