/*
 * Follows a stored volume from the "GameVolume" key to the audio listener, by way of a slider, a
 * direct load or a manager that outlives its scene. Each test builds its own TestEngine and reads
 * the result back from the listener, and the slider test from the store as well. Scenes are built
 * in code by functions given to setSceneList. The tests that load scenes register the game's types
 * first, then load and run frames before they check.
 */
#include "engine/audio/Audio.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "game/GameTypes.h"
#include "game/settings/AudioManager.h"
#include "game/settings/VolumeControl.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <optional>

namespace lantern {
namespace {

// The maximum is captured by value because the builder runs when the scene loads, after this call
// has returned.
SceneBuilder sliderScene(float maxValue) {
    return [maxValue](World& w, Scene& s) {
        auto* slider = w.createObject("Slider", &s, nullptr, false)->addComponent<Slider>();
        slider->maxValue = maxValue;
        w.createObject("Volume", &s, nullptr, false)->addComponent<VolumeControl>()->volumeSlider = slider;
        return true;
    };
}

TEST(VolumeControlTest, SliderShowsTheStoredVolumeClampedAndAppliesIt) {
    struct Case {
        const char* what;
        std::optional<float> stored;
        float sliderMax;
        float expected;
    };
    // The expected value is the stored one, or 0.5 without one, held to the slider's maximum: 1.5
    // with a maximum of 0.8 gives 0.8.
    const Case cases[] = {
        {"first start", std::nullopt, 1.0f, 0.5f},
        {"stored in range", 0.3f, 1.0f, 0.3f},
        {"stored above the slider's maximum", 1.5f, 0.8f, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case keeps the 0.2 stored at the end of one from being the
        // starting volume of the next.
        test::TestEngine t;
        registerGameTypes(t.engine.types());
        if (c.stored)
            t.store.setFloat("GameVolume", *c.stored);
        t.engine.scenes().setSceneList({{"Menu", sliderScene(c.sliderMax)}});
        ASSERT_TRUE(t.engine.scenes().loadNow(0));
        t.run(1);
        auto* slider = t.world().findObjectOfType<Slider>();
        EXPECT_FLOAT_EQ(slider->value, c.expected);
        EXPECT_FLOAT_EQ(t.engine.audio().listenerVolume(), c.expected);
        // The fallback of -1 is no valid volume, so a missing key fails here. The clamped value
        // must have been written back.
        EXPECT_FLOAT_EQ(t.store.getFloat("GameVolume", -1.0f), c.expected);

        // Later moves of the slider are applied and stored at once.
        slider->setValue(0.2f);
        EXPECT_FLOAT_EQ(t.engine.audio().listenerVolume(), 0.2f);
        EXPECT_FLOAT_EQ(t.store.getFloat("GameVolume", -1.0f), 0.2f);
    }
}

TEST(VolumeControlTest, LoadSavedVolumeReadsTheStoreWithItsDefault) {
    test::TestEngine t;
    // No scene is loaded here: the static call needs only the engine.
    VolumeControl::LoadSavedVolume(t.engine);
    EXPECT_FLOAT_EQ(t.engine.audio().listenerVolume(), 0.5f);
    t.store.setFloat("GameVolume", 0.9f);
    VolumeControl::LoadSavedVolume(t.engine);
    EXPECT_FLOAT_EQ(t.engine.audio().listenerVolume(), 0.9f);
}

bool managerScene(World& w, Scene& s) {
    w.createObject("Audio", &s, nullptr, false)->addComponent<AudioManager>();
    return true;
}

TEST(AudioManagerTest, FirstManagerSurvivesAndLaterCopiesRemoveThemselves) {
    test::TestEngine t;
    registerGameTypes(t.engine.types());
    // Both scenes use the same builder, so loading the second creates another manager beside the
    // survivor.
    t.engine.scenes().setSceneList({{"Menu", managerScene}, {"Level1", managerScene}});
    t.store.setFloat("GameVolume", 0.7f);
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    t.run(1);
    AudioManager* first = AudioManager::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(t.engine.audio().listenerVolume(), 0.7f);

    // 0.1 differs from the stored 0.7, so a later copy that applied the store before removing
    // itself would show below.
    t.engine.audio().setListenerVolume(0.1f); // changed by the player since
    t.engine.scenes().loadScene("Level1");
    t.run(3);
    const auto managers = t.world().findObjectsOfType<AudioManager>(true);
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_EQ(managers[0], first);
    EXPECT_EQ(AudioManager::instance.get(), first);
    // Belonging to the survivors' scene, not to "Menu", is what carries the manager through the
    // change of scene.
    EXPECT_EQ(first->gameObject().scene(), &t.world().survivors());
    EXPECT_FLOAT_EQ(t.engine.audio().listenerVolume(), 0.1f);

    // Once the survivor is gone, the next manager created takes its place and applies the volume.
    t.world().destroyNow(first->gameObject());
    EXPECT_FALSE(AudioManager::instance);
    t.engine.scenes().loadScene("Menu");
    t.run(2);
    ASSERT_TRUE(AudioManager::instance);
    EXPECT_EQ(t.world().findObjectsOfType<AudioManager>(true).size(), 1u);
    // The return from 0.1 to 0.7 shows that the new manager read the store.
    EXPECT_FLOAT_EQ(t.engine.audio().listenerVolume(), 0.7f);
}

} // namespace
} // namespace lantern
