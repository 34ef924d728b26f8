/*
 * Plays sounds through a real SDL_mixer on a silent driver and checks which file each channel
 * plays, how loud it is and on which side. The fixture gives an engine some clips, a main camera
 * that acts as the listener and one audio source. A test starts sounds through the engine, and
 * output->update() turns them into voices, which are read back from the output and from SDL_mixer
 * itself. An update must therefore come between starting a sound and looking for its voice. The
 * last test makes outputs that get no device and looks at their message instead.
 */
#include "player/window/AudioOutput.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Listener.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"
#include "tests/support/WavBytes.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <unistd.h>

using namespace lantern;

namespace {

const std::filesystem::path kToneOgg =
    std::filesystem::path(LANTERN_SOURCE_DIR) / "tests/fixtures/sounds/tone.ogg";

// On SDL's dummy audio driver: the mixer is real and runs, nothing is heard. The WAV clips are
// 30 s long, so no sound ends by itself while a test runs; the lengths the engine goes by are set
// apart from the files.
class AudioOutputTest : public testing::Test {
protected:
    AudioOutputTest() {
        // The last argument replaces any earlier value, such as the driver the no-device test
        // leaves set in the process. This comes before the output is made, because SDL picks its
        // driver from the environment when audio is opened.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string hum = dir.write("hum.wav", test::squareWav(8000, 8000 * 30)).string();
        // Three assets share this one file under different names and lengths. That lets a test
        // tell a clip from its file, and lets a clip end by the engine's clock after 0.5 s while
        // the mixer still has sound to play.
        addClip("hum", 0.5f, hum);
        addClip("hum again", 0.5f, hum);
        addClip("drone", 30.0f, hum);
        addClip("tone", 1.5f, kToneOgg.string());
        addClip("placeholder", 1.0f, "");
        // Only the paths are formed here: nothing is written to gone.wav or also-gone.wav, so
        // neither can be loaded.
        addClip("gone", 1.0f, (dir.path() / "gone.wav").string());
        addClip("reported", 1.0f, (dir.path() / "also-gone.wav").string(), "is not found");
        camera = t.world().createObject("Camera");
        camera->setTag("MainCamera");
        camera->addComponent<Camera>();
        source = t.world().createObject("Lamp")->addComponent<AudioSource>();
        source->clip = clip("hum");
        t.run(1);
        output.emplace(err);
    }
    // `problem`: what opening the project said of the file.
    void addClip(std::string name, float length, std::string file, std::string problem = "") {
        AssetInfo info;
        info.kind = AssetKind::Clip;
        info.name = std::move(name);
        info.length = length;
        info.file = std::move(file);
        info.fileProblem = std::move(problem);
        t.engine.assets().add(std::move(info));
    }
    AudioClip clip(std::string_view name) { return t.engine.assets().get<AssetKind::Clip>(name); }
    void playAt(std::string_view name, Vec3 point, float volume = 1.0f) {
        t.engine.audio().playClipAtPoint(clip(name), point, volume);
    }
    // The engine steps first and the output is updated after it, so each update sees the state
    // that step left. A step is 0.1 s, which makes frame(10) one second of engine time.
    void frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            t.run(1, 0.1);
            output->update(t.engine);
        }
    }
    // Tests index voices in the order their sounds were started; at() throws if there are fewer
    // voices than expected.
    const AudioOutput::Voice& voice(std::size_t i) { return output->voices().at(i); }
    // The voice playing `clip` from `from`, or null.
    const AudioOutput::Voice* voiceOf(const AudioSource* from, std::string_view clip) {
        // Compares the source's identity and the clip's name, not the file, so "hum" and "hum
        // again" are told apart although they share a chunk. The result points into the output's
        // own list, so look it up again after each frame.
        for (const AudioOutput::Voice& v : output->voices())
            if (v.source.get() == from && v.clip == clip)
                return &v;
        return nullptr;
    }

    // Members are destroyed in reverse order: the output goes first, while the stream and the
    // engine still exist, and the folder holding the sound files goes last.
    test::TempFolder dir;
    test::TestEngine t;
    GameObject* camera = nullptr;
    AudioSource* source = nullptr;
    std::ostringstream err;
    std::optional<AudioOutput> output; // made once the driver is chosen
};

