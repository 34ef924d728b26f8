/*
 * Tests two behaviours that drive an Animator. One restarts a named state and clears pending
 * triggers each time its object is shown; the other fires a trigger on every new mouse press or
 * touch, wherever it lands. The shared scene builds a two-layer controller, and the checks read
 * the current state per layer together with the animator's own records of states entered and
 * triggers fired. Where the animator is missing, both must log one error however often they are
 * set off.
 */
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/GameTypes.h"
#include "game/events/OnClickAnimation.h"
#include "game/events/UIAnimationReset.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace lantern {
namespace {

// A controller with a base layer (idle) and an intro layer whose "NamaStateAwal" lasts 2 s and
// then rests in "Shown"; "SilSpell" moves the base layer to "Spell" from anywhere.
void setUp(Animator& a) {
    // Each state gives its name, its length in seconds, whether it loops and the state that
    // follows it. "Spell" therefore falls back to "Idle" after 0.5 s, while "Idle", "Hidden" and
    // "Shown" loop until something moves them on.
    a.layers = {
        {"Base", "Idle", {{"Idle", 1.0f, true, ""}, {"Spell", 0.5f, false, "Idle"}}},
        {"Intro",
         "Hidden",
         {{"Hidden", 1.0f, true, ""}, {"NamaStateAwal", 2.0f, false, "Shown"}, {"Shown", 1.0f, true, ""}}},
    };
    a.triggers = {"SilSpell"};
    a.transitions = {{"Base", "", "SilSpell", "Spell"}};
}

struct AnimationScene : test::UiScene {
    AnimationScene() { registerGameTypes(engine.types()); }

    // A hidden panel with its controller and the reset, wired as a scene file would before the
    // panel is first shown.
    GameObject* panel() {
        // The panel is hidden before its components are added, so the reset first runs when a test
        // shows the panel, with the animator reference already set.
        GameObject* o = world().createObject("Panel");
        o->setActive(false);
        auto* animator = o->addComponent<Animator>();
        setUp(*animator);
        o->addComponent<UIAnimationReset>()->animator = Ref<Animator>(animator);
        return o;
    }

    int logged(LogLevel level, std::string_view fragment) const {
        return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(), [&](const LogLine& l) {
            return l.level == level && l.text.find(fragment) != std::string::npos;
        }));
    }
    // Warnings count as well as errors, so a test that ends on zero rules out both.
    int problems() const { return logged(LogLevel::Warning, "") + logged(LogLevel::Error, ""); }
    // Counts the recorded firings, because the current state can't tell one trigger from two while
    // "Spell" is playing.
    int spells(const Animator& a) const {
        return static_cast<int>(std::count(a.triggersFired().begin(), a.triggersFired().end(), "SilSpell"));
    }
};

TEST(UIAnimationResetTest, ShowingThePanelRestartsTheNamedStateEveryTimeOnItsOwnLayer) {
    AnimationScene s;
    GameObject* panel = s.panel();
    auto* animator = panel->getComponent<Animator>();
    EXPECT_EQ(panel->getComponent<UIAnimationReset>()->stateName, "NamaStateAwal");

    panel->setActive(true);
    // 60 frames of 1/60 s are 1 s, half of the 2 s state. One frame is about 0.008 of it, so the
    // 0.01 tolerance below allows for being one frame off.
    s.run(60, 1.0 / 60.0); // 1 s into the 2 s state
    EXPECT_EQ(animator->currentState(1), "NamaStateAwal");
    EXPECT_NEAR(animator->normalizedTime(1), 0.5f, 0.01f);
    EXPECT_EQ(animator->currentState(0), "Idle") << "the base layer is not played";

    // Hidden mid-way and shown again: from the start, not from where it was left.
    panel->setActive(false);
    s.run(10, 1.0 / 60.0);
    panel->setActive(true);
    s.run(1, 1.0 / 60.0);
    EXPECT_EQ(animator->currentState(1), "NamaStateAwal");
    // A state resumed where it was left would stand near 0.5; one frame after a restart it is at
    // most a frame or two in, below 0.02.
    EXPECT_LT(animator->normalizedTime(1), 0.02f);

    // Shown again after it finished: it restarts too.
    s.run(180, 1.0 / 60.0);
    EXPECT_EQ(animator->currentState(1), "Shown");
    // Hidden and shown with no frame in between: the restart hangs on the activation itself, not
    // on a frame seeing the panel hidden.
    panel->setActive(false);
    panel->setActive(true);
    s.run(1, 1.0 / 60.0);
    EXPECT_EQ(animator->currentState(1), "NamaStateAwal");
    // One entry for each of the three showings, so none of them started the state twice.
    EXPECT_EQ(animator->timesEntered("NamaStateAwal"), 3);
    EXPECT_EQ(s.problems(), 0);
}

