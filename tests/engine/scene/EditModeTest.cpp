/*
 * Runs a world switched to edit mode and checks which components are called, that time and
 * simulation stand still, and how setFields writes values from tooling. Most tests pair two
 * component types that differ only in the runsInEditMode constant, so a difference in the trace or
 * in a counter comes from that constant alone. Probes append to the fixture's trace, which tests
 * clear between stages to compare it exactly. The switch to edit mode has to come before the first
 * object is created.
 */
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/files/Json.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/FieldEditor.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/Probe.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lantern {
namespace {

using test::addProbe;
using test::Probe;
using test::TickProbe;
using testing::ElementsAre;
using testing::IsEmpty;

// Repeats its base class except for the constant, so the pair can be compared on one object.
class EditTickProbe : public TickProbe {
public:
    static constexpr bool runsInEditMode = true;
};

// Records trigger and pointer callbacks as "label.trigger" / "label.click".
class EventProbe : public Probe {
public:
    void onTriggerEnter(Collider&) override { record("trigger"); }
    void onPointerClick(PointerEventData&) override { record("click"); }
};

class EditEventProbe : public EventProbe {
public:
    static constexpr bool runsInEditMode = true;
};

// A component with fields as tooling sets them, counting onValidate.
template <bool EditMode> class Tunable : public Component {
public:
    static constexpr bool runsInEditMode = EditMode;
    float speed = 1.0f; // metres per second
    std::string label = "start";
    Ref<GameObject> target;
    // Counts the onValidate calls, so a test can tell one call per setFields from one call per
    // field.
    int validations = 0;
    void onValidate() override { ++validations; }
    // The order here is also the order in which the unknown field error lists the names: speed,
    // label, target.
    static void reflect(TypeBuilder<Tunable>& t) {
        t.field("speed", &Tunable::speed).field("label", &Tunable::label).field("target", &Tunable::target);
    }
};

Value json(std::string_view text) {
    std::string error;
    auto value = parseJson(text, error);
    // A parse failure fails the test with the parser's message but does not stop it; the caller
    // goes on with a default Value.
    EXPECT_TRUE(value) << error;
    return value ? *value : Value{};
}

class EditModeTest : public testing::Test {
protected:
    // Done in the constructor, before a test can add objects, because the switch is refused once
    // the world holds any.
    EditModeTest() { t.engine.setPlaying(false); }

    GameObject* object(const std::string& name, GameObject* parent = nullptr) {
        return t.world().createObject(name, nullptr, parent);
    }

    // Declared before the engine and so destroyed after it: probes still alive when the engine
    // goes down have a trace to write to.
    std::vector<std::string> trace;
    test::TestEngine t;
};

TEST_F(EditModeTest, OnlyEditModeTypesGetCallbacksAndTheyTickWithNoTime) {
    GameObject* o = object("Root");
    auto* game = addProbe<TickProbe>(*o, "G", trace);
    auto* edit = addProbe<EditTickProbe>(*o, "E", trace);
    t.run(2);
    // Two frames: created, enabled and firstFrame come once, while frame and afterFrame come in
    // both. G was added first and still leaves no entry.
    EXPECT_THAT(trace, ElementsAre("E.created", "E.enabled", "E.firstFrame", "E.frame", "E.afterFrame",
                                   "E.frame", "E.afterFrame"));
    EXPECT_EQ(edit->lastDelta, 0.0f);
    // The silent one is live and found all the same.
    EXPECT_TRUE(game->live());
    EXPECT_EQ(t.world().findObjectOfType<TickProbe>(), game);
    EXPECT_EQ(t.world().find("Root"), o);

    trace.clear();
    // Deactivating first accounts for the single disabled entry, and destroying the inactive
    // object then adds only destroyed. The frame run before the check would expose any tick still
    // sent to the destroyed probe.
    o->setActive(false);
    t.world().destroy(*o);
    t.run(1);
    EXPECT_THAT(trace, ElementsAre("E.disabled", "E.destroyed"));
}

TEST_F(EditModeTest, TimeStandsStillAndNothingSimulates) {
    // At this scale the 30 steps of 0.1 below would nominally add up to 6 of game time, so the
    // expected 0.0 cannot be mistaken for rounding. Frames are still counted, up to 30.
    t.engine.time().setTimeScale(2.0f);
    GameObject* o = object("Root");
    int routineSteps = 0;
    auto* edit = addProbe<EditTickProbe>(*o, "E", trace, {{"created", [&](Probe& p) {
                                                               // The lambda takes its counter as a parameter and
                                                               // captures nothing. Parameters are copied into the
                                                               // coroutine's own frame, whereas captures would live
                                                               // in this temporary lambda, which is gone by the
                                                               // time the routine could resume.
                                                               p.startRoutine([](int* steps) -> Routine {
                                                                   for (;;) {
                                                                       ++*steps;
                                                                       co_await nextFrame();
                                                                   }
                                                               }(&routineSteps));
                                                           }}});
    GameObject* falling = object("Falling");
    falling->transform().setPosition(Vec3(0.0f, 10.0f, 0.0f));
    falling->addComponent<BoxCollider>();
    falling->addComponent<Rigidbody>();
    auto* animator = falling->addComponent<Animator>();
    // Gives the animator a state to play, so a normalizedTime of 0 means that it was not advanced
    // and not merely that it had nothing to do.
    animator->layers = {AnimatorLayer{"Base", "", {AnimatorState{"Idle", 1.0f, true, ""}}}};

    t.run(30, 0.1);
    EXPECT_EQ(t.engine.time().gameTime(), 0.0);
    EXPECT_EQ(t.engine.time().frameCount(), 30);
    EXPECT_EQ(edit->lastDelta, 0.0f);
    EXPECT_LE(routineSteps, 1); // started, never resumed
    EXPECT_EQ(falling->transform().position(), Vec3(0.0f, 10.0f, 0.0f));
    // The animator is absent from the animation system's list altogether, not just advanced by
    // zero.
    EXPECT_THAT(t.engine.animation().animators(), IsEmpty());
    EXPECT_EQ(animator->normalizedTime(), 0.0f);
}

TEST_F(EditModeTest, TriggersAndPointerEventsReachOnlyEditModeTypes) {
    GameObject* volume = object("Volume");
    volume->addComponent<BoxCollider>()->setIsTrigger(true);
    addProbe<EventProbe>(*volume, "G", trace);
    addProbe<EditEventProbe>(*volume, "E", trace);
    GameObject* visitor = object("Visitor");
    visitor->addComponent<BoxCollider>();
    visitor->addComponent<Rigidbody>()->setUseGravity(false);
    t.run(5, 0.02);
    // The filter keeps only G's entries, so whatever E recorded during the five frames does not
    // affect this check.
    EXPECT_THAT(test::only(trace, {"G"}), IsEmpty());

    // Drops what E recorded while the frames ran, so the click can be compared as the only entry.
    trace.clear();
    PointerEventData click;
    t.engine.events().sendPointerClick(*volume, click);
    EXPECT_THAT(trace, ElementsAre("E.click"));
}

TEST_F(EditModeTest, SetFieldsTakesTheValuesThenValidatesOnce) {
    GameObject* root = object("Root");
    GameObject* child = object("Child", root);
    auto* edit = root->addComponent<Tunable<true>>();
    auto* game = root->addComponent<Tunable<false>>();
    // The values arrive in loose form: 2.5 is a double that must become a float, and the target is
    // an object whose "ref" holds a path starting at the root object.
    const std::vector<std::pair<std::string, Value>> values{
        {"speed", 2.5}, {"label", "moved"}, {"target", json(R"({"ref": "Root/Child"})")}};

    EXPECT_TRUE(setFields(*edit, values));
    EXPECT_EQ(edit->speed, 2.5f);
    EXPECT_EQ(edit->label, "moved");
    EXPECT_EQ(edit->target.get(), child);
    // Three fields were written but onValidate ran once, after the values were in place.
    EXPECT_EQ(edit->validations, 1);

    // A type that does not run in edit mode takes the values but is not called.
    EXPECT_TRUE(setFields(*game, values));
    EXPECT_EQ(game->speed, 2.5f);
    EXPECT_EQ(game->validations, 0);
    EXPECT_EQ(t.log.count(LogLevel::Error), 0u);
}

TEST_F(EditModeTest, BadFieldsAreLoggedAndSkippedAndTheRestTaken) {
    GameObject* root = object("Root");
    auto* edit = root->addComponent<Tunable<true>>();
    // Read from the type info, because this test registers Tunable under no name of its own and
    // the log lines start with whatever name it has.
    const std::string type = edit->type().name;
    // The three bad entries come before the good one, so label being taken shows that a failure
    // does not end the loop. The false result means that at least one entry failed, not that
    // nothing was written.
    EXPECT_FALSE(setFields(*edit, {{"sped", 3.0},
                                   {"speed", "fast"},
                                   {"target", json(R"({"ref": "Root/Nowhere"})")},
                                   {"label", "kept"}}));
    EXPECT_THAT(
        t.log.texts(LogLevel::Error),
        ElementsAre("'Root': " + type +
                        ".sped: unknown field 'sped'; did you mean 'speed'? (one of: speed, label, target)",
                    "'Root': " + type + ".speed: expected float, got string",
                    "'Root': " + type + ".target: no object at 'Root/Nowhere'"));
    // A value of the wrong type leaves the field as it was, here the default of 1.
    EXPECT_EQ(edit->speed, 1.0f);
    EXPECT_EQ(edit->label, "kept");
    EXPECT_EQ(edit->validations, 1);
}

TEST(EditModeSwitch, RefusedWhileObjectsExist) {
    test::TestEngine t;
    t.world().createObject("Early");
    // Refusal is not fatal: the call logs a line with the object count and the engine keeps
    // playing.
    t.engine.setPlaying(false);
    EXPECT_TRUE(t.engine.playing());
    EXPECT_TRUE(
        t.log.contains("Cannot switch to edit mode while 1 scene objects exist; the world stays in play."));
}

} // namespace
} // namespace lantern
