#include "player/Dump.h"

#include "engine/app/QualitySettings.h"
#include "engine/app/Screen.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "tests/player/DumpLines.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lantern {
namespace {

using test::dump;
using testing::ElementsAre;

TEST(DumpReadings, QualityScreenAndMixer) {
    test::TestEngine t;
    t.engine.quality().configure({"Very Low", "High"}, 0);
    t.engine.screen().setResolution(1280, 720, false);
    t.engine.screen().setTargetFrameRate(30);
    t.engine.screen().setVSyncCount(0);
    auto* mixer = t.world().createObject("Audio Mixer")->addComponent<AudioMixer>();
    mixer->exposedParameters = {"volume", "music volume"};
    mixer->setFloat("volume", -10.0f);
    t.world().createObject("Plain");

    EXPECT_THAT(dump(t, {"quality"}), ElementsAre("dump quality = 0 \"Very Low\""));
    EXPECT_THAT(
        dump(t, {"screen"}),
        ElementsAre("dump screen = width=1280 height=720 fullScreen=false targetFrameRate=30 vSync=0"));
    EXPECT_THAT(dump(t, {"Audio Mixer", "mixer"}),
                ElementsAre("dump \"Audio Mixer\" mixer = volume=-10.0 \"music volume\"=0.0"));
    EXPECT_THAT(dump(t, {"Plain", "mixer"}), ElementsAre("dump Plain mixer = none"));
}

// A behaviour with a scene field, a private run-time value, a read-only property and a class-wide
// value, as reflection registers them.
class Counter : public Component {
public:
    int step = 1;
    static inline int Created = 0;
    int Twice() const { return count_ * 2; }
    void Add() { count_ += step; }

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
    counter->Add();
    counter->Add();
    EXPECT_THAT(dump(t, {"Tally", "Counter"}),
                ElementsAre("dump Tally Counter.enabled = true", "dump Tally Counter.step = 1",
                            "dump Tally Counter.count = 2 (state)", "dump Tally Counter.Twice = 4 (state)",
                            "dump Tally Counter.Created = 0 (state)"));
    EXPECT_THAT(dump(t, {"Tally", "Counter.count"}), ElementsAre("dump Tally Counter.count = 2 (state)"));
    EXPECT_THAT(dump(t, {"Tally", "exists"}), ElementsAre("dump Tally exists = true"));
    EXPECT_THAT(dump(t, {"No Such", "exists"}), ElementsAre("dump \"No Such\" exists = false"));
    // An operation's result comes back in the dump form; one returning nothing gives nothing.
    const TypeInfo& type = counter->type();
    EXPECT_EQ(type.operation("Twice")->call(*counter, OpArg{}), "4");
    EXPECT_EQ(type.operation("Twice")->returns, "int");
    EXPECT_EQ(type.operation("Add")->call(*counter, OpArg{}), "");
    // Nothing sets state: scene files and `set` are told so.
    EXPECT_EQ(type.field("count"), nullptr);
    EXPECT_EQ(type.unknownField("count"),
              "'count' is run-time state of Counter, which only the behaviour sets");
}

} // namespace
} // namespace lantern
