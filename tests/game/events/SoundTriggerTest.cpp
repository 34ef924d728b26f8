/*
 * Checks two ways of playing a sound once: a trigger that plays for the first body to enter, and a
 * behaviour that plays a randomly drawn clip on its first frame. The tests read the recorded
 * sounds, comparing clip, source and volume, and count the logged problems. The random behaviours
 * are set up on inactive objects and switched on afterwards, so their clip lists are complete
 * before they start.
 */
#include "game/events/PlaySound.h"
#include "game/events/RandomSound.h"

#include "engine/core/Random.h"
#include "tests/game/events/EventsFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace lantern {
namespace {

TEST(PlaySound, TheFirstBodyOfAnyKindPlaysItOnceAndSpendsIt) {
    struct Case {
        const char* tag;
        bool preset;  // alreadyPlayed as the designer left it
        float volume; // Volume field
        int plays;
    };
    // The tag varies to show that it plays no part. Only the row that starts as already played
    // expects no sound.
    const Case cases[] = {
        {"Enemy", false, 0.5f, 1},
        {"Player", false, 0.5f, 1},
        {"Untagged", false, 0.0f, 1}, // silent, and still spent
        {"Player", true, 0.5f, 0},
    };
    for (const Case& c : cases) {
        test::EventsFixture f;
        auto* sound = f.volume<PlaySound>(true, "Creaky Board");
        sound->SoundToPlay = f.clip("creak");
        sound->Volume = c.volume;
        sound->alreadyPlayed = c.preset;
        f.steps(1);
        GameObject* first = f.body("First", c.tag);
        GameObject* second = f.body("Second", "Player");
        f.enter(*first);
        f.leave(*first);
        f.enter(*second);
        // Third entry in all, and a repeat by the first body: neither a new visitor nor a
        // returning one may add a sound.
        f.enter(*first);

        ASSERT_EQ(static_cast<int>(f.played().size()), c.plays) << c.tag << " " << c.preset;
        // Holds in every row, including the silent one at volume 0 and the one preset to true.
        EXPECT_TRUE(sound->alreadyPlayed) << c.tag;
        if (c.plays == 1) {
            EXPECT_EQ(f.played()[0].clip, "creak");
            EXPECT_EQ(f.played()[0].source, "Creaky Board");
            EXPECT_FLOAT_EQ(f.played()[0].volume, c.volume) << c.tag;
        }
        EXPECT_EQ(f.problems(), 0) << c.tag;
    }
}

TEST(PlaySound, WithoutAnAudioSourceItWarnsOnceAndIsSpent) {
    test::EventsFixture f;
    auto* sound = f.volume<PlaySound>(false, "Creaky Board");
    sound->SoundToPlay = f.clip("creak");
    sound->Volume = 1.0f;
    f.steps(1);
    GameObject* body = f.body("Crate", "Untagged");
    f.enter(*body);
    EXPECT_TRUE(sound->alreadyPlayed);
    f.leave(*body);
    // Without this reset the second entry would stop at the spent flag and would not show that the
    // missing source is reported only once.
    sound->alreadyPlayed = false; // re-armed: reaches the missing source again
    f.enter(*body);
    EXPECT_TRUE(f.played().empty());
    EXPECT_EQ(f.logged(LogLevel::Error, "PlaySound on 'Creaky Board': the object has no AudioSource"), 1);
    EXPECT_EQ(f.problems(), 1);
}

// The behaviour on an inactive object, so its fields are set before it is created.
RandomSound* randomSound(test::EventsFixture& f, const std::string& name, std::vector<AudioClip> clips,
                         bool withSource = true) {
    GameObject* o = f.object(name);
    // Switched off before the component is added; the caller activates the object once everything
    // is set.
    o->setActive(false);
    if (withSource)
        o->addComponent<AudioSource>();
    auto* random = o->addComponent<RandomSound>();
    random->audioClipArray = std::move(clips);
    return random;
}

TEST(RandomSound, PlaysOneClipOfTheListOnceOnItsFirstFrame) {
    test::EventsFixture f;
    const std::vector<AudioClip> clips{f.clip("quest"), f.clip("chime"), f.clip("creak")};
    std::vector<RandomSound*> sounds;
    // With 60 fair draws from three clips, the chance of missing one is about 3 * (2/3)^60, under
    // one in a billion, so the check that all three occur is dependable.
    for (int i = 0; i < 60; ++i)
        sounds.push_back(randomSound(f, "Sound " + std::to_string(i), clips));
    for (RandomSound* s : sounds)
        s->gameObject().setActive(true);
    f.steps(1);

    ASSERT_EQ(f.played().size(), 60u);
    std::set<std::string> chosen;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        // Sounds are recorded in the order in which the objects were created, so index i pairs
        // each one with its behaviour.
        const PlayedSound& played = f.played()[i];
        chosen.insert(played.clip);
        EXPECT_EQ(played.source, sounds[i]->gameObject().name());
        EXPECT_FLOAT_EQ(played.volume, 1.0f);
        EXPECT_EQ(sounds[i]->_as->clip.name(), played.clip) << "the source keeps the chosen clip";
    }
    EXPECT_EQ(chosen, (std::set<std::string>{"quest", "chime", "creak"})) << "every clip can be drawn";

