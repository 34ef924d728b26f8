#include "game/events/TeleportPad.h"

#include "tests/game/events/ZoneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lantern {
namespace {

// Pads are trigger boxes 2 wide and 6 tall centred on their objects, so a body placed 2 units
// above a pad lands inside it. The walker is a unit box that steps on and off them.
class TeleportPadTest : public testing::Test {
protected:
    TeleportPad* pad(const std::string& name, Vec3 position, int code) {
        auto* p = f.zone<TeleportPad>(name, position, Vec3(2.0f, 6.0f, 2.0f));
        p->code = code;
        p->onTeleport.addListener([this, p] { heard.push_back(p->gameObject().name()); });
        return p;
    }
    static Vec3 above(const TeleportPad& p) { return p.transform().position() + Vec3(0.0f, 2.0f, 0.0f); }
    // Steps off (to the side of wherever it is) and back onto pad p.
    void stepOnto(GameObject& walker, const TeleportPad& p) {
        f.moveTo(walker, Vec3(0.0f, 0.0f, -50.0f), 2);
        f.moveTo(walker, p.transform().position());
    }

    // A destination's cool-down after the frame of the arrival: 2 s set in the physics step, less
    // that frame's time in the frame tick after it.
    static constexpr float fresh = 2.0f - 0.02f;

    std::vector<std::string> heard; // the pads whose onTeleport fired, in order
    test::ZoneFixture f;
};

TEST_F(TeleportPadTest, APairSendsThePlayerAcrossAndTheDestinationIgnoresArrivalsForTwoSeconds) {
    TeleportPad* a = pad("PadA", Vec3(0.0f), 3);
    TeleportPad* b = pad("PadB", Vec3(20.0f, 0.0f, 0.0f), 3);
    pad("Elsewhere", Vec3(40.0f, 0.0f, 0.0f), 4);
    GameObject* player = f.body("player", Vec3(0.0f, 0.0f, -50.0f));
    f.steps(1);

    f.moveTo(*player, a->transform().position());
    EXPECT_EQ(player->transform().position(), above(*b));
    EXPECT_NEAR(b->cooldownLeft(), fresh, 1e-6f);
    EXPECT_EQ(a->cooldownLeft(), 0.0f) << "the source pad is not cooled down";
    EXPECT_EQ(heard, std::vector<std::string>{"PadA"});

    // Landing inside B, and stepping on it again within the 2 s, sends nothing back.
    f.steps(5);
    EXPECT_EQ(player->transform().position(), above(*b));
    f.steps(40);
    stepOnto(*player, *b);
    EXPECT_EQ(player->transform().position(), b->transform().position());
    EXPECT_EQ(heard.size(), 1u) << "a pad cooling down is silent";

    // A paused game does not run the cool-down out.
    const float left = b->cooldownLeft();
    f.engine.time().setTimeScale(0.0f);
    f.steps(200);
    EXPECT_EQ(b->cooldownLeft(), left);
    f.engine.time().setTimeScale(1.0f);

    // After 2 s of game time B is ready: stepping on it sends the player above A.
    f.steps(60);
    EXPECT_LE(b->cooldownLeft(), 0.0f);
    stepOnto(*player, *b);
    EXPECT_EQ(player->transform().position(), above(*a));
    EXPECT_NEAR(a->cooldownLeft(), fresh, 1e-6f);
    EXPECT_EQ(heard, (std::vector<std::string>{"PadA", "PadB"}));
    EXPECT_EQ(f.problems(), 0);
}

TEST_F(TeleportPadTest, OnlyTheObjectNamedPlayerInLowerCaseUsesThePads) {
    struct Case {
        const char* name;
        const char* tag;
        bool sent;
    };
    const Case cases[] = {
        {"player", "Untagged", true}, // the name counts, not the tag
        {"Player", "Player", false},
        {"hero", "Player", false},
        {"player ", "Untagged", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ZoneFixture g;
        auto* a = g.zone<TeleportPad>("PadA", Vec3(0.0f), Vec3(2.0f, 6.0f, 2.0f));
        auto* b = g.zone<TeleportPad>("PadB", Vec3(20.0f, 0.0f, 0.0f), Vec3(2.0f, 6.0f, 2.0f));
        GameObject* walker = g.body(c.name, Vec3(0.0f, 0.0f, -50.0f), c.tag);
        g.steps(1);
        g.moveTo(*walker, a->transform().position());
        EXPECT_EQ(walker->transform().position(), c.sent ? above(*b) : Vec3(0.0f));
        EXPECT_NEAR(b->cooldownLeft(), c.sent ? fresh : 0.0f, 1e-6f);
    }
}

TEST_F(TeleportPadTest, WithThreePadsThePlayerEndsAboveTheLastFoundAndBothOthersCoolDown) {
    TeleportPad* a = pad("PadA", Vec3(0.0f), 5);
    TeleportPad* b = pad("PadB", Vec3(20.0f, 0.0f, 0.0f), 5);
    TeleportPad* c = pad("PadC", Vec3(40.0f, 0.0f, 0.0f), 5);
    TeleportPad* lone = pad("Lone", Vec3(0.0f, 0.0f, 20.0f), 6);
    GameObject* player = f.body("player", Vec3(0.0f, 0.0f, -50.0f));
    f.steps(1);

    f.moveTo(*player, a->transform().position());
    EXPECT_EQ(player->transform().position(), above(*c)) << "B, then C, in scene order";
    EXPECT_NEAR(b->cooldownLeft(), fresh, 1e-6f);
    EXPECT_NEAR(c->cooldownLeft(), fresh, 1e-6f);
    EXPECT_EQ(a->cooldownLeft(), 0.0f);
    EXPECT_EQ(heard, std::vector<std::string>{"PadA"}) << "once for the entry, not once a move";

    // A pad whose code no other active pad shares does nothing; nor does a group whose other
    // member is inactive.
    stepOnto(*player, *lone);
    EXPECT_EQ(player->transform().position(), lone->transform().position());
    b->gameObject().setActive(false);
    c->gameObject().setActive(false);
    stepOnto(*player, *a);
    EXPECT_EQ(player->transform().position(), a->transform().position());
    EXPECT_EQ(heard, std::vector<std::string>{"PadA"}) << "no move, no sound";
    EXPECT_EQ(f.problems(), 0);
}

} // namespace
} // namespace lantern