// Eight plays leave three voices: "hum", "hum again" and "tone", in that order. The other clips
// have nothing to play, and "placeholder" and "gone" are played twice to show that their warnings
// are not repeated.
TEST_F(AudioOutputTest, ClipsPlayFromTheirFilesEachFileDecodedOnce) {
    ASSERT_TRUE(output->hasDevice()) << err.str();
    for (const char* name :
         {"hum", "hum again", "tone", "placeholder", "gone", "placeholder", "gone", "reported"})
        playAt(name, Vec3(0.0f));
    output->update(t.engine);

    ASSERT_EQ(output->voices().size(), 3u);
    EXPECT_EQ(voice(0).chunk, voice(1).chunk) << "one file, one chunk";
    EXPECT_NE(voice(0).chunk, voice(2).chunk);
    for (const AudioOutput::Voice& v : output->voices()) {
        EXPECT_EQ(Mix_GetChunk(v.channel), v.chunk.get()) << v.clip;
        EXPECT_EQ(Mix_Playing(v.channel), 1) << v.clip;
    }
    EXPECT_EQ(output->bank().fileCount(), 4u); // hum.wav, tone.ogg, and the failures of the two gone
    // The Ogg file decodes to its length.
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
    // SDL_mixer converts a chunk to the device's format when it loads it, so the length has to be
    // worked out from that format. With 2 channels of 16 bits a frame is 4 bytes, and at 44100 Hz
    // 1.5 s would be 264600 bytes.
    const double frameBytes = channels * SDL_AUDIO_BITSIZE(format) / 8.0;
    EXPECT_NEAR(voice(2).chunk->alen / frameBytes / rate, 1.5, 1e-3);

    const std::vector<std::string> warnings = t.log.texts(LogLevel::Warning);
    // Once per asset, and not again for a file the project's opening reported.
    ASSERT_EQ(warnings.size(), 2u) << testing::PrintToString(warnings);
    EXPECT_EQ(warnings[0], "Audio: clip 'placeholder' has no sound file; it plays silent.");
    EXPECT_EQ(warnings[1], "Audio: clip 'gone': file '" + (dir.path() / "gone.wav").string() +
                               "' is not found; it plays silent.");
}

// The file has three holders, released one at a time: the asset list, the source's clip field and
// the playing voice. The bank forgets the file once the first two are gone, and the voice's shared
// pointer alone then keeps the chunk alive.
TEST_F(AudioOutputTest, AFileIsLetGoOnceNoAssetNamesItAndNoVoicePlaysIt) {
    ASSERT_TRUE(output->hasDevice()) << err.str();
    playAt("hum", Vec3(0.0f));
    output->update(t.engine);
    ASSERT_EQ(output->voices().size(), 1u);
    t.engine.assets().clear();
    frame();
    EXPECT_EQ(output->bank().fileCount(), 1u) << "the source's clip field still names it";
    source->clip = AudioClip();
    frame();
    EXPECT_EQ(output->bank().fileCount(), 0u);
    EXPECT_EQ(voice(0).chunk.use_count(), 1) << "the voice playing it keeps it to its end";
}

// Both clips last 0.5 s for the engine but 30 s in the file, so after 1 s the mixer is still
// playing both. Only the looping voice still follows its source by then.
TEST_F(AudioOutputTest, ALoopingSourceKeepsPlayingPastItsLengthUntilItStops) {
    ASSERT_TRUE(output->hasDevice()) << err.str();
    source->loop = true;
    source->play();
    auto* radio = t.world().createObject("Radio")->addComponent<AudioSource>();
    radio->clip = clip("hum again");
    radio->play();
    frame(10); // 1 s: twice the clips' length
    const AudioOutput::Voice* looping = voiceOf(source, "hum");
    ASSERT_NE(looping, nullptr);
    EXPECT_TRUE(looping->loop);
    EXPECT_TRUE(looping->follows);
    EXPECT_EQ(Mix_Playing(looping->channel), 1);
    // The other has run its course by the engine's clock: the mixer ends it, nothing cuts it.
    const AudioOutput::Voice* once = voiceOf(radio, "hum again");
    ASSERT_NE(once, nullptr);
    EXPECT_FALSE(once->follows);
    EXPECT_FALSE(once->ending);

    // Each way a source stops fades its sound out (a faded voice may be gone by the next frame).
    const auto endsEarly = [&](const char* how, const std::function<void()>& stop) {
        source->play();
        frame();
        const AudioOutput::Voice* playing = voiceOf(source, "hum");
        ASSERT_NE(playing, nullptr) << how;
        // The channel number is copied because the next frame may remove the voice and leave the
        // pointer dangling. If the voice is already gone, the loop below finds nothing to check,
        // and that is accepted too.
        const int channel = playing->channel;
        stop();
        frame();
        for (const AudioOutput::Voice& v : output->voices())
            if (v.channel == channel) {
                EXPECT_TRUE(v.ending) << how;
            }
    };
    endsEarly("stop", [&] { source->stop(); });
    endsEarly("disable", [&] { source->setEnabled(false); });
    // Each case begins with play() and expects a "hum" voice, so the source is enabled again here
    // and gets its clip back after the next case.
    source->setEnabled(true);
    endsEarly("another clip", [&] { source->clip = clip("tone"); });
    source->clip = clip("hum");
    endsEarly("restart", [&] { source->play(); });
    // The old voice fades while the new one plays, so exactly one may follow the source: none
    // would mean the restart was silenced, two that the old sound was never let go.
    EXPECT_EQ(
        std::count_if(output->voices().begin(), output->voices().end(),
                      [&](const AudioOutput::Voice& v) { return v.follows && v.source.get() == source; }),
        1)
        << "the restarted sound plays on";
    endsEarly("destroy", [&] { t.world().destroy(source->gameObject()); });
}

