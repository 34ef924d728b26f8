/*
 * Runs an Animator through engine frames and checks which state each layer is in, how far its clip
 * has got and what was logged. The fixture sets up one object with its controller data and then
 * brings it up, so its tests begin in the layers' start states. From there a test sets triggers or
 * calls play, then runs frames, or calls update(0) to apply the request with no time passing. Log
 * texts are compared word for word and in order. The last test builds its own engine and object
 * because it needs controller data with mistakes in it.
 */
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lantern {
namespace {

using testing::ElementsAre;

// A body layer (idle, a two-second spell that returns to idle, a half-second hit that holds) and
// a UI layer, driven by frames of a quarter second.
class AnimatorTest : public testing::Test {
protected:
    static constexpr double kFrame = 0.25; // seconds

    AnimatorTest() {
        // Created not awake, so that layers, triggers and transitions are all in place before
        // bringUp starts the animator on them.
        GameObject* o = t.world().createObject("Caster", nullptr, nullptr, /*awake*/ false);
        animator = o->addComponent<Animator>();
        animator->layers = {
            AnimatorLayer{"Base",
                          "Idle",
                          {AnimatorState{"Idle", 1.0f, true, ""}, AnimatorState{"Spell", 2.0f, false, "Idle"},
                           AnimatorState{"Hit", 0.5f, false, ""}}},
            AnimatorLayer{
                "UI",
                "NamaStateAwal",
                {AnimatorState{"NamaStateAwal", 1.0f, true, ""}, AnimatorState{"Fade", 1.0f, false, ""}}},
        };
        animator->triggers = {"SilSpell", "Hurt", "Fade"};
        // The fields read layer, from-state, trigger, to-state. An empty from-state matches any
        // state, so "Hurt" leads to Hit from Idle and Spell alike, while "SilSpell" is taken from
        // Idle alone. The rows that leave the layer empty act on Base here, the layer that holds
        // their target states.
        animator->transitions = {AnimatorTransition{"", "Idle", "SilSpell", "Spell"},
                                 AnimatorTransition{"", "", "Hurt", "Hit"},
                                 AnimatorTransition{"UI", "", "Fade", "Fade"}};
        t.world().bringUp(*o);
    }

    void frames(int n) { t.run(n, kFrame); }

    test::TestEngine t;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggersFireTransitionsAndClipsGoOnToTheirNext) {
    EXPECT_EQ(animator->currentState(0), "Idle");
    EXPECT_EQ(animator->currentState(1), "NamaStateAwal");

    animator->setTrigger("SilSpell");
    // The frame that takes the trigger also advances the new clip: two frames of 0.25 s give 0.5
    // s, not 0.25 s.
    frames(2);
    EXPECT_EQ(animator->currentState(0), "Spell");
    EXPECT_FLOAT_EQ(animator->normalizedTime(0), 0.25f); // 0.5 s of 2
    EXPECT_FALSE(animator->isTriggerSet("SilSpell"));
    EXPECT_EQ(animator->currentState(1), "NamaStateAwal"); // other layers do not take it

    frames(6); // the spell ends at 2 s and the layer goes back to idle
    EXPECT_EQ(animator->currentState(0), "Idle");
    // Eight frames of 0.25 s add up to exactly the spell's 2 s, so no time is left over and Idle
    // starts at 0. Idle has then been entered twice, at start-up and on this return.
    EXPECT_FLOAT_EQ(animator->normalizedTime(0), 0.0f);
    EXPECT_EQ(animator->timesEntered("Idle"), 2);
    EXPECT_EQ(animator->timesEntered("Spell"), 1);

    // Any-state transitions come first; a trigger with no transition from here stays set.
    animator->setTrigger("Hurt");
    // Both triggers are set while the layer is in Idle, where either could be taken. Hurt wins,
    // and as the only transition for SilSpell starts from Idle, that trigger cannot be used up in
    // Hit.
    animator->setTrigger("SilSpell");
    frames(1);
    EXPECT_EQ(animator->currentState(0), "Hit");
    EXPECT_TRUE(animator->isTriggerSet("SilSpell"));
    frames(4); // a clip that does not loop and has no next holds its last state
    EXPECT_EQ(animator->currentState(0), "Hit");
    // Five frames in Hit make 1.25 s of a 0.5 s clip. The check asks only for 1 or more, so it
    // holds whether the time stops at the end or runs on.
    EXPECT_GE(animator->normalizedTime(0), 1.0f);
    animator->resetTrigger("SilSpell");
    EXPECT_FALSE(animator->isTriggerSet("SilSpell"));
    // The list follows the setTrigger calls, not the transitions taken: the second "SilSpell" is
    // there although it was reset before any transition used it.
    EXPECT_THAT(animator->triggersFired(), ElementsAre("SilSpell", "Hurt", "SilSpell"));
}

TEST_F(AnimatorTest, APausedGameHoldsTheAnimatorTriggersIncluded) {
    t.engine.time().setTimeScale(0.0f);
    animator->setTrigger("SilSpell");
    // Idle has a transition waiting for this trigger, yet frames at time scale 0 neither take it
    // nor drop it. The first frame at scale 1 does take it.
    frames(4);
    EXPECT_EQ(animator->currentState(0), "Idle");
    EXPECT_TRUE(animator->isTriggerSet("SilSpell"));
    t.engine.time().setTimeScale(1.0f);
    frames(1);
    EXPECT_EQ(animator->currentState(0), "Spell");
}

TEST_F(AnimatorTest, RebindThenPlayRestartsFromTheNamedState) {
    animator->setTrigger("SilSpell");
    animator->setTrigger("Fade");
    frames(3);
    ASSERT_EQ(animator->currentState(0), "Spell");
    ASSERT_EQ(animator->currentState(1), "Fade");
    // No frame runs after this, so the trigger is still pending when the first rebind comes and
    // has to clear it.
    animator->setTrigger("Hurt");

    // As a panel shown twice does: rebind, apply it at once, play the first state of the panel.
    for (int shown = 1; shown <= 2; ++shown) {
        animator->rebind();
        EXPECT_FALSE(animator->isTriggerSet("Hurt"));
        animator->update(0.0f);
        EXPECT_EQ(animator->currentState(0), "Idle");
        EXPECT_EQ(animator->currentState(1), "NamaStateAwal");
        // The layer is already in this state, and play enters it afresh all the same. That is why
        // the count at the end is 1 + 2 * (1 rebind + 1 play) = 5.
        animator->play("NamaStateAwal");
        animator->update(0.0f);
        EXPECT_EQ(animator->currentState(1), "NamaStateAwal");
        EXPECT_FLOAT_EQ(animator->normalizedTime(1), 0.0f);
        // Half a second into the one-second loop, so the next round starts from a clip under way
        // and has to bring its time back to 0.
        frames(2); // left mid-way
    }
    // Entered at creation, then by each rebind and each play.
    EXPECT_EQ(animator->timesEntered("NamaStateAwal"), 5);
}

TEST_F(AnimatorTest, PlayFindsTheLayerHoldingTheStateAndReportsUnknownOnesOnce) {
    // Layer -1 means search for the layer that has the state, here UI. The last argument is a
    // normalized start time, so 0.5 is halfway through the clip.
    animator->play("Fade", -1, 0.5f);
    animator->update(0.0f);
    EXPECT_EQ(animator->currentState(0), "Idle");
    EXPECT_EQ(animator->currentState(1), "Fade");
    EXPECT_FLOAT_EQ(animator->normalizedTime(1), 0.5f);

    // Three different mistakes: a state no layer has, a state the given layer lacks, and a layer
    // index out of range. The repeated call adds no second line to the log.
    animator->play("Nowhere");
    animator->play("Nowhere");
    animator->play("Fade", 0);
    animator->play("Idle", 7);
    animator->update(0.0f);
    EXPECT_EQ(animator->currentState(0), "Idle");
    // Asking for a layer that does not exist gives an empty name, the same answer as for a layer
    // without states.
    EXPECT_EQ(animator->currentState(7), "");
    EXPECT_THAT(
        t.log.texts(LogLevel::Warning),
        ElementsAre("Animator on 'Caster': no layer has a state 'Nowhere'; playing it changes nothing.",
                    "Animator on 'Caster': layer 'Base' has no state 'Fade'; playing it changes nothing.",
                    "Animator on 'Caster': no layer 7 to play 'Idle' on; nothing changes."));
}

TEST_F(AnimatorTest, UnknownTriggersWarnOncePerName) {
    animator->setTrigger("Jump");
    animator->setTrigger("Jump");
    animator->setTrigger("Fly");
    frames(1);
    EXPECT_EQ(animator->currentState(0), "Idle");
    // Names missing from the animator's trigger list are not recorded as fired, unlike known
    // triggers that no transition takes.
    EXPECT_TRUE(animator->triggersFired().empty());
    EXPECT_THAT(t.log.texts(LogLevel::Warning),
                ElementsAre("Animator on 'Caster': no trigger 'Jump'; setting it does nothing.",
                            "Animator on 'Caster': no trigger 'Fly'; setting it does nothing."));
}

TEST_F(AnimatorTest, HookOperationsSetTriggersAndPlay) {
    const TypeInfo* type = t.engine.types().find("Animator");
    ASSERT_NE(type, nullptr);
    // The operations are looked up by name in the type registry and called with a single string.
    // Play gets no layer this way and must find the one that has "Fade" by itself. Both calls come
    // before the frame and take effect in it, each on its own layer.
    type->operation("SetTrigger")->call(*animator, OpArg{std::string("SilSpell")});
    type->operation("Play")->call(*animator, OpArg{std::string("Fade")});
    frames(1);
    EXPECT_EQ(animator->currentState(0), "Spell");
    EXPECT_EQ(animator->currentState(1), "Fade");
}

TEST_F(AnimatorTest, OnlyLiveAnimatorsAdvance) {
    animator->setEnabled(false);
    // A disabled animator still accepts the trigger and keeps it; its frames just do not run. Once
    // it is enabled again, the first frame takes the transition.
    animator->setTrigger("SilSpell");
    frames(2);
    EXPECT_EQ(animator->currentState(0), "Idle");
    animator->setEnabled(true);
    frames(1);
    EXPECT_EQ(animator->currentState(0), "Spell");
}

TEST(AnimatorData, BadControllerDataIsReportedAndTheRestRuns) {
    test::TestEngine t;
    GameObject* o = t.world().createObject("Door", nullptr, nullptr, false);
    auto* animator = o->addComponent<Animator>();
    // One mistake per part: a layer with no states, a start state and a next state that do not
    // exist, a clip of length 0, and below them a transition on an undeclared trigger.
    animator->layers = {AnimatorLayer{"Empty", "", {}},
                        AnimatorLayer{"Base", "Ajar", {AnimatorState{"Shut", 0.0f, false, "Gone"}}}};
    animator->triggers = {"Open"};
    animator->transitions = {AnimatorTransition{"", "", "Slam", "Shut"}};
    t.world().bringUp(*o);
    t.run(3, 0.1);
    EXPECT_EQ(animator->currentState(0), "");
    EXPECT_EQ(animator->currentState(1), "Shut");
    EXPECT_FLOAT_EQ(animator->normalizedTime(1), 1.0f); // no length: over at once
    // A substitute is a warning; what is not done at all is an error.
    EXPECT_THAT(
        t.log.texts(LogLevel::Warning),
        ElementsAre(
            "Animator on 'Door': layer 'Base' has no state 'Ajar' to start in; it starts in 'Shut'."));
    // Layers are reported first, then transitions, then next states, and each mistake once
    // although three frames run.
    EXPECT_THAT(
        t.log.texts(LogLevel::Error),
        ElementsAre("Animator on 'Door': layer 'Empty' has no states; it stays empty.",
                    "Animator on 'Door': a transition to 'Shut' waits for trigger 'Slam', which is not one "
                    "of its triggers; it never fires.",
                    "Animator on 'Door': state 'Shut' goes on to 'Gone', which layer 'Base' does not hold; "
                    "it stays."));
}

} // namespace
} // namespace lantern