    // Once per life: switching the object off and on again plays nothing more.
    sounds[0]->gameObject().setActive(false);
    sounds[0]->gameObject().setActive(true);
    f.steps(5);
    EXPECT_EQ(f.played().size(), 60u);
    EXPECT_EQ(f.problems(), 0);
}

TEST(RandomSound, TheIndexIsOneDrawOfTheSharedGeneratorBelowTheClipCount) {
    for (std::uint32_t seed : {3u, 41u, 977u}) {
        test::EventsFixture f;
        const std::vector<AudioClip> clips{f.clip("quest"), f.clip("chime"), f.clip("creak")};
        std::vector<RandomSound*> sounds;
        for (int i = 0; i < 4; ++i)
            sounds.push_back(randomSound(f, "Sound " + std::to_string(i), clips));
        for (RandomSound* s : sounds)
            s->gameObject().setActive(true);
        // Seeded after activation but before the step, so the match below also shows that the draw
        // happens on the first frame and not on activation.
        f.engine.random().seed(seed);
        // A second generator with the same seed replays the sequence. range(0, 3) gives an index
        // from 0 to 2, and an extra draw by any behaviour would put the following ones out of
        // step.
        Random expected(seed);
        f.steps(1);
        ASSERT_EQ(f.played().size(), 4u) << seed;
        for (const PlayedSound& played : f.played())
            EXPECT_EQ(played.clip, clips[static_cast<std::size_t>(expected.range(0, 3))].name()) << seed;
    }
}

TEST(RandomSound, ASingleClipIsAlwaysTheOnePlayed) {
    // With one clip only index 0 is valid, whatever the seed.
    for (std::uint32_t seed : {1u, 7u, 12345u, 0xdeadbeefu}) {
        test::EventsFixture f;
        f.engine.random().seed(seed);
        for (int i = 0; i < 5; ++i)
            randomSound(f, "Sound " + std::to_string(i), {f.clip("chime")})->gameObject().setActive(true);
        f.steps(1);
        ASSERT_EQ(f.played().size(), 5u) << seed;
        for (const PlayedSound& played : f.played())
            EXPECT_EQ(played.clip, "chime") << seed;
    }
}

TEST(RandomSound, AnEmptyListOrNoSourceWarnsOnceAndPlaysNothing) {
    test::EventsFixture f;
    randomSound(f, "Empty", {})->gameObject().setActive(true);
    // A source set on another object is replaced by this object's own: none.
    GameObject* elsewhere = f.object("Elsewhere");
    auto* otherSource = elsewhere->addComponent<AudioSource>();
    RandomSound* silent = randomSound(f, "NoSource", {f.clip("chime")}, false);
    // Assigned while the object is inactive. Activation looks up the object's own source and
    // overwrites this one, which the check after it sees before any step has run.
    silent->_as = Ref<AudioSource>(otherSource);
    silent->gameObject().setActive(true);
    EXPECT_FALSE(silent->_as);
    f.steps(10);

    EXPECT_TRUE(f.played().empty());
    EXPECT_EQ(f.logged(LogLevel::Error, "RandomSound on 'Empty': the clip list is empty; nothing is played."),
              1);
    EXPECT_EQ(f.logged(LogLevel::Error, "RandomSound on 'NoSource': the object has no AudioSource"), 1);
    // Ten steps, yet one problem for each of the two objects.
    EXPECT_EQ(f.problems(), 2);
}

} // namespace
} // namespace lantern
