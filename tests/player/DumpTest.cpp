/*
 * Checks the exact text that dumpReadings prints for the engine, its objects and their components.
 * Each test sets up a small TestEngine world and asks for readings through the dump helper, which
 * also fails the test when a request is refused. It then compares the complete list of returned
 * lines, so an extra or missing line fails as surely as a wrong value. The expected strings
 * therefore fix the format too: names with spaces are quoted, floats keep a decimal point, and
 * run-time values end in "(state)".
 */
#include "player/Dump.h"

#include "engine/app/QualitySettings.h"
#include "engine/app/Screen.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "tests/player/DumpLines.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lantern {
namespace {

using test::dump;
using testing::ElementsAre;

TEST(DumpReadings, QualityScreenAndMixer) {
    // No frame is run here, so these readings must show the values as soon as they are set.
    test::TestEngine t;
    t.engine.quality().configure({"Very Low", "High"}, 0);
    t.engine.screen().setResolution(1280, 720, false);
    t.engine.screen().setTargetFrameRate(30);
    t.engine.screen().setVSyncCount(0);
    auto* mixer = t.world().createObject("Audio Mixer")->addComponent<AudioMixer>();
    // Only "volume" gets a value below. "music volume" is exposed but never set, and must still be
    // listed, reading 0.0.
    mixer->exposedParameters = {"volume", "music volume"};
    mixer->setFloat("volume", -10.0f);
    // An object without a mixer, to show that asking for one answers "none" and is not refused.
    t.world().createObject("Plain");

    EXPECT_THAT(dump(t, {"quality"}), ElementsAre("dump quality = 0 \"Very Low\""));
    EXPECT_THAT(
        dump(t, {"screen"}),
        ElementsAre("dump screen = width=1280 height=720 fullScreen=false targetFrameRate=30 vSync=0"));
    EXPECT_THAT(dump(t, {"Audio Mixer", "mixer"}),
                ElementsAre("dump \"Audio Mixer\" mixer = volume=-10.0 \"music volume\"=0.0"));
    EXPECT_THAT(dump(t, {"Plain", "mixer"}), ElementsAre("dump Plain mixer = none"));
}

// A small world after two frames of 0.25 s: a body falling since the start, a looping 0.375 s
// clip played at the start, a text halfway through a one-second fade, a camera rendering into a
// render texture, a child of a scaled parent, and the engine's listener, cursor and an axis.
struct ReadingsFixture : test::TestEngine {
    // Everything is set up before the two frames at the end, so the fall, the clip and the fade
    // all start at time zero and have run for 0.5 s when a test reads them.
    ReadingsFixture() {
        engine.screen().setSize(200, 100);
        // The length matters more than the sound: 0.375 s is shorter than the 0.5 s run, so the
        // clip has to wrap once. It is added before the radio looks it up by name.
        engine.assets().addSized(AssetKind::Clip, "hum", 0, 0, 0.375f);

        // The parent's scale and position make local and world readings differ: the arm's local x
        // of 1 is doubled to 2 and raised by the rig's y of 1, which gives (2, 1, 0).
        GameObject* rig = world().createObject("Rig");
        rig->transform().setPosition({0.0f, 1.0f, 0.0f});
        rig->transform().setLocalScale({2.0f, 2.0f, 2.0f});
        GameObject* arm = world().createObject("Arm", nullptr, rig);
        arm->transform().setLocalPosition({1.0f, 0.0f, 0.0f});
        arm->transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
        arm->transform().setLocalScale({1.0f, 0.5f, 1.0f});

        GameObject* ball = world().createObject("Ball");
        ball->addComponent<SphereCollider>();
        ball->addComponent<Rigidbody>();

        auto* radio = world().createObject("Radio")->addComponent<AudioSource>();
        radio->clip = engine.assets().get<AssetKind::Clip>("hum");
        radio->loop = true;
        radio->play();

        auto* sign = world().createObject("Sign")->addComponent<Text>();
        // The colour's own alpha of 0.8 is kept apart from the fade, so that the dump can show the
        // fade factor and their product as two readings.
        sign->setColor({1.0f, 1.0f, 1.0f, 0.8f});
        sign->crossFadeAlpha(0.0f, 1.0f);

        GameObject* eye = world().createObject("Eye");
        eye->transform().setPosition({0.0f, 0.0f, -10.0f});
        auto* camera = eye->addComponent<Camera>();
        // Round numbers for the projection: a 90 degree view has a half-angle tangent of 1, so y
        // scales by 1 and x by 32 / 64 = 0.5. Near 1 and far 3 give (3 + 1) / (3 - 1) = 2 and -2 *
        // 3 * 1 / (3 - 1) = -3 in the depth row.
        camera->fieldOfView = 90.0f;
        camera->nearClipPlane = 1.0f;
        camera->farClipPlane = 3.0f;
        camera->targetTexture = engine.graphics().createRenderTexture(64, 32, 16, "Mirror RT");

        engine.audio().setListenerVolume(0.25f);
        engine.input().setCursorVisible(false);
        engine.input().setCursorLock(CursorLock::Locked);
        engine.input().setAxis("Horizontal", -0.5f);
        // Two frames of 0.25 s make 0.5 s, which holds exactly 25 physics steps of 0.02 s.
        run(2, 0.25);
    }
};

TEST(DumpReadings, EngineReadingsAreLive) {
    ReadingsFixture t;
    // Each case pairs the arguments of one dump with the single line it must return.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"Rig/Arm", "localPosition"}, "dump Rig/Arm localPosition = (1.0, 0.0, 0.0)"},
        {{"Rig/Arm", "position"}, "dump Rig/Arm position = (2.0, 1.0, 0.0)"},
        {{"Rig/Arm", "localRotation"}, "dump Rig/Arm localRotation = (0.0, 90.0, 0.0)"},
        {{"Rig/Arm", "localScale"}, "dump Rig/Arm localScale = (1.0, 0.5, 1.0)"},
        // 25 steps of 0.02 s under gravity (9.81 m/s², in Bullet's single precision).
        {{"Ball", "Rigidbody.velocity"}, "dump Ball Rigidbody.velocity = (0.0, -4.904999, 0.0) (state)"},
        {{"Ball", "Rigidbody.angularVelocity"},
         "dump Ball Rigidbody.angularVelocity = (0.0, 0.0, 0.0) (state)"},
        // 0.5 s into a looping 0.375 s clip.
        {{"Radio", "AudioSource.isPlaying"}, "dump Radio AudioSource.isPlaying = true (state)"},
        {{"Radio", "AudioSource.time"}, "dump Radio AudioSource.time = 0.125 (state)"},
        // Half faded: 0.8 x 0.5.
        {{"Sign", "Text.fadeAlpha"}, "dump Sign Text.fadeAlpha = 0.5 (state)"},
        {{"Sign", "Text.alpha"}, "dump Sign Text.alpha = 0.4 (state)"},
        {{"Eye", "camera"},
         "dump Eye camera = worldToCameraMatrix=[(1.0, 0.0, 0.0, 0.0), (0.0, 1.0, 0.0, 0.0), "
         "(0.0, 0.0, 1.0, 10.0), (0.0, 0.0, 0.0, 1.0)] projectionMatrix=[(0.5, 0.0, 0.0, 0.0), "
         "(0.0, 1.0, 0.0, 0.0), (0.0, 0.0, 2.0, -3.0), (0.0, 0.0, 1.0, 0.0)] target=\"Mirror RT\""},
        {{"Radio", "camera"}, "dump Radio camera = none"},
        {{"renderTextures"},
         "dump renderTextures = {name: \"Mirror RT\", width: 64, height: 32, depthBits: 16, format: "
         "\"RGBA8\"}"},
        {{"listenerVolume"}, "dump listenerVolume = 0.25"},
        {{"cursor"}, "dump cursor = visible=false lock=Locked"},
        {{"axis", "Horizontal"}, "dump axis Horizontal = -0.5"},
    };
    // The last argument is printed on failure to tell which reading was wrong.
    for (const auto& [args, line] : cases)
        EXPECT_THAT(dump(t, args), ElementsAre(line)) << args.back();
}

