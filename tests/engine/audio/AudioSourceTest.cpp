/*
 * Checks how sounds are started, how long they count as playing and what is written to the play
 * history. A source starts its own clip with play() or lays one-shots over it, and each accepted
 * start adds an entry to the engine's audio history, while a refused one leaves a warning instead.
 * The fixture steps the engine by hand, so playing times follow from the number and length of
 * frames. The last two tests use an Audio object directly, without an engine.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <limits>

using namespace lantern;

namespace {

class AudioSourceTest : public testing::Test {
protected:
    AudioSourceTest() {
        // The last argument is the clip length in seconds. The tests rely on "door" lasting 0.5 s
        // and "click" 2 s, so a one-shot of "click" outlasts the source's own clip.
        t.engine.assets().addSized(AssetKind::Clip, "door", 0, 0, 0.5f);
        t.engine.assets().addSized(AssetKind::Clip, "click", 0, 0, 2.0f);
        GameObject* parent = t.world().createObject("House");
        // The parent gives the source the path "House/Door" seen in records and warnings, and
        // gives the loop test something above the source to deactivate.
        object = t.world().createObject("Door", nullptr, parent);
        object->transform().setPosition({1.0f, 2.0f, 3.0f});
        source = object->addComponent<AudioSource>();
        source->clip = clip("door");
    }
    AudioClip clip(std::string_view name) { return t.engine.assets().get<AssetKind::Clip>(name); }
    const std::deque<PlayedSound>& played() { return t.engine.audio().played(); }
    std::vector<std::string> warnings() const { return t.log.texts(LogLevel::Warning); }

    test::TestEngine t;
    GameObject* object = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayIsRecordedAndPlaysForTheClipLengthInRealTime) {
    // One frame runs first so that the recorded frame number is 1 and differs from a default of 0.
    t.run(1, 0.1);
    source->volume = 1.5f;
    source->play();
    ASSERT_EQ(played().size(), 1u);
    const PlayedSound& sound = played().back();
    EXPECT_EQ(sound.kind, PlayedSound::Kind::Source);
    EXPECT_EQ(sound.clip, "door");
    EXPECT_EQ(sound.source, "House/Door");
    EXPECT_EQ(sound.position, Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(sound.volume, 1.0f); // clamped
    EXPECT_EQ(sound.frame, 1);
    EXPECT_TRUE(source->isPlaying());

    // Audio runs on real time: a paused game does not hold the clip.
    t.engine.time().setTimeScale(0.0f);
    // Four frames of 0.1 s bring the clip to 0.4 s of its 0.5 s. The fifth frame reaches the end,
    // where the source stops and its time goes back to 0.
    t.run(4, 0.1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.4f, 1e-5f);
    t.run(1, 0.1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopPlaysUntilStoppedDisabledOrDeactivated) {
    source->loop = true;
    // Runs 0.1 s frames, so playFor(5.0) is 50 frames, ten lengths of the 0.5 s clip. It calls
    // play() each time because a stopped source does not start again by itself.
    auto playFor = [&](double seconds) {
        source->play();
        t.run(static_cast<int>(seconds * 10), 0.1);
    };
    playFor(5.0);
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());

    playFor(1.0);
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->setEnabled(true);
    EXPECT_FALSE(source->isPlaying()); // enabling again does not resume

    playFor(1.0);
    // Deactivating the parent is enough to stop the child's source, and activating it again does
    // not resume the loop.
    object->parent()->setActive(false);
    EXPECT_FALSE(source->isPlaying());
    object->parent()->setActive(true);
    EXPECT_FALSE(source->isPlaying());
    // Three calls of play() make three entries; the repeats of a loop add none.
    EXPECT_EQ(t.engine.audio().playedCount(), 3u);
}

TEST_F(AudioSourceTest, OneShotsScaleTheVolumeAndCountAsPlaying) {
    source->volume = 0.5f;
    // The scale multiplies the source volume and the product is then clamped: 0.5 * 0.5 gives
    // 0.25, while 0.5 * 4 gives 2 and is recorded as 1.
    source->playOneShot(clip("click"), 0.5f);
    source->playOneShot(clip("click"), 4.0f);
    ASSERT_EQ(played().size(), 2u);
    EXPECT_EQ(played()[0].kind, PlayedSound::Kind::OneShot);
    EXPECT_EQ(played()[0].clip, "click");
    EXPECT_FLOAT_EQ(played()[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(played()[1].volume, 1.0f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->isPlayingClip());
    EXPECT_FLOAT_EQ(source->time(), 0.0f); // the source's own clip was not started
    source->play();
    // After 0.6 s the 0.5 s clip is over but the 2 s one-shots are not, so isPlaying() and
    // isPlayingClip() differ. The next 15 frames bring the total to 2.1 s, past the end of both.
    t.run(6, 0.1);
    EXPECT_TRUE(source->isPlaying()); // the one-shots go on after the 0.5 s clip
    EXPECT_FALSE(source->isPlayingClip());
    t.run(15, 0.1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnEveryEnable) {
    GameObject* o = t.world().createObject("Radio");
    // The object is inactive while the component is added and set up, so the clip and the flag are
    // in place before the first enable, which is what starts the sound.
    o->setActive(false);
    auto* radio = o->addComponent<AudioSource>();
    radio->clip = clip("door");
    radio->playOnAwake = true;
    EXPECT_TRUE(played().empty());
    o->setActive(true);
    ASSERT_EQ(played().size(), 1u);
    EXPECT_EQ(played().back().source, "Radio");
    EXPECT_TRUE(radio->isPlaying());
    // Turning the component off and on is a new enable, so it starts and records the clip a second
    // time.
    radio->setEnabled(false);
    radio->setEnabled(true);
    EXPECT_EQ(played().size(), 2u);
}

TEST_F(AudioSourceTest, RefusedStartsPlayNothingAndWarnOnceNamingTheObject) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    source->clip = AudioClip();
    // The second call is refused like the first but adds no second warning.
    source->play();
    source->play();
    source->clip = clip("door");
    source->playOneShot(AudioClip());
    source->playOneShot(clip("click"), nan);
    // Storing a NaN volume gives no warning by itself; the refusal comes from play(), which names
    // the clip.
    source->volume = nan;
    source->play();
    // A valid volume and clip are restored first, so the disabled state is the one reason left for
    // the next refusal.
    source->volume = 1.0f;
    source->setEnabled(false);
    source->play();
    EXPECT_TRUE(played().empty());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(warnings(),
              (std::vector<std::string>{
                  "AudioSource on 'House/Door': play() with no clip; nothing plays.",
                  "AudioSource on 'House/Door': playOneShot() with no clip; nothing plays.",
                  "AudioSource on 'House/Door': playOneShot() of 'click' with a NaN volume refused.",
                  "AudioSource on 'House/Door': play() of 'door' with a NaN volume refused.",
                  "AudioSource on 'House/Door': play() on a disabled or inactive source; nothing plays.",
              }));
}

TEST(Audio, HistoryKeepsTheLatestEntriesAndCountsOn) {
    Audio audio;
    // Five more sounds are recorded than the history holds, so entries c0 to c4 drop off the front
    // and c5 becomes the oldest.
    for (std::size_t i = 0; i < Audio::historyLimit + 5; ++i) {
        audio.beginFrame(static_cast<double>(i), static_cast<std::int64_t>(i), static_cast<double>(i) / 60.0);
        // The entry is passed with frame 0 and game time 0.0; record() stamps it with the values
        // of the latest beginFrame(), which is why the oldest one left reads frame 5 and 5/60 s.
        audio.record(PlayedSound{
            PlayedSound::Kind::Source, "c" + std::to_string(i), "S", Vec3(0.0f), 0.5f, 0, 0.0, {}});
    }
    EXPECT_EQ(audio.playedCount(), Audio::historyLimit + 5);
    ASSERT_EQ(audio.played().size(), Audio::historyLimit);
    EXPECT_EQ(audio.played().front().clip, "c5");
    EXPECT_EQ(audio.played().front().frame, 5);
    EXPECT_DOUBLE_EQ(audio.played().front().gameTime, 5.0 / 60.0);
    audio.clearHistory();
    EXPECT_TRUE(audio.played().empty());
    // The count is a running total: neither the limit nor clearing the history lowers it.
    EXPECT_EQ(audio.playedCount(), Audio::historyLimit + 5);
}

TEST(Audio, ClipsAtAPointAreRecordedWithoutASource) {
    Log log;
    Audio audio;
    audio.setLog(log);
    Assets assets;
    assets.addSized(AssetKind::Clip, "boom", 0, 0, 1.0f);
    const AudioClip boom = assets.get<AssetKind::Clip>("boom");
    // A negative volume is clamped to 0 and the sound is still recorded, unlike the NaN volume
    // below, which is refused.
    audio.playClipAtPoint(boom, {4.0f, 5.0f, 6.0f}, -2.0f);
    ASSERT_EQ(audio.played().size(), 1u);
    EXPECT_EQ(audio.played()[0].kind, PlayedSound::Kind::AtPoint);
    EXPECT_EQ(audio.played()[0].source, "");
    EXPECT_EQ(audio.played()[0].position, Vec3(4.0f, 5.0f, 6.0f));
    EXPECT_FLOAT_EQ(audio.played()[0].volume, 0.0f);

    audio.playClipAtPoint(boom, {0.0f, 0.0f, 0.0f}, std::numeric_limits<float>::quiet_NaN());
    audio.playClipAtPoint(AudioClip(), {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(audio.playedCount(), 1u);
    EXPECT_EQ(log.texts(LogLevel::Warning),
              (std::vector<std::string>{
                  "Audio: playClipAtPoint('boom') at (0.0, 0.0, 0.0) with volume NaN refused.",
                  "Audio: playClipAtPoint at (1.0, 0.0, 0.0) with no clip; nothing plays.",
              }));

    // Values above 1 are clamped to 1, and a NaN set afterwards leaves the volume at 1.
    audio.setListenerVolume(2.0f);
    EXPECT_FLOAT_EQ(audio.listenerVolume(), 1.0f);
    audio.setListenerVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(audio.listenerVolume(), 1.0f);
}

} // namespace
