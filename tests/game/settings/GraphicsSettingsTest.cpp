/*
 * Checks how a chosen graphics level travels from a button click to the engine and on to the next
 * scene, and how objects on a named layer are switched on. Scenes are built in code by functions
 * placed in the scene list, so a load runs the components' own start-up against an in-memory
 * world. The chooser and the level loader share no object; the stored "GraphicsQuality" value
 * links them, and the tests read it alongside the engine's level and the checkmarks. Game types
 * are registered, and stored values or layer names set, before the load that depends on them.
 */
#include "engine/app/QualitySettings.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TagsAndLayers.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/GameTypes.h"
#include "game/settings/ActivateSettingsManagerLayer.h"
#include "game/settings/GraphicsSettingsUI.h"
#include "game/settings/QualityLoader.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace lantern {
namespace {

// The order carries meaning: two buttons per level from low to high, so the button at index i
// stands for level i / 2, and "Medium2" at index 3 gives level 1.
constexpr std::array<const char*, 6> kButtons{"Low1", "Low2", "Medium1", "Medium2", "High1", "High2"};
// The index of a checkmark equals the level it stands for, which lets a test turn a level straight
// into the expected array.
constexpr std::array<const char*, 3> kCheckmarks{"LowCheck", "MediumCheck", "HighCheck"};

// The graphics chooser with its six buttons and three checkmarks; skip names a button left unset.
SceneBuilder chooserScene(std::string skip = "") {
    // The name is captured by value because the scene list keeps this function and runs it after
    // chooserScene has returned.
    return [skip](World& w, Scene& s) {
        auto* ui = w.createObject("Graphics", &s, nullptr, false)->addComponent<GraphicsSettingsUI>();
        // Fields are paired with kButtons by index, so both lists must keep the same order or
        // clicks would be checked against the wrong level.
        std::array<Ref<Button>*, 6> buttons{&ui->lowButton1,    &ui->lowButton2,  &ui->mediumButton1,
                                            &ui->mediumButton2, &ui->highButton1, &ui->highButton2};
        for (std::size_t i = 0; i < kButtons.size(); ++i) {
            auto* button = w.createObject(kButtons[i], &s, nullptr, false)->addComponent<Button>();
            // A skipped button still exists in the scene and can be found by name; only the
            // chooser's field stays empty.
            if (skip != kButtons[i])
                *buttons[i] = button;
        }
        std::array<Ref<GameObject>*, 3> checks{&ui->lowCheckmark, &ui->mediumCheckmark, &ui->highCheckmark};
        for (std::size_t i = 0; i < kCheckmarks.size(); ++i)
            *checks[i] = w.createObject(kCheckmarks[i], &s, nullptr, false);
        return true;
    };
}

// Holds nothing but the loader, so a level change seen after this scene loads comes from the
// loader and not from a chooser.
bool levelScene(World& w, Scene& s) {
    w.createObject("Loader", &s, nullptr, false)->addComponent<QualityLoader>();
    return true;
}

class GraphicsSettingsTest : public ::testing::Test {
protected:
    GraphicsSettingsTest() { registerGameTypes(t.engine.types()); }
    // May be called repeatedly in one test: the scene is built anew, while the store, the log and
    // the quality level carry over from the same engine.
    void load(std::string skip = "") {
        t.engine.scenes().setSceneList({{"Menu", chooserScene(std::move(skip))}, {"Level1", levelScene}});
        ASSERT_TRUE(t.engine.scenes().loadNow(0));
    }
    Button& button(const char* name) { return *t.world().findByPath(name)->getComponent<Button>(); }
    // Which checkmarks show, low to high.
    std::array<bool, 3> checks() {
        std::array<bool, 3> out{};
        for (std::size_t i = 0; i < kCheckmarks.size(); ++i)
            out[i] = t.world().findByPath(kCheckmarks[i])->activeSelf();
        return out;
    }

