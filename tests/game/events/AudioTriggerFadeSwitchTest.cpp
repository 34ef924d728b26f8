#include "game/events/AudioTriggerFadeSwitch.h"
#include "engine/core/Scheduler.h"

#include "tests/game/events/EventsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lantern {
namespace {

// A zone of size 2 at the origin switching between two looping tracks on objects of their own.
// Frames of 0.25 s keep every fade step exact: a 1 s fade takes four of them, and each frame's
// physics step delivers the enter or exit before that frame's routines run.
struct ZoneAudioFixture : test::EventsFixture {
    // A power of two, so sums of it carry no rounding in binary floating point.
    static constexpr double frameTime = 0.25;

    AudioTriggerFadeSwitch* zone = nullptr;
    AudioSource* outside = nullptr;
    AudioSource* inner = nullptr;
    GameObject* player = nullptr;

    // A false flag leaves that pointer null and the zone's reference empty, so a test passing it
    // must not dereference the missing track.
    explicit ZoneAudioFixture(bool withOutside = true, bool withInner = true) {
        zone = volume<AudioTriggerFadeSwitch>(false, "Cave");
        if (withOutside)
            outside = track("Outside", "quest");
        if (withInner)
            inner = track("Inside", "chime");
        zone->originalAudio = Ref<AudioSource>(outside);
        zone->triggerAudio = Ref<AudioSource>(inner);
        player = body("Player", "Player");
        // Runs after the references are set, because this frame replaces the 0.4 volumes with 1
        // outside and 0 inside.
        frames(1);
    }
    AudioSource* track(const std::string& name, std::string_view clipName) {
        auto* source = object(name)->addComponent<AudioSource>();
        source->clip = clip(clipName);
        source->loop = true;
        source->volume = 0.4f; // the first frame sets its own levels
        return source;
    }
    void frames(int n) { run(n, frameTime); }
    void go(GameObject& body, Vec3 where) {
        body.transform().setPosition(where);
        frames(1);
    }
    // How often the source has been started from the start of its clip.
    int starts(const AudioSource& source) {
        // Sounds are matched by object path, so the two tracks need different object names to be
        // counted apart.
        const std::string path = source.gameObject().path();
        return static_cast<int>(std::count_if(played().begin(), played().end(), [&](const PlayedSound& s) {
            return s.kind == PlayedSound::Kind::Source && s.source == path;
        }));
    }
};

TEST(AudioTriggerFadeSwitch, EnteringFadesTheOutsideTrackOutAndStopsItThenFadesTheZoneTrackIn) {
    ZoneAudioFixture f;
    EXPECT_FLOAT_EQ(f.outside->volume, 1.0f);
    EXPECT_TRUE(f.outside->isPlaying());
    // The fixture's first frame accounts for this start; later counts of 2 mean one restart.
    EXPECT_EQ(f.starts(*f.outside), 1);
    EXPECT_FLOAT_EQ(f.inner->volume, 0.0f);
    EXPECT_FALSE(f.inner->enabled());
    EXPECT_EQ(f.starts(*f.inner), 0);

    // A body not tagged "Player" never switches.
    GameObject* bat = f.body("Bat", "Enemy");
    f.go(*bat, f.inside);
    f.go(*bat, f.away);
    // Together with the two moves, this leaves time for a whole fade-out to show if the bat had
    // set one off.
    f.frames(4);
    EXPECT_FLOAT_EQ(f.outside->volume, 1.0f);
    EXPECT_FALSE(f.inner->enabled());

    f.go(*f.player, f.inside);
    for (float level : {1.0f, 0.75f, 0.5f, 0.25f}) {
        EXPECT_FLOAT_EQ(f.outside->volume, level);
        EXPECT_TRUE(f.outside->isPlaying());
        EXPECT_FALSE(f.inner->enabled()) << "the zone track waits for the fade-out";
        f.frames(1);
    }
    EXPECT_FLOAT_EQ(f.outside->volume, 0.0f);
    EXPECT_FALSE(f.outside->isPlaying());
    EXPECT_FALSE(f.outside->enabled());
    // Asserted because the next line reads the last played sound, which must be this start.
    ASSERT_EQ(f.starts(*f.inner), 1) << "started at once, silent";
    EXPECT_FLOAT_EQ(f.played().back().volume, 0.0f);
    for (float level : {0.0f, 0.25f, 0.5f, 0.75f}) {
        EXPECT_FLOAT_EQ(f.inner->volume, level);
        EXPECT_TRUE(f.inner->isPlaying());
        f.frames(1);
    }
    EXPECT_FLOAT_EQ(f.inner->volume, 1.0f);

    // Staying, a second player walking in and any other body coming and going change nothing.
    GameObject* second = f.body("Second", "Player");
    f.go(*second, f.inside);
    f.go(*bat, f.inside);
    f.go(*bat, f.away);
    // Eight frames would cover a full fade-out plus a full fade-in, so a wrongly begun switch
    // could not stay hidden.
    f.frames(8);
    EXPECT_FLOAT_EQ(f.inner->volume, 1.0f);
    EXPECT_FALSE(f.outside->enabled());
    EXPECT_EQ(f.starts(*f.inner), 1);
    EXPECT_EQ(f.starts(*f.outside), 1);
    EXPECT_EQ(f.problems(), 0);
}

TEST(AudioTriggerFadeSwitch, LeavingInTheFadeOutRestartsTheOutsideTrackFromItsStartAndFadesItIn) {
    ZoneAudioFixture f;
    f.go(*f.player, f.inside);
    f.frames(2);
    EXPECT_FLOAT_EQ(f.outside->volume, 0.5f);

    // The zone track is not playing yet, so the way back has no fade-out.
    f.go(*f.player, f.away);
    EXPECT_EQ(f.starts(*f.outside), 2);
    EXPECT_EQ(f.outside->time(), 0.0f) << "from the start of its clip";
    for (float level : {0.0f, 0.25f, 0.5f, 0.75f}) {
        EXPECT_FLOAT_EQ(f.outside->volume, level);
        f.frames(1);
    }
    EXPECT_FLOAT_EQ(f.outside->volume, 1.0f);
    EXPECT_TRUE(f.outside->isPlaying());
    EXPECT_FALSE(f.inner->enabled());
    EXPECT_EQ(f.starts(*f.inner), 0);
}

TEST(AudioTriggerFadeSwitch, LeavingInTheFadeInFadesTheZoneTrackOutFromWhereItWas) {
    ZoneAudioFixture f;
    f.go(*f.player, f.inside);
    // The entry frame shows 1.0 outside. Four frames later the outside track is at 0 and the zone
    // track starts at 0, and two more bring it to 0.5.
    f.frames(6); // four frames out, two in
    ASSERT_FLOAT_EQ(f.inner->volume, 0.5f);

    f.go(*f.player, f.away);
    // The fade-out scales from the level it found and still lasts the full second: 0.5 / 4 = 0.125
    // per frame, not 0.25.
    for (float level : {0.5f, 0.375f, 0.25f, 0.125f}) {
        EXPECT_FLOAT_EQ(f.inner->volume, level);
        EXPECT_FALSE(f.outside->enabled());
        f.frames(1);
    }
    EXPECT_FALSE(f.inner->isPlaying());
    EXPECT_FALSE(f.inner->enabled());
    // One start from the fixture's first frame and one now that the zone track has stopped.
    EXPECT_EQ(f.starts(*f.outside), 2);
    EXPECT_FLOAT_EQ(f.outside->volume, 0.0f);
    f.frames(4);
    EXPECT_FLOAT_EQ(f.outside->volume, 1.0f);
}

TEST(AudioTriggerFadeSwitch, APausedGameHoldsTheFade) {
    ZoneAudioFixture f;
    f.go(*f.player, f.inside);
    f.frames(1);
    f.engine.time().setTimeScale(0.0f);
    f.frames(1); // applies the step the last running frame took
    const float held = f.outside->volume;
    EXPECT_FLOAT_EQ(held, 0.5f);
    // Ten seconds of frames at time scale 0, ten times the length of the fade.
    f.frames(40);
    EXPECT_FLOAT_EQ(f.outside->volume, held);
    EXPECT_FALSE(f.inner->enabled());
    f.engine.time().setTimeScale(1.0f);
    // The first resumed frame still applies 0.5, since no game time had passed before it; the
    // second applies 0.25.
    f.frames(2);
    EXPECT_FLOAT_EQ(f.outside->volume, 0.25f);
    f.frames(1);
    EXPECT_FALSE(f.outside->enabled());
    EXPECT_TRUE(f.inner->isPlaying());
}

TEST(AudioTriggerFadeSwitch, NoFadeDurationJumpsAtOnce) {
    for (float duration : {0.0f, -1.0f}) {
        SCOPED_TRACE(duration);
        ZoneAudioFixture f;
        // Set after the fixture's first frame, so the zone has to read the duration when the
        // switch happens.
        f.zone->fadeDuration = duration;
        f.go(*f.player, f.inside);
        EXPECT_FALSE(f.outside->enabled());
        EXPECT_FLOAT_EQ(f.outside->volume, 0.0f);
        EXPECT_TRUE(f.inner->isPlaying());
        EXPECT_FLOAT_EQ(f.inner->volume, 1.0f);
        // The whole switch finished inside the entry frame and left no routine waiting in the
        // scheduler.
        EXPECT_EQ(f.engine.scheduler().pendingCount(), 0u) << "no frame waited";
    }
}

TEST(AudioTriggerFadeSwitch, AnUnsetTrackIsNamedOnceAndTheOtherHalfStillRuns) {
    {
        ZoneAudioFixture f(true, false);
        f.go(*f.player, f.inside);
        f.frames(4);
        EXPECT_FALSE(f.outside->enabled()) << "faded out and stopped";
        f.go(*f.player, f.away);
        f.frames(4);
        EXPECT_FLOAT_EQ(f.outside->volume, 1.0f);
        EXPECT_EQ(
            f.logged(LogLevel::Error, "AudioTriggerFadeSwitch on 'Cave': field 'triggerAudio' is not set"),
            1);
        EXPECT_EQ(f.problems(), 1);
    }
    {
        ZoneAudioFixture f(false, true);
        f.go(*f.player, f.inside);
        EXPECT_TRUE(f.inner->isPlaying()) << "nothing to fade out: the zone track starts at once";
        f.frames(4);
        EXPECT_FLOAT_EQ(f.inner->volume, 1.0f);
        EXPECT_EQ(
            f.logged(LogLevel::Error, "AudioTriggerFadeSwitch on 'Cave': field 'originalAudio' is not set"),
            1);
        EXPECT_EQ(f.problems(), 1);
    }
}

// The player stands in a zone with no fade when the scene goes: the teardown switches the sources
// off, and the exit it delivers starts nothing on them, without a warning. With the zone's objects
// in one scene and the player in another (a player kept across loads), and with all in one.
TEST(AudioTriggerFadeSwitch, ASceneTeardownStartsNoSoundOnSourcesItSwitchedOff) {
    for (bool playerStays : {false, true}) {
        SCOPED_TRACE(playerStays);
        ZoneAudioFixture f;
        f.zone->fadeDuration = 0.0f;
        if (playerStays)
            f.world().keepAcrossLoads(*f.player);
        f.go(*f.player, f.inside);
        ASSERT_TRUE(f.inner->isPlaying());
        const std::size_t started = f.engine.audio().playedCount();
        f.world().unloadScene(*f.zone->gameObject().scene());
        EXPECT_EQ(f.engine.audio().playedCount(), started) << "nothing plays";
        EXPECT_EQ(f.problems(), 0) << f.log.texts().back();
    }
}

} // namespace
} // namespace lantern
