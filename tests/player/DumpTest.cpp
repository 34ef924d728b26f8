#include "player/Dump.h"

#include "engine/app/QualitySettings.h"
#include "engine/app/Screen.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/GameObject.h"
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

} // namespace
} // namespace lantern
