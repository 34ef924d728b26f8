/*
 * Drives two trigger zones with kinematic bodies that are moved by their transforms; the physics
 * step of a following frame then delivers enter, stay or exit. The first zone shows a prompt while
 * a body is inside and, when E goes down with a body tagged Player there, moves a separate object
 * to an exit. The second has no key and no prompt: a body entering it moves one fixed player to a
 * target. Both call onTeleport after a move, so the tests count those calls next to the positions.
 * Missing references must give one logged error per field and no move.
 */
#include "game/events/Teleport.h"
#include "game/events/Teleporting.h"

#include "engine/input/Input.h"
#include "tests/game/events/ZoneFixture.h"
#include "tests/support/Probe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lantern {
namespace {

// An interaction zone of size 2 at the origin with its prompt, a cart that E sends to the exit
// (world (11, 0, 0): local (1, 0, 0) under "Exits" at (10, 0, 0)), the player and an enemy.
class TeleportTest : public testing::Test {
protected:
    TeleportTest() {
        prompt = f.object("Prompt");
        cart = f.object("Cart", cartStart);
        // The cart is turned 30 degrees and the exit's parent 90, so a cart that took over the
        // exit's rotation would differ by 60 degrees and fail the rotation check.
        cart->transform().setLocalEulerAngles(Vec3(0.0f, 30.0f, 0.0f));
        GameObject* exits = f.object("Exits", Vec3(10.0f, 0.0f, 0.0f));
        exits->transform().setLocalEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
        // The parent's quarter turn carries local (0, 0, -1) to (-1, 0, 0), and 10 - 1 gives x =
        // 9. A move that used the local position, or added the offset without the turn, would miss
        // this point.
        exit = f.object("Exit", Vec3(0.0f, 0.0f, -1.0f), exits); // world (9, 0, 0) after the turn
        teleport = f.zone<Teleport>("Zone");
        teleport->ui = Ref<GameObject>(prompt);
        teleport->objToTP = Ref<GameObject>(cart);
        teleport->tpLoc = Ref<GameObject>(exit);
        teleport->onTeleport.addListener([this] { ++teleported; });
        player = f.body("Hero", away, "Player");
        enemy = f.body("Grunt", away + Vec3(0.0f, 0.0f, 5.0f), "Enemy");
        // One frame has to pass before the tests start, because they expect the prompt to be
        // hidden already.
        f.steps(1);
    }
    void pressE() {
        f.engine.input().pressKey(Key::E);
        f.steps(1);
    }
    void releaseE() {
        f.engine.input().releaseKey(Key::E);
        f.steps(1);
    }
    bool cartAtExit() const {
        // The exit's position comes out of a rotation, so it is compared with a small tolerance
        // instead of exactly.
        return glm::distance(cart->transform().position(), exit->transform().position()) < 1e-5f;
    }

    static constexpr Vec3 away{-10.0f, 0.0f, 0.0f};
    static constexpr Vec3 cartStart{5.0f, 0.0f, 5.0f};

