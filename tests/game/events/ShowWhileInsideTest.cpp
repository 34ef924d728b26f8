/*
 * Checks a zone whose panel is visible only while the player is inside, on repeated visits.
 * KeypadFixture wires the panel, adds the player and runs one step, after which the panel is
 * hidden.
 */
#include "game/events/ShowWhileInside.h"

#include "tests/game/events/EventsFixture.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

struct KeypadFixture : test::EventsFixture {
    Ref<GameObject> panel;
    GameObject* player = nullptr;

    KeypadFixture() {
        panel = Ref<GameObject>(object("Keypad"));
        volume<ShowWhileInside>(false, "Keypad Zone")->panel = panel;
        player = body("Player", "Player");
        steps(1);
    }
};

TEST(ShowWhileInside, ThePanelIsThereWhileThePlayerIsInsideEveryTime) {
    KeypadFixture f;
    EXPECT_FALSE(f.panel->activeSelf()) << "hidden from the first frame";
    // The second visit shows that, unlike a one-time trigger, the zone is not used up.
    for (int visit = 0; visit < 2; ++visit) {
        f.enter(*f.player);
        EXPECT_TRUE(f.panel->activeSelf()) << visit;
        f.steps(30);
        EXPECT_TRUE(f.panel->activeSelf()) << "stays while inside";
        f.leave(*f.player);
        EXPECT_FALSE(f.panel->activeSelf()) << visit;
    }
    EXPECT_EQ(f.problems(), 0);
}

TEST(ShowWhileInside, OthersDoNotShowItAndAnUnsetPanelIsNamedOnce) {
    KeypadFixture f;
    GameObject* other = f.body("Crate", "Untagged");
    f.enter(*other);
    EXPECT_FALSE(f.panel->activeSelf());

    // A separate fixture with no panel assigned, so its problem count starts from zero.
    test::EventsFixture g;
    g.volume<ShowWhileInside>(false, "Bare Zone");
    GameObject* player = g.body("Player", "Player");
    g.steps(1);
    g.enter(*player);
    g.leave(*player);
    // Entry and exit both need the panel, yet only one problem is logged.
    EXPECT_EQ(g.problems(), 1);
}

} // namespace
} // namespace lantern