    test::TestEngine t;
};

TEST_F(GraphicsSettingsTest, FirstStartChecksHighAndTheLevelLoadsAtHigh) {
    load();
    EXPECT_EQ(checks(), (std::array<bool, 3>{false, false, true}));
    EXPECT_FALSE(t.store.hasKey("GraphicsQuality"));
    EXPECT_EQ(t.engine.quality().level(), 3); // the chooser applies nothing by itself
    // With nothing stored, the loader picks level 2, the same level the chooser marked, so the two
    // agree on the default.
    ASSERT_TRUE(t.engine.scenes().loadNow(1));
    EXPECT_EQ(t.engine.quality().level(), 2);
}

TEST_F(GraphicsSettingsTest, SecondLowButtonSavesLowForTheNextScene) {
    load();
    ASSERT_TRUE(button("Low2").click());
    EXPECT_EQ(t.store.getInt("GraphicsQuality", -1), 0);
    EXPECT_EQ(checks(), (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(t.engine.quality().level(), 0);
    EXPECT_TRUE(t.engine.quality().expensiveChangesApplied());

    // Moves the engine off level 0, so the final 0 can only come from the loader reading the
    // stored choice.
    t.engine.quality().setLevel(4); // changed elsewhere meanwhile
    t.engine.scenes().loadScene("Level1");
    t.run(1);
    EXPECT_EQ(t.engine.quality().level(), 0);
}

TEST_F(GraphicsSettingsTest, EachButtonPicksItsLevel) {
    load();
    const int levels[] = {0, 0, 1, 1, 2, 2};
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        SCOPED_TRACE(kButtons[i]);
        // Level 5 belongs to no button, so the second button of a pair cannot pass on the level
        // left by the first.
        t.engine.quality().setLevel(5);
        button(kButtons[i]).click();
        EXPECT_EQ(t.engine.quality().level(), levels[i]);
        EXPECT_EQ(t.store.getInt("GraphicsQuality", -1), levels[i]);
        std::array<bool, 3> expected{};
        expected[static_cast<std::size_t>(levels[i])] = true;
        EXPECT_EQ(checks(), expected);
    }
}

TEST_F(GraphicsSettingsTest, StoredLevelIsCheckedOnEnableAndOthersHideAll) {
    // The values 7 and -1 match no checkmark, and the expected result is that none shows rather
    // than the nearest one. Each case must hold a value, as the loop dereferences it unchecked.
    const std::pair<std::optional<int>, std::array<bool, 3>> cases[] = {{1, {false, true, false}},
                                                                        {0, {true, false, false}},
                                                                        {7, {false, false, false}},
                                                                        {-1, {false, false, false}}};
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(*stored);
        // Stored before the load because the checkmarks are set while the chooser is enabled,
        // without waiting for a frame.
        t.store.setInt("GraphicsQuality", *stored);
        load();
        EXPECT_EQ(checks(), expected);
    }
}

TEST_F(GraphicsSettingsTest, ReEnablingLeavesOneRunTimeListenerPerButton) {
    load("Medium2");
    GameObject& panel = *t.world().findByPath("Graphics");
    auto* ui = panel.getComponent<GraphicsSettingsUI>();
    // Each round goes through both ways of disabling, the component's own switch and its object's.
    // With the load that makes 1 + 3 x 2 = 7 enables, so listeners that were not removed would
    // pile up to 7 instead of 1.
    for (int i = 0; i < 3; ++i) {
        ui->setEnabled(false);
        ui->setEnabled(true);
        panel.setActive(false);
        EXPECT_EQ(button("Low1").onClick.listenerCount(), 0u);
        panel.setActive(true);
    }
    for (const char* name : kButtons)
        EXPECT_EQ(button(name).onClick.listenerCount(), std::string(name) == "Medium2" ? 0u : 1u) << name;
    // The unset button is reported once, not on every enable.
    EXPECT_EQ(t.log.count(LogLevel::Error), 1u);
    EXPECT_TRUE(
        t.log.contains("GraphicsSettingsUI on 'Graphics': field 'mediumButton2' is not set; it is skipped."));
}

// "SettingsManager" objects: under an inactive root, inactive at the top, already active; beside
// them objects on other layers that must stay as they are.
bool layerScene(World& w, Scene& s) {
    // The lookup is negative when the layer name is not defined. The objects then keep their
    // starting layer, and the same scene serves the test for the missing layer.
    const int layer = w.tags().layer("SettingsManager");
    GameObject* hidden = w.createObject("Hidden", &s, nullptr, false);
    hidden->setActive(false);
    GameObject* nested = w.createObject("Panel", &s, hidden, false);
    nested->setActive(false);
    GameObject* top = w.createObject("Top", &s, nullptr, false);
    top->setActive(false);
    GameObject* shown = w.createObject("Shown", &s, nullptr, false);
    GameObject* other = w.createObject("Other", &s, nullptr, false);
    other->setActive(false);
    if (layer >= 0)
        for (GameObject* o : {nested, top, shown})
            o->setLayer(layer);
    w.createObject("Control", &s, nullptr, false)->addComponent<ActivateSettingsManagerLayer>();
    return true;
}

TEST(ActivateSettingsManagerLayerTest, ActivatesEveryObjectOnTheLayerIncludingInactiveOnes) {
    test::TestEngine t;
    registerGameTypes(t.engine.types());
    // The name has to exist before the load, since the scene looks the layer up while it is being
    // built.
    ASSERT_TRUE(t.engine.tags().setLayerName(9, "SettingsManager"));
    t.engine.scenes().setSceneList({{"Menu", layerScene}});
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    World& w = t.world();
    w.findObjectOfType<ActivateSettingsManagerLayer>()->ActivateLayerObjects();
    // The nested object gets its own active flag but stays hidden, because its parent is on
    // another layer and remains inactive. Activating the parent further down then reveals it.
    EXPECT_TRUE(w.findByPath("Hidden/Panel")->activeSelf());
    EXPECT_FALSE(w.findByPath("Hidden/Panel")->activeInHierarchy());
    EXPECT_TRUE(w.findByPath("Top")->activeInHierarchy());
    EXPECT_TRUE(w.findByPath("Shown")->activeInHierarchy());
    EXPECT_FALSE(w.findByPath("Hidden")->activeSelf());
    EXPECT_FALSE(w.findByPath("Other")->activeSelf());
    w.findByPath("Hidden")->setActive(true);
    EXPECT_TRUE(w.findByPath("Hidden/Panel")->activeInHierarchy());
    EXPECT_EQ(t.log.count(LogLevel::Error), 0u);
}

TEST(ActivateSettingsManagerLayerTest, MissingLayerIsAnErrorAndActivatesNothing) {
    test::TestEngine t;
    registerGameTypes(t.engine.types());
    // No layer is named here, so the scene builds without assigning one and the component's own
    // lookup has to fail.
    t.engine.scenes().setSceneList({{"Menu", layerScene}});
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    World& w = t.world();
    w.findObjectOfType<ActivateSettingsManagerLayer>()->ActivateLayerObjects();
    EXPECT_TRUE(t.log.contains(
        "Layer 'SettingsManager' not found. Please create it in the Tags and Layers settings."));
    EXPECT_EQ(t.log.count(LogLevel::Error), 1u);
    EXPECT_FALSE(w.findByPath("Top")->activeSelf());
    EXPECT_FALSE(w.findByPath("Hidden/Panel")->activeSelf());
    EXPECT_FALSE(w.findByPath("Other")->activeSelf());
}

} // namespace
} // namespace lantern
