#include "game/events/ShowQuest2.h"

#include "tests/game/events/EventsFixture.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

// A quest trigger wired as a scene does it: the panel and the announcement are separate objects,
// both visible until the trigger's first frame; the source plays at a tenth of full volume, so
// the 5x scale shows in what was recorded (0.1 * 5 = 0.5).
struct QuestFixture : test::EventsFixture {
    ShowQuest2* quest = nullptr;
    GameObject* panel = nullptr;
    Ref<GameObject> announcement;

    QuestFixture() {
        panel = named(object("QuestPanel"));
        announcement = Ref<GameObject>(named(object("QuestText")));
        quest = volume<ShowQuest2>(true, "QuestArea");
        quest->gameObject().getComponent<AudioSource>()->volume = 0.1f;
        quest->questUI = Ref<GameObject>(panel);
        quest->showQuest = announcement;
        quest->sound = clip("quest");
        steps(1);
    }
};

TEST(ShowQuest2, ShowsOnceOnThePlayersFirstEntryAndHidesOnEveryExit) {
    QuestFixture f;
    EXPECT_FALSE(f.panel->activeSelf());
    EXPECT_FALSE(f.announcement->activeSelf());
    GameObject* player = f.body("Player", "Player");

    f.enter(*player);
    EXPECT_TRUE(f.panel->activeSelf());
    EXPECT_TRUE(f.announcement->activeSelf());
    ASSERT_EQ(f.played().size(), 1u);
    EXPECT_EQ(f.played()[0].clip, "quest");
    EXPECT_EQ(f.played()[0].kind, PlayedSound::Kind::OneShot);
    EXPECT_FLOAT_EQ(f.played()[0].volume, 0.5f);
    f.steps(20);
    EXPECT_EQ(f.played().size(), 1u) << "staying inside plays nothing more";

    f.leave(*player);
    EXPECT_FALSE(f.announcement) << "destroyed on the first exit";
    EXPECT_FALSE(f.panel->activeSelf());

    // Spent: a second visit shows nothing and plays nothing, and its exit hides the panel again.
    f.enter(*player);
    EXPECT_FALSE(f.panel->activeSelf());
    EXPECT_EQ(f.played().size(), 1u);
    f.panel->setActive(true);
    f.leave(*player);
    EXPECT_FALSE(f.panel->activeSelf());
    EXPECT_EQ(f.problems(), 0);
}

TEST(ShowQuest2, OnlyTheExactPlayerTagCounts) {
    for (const char* tag : {"player", "Enemy", "Untagged"}) {
        QuestFixture f;
        GameObject* other = f.body("Other", tag);
        f.enter(*other);
        EXPECT_FALSE(f.panel->activeSelf()) << tag;
        EXPECT_TRUE(f.played().empty()) << tag;
        f.announcement->setActive(true);
        f.leave(*other);
        EXPECT_TRUE(f.announcement) << tag << ": its exit destroys nothing";
        EXPECT_TRUE(f.announcement->activeSelf()) << tag;

        // And it did not use up the trigger.
        GameObject* player = f.body("Player", "Player");
        f.enter(*player);
        EXPECT_TRUE(f.panel->activeSelf()) << tag;
        EXPECT_EQ(f.played().size(), 1u) << tag;
    }
}

TEST(ShowQuest2, UnsetObjectsAndNoAudioSourceAreNamedOnceAndSkipped) {
    test::EventsFixture f;
    auto* quest = f.volume<ShowQuest2>(false, "QuestArea");
    quest->sound = f.clip("quest");
    f.steps(1);
    GameObject* player = f.body("Player", "Player");
    for (int visit = 0; visit < 2; ++visit) {
        f.enter(*player);
        f.leave(*player);
    }
    EXPECT_EQ(f.logged(LogLevel::Error, "ShowQuest2 on 'QuestArea': field 'questUI' is not set"), 1);
    EXPECT_EQ(f.logged(LogLevel::Error, "ShowQuest2 on 'QuestArea': field 'showQuest' is not set"), 1);
    EXPECT_EQ(f.logged(LogLevel::Error, "ShowQuest2 on 'QuestArea': the object has no AudioSource"), 1);
    EXPECT_EQ(f.problems(), 3);
    EXPECT_TRUE(f.played().empty());
}

} // namespace
} // namespace lantern
