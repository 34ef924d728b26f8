/*
 * Clicks aim buttons and measures how far the player then turns toward the nearest matching
 * target. AimFixture links one FaceNearestEnemy to a player and to a list of entries, each pairing
 * tags with a button; a click searches by the tags of its own entry and turns the player once.
 * Buttons have to be added before the first frame, which binds them, and clicks come after it,
 * because a turn is scaled by the frame time.
 */
#include "game/combat/FaceNearestEnemy.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TagsAndLayers.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/GameTypes.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lantern {
namespace {

// A player at the origin facing +Z, an aim behaviour with one button, and frames of 0.02 s (50
// frames per second).
struct AimFixture : test::TestEngine {
    static constexpr double frameTime = 0.02;

    GameObject* player = nullptr;
    FaceNearestEnemy* aim = nullptr;

    AimFixture() {
        registerGameTypes(engine.types());
        engine.tags().addTag("Enemy");
        engine.tags().addTag("Boss");
        player = world().createObject("Player");
        // The behaviour sits on an object of its own, so a test can destroy it and still read the
        // player's rotation.
        aim = world().createObject("Aim")->addComponent<FaceNearestEnemy>();
        aim->playerTransform = Ref<GameObject>(player);
        aim->rotationSpeed = 50.0f; // 50 x 0.02 s: each press turns all the way
        addButton({"Enemy"});
    }
    // Appends an entry and returns its button; the entry's index in enemyButtons is what button(i)
    // takes.
    Button* addButton(std::vector<std::string> tags) {
        auto* button = world().createObject("AimButton")->addComponent<Button>();
        aim->enemyButtons.push_back({std::move(tags), Ref<Button>(button)});
        return button;
    }
    Button& button(std::size_t i = 0) { return *aim->enemyButtons[i].button; }
    // The tag has to be one that the constructor added, "Enemy" or "Boss". The object starts
    // active, and a test that wants it hidden deactivates the returned pointer.
    GameObject* enemy(const char* name, const char* tag, Vec3 position) {
        GameObject* o = world().createObject(name);
        o->setTag(tag);
        o->transform().setPosition(position);
        return o;
    }
    // The first frame binds the buttons and sets the frame time a press turns by.
    void frame() { run(1, frameTime); }
    // Degrees left between the player's facing and facing along direction.
    float degreesFrom(Vec3 direction) const {
        return angleBetween(player->transform().rotation(), lookRotation(direction));
    }
};

TEST(FaceNearestEnemy, TurnsTowardTheNearestIn3DAboutTheVerticalOnly) {
    AimFixture f;
    Button* bossButton = f.addButton({"Boss"});
    f.enemy("Overhead", "Enemy", {0.0f, 10.0f, 1.0f}); // 1 m away on the ground plane, 10 m in 3D
    f.enemy("Raised", "Enemy", {-3.0f, 4.0f, 0.0f});   // 5 m in 3D
    f.enemy("Inactive", "Enemy", {0.5f, 0.0f, 0.0f})->setActive(false);
    f.enemy("Boss", "Boss", {0.0f, 0.0f, -20.0f}); // another button's tag
    f.frame();

    // Overhead is sqrt(100 + 1), about 10.05 m away, and Raised is sqrt(9 + 16) = 5 m away, so
    // Raised wins although it is farther on the ground. Choosing by ground distance would leave
    // the player facing +Z.
    EXPECT_TRUE(f.button().click());
    EXPECT_LT(f.degreesFrom({-1.0f, 0.0f, 0.0f}), 1e-3f) << "faces 'Raised' level, without pitch";
    const Vec3 up = f.player->transform().up();
    EXPECT_NEAR(up.y, 1.0f, 1e-5f);

    bossButton->click();
    EXPECT_LT(f.degreesFrom({0.0f, 0.0f, -1.0f}), 1e-3f) << "each button aims with its own tags";
}

TEST(FaceNearestEnemy, APressWithNoActiveTargetLeavesThePlayerAsItIs) {
    AimFixture f;
    // Starting at 30 degrees makes a reset to the identity rotation show up as a change too.
    f.player->transform().setEulerAngles({0.0f, 30.0f, 0.0f});
    const Quat before = f.player->transform().rotation();
    f.enemy("Hidden", "Enemy", {5.0f, 0.0f, 0.0f})->setActive(false);
    f.enemy("Boss", "Boss", {-5.0f, 0.0f, 0.0f});
    f.frame();

    f.button().click();
    // An entry without tags is the second way to have no target; the list is read at the click, so
    // no new binding is needed.
    f.aim->enemyButtons[0].tags.clear();
    f.button().click();
    EXPECT_EQ(f.player->transform().rotation(), before);
    EXPECT_EQ(f.log.count(LogLevel::Warning) + f.log.count(LogLevel::Error), 0u);
}

// All three objects are exactly 5 m from the player, so only the search order can decide.
TEST(FaceNearestEnemy, AmongEquallyNearTargetsTheFirstFoundWins) {
    AimFixture f;
    f.enemy("Enemy A", "Enemy", {5.0f, 0.0f, 0.0f});
    f.enemy("Enemy B", "Enemy", {0.0f, 0.0f, -5.0f});
    f.enemy("Boss", "Boss", {-5.0f, 0.0f, 0.0f});
    f.frame();

    struct Case {
        std::vector<std::string> tags;
        Vec3 facing;
    };
    const Case cases[] = {
        {{"Enemy"}, {1.0f, 0.0f, 0.0f}},         // engine order within a tag: Enemy A
        {{"Enemy", "Boss"}, {1.0f, 0.0f, 0.0f}}, // an earlier tag beats a later one
        {{"Boss", "Enemy"}, {-1.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        // The first two cases expect the same facing, so without this reset the second would pass
        // even if its click turned nothing.
        f.player->transform().setRotation(identityRotation());
        f.aim->enemyButtons[0].tags = c.tags; // read at press time
        f.button().click();
        EXPECT_LT(f.degreesFrom(c.facing), 1e-3f) << c.tags.front() << " first";
    }
}

// The share turned is 10 x 0.02 = 0.2 of what remains: 90 x 0.8 = 72 degrees are left after one
// press and 72 x 0.8 = 57.6 after two.
TEST(FaceNearestEnemy, OnePressTurnsRotationSpeedTimesTheFrameTimeOfTheRemainingAngle) {
    AimFixture f;
    f.aim->rotationSpeed = 10.0f;
    f.enemy("Enemy", "Enemy", {10.0f, 0.0f, 0.0f});
    f.frame();
    const Vec3 right{1.0f, 0.0f, 0.0f};

    f.button().click();
    EXPECT_NEAR(f.degreesFrom(right), 72.0f, 1e-2f) << "20 % of 90 degrees";
    f.run(10, AimFixture::frameTime);
    EXPECT_NEAR(f.degreesFrom(right), 72.0f, 1e-2f) << "no turning between presses";
    f.button().click();
    EXPECT_NEAR(f.degreesFrom(right), 57.6f, 1e-2f) << "another 20 % of what remained";
}

TEST(FaceNearestEnemy, AMissingButtonIsReportedAndADestroyedAimTurnsNothing) {
    AimFixture f;
    // The entry without a button goes in front, so the error names index 0 and the working button
    // moves to index 1.
    f.aim->enemyButtons.insert(f.aim->enemyButtons.begin(), FaceNearestEnemy::EnemyButton{{"Enemy"}, {}});
    f.enemy("Enemy", "Enemy", {10.0f, 0.0f, 0.0f});
    f.frame();
    EXPECT_EQ(
        f.log.texts(LogLevel::Error),
        std::vector<std::string>{"FaceNearestEnemy on 'Aim': field 'enemyButtons[0].button' is not set; "
                                 "that aim is not bound."});

    // Taken before the aim is destroyed, because button() reads the aim's own list. The Button
    // lives on another object and outlasts it.
    Button& bound = f.button(1);
    f.world().destroyNow(*f.aim);
    // The click is still accepted with no listener left; what must not happen is a turn of the
    // player.
    EXPECT_TRUE(bound.click());
    EXPECT_EQ(f.player->transform().rotation(), identityRotation());
    EXPECT_EQ(bound.onClick.listenerCount(), 0u);
}

} // namespace
} // namespace lantern
