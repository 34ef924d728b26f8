/*
 * Drives a mixer component through its named float parameters in a test world. A name must be in
 * exposedParameters before setFloat accepts it, and a refused set leaves the stored value alone
 * and puts a warning in the engine log. The parameter called "volume" also yields a linear gain,
 * and setting it puts the mixer on the list that the engine's audio object returns from mixers().
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/Audio.h"
#include "engine/scene/GameObject.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace lantern {
namespace {

using testing::ElementsAre;

TEST(AudioMixerTest, ExposedParametersKeepTheirValues) {
    test::TestEngine t;
    GameObject* audio = t.world().createObject("Audio");
    auto* mixer = t.world().createObject("Master", nullptr, audio)->addComponent<AudioMixer>();
    mixer->exposedParameters = {"volume", "music"};

    EXPECT_EQ(mixer->getFloat("volume"), 0.0f) << "never set";
    EXPECT_TRUE(mixer->setFloat("volume", -12.5f));
    EXPECT_TRUE(mixer->setFloat("volume", -20.0f));
    EXPECT_TRUE(mixer->setFloat("music", -80.0f));
    EXPECT_EQ(mixer->getFloat("volume"), -20.0f);
    EXPECT_EQ(mixer->getFloat("music"), -80.0f);
    // The lookup is case sensitive, so "Volume" does not find the exposed "volume" and the result
    // tests false.
    EXPECT_FALSE(mixer->getFloat("Volume")) << "names are exact";
    EXPECT_TRUE(t.log.texts().empty());
}

TEST(AudioMixerTest, UnknownNamesAndNanAreRefusedWithOneWarningEach) {
    test::TestEngine t;
    GameObject* audio = t.world().createObject("Audio");
    auto* mixer = t.world().createObject("Master", nullptr, audio)->addComponent<AudioMixer>();
    mixer->exposedParameters = {"volume"};
    mixer->setFloat("volume", -6.0f);

    // Seven refusals follow, two in each of three passes and then "sfx", yet the log ends with
    // three warnings: a repeated refusal stays silent after its first report.
    for (int frame = 0; frame < 3; ++frame) { // a fader sets it every frame
        EXPECT_FALSE(mixer->setFloat("volum", 0.0f));
        EXPECT_FALSE(mixer->setFloat("volume", std::nanf("")));
    }
    EXPECT_FALSE(mixer->setFloat("sfx", 0.0f));
    EXPECT_EQ(mixer->getFloat("volume"), -6.0f);
    EXPECT_FALSE(mixer->getFloat("volum"));
    EXPECT_THAT(t.log.texts(LogLevel::Warning),
                ElementsAre("AudioMixer on 'Audio/Master': no exposed parameter 'volum'.",
                            "AudioMixer on 'Audio/Master': parameter 'volume' refused NaN; it stays -6.0.",
                            "AudioMixer on 'Audio/Master': no exposed parameter 'sfx'."));
}

TEST(AudioMixerTest, TheVolumeParameterIsDecibelsAndTheMixersSetAreListedForPlayback) {
    test::TestEngine t;
    GameObject* object = t.world().createObject("Master");
    auto* mixer = object->addComponent<AudioMixer>();
    EXPECT_FLOAT_EQ(mixer->volumeGain(), 1.0f) << "not exposed";
    mixer->exposedParameters = {"music", "volume"};
    EXPECT_FLOAT_EQ(mixer->volumeGain(), 1.0f) << "never set: 0 dB";
    EXPECT_TRUE(t.engine.audio().mixers().empty());

    struct Case {
        float decibels;
        float gain;
    };
    // The gain is 10^(dB/20), so -20 gives 0.1 and +6.0206 gives 2. At -80 and below it is exactly
    // 0, although -79.9 still gives about 0.0001, and at the top it is capped at 10, which is +20
    // dB.
    for (const Case& c : {Case{-6.0206f, 0.5f}, Case{-20.0f, 0.1f}, Case{-79.9f, 1.0116e-4f},
                          Case{-80.0f, 0.0f}, Case{-200.0f, 0.0f}, Case{6.0206f, 2.0f}, Case{1e30f, 10.0f}}) {
        mixer->setFloat("volume", c.decibels);
        // The tolerance is a thousandth of the expected gain, so the cases that expect 0 accept
        // nothing but 0.
        EXPECT_NEAR(mixer->volumeGain(), c.gain, c.gain * 1e-3f) << c.decibels;
    }
    mixer->setFloat("music", -80.0f);
    EXPECT_NEAR(mixer->volumeGain(), 10.0f, 1e-3f) << "other parameters scale nothing";

    auto* other = t.world().createObject("Other")->addComponent<AudioMixer>();
    other->exposedParameters = {"volume"};
    other->setFloat("volume", 0.0f);
    EXPECT_THAT(t.engine.audio().mixers(), ElementsAre(Ref<AudioMixer>(mixer), Ref<AudioMixer>(other)));
    t.world().destroyNow(*object);
    // Setting a mixer that is already listed must not list it twice, and the destroyed one must be
    // gone.
    other->setFloat("volume", -1.0f);
    EXPECT_THAT(t.engine.audio().mixers(), ElementsAre(Ref<AudioMixer>(other)));
}

} // namespace
} // namespace lantern