// Voices 0 to 4 are the five distances straight ahead, 5 is on the right and 6 on the left. The
// indices stay valid through the later frames because the file runs far longer than the test.
TEST_F(AudioOutputTest, AttenuationFallsWithDistanceAndPanFollowsTheSide) {
    ASSERT_TRUE(output->hasDevice()) << err.str();
    const float distances[] = {1.0f, 4.0f, 16.0f, 64.0f, 150.0f};
    for (float d : distances)
        playAt("hum", {0.0f, 0.0f, d});
    playAt("hum", {6.0f, 0.0f, 0.0f});
    playAt("hum", {-6.0f, 0.0f, 0.0f});
    output->update(t.engine);
    ASSERT_EQ(output->voices().size(), 7u);
    for (std::size_t i = 0; i < std::size(distances); ++i) {
        EXPECT_FLOAT_EQ(voice(i).gain, Listener::gainAt(distances[i])) << distances[i];
        // A volume of -1 asks for the level without changing it. The gain is scaled to SDL_mixer's
        // 0 to 128 and rounded, so a gain of 0.5 would be 64.
        EXPECT_EQ(Mix_Volume(voice(i).channel, -1), std::lround(voice(i).gain * MIX_MAX_VOLUME))
            << distances[i];
        EXPECT_EQ(voice(i).left, 255) << "straight ahead";
        EXPECT_EQ(voice(i).right, 255);
        if (i > 0) {
            EXPECT_LT(voice(i).gain, voice(i - 1).gain) << distances[i];
        }
    }
    EXPECT_EQ(Mix_Volume(voice(4).channel, -1), 0) << "past the maximum distance";
    EXPECT_EQ(voice(5).left, 0);
    EXPECT_EQ(voice(5).right, 255);
    EXPECT_EQ(voice(6).left, 255);
    EXPECT_EQ(voice(6).right, 0);

    // The listener turns round: right and left change places.
    camera->transform().setRotation(eulerToRotation({0.0f, 180.0f, 0.0f}));
    frame();
    EXPECT_EQ(voice(5).left, 255);
    EXPECT_EQ(voice(5).right, 0);

    // A source's sound follows the source.
    source->transform().setPosition({0.0f, 0.0f, 3.0f});
    source->play();
    frame();
    EXPECT_FLOAT_EQ(voiceOf(source, "hum")->gain, Listener::gainAt(3.0f));
    // Moved without a new play(), so the gain can only change if the position is read again for a
    // sound already running.
    source->transform().setPosition({0.0f, 0.0f, 30.0f});
    frame();
    EXPECT_FLOAT_EQ(voiceOf(source, "hum")->gain, Listener::gainAt(30.0f));

    // With no main camera nothing is attenuated or panned.
    camera->setActive(false);
    frame();
    EXPECT_FLOAT_EQ(voiceOf(source, "hum")->gain, 1.0f);
    // This is the sound 150 units away that was at volume 0 above. It has to stay a voice while
    // silent to be heard again here.
    EXPECT_FLOAT_EQ(voice(4).gain, 1.0f);
    EXPECT_EQ(voice(5).left, 255);
    EXPECT_EQ(voice(5).right, 255);
}

