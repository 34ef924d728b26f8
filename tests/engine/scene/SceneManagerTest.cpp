/*
 * Checks how the scene manager swaps scenes: when a requested load takes effect, which request
 * wins, what survives the swap and what a bad request does. loadScene and loadSceneAsync only
 * record a request, which is carried out at the end of the running frame; loadNow acts at once and
 * is used to set up the first scene. Tests therefore request, run a frame and then look at the
 * active scene, the log and the probes' trace. An unload shows up as disabled and destroyed
 * entries, a load as created and enabled ones.
 */
#include "engine/scene/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "tests/support/Probe.h"
#include "tests/support/TestEngine.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lantern {
namespace {

using test::addProbe;
using test::only;
using test::Probe;
using testing::ElementsAre;
using testing::IsEmpty;

// Three scenes, each with one root object named after the scene and carrying a probe.
class SceneManagerTest : public testing::Test {
protected:
    // Leaves each test with Menu active at build index 0 and an empty trace. No frame has run yet,
    // so Menu's first frame is still due and appears in the trace of the first run. The builders
    // copy the name, since they are kept in the list and called long after this loop.
    SceneManagerTest() {
        std::vector<SceneEntry> list;
        for (const char* name : {"Menu", "Level1", "Level2"})
            list.push_back({name, [this, name = std::string(name)](World& w, Scene& scene) {
                                addProbe(*w.createObject(name, &scene, nullptr, false), name, trace);
                                return true;
                            }});
        scenes().setSceneList(std::move(list));
        scenes().loadNow(0);
        trace.clear();
    }
    SceneManager& scenes() { return t.engine.scenes(); }
    World& world() { return t.world(); }