    std::vector<std::string> trace; // outlives the engine, whose teardown a probe still reports
    test::ZoneFixture f;
    GameObject* prompt = nullptr;
    GameObject* cart = nullptr;
    GameObject* exit = nullptr;
    Teleport* teleport = nullptr;
    GameObject* player = nullptr;
    GameObject* enemy = nullptr;
    int teleported = 0; // onTeleport calls
};

TEST_F(TeleportTest, AnyBodyShowsThePromptButOnlyThePlayerPressingESendsTheObject) {
    EXPECT_FALSE(prompt->activeSelf()) << "hidden from the first frame";

    f.moveTo(*enemy, Vec3(0.0f), 2); // enter, then the first stay
    EXPECT_TRUE(prompt->activeSelf());
    pressE();
    EXPECT_EQ(cart->transform().position(), cartStart) << "E does nothing for an enemy";
    EXPECT_EQ(teleported, 0);
    // E must come up here: a key still held would not count as a new press when the player stands
    // in the zone later.
    releaseE();
    f.moveTo(*enemy, away + Vec3(0.0f, 0.0f, 5.0f));
    EXPECT_FALSE(prompt->activeSelf());

    f.moveTo(*player, Vec3(0.0f), 2);
    EXPECT_TRUE(prompt->activeSelf());
    const Quat cartRotation = cart->transform().rotation();
    pressE();
    EXPECT_TRUE(cartAtExit());
    EXPECT_NEAR(exit->transform().position().x, 9.0f, 1e-5f);
    EXPECT_NEAR(angleBetween(cart->transform().rotation(), cartRotation), 0.0f, 1e-4f) << "rotation kept";
    EXPECT_EQ(player->transform().position(), Vec3(0.0f)) << "the player is not the one sent";
    EXPECT_EQ(teleported, 1) << "once, after the move";
    EXPECT_EQ(f.problems(), 0);
}

TEST_F(TeleportTest, HoldingEDoesNotRepeatTheMove) {
    f.moveTo(*player, Vec3(0.0f), 2);
    pressE();
    ASSERT_TRUE(cartAtExit());
    // Putting the cart back by hand makes a repeated move visible; left at the exit, a second move
    // would change nothing.
    cart->transform().setPosition(cartStart);
    f.steps(20); // still held
    EXPECT_EQ(cart->transform().position(), cartStart);
    releaseE();
    pressE();
    EXPECT_TRUE(cartAtExit());
    EXPECT_EQ(teleported, 2);
}

TEST_F(TeleportTest, TheFirstBodyToLeaveHidesThePromptAndTheNextStayShowsItAgain) {
    auto* probe = prompt->addComponent<test::Probe>(); // reports the prompt's hiding and showing
    probe->label = "Prompt";
    probe->trace = &trace;
    f.moveTo(*player, Vec3(0.0f), 2);
    // Half a unit off the centre is still inside the zone, which reaches 1 unit each way, so both
    // bodies are in it together.
    f.moveTo(*enemy, Vec3(0.0f, 0.0f, 0.5f), 2);
    ASSERT_TRUE(prompt->activeSelf());
    // Drops what the two entries recorded, so that the trace holds the enemy's exit step alone.
    trace.clear();

    // In the step the enemy leaves, its exit comes first and the player's stay after it.
    f.moveTo(*enemy, away);
    EXPECT_EQ(trace, (std::vector<std::string>{"Prompt.disabled", "Prompt.enabled"}));
    EXPECT_TRUE(prompt->activeSelf());
    // With the last body gone no stay follows the exit, so this time the prompt remains hidden.
    f.moveTo(*player, away + Vec3(0.0f, 0.0f, -5.0f));
    EXPECT_FALSE(prompt->activeSelf());
}

TEST_F(TeleportTest, WithoutItsReferencesTheZoneSaysSoOnceAndMovesNothing) {
    teleport->objToTP = nullptr;
    teleport->ui = nullptr;
    f.moveTo(*player, Vec3(0.0f), 2);
    for (int i = 0; i < 3; ++i) {
        pressE();
        releaseE();
    }
    EXPECT_EQ(cart->transform().position(), cartStart);
    EXPECT_EQ(teleported, 0) << "nothing moved, nothing to hear";
    EXPECT_EQ(f.logged(LogLevel::Error, "Teleport on 'Zone': field 'objToTP' is not set"), 1);
    EXPECT_EQ(f.logged(LogLevel::Error, "Teleport on 'Zone': field 'ui' is not set"), 1);
    // Three presses and two unset fields still add up to two problems, which rules out repeats as
    // well as other messages.
    EXPECT_EQ(f.problems(), 2);
}

TEST(Teleporting, AnythingEnteringThePortalSendsThePlayerToTheTarget) {
    test::ZoneFixture f;
    GameObject* target = f.object("Landing", Vec3(0.0f, 3.0f, 40.0f));
    GameObject* hero = f.body("Hero", Vec3(-30.0f, 0.0f, 0.0f), "Player");
    hero->transform().setLocalEulerAngles(Vec3(0.0f, 45.0f, 0.0f));
    auto* portal = f.zone<Teleporting>("Portal");
    portal->teleportTarget = Ref<GameObject>(target);
    portal->thePlayer = Ref<GameObject>(hero);
    int teleported = 0;
    portal->onTeleport.addListener([&teleported] { ++teleported; });
    GameObject* rock = f.body("Rock", Vec3(-10.0f, 0.0f, 0.0f));
    f.steps(1);
    const Quat heroRotation = hero->transform().rotation();

    // A thrown rock (no tag at all) sends the player; the rock stays in the portal.
    f.moveTo(*rock, Vec3(0.0f));
    EXPECT_EQ(hero->transform().position(), Vec3(0.0f, 3.0f, 40.0f));
    EXPECT_NEAR(angleBetween(hero->transform().rotation(), heroRotation), 0.0f, 1e-4f);
    EXPECT_EQ(rock->transform().position(), Vec3(0.0f));
    EXPECT_EQ(teleported, 1);

    // Staying is no entry; the player walking in is sent too.
    hero->transform().setPosition(Vec3(-30.0f, 0.0f, 0.0f));
    // The rock is still inside during these ten steps, so a portal that acted on stay would fetch
    // the hero back from x = -30.
    f.steps(10);
    EXPECT_EQ(hero->transform().position(), Vec3(-30.0f, 0.0f, 0.0f));
    f.moveTo(*hero, Vec3(0.0f, 0.0f, 0.5f));
    EXPECT_EQ(hero->transform().position(), Vec3(0.0f, 3.0f, 40.0f));
    EXPECT_EQ(teleported, 2);

    // With its target gone the portal says so once and leaves the player where it is.
    f.world().destroyNow(*target);
    // The rock has been inside since its first entry and must leave before it can enter again. It
    // enters twice, to show that the second entry logs no further error.
    f.moveTo(*rock, Vec3(-10.0f, 0.0f, 0.0f));
    f.moveTo(*rock, Vec3(0.0f));
    f.moveTo(*rock, Vec3(-10.0f, 0.0f, 0.0f));
    f.moveTo(*rock, Vec3(0.0f));
    EXPECT_EQ(hero->transform().position(), Vec3(0.0f, 3.0f, 40.0f));
    // The hero already stands at the landing point from the last move, so the unchanged count is
    // what proves that no move took place.
    EXPECT_EQ(teleported, 2) << "nothing moved, nothing to hear";
    EXPECT_EQ(f.logged(LogLevel::Error, "Teleporting on 'Portal': field 'teleportTarget' is destroyed"), 1);
    EXPECT_EQ(f.problems(), 1);
}

} // namespace
} // namespace lantern
