#include "engine/audio/AudioMixer.h"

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
    EXPECT_FALSE(mixer->getFloat("Volume")) << "names are exact";
    EXPECT_TRUE(t.log.texts().empty());
}

TEST(AudioMixerTest, UnknownNamesAndNanAreRefusedWithOneWarningEach) {
    test::TestEngine t;
    GameObject* audio = t.world().createObject("Audio");
    auto* mixer = t.world().createObject("Master", nullptr, audio)->addComponent<AudioMixer>();
    mixer->exposedParameters = {"volume"};
    mixer->setFloat("volume", -6.0f);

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

} // namespace
} // namespace lantern