TEST(UIAnimationResetTest, TheResetClearsTriggersLeftSetAndWithoutAnAnimatorNothingHappens) {
    AnimationScene s;
    GameObject* panel = s.panel();
    auto* animator = panel->getComponent<Animator>();
    panel->setActive(true);
    s.run(1);
    panel->setActive(false);
    // Set while the panel is hidden, so no frame uses the trigger up before the panel is shown
    // again.
    animator->setTrigger("SilSpell");
    panel->setActive(true);
    // Checked before the next frame runs; afterwards the trigger could also be gone because a
    // transition had consumed it.
    EXPECT_FALSE(animator->isTriggerSet("SilSpell"));
    s.run(1);
    EXPECT_EQ(animator->currentState(0), "Idle");

    GameObject* other = s.world().createObject("Other");
    other->addComponent<UIAnimationReset>();
    other->setActive(false);
    other->setActive(true); // reported once, however often shown
    s.run(2);
    EXPECT_EQ(s.logged(LogLevel::Error, "UIAnimationReset on 'Other': field 'animator' is not set"), 1);
}

TEST(OnClickAnimationTest, EveryNewPressOrTouchAnywhereFiresTheSpell) {
    AnimationScene s;
    GameObject* caster = s.world().createObject("Caster");
    auto* animator = caster->addComponent<Animator>();
    setUp(*animator);
    caster->addComponent<OnClickAnimation>();
    Input& in = s.engine.input();
    in.setMousePosition({700.0f, 50.0f});
    s.run(1);

    in.pressKey(Key::Mouse0);
    s.run(1);
    EXPECT_EQ(s.spells(*animator), 1);
    s.run(5); // held: no new press
    EXPECT_EQ(s.spells(*animator), 1);
    in.releaseKey(Key::Mouse0);
    s.run(1);
    // Down and up both happen before a frame runs, so a check of whether the button is held would
    // miss this press.
    in.pressKey(Key::Mouse0);
    in.releaseKey(Key::Mouse0); // a quick tap still counts
    s.run(2);
    EXPECT_EQ(s.spells(*animator), 2);

    in.beginTouch(3, {100.0f, 100.0f});
    s.run(1);
    EXPECT_EQ(s.spells(*animator), 3);
    // Moving the finger and lifting it belong to the same touch, so the count stays at 3.
    in.moveTouch(3, {150.0f, 100.0f});
    s.run(3);
    in.endTouch(3);
    s.run(2);
    EXPECT_EQ(s.spells(*animator), 3);
    // "Spell" lasts 0.5 s and the touch began only a few frames ago, so the base layer hasn't
    // returned to "Idle" yet.
    EXPECT_EQ(animator->currentState(0), "Spell");
    EXPECT_EQ(s.problems(), 0);
}

TEST(OnClickAnimationTest, AClickOnAUIButtonAlsoFiresTheSpell) {
    AnimationScene s;
    Canvas* hud = s.canvas("HUD");
    auto* button = s.element(*hud, "Go", {})->gameObject().addComponent<Button>();
    int clicks = 0;
    Connection heard = button->onClick.addListener([&] { ++clicks; });
    GameObject* caster = s.world().createObject("Caster");
    auto* animator = caster->addComponent<Animator>();
    setUp(*animator);
    caster->addComponent<OnClickAnimation>();
    Input& in = s.engine.input();
    in.setMousePosition({400.0f, 300.0f}); // the button's centre
    s.run(1);

    in.pressKey(Key::Mouse0);
    s.run(1);
    in.releaseKey(Key::Mouse0);
    s.run(1);
    // The button needs the release for its click, while the spell was fired by the press; neither
    // takes the input away from the other.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(s.spells(*animator), 1);
    // The listener holds clicks by reference, and the scene, declared first, outlives that
    // variable at the end of the test.
    heard.disconnect();
}

TEST(OnClickAnimationTest, WithoutAnAnimatorAPressIsNamedOnce) {
    AnimationScene s;
    s.world().createObject("Caster")->addComponent<OnClickAnimation>();
    s.run(1);
    for (int i = 0; i < 3; ++i) {
        s.engine.input().pressKey(Key::Mouse0);
        s.run(1);
        s.engine.input().releaseKey(Key::Mouse0);
        s.run(1);
    }
    EXPECT_EQ(s.logged(LogLevel::Error, "OnClickAnimation on 'Caster': the object has no Animator"), 1);
}

} // namespace
} // namespace lantern