TEST_F(AudioOutputTest, TheListenerVolumeAndTheMixerScaleEverySound) {
    ASSERT_TRUE(output->hasDevice()) << err.str();
    source->volume = 0.8f;
    source->loop = true;
    source->play();
    // The one-shot starts at 0.8 x 0.5 = 0.4. "drone" lasts 30 s by the engine's clock, so it
    // outlives every frame below, and its name sets it apart from the source's own sound.
    source->playOneShot(clip("drone"), 0.5f);
    frame();
    // Checks the computed gain and the level the channel really has: 0.8 of 128 is 102.4, set as
    // 102. A failed ASSERT leaves only this lambda, so the later steps still run.
    const auto heard = [&](float ownGain, float oneShotGain, const char* step) {
        const AudioOutput::Voice* own = voiceOf(source, "hum");
        const AudioOutput::Voice* oneShot = voiceOf(source, "drone");
        ASSERT_TRUE(own && oneShot) << step;
        EXPECT_NEAR(own->gain, ownGain, 1e-5f) << step;
        EXPECT_NEAR(oneShot->gain, oneShotGain, 1e-5f) << step;
        EXPECT_EQ(Mix_Volume(own->channel, -1), std::lround(ownGain * MIX_MAX_VOLUME)) << step;
        EXPECT_EQ(Mix_Volume(oneShot->channel, -1), std::lround(oneShotGain * MIX_MAX_VOLUME)) << step;
    };
    heard(0.8f, 0.4f, "at the listener");

    // A fade on the source is heard as it runs; the one-shot keeps the level it was played at.
    source->volume = 0.3f;
    frame();
    heard(0.3f, 0.4f, "source volume");
    // Back to full, so the next levels are 1.0 x 0.5 = 0.5 for the source's sound and 0.4 x 0.5 =
    // 0.2 for the one-shot.
    source->volume = 1.0f;

    t.engine.audio().setListenerVolume(0.5f);
    frame();
    heard(0.5f, 0.2f, "listener volume");

    auto* mixer = t.world().createObject("Mixer")->addComponent<AudioMixer>();
    mixer->exposedParameters = {"volume"};
    // -6.0206 dB is a factor of 10^(-6.0206 / 20) = 0.5, which halves 0.5 to 0.25 and 0.2 to 0.1.
    mixer->setFloat("volume", -6.0206f);
    frame();
    heard(0.25f, 0.1f, "mixer at -6 dB");
    mixer->setFloat("volume", AudioMixer::kSilentDecibels);
    frame();
    heard(0.0f, 0.0f, "mixer silent");
    t.world().destroy(mixer->gameObject());
    frame();
    heard(0.5f, 0.2f, "mixer gone");
}

// Runs `make` with standard error sent to a file, and returns what was written there.
std::string stderrOf(const std::function<void()>& make, const std::filesystem::path& file) {
    // Redirects file descriptor 2 rather than a C++ stream, so text printed by C libraries is
    // caught as well. This flush keeps earlier buffered text out of the file; the one after make()
    // gets its output in before the descriptor is put back.
    std::fflush(stderr);
    const int saved = dup(2);
    const int into = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(into, 2);
    make();
    std::fflush(stderr);
    dup2(saved, 2);
    close(into);
    close(saved);
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(AudioOutputTest, WithoutADeviceItSaysSoInOneLineOfItsOwnAndPlaysNothing) {
    // Closes the device the fixture opened, so that each output below opens audio afresh with the
    // driver its case names.
    output.reset();
    struct Case {
        const char* driver;
        const char* device; // AUDIODEV, which SDL's ALSA driver opens
        const char* said;   // the start of the line
    };
    const Case cases[] = {
        {"no-such-driver", nullptr, "lantern: no audio (Audio target 'no-such-driver' not available)"},
        // The sound library writes lines of its own for a device it cannot open; they are held back.
        {"alsa", "lantern-no-such-device", "lantern: no audio"},
    };
    for (const Case& c : cases) {
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        if (c.device)
            setenv("AUDIODEV", c.device, 1);
        std::ostringstream said;
        // Two separate outlets are captured: `said` gets the output's own line, `noise` whatever
        // reaches standard error meanwhile, which must be nothing.
        const std::string noise = stderrOf([&] { output.emplace(said); }, dir.path() / "stderr.txt");
        unsetenv("AUDIODEV");
        EXPECT_FALSE(output->hasDevice()) << c.driver;
        EXPECT_EQ(noise, "") << c.driver;
        const std::string line = said.str();
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test; the rest of the line may vary.
        EXPECT_EQ(line.rfind(c.said, 0), 0u) << line;
        EXPECT_TRUE(line.ends_with("; playing silent.\n")) << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;

        playAt("hum", Vec3(0.0f));
        output->update(t.engine);
        EXPECT_TRUE(output->voices().empty());
        output.reset();
    }
    EXPECT_TRUE(t.log.texts(LogLevel::Warning).empty());
}

} // namespace