// A behaviour with a scene field, a private run-time value, a read-only property and a class-wide
// value, as reflection registers them.
class Counter : public Component {
public:
    int step = 1;
    // Nothing in the test changes it, so it dumps as 0 whatever the instance has counted.
    static inline int Created = 0;
    int Twice() const { return count_ * 2; }
    void Add() { count_ += step; }

    // The order of registration is the order of the dump: the field first, then the three states.
    // Being a member, this function can register the private count_. Twice is registered both as
    // an operation and as a state, so it can be called as well as read.
    static void reflect(TypeBuilder<Counter>& t) {
        t.describe("counts");
        t.field("step", &Counter::step, "added by Add")
            .operation("Add", &Counter::Add, "adds step")
            .operation("Twice", &Counter::Twice, "twice the count")
            .state("count", &Counter::count_, "the count")
            .state("Twice", &Counter::Twice, "twice the count")
            .state("Created", &Counter::Created, "class-wide");
    }

private:
    int count_ = 0;
};

TEST(DumpReadings, StateIsMarkedAfterTheFieldsAndExistsIsAQuestion) {
    test::TestEngine t;
    t.engine.types().add<Counter>("Counter");
    auto* counter = t.world().createObject("Tally")->addComponent<Counter>();
    // Two calls with step at 1 bring count_ to 2 and Twice to 4.
    counter->Add();
    counter->Add();
    // Naming only the component lists all its readings, starting with "enabled", which Counter
    // does not register itself.
    EXPECT_THAT(dump(t, {"Tally", "Counter"}),
                ElementsAre("dump Tally Counter.enabled = true", "dump Tally Counter.step = 1",
                            "dump Tally Counter.count = 2 (state)", "dump Tally Counter.Twice = 4 (state)",
                            "dump Tally Counter.Created = 0 (state)"));
    EXPECT_THAT(dump(t, {"Tally", "Counter.count"}), ElementsAre("dump Tally Counter.count = 2 (state)"));
    EXPECT_THAT(dump(t, {"Tally", "exists"}), ElementsAre("dump Tally exists = true"));
    // A missing object is an answer here, not an error: the helper would fail the test if the dump
    // were refused.
    EXPECT_THAT(dump(t, {"No Such", "exists"}), ElementsAre("dump \"No Such\" exists = false"));
    // An operation's result comes back in the dump form; one returning nothing gives nothing.
    const TypeInfo& type = counter->type();
    // The result is the bare value as text, without the name or the "(state)" mark of a dump line.
    EXPECT_EQ(type.operation("Twice")->call(*counter, OpArg{}), "4");
    EXPECT_EQ(type.operation("Twice")->returns, "int");
    EXPECT_EQ(type.operation("Add")->call(*counter, OpArg{}), "");
    // Nothing sets state: scene files and `set` are told so.
    EXPECT_EQ(type.field("count"), nullptr);
    // Looking up "count" as a field finds nothing, yet the message still recognises the name as
    // state instead of calling it unknown.
    EXPECT_EQ(type.unknownField("count"),
              "'count' is run-time state of Counter, which only the behaviour sets");
}

} // namespace
} // namespace lantern
