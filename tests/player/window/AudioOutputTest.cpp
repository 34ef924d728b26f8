#include "player/window/AudioOutput.h"

#include "engine/scene/GameObject.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <vector>

using namespace lantern;

namespace {

// On SDL's dummy audio device: the queue is real, nothing is heard.
class AudioOutputTest : public testing::Test {
protected:
    AudioOutputTest() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        t.engine.assets().addSized(AssetKind::Clip, "hum", 0, 0, 0.5f);
        t.engine.assets().addSized(AssetKind::Clip, "long", 0, 0, 60.0f);
        source = t.world().createObject("Lamp")->addComponent<AudioSource>();
        source->clip = t.engine.assets().get<AssetKind::Clip>("hum");
        t.run(1);
        output.emplace(err);
    }
    // Loudest sample of the next `seconds` of mixing.
    float peak(double seconds) {
        std::vector<float> samples(static_cast<std::size_t>(seconds * AudioOutput::kSampleRate), 0.0f);
        output->mix(samples.data(), samples.size());
        float loudest = 0.0f;
        for (float s : samples)
            loudest = std::max(loudest, std::abs(s));
        return loudest;
    }

    test::TestEngine t;
    AudioSource* source = nullptr;
    std::ostringstream err;
    std::optional<AudioOutput> output; // made once the driver is chosen
};

TEST_F(AudioOutputTest, EachClipNameHasItsOwnStablePitchInTwoOctaves) {
    EXPECT_EQ(AudioOutput::pitchFor("door creak"), AudioOutput::pitchFor("door creak"));
    EXPECT_NE(AudioOutput::pitchFor("pickup"), AudioOutput::pitchFor("door creak"));
    for (const char* name : {"", "a", "pickup", "door creak", "Battery"}) {
        EXPECT_GE(AudioOutput::pitchFor(name), 220.0f) << name;
        EXPECT_LE(AudioOutput::pitchFor(name), 880.0f + 1e-3f) << name;
    }
}

TEST_F(AudioOutputTest, AToneLastsItsClipCappedAndFollowsTheVolume) {
    ASSERT_TRUE(output->hasDevice()) << err.str();
    t.engine.audio().playClipAtPoint(t.engine.assets().get<AssetKind::Clip>("long"), Vec3(0.0f), 0.5f);
    t.engine.audio().playClipAtPoint(t.engine.assets().get<AssetKind::Clip>("hum"), Vec3(0.0f), 0.0f);
    output->update(t.engine);
    EXPECT_EQ(output->voiceCount(), 2u);
    const float loud = peak(1.0);
    EXPECT_GT(loud, 0.05f);
    EXPECT_LT(loud, 0.5f); // half volume, with headroom for several tones
    // The 60 s clip sounds for the cap at most; the silent 0.5 s one is over.
    peak(AudioOutput::kMaxLength);
    EXPECT_EQ(output->voiceCount(), 0u);
}

TEST_F(AudioOutputTest, ALoopingSourceSoundsWhileItPlays) {
    ASSERT_TRUE(output->hasDevice()) << err.str();
    source->loop = true;
    source->play();
    t.run(1);
    output->update(t.engine);
    ASSERT_EQ(output->voiceCount(), 1u);
    EXPECT_GT(peak(2.0), 0.05f); // four clip lengths: still going

    source->stop();
    t.run(1);
    output->update(t.engine);
    peak(0.05); // a short fade
    EXPECT_EQ(output->voiceCount(), 0u);

    // Destroyed while looping: silent too.
    source->play();
    output->update(t.engine);
    ASSERT_EQ(output->voiceCount(), 1u);
    t.world().destroy(source->gameObject());
    t.run(1);
    output->update(t.engine);
    peak(0.05);
    EXPECT_EQ(output->voiceCount(), 0u);
}

} // namespace