    std::vector<std::string> trace; // outlives the engine, whose teardown is traced too
    test::TestEngine t;
};

TEST_F(SceneManagerTest, LoadTakesEffectAfterTheFrame) {
    std::vector<int> seenDuringFrame;
    addProbe<test::TickProbe>(
        *world().find("Menu"), "T", trace,
        {{"frame",
          [&](Probe&) {
              // Asks for the load in the middle of a frame. The index read right after it and the
              // one read in the overlay phase must both still be 0, so the rest of the frame sees
              // the old scene.
              scenes().loadScene("Level2");
              seenDuringFrame.push_back(scenes().activeBuildIndex());
          }},
         {"overlay", [&](Probe&) { seenDuringFrame.push_back(scenes().activeBuildIndex()); }}});
    EXPECT_EQ(scenes().activeBuildIndex(), 0);
    t.run(1);
    EXPECT_THAT(seenDuringFrame, ElementsAre(0, 0));
    EXPECT_EQ(scenes().activeBuildIndex(), 2);
    EXPECT_EQ(scenes().activeScene()->name, "Level2");
    EXPECT_FALSE(scenes().loadPending());
    EXPECT_EQ(world().find("Menu"), nullptr);
    EXPECT_NE(world().find("Level2"), nullptr);
    // The old scene is torn down completely before anything in the new one is created. The extra
    // probe T is left out by the filter.
    EXPECT_THAT(only(trace, {"Menu", "Level2"}),
                ElementsAre("Menu.firstFrame", "Menu.disabled", "Menu.destroyed", "Level2.created",
                            "Level2.enabled"));
    EXPECT_TRUE(t.log.contains("Scene 'Level2' loaded (build index 2)."));
}

TEST_F(SceneManagerTest, LaterRequestInAFrameReplacesAnEarlierOne) {
    scenes().loadScene(1);
    auto superseded = scenes().loadSceneAsync("Level1");
    scenes().loadScene("Level2");
    t.run(1);
    EXPECT_EQ(scenes().activeBuildIndex(), 2);
    // A replaced request never completes: its handle stays not done, and the scene it named is not
    // built even for a moment.
    EXPECT_FALSE(superseded->isDone);
    EXPECT_THAT(only(trace, {"Level1"}), IsEmpty());
}

TEST_F(SceneManagerTest, UnknownSceneIsAnErrorAndChangesNothing) {
    scenes().loadScene(1); // stays pending through the bad requests
    struct Case {
        // An async request gives a null handle on failure; comparing it with null lets one check
        // serve the three kinds of call.
        std::function<bool()> request;
        const char* error;
    };
    // Valid indices run from 0 to 2, so 3 is the first one past the end and -1 the first one
    // below.
    const Case cases[] = {
        {[&] { return scenes().loadScene("Nowhere"); },
         "Cannot load scene 'Nowhere': it is not in the scene list."},
        {[&] { return scenes().loadScene(3); },
         "Cannot load scene with build index 3: the scene list has 3 scenes."},
        {[&] { return scenes().loadScene(-1); },
         "Cannot load scene with build index -1: the scene list has 3 scenes."},
        {[&] { return scenes().loadSceneAsync("Nowhere") != nullptr; },
         "Cannot load scene 'Nowhere': it is not in the scene list."},
        {[&] { return scenes().loadSceneAsync(7) != nullptr; },
         "Cannot load scene with build index 7: the scene list has 3 scenes."},
        {[&] { return scenes().loadNow(5); },
         "Cannot load scene with build index 5: the scene list has 3 scenes."},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the comparison also proves that a request logs exactly one
        // error.
        t.log.clear();
        EXPECT_FALSE(c.request()) << c.error;
        EXPECT_EQ(t.log.texts(LogLevel::Error), std::vector<std::string>{c.error});
    }
    EXPECT_EQ(scenes().activeBuildIndex(), 0);
    EXPECT_TRUE(trace.empty());
    // The request for index 1 made at the start is still pending and is carried out now; the
    // failed ones neither cancelled nor replaced it.
    t.run(1);
    EXPECT_EQ(scenes().activeBuildIndex(), 1);
}

TEST_F(SceneManagerTest, KeptObjectsSurviveLoads) {
    GameObject* keeper = world().createObject("Keeper");
    addProbe(*keeper, "K", trace);
    GameObject* child = world().createObject("Child", nullptr, keeper);
    world().keepAcrossLoads(*keeper);
    // Both move to the survivors' scene: a child goes along with its kept root.
    EXPECT_EQ(keeper->scene(), &world().survivors());
    EXPECT_EQ(child->scene(), &world().survivors());

    // Only a root can be kept.
    GameObject* inner = world().createObject("Inner", nullptr, world().find("Menu"));
    world().keepAcrossLoads(*inner);
    EXPECT_TRUE(
        t.log.contains("'Menu/Inner' is kept across scene loads only as a root object; it is not moved."));

    // Two loads in a row, so that being kept is shown to last beyond the first one.
    scenes().loadScene(1);
    t.run(1);
    scenes().loadScene(2);
    t.run(1);
    EXPECT_EQ(world().find("Keeper"), keeper);
    EXPECT_EQ(world().find("Keeper/Child"), child);
    EXPECT_EQ(world().find("Inner"), nullptr);
    // One first frame and no disabled entry: the keeper is not switched off and on again during a
    // load.
    EXPECT_THAT(only(trace, {"K"}), ElementsAre("K.created", "K.enabled", "K.firstFrame"));
    // Objects made at run time go to the active scene, not to the survivors.
    EXPECT_EQ(world().createObject("Late")->scene(), scenes().activeScene());
}

TEST_F(SceneManagerTest, SceneLoadedSignalFiresAfterCreateAndEnableBeforeFirstFrames) {
    scenes().sceneLoaded().addListener([&](Scene& s) {
        trace.push_back("loaded " + s.name);
        // The new scene is already the active one when listeners hear of it.
        EXPECT_EQ(scenes().activeScene(), &s);
    });
    scenes().loadScene("Level1");
    // The first frame ends with the swap and the second gives Level1 its first frame, which puts
    // the signal between the two.
    t.run(2);
    EXPECT_THAT(trace, ElementsAre("Menu.firstFrame", "Menu.disabled", "Menu.destroyed", "Level1.created",
                                   "Level1.enabled", "loaded Level1", "Level1.firstFrame"));
}

TEST_F(SceneManagerTest, AsyncLoadIsDoneOnceTheSceneReplacedTheCurrentOne) {
    // The handle stays valid after the load, so its final state can be read once the frame has
    // run.
    auto load = scenes().loadSceneAsync(2);
    ASSERT_NE(load, nullptr);
    EXPECT_FALSE(load->isDone);
    EXPECT_TRUE(scenes().loadPending());
    t.run(1);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(load->progress, 1.0f);
    EXPECT_EQ(scenes().activeBuildIndex(), 2);
}

TEST_F(SceneManagerTest, SceneThatCannotBeReadStartsEmpty) {
    scenes().setSceneList({{"Broken", [](World&, Scene&) { return false; }}});
    scenes().loadScene("Broken");
    t.run(1);
    // Index 0 was also Menu's index in the old list, so this alone proves little; the name below
    // shows that the swap took place. A builder that returns false does not stop it: Menu is
    // unloaded all the same.
    EXPECT_EQ(scenes().activeBuildIndex(), 0);
    EXPECT_EQ(scenes().activeScene()->name, "Broken");
    EXPECT_TRUE(t.log.contains("Scene 'Broken' could not be read; it starts empty."));
    EXPECT_EQ(world().find("Menu"), nullptr);
}

} // namespace
} // namespace lantern
