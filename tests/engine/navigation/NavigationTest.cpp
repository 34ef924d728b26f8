/*
 * Asks the baked mesh directly for paths and nearest points, with no agents involved. Each test
 * sets up its own geometry and bakes it before asking, since a mesh shows the colliders as they
 * were at the bake. Beyond plain routes, the tests cover which colliders count as ground, what
 * stands in for bad settings and how a level too large for fine cells is handled.
 */
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/navigation/NavigationFixture.h"

#include <cmath>

namespace lantern {
namespace {

using test::NavigationTest;

TEST_F(NavigationTest, APathGoesRoundTheWallEnd) {
    buildLevel();
    ASSERT_TRUE(nav().bake());
    const NavPath path = nav().findPath(Vec3(0, 0, -5), Vec3(0, 0, 5));
    ASSERT_TRUE(path.complete);
    // Start, end and at least one turn between them.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, 0.0f, 0.01f);
    EXPECT_NEAR(path.corners.front().z, -5.0f, 0.01f);
    EXPECT_NEAR(path.corners.back().x, 0.0f, 0.01f);
    EXPECT_NEAR(path.corners.back().z, 5.0f, 0.01f);
    // One corner in the window is enough, with x from 6.4 to 7.5 and z within 1.5 of the wall's
    // middle: (6.6, 0, -1) would do.
    bool besideTheEnd = false;
    for (std::size_t i = 0; i < path.corners.size(); ++i) {
        const Vec3& c = path.corners[i];
        EXPECT_NEAR(c.y, 0.0f, 0.03f);
        // Kept off the wall by the agent radius (0.5), and not wandering far past its end.
        besideTheEnd |= c.x > kWallEnd + 0.4f && c.x < kWallEnd + 1.5f && std::abs(c.z) < 1.5f;
        if (i > 0) {
            // Corners can all be clear of the wall while the line between two of them cuts through
            // it, so each leg is tested.
            EXPECT_FALSE(crossesWall(path.corners[i - 1], c)) << "leg " << i;
        }
    }
    EXPECT_TRUE(besideTheEnd);
}

TEST_F(NavigationTest, EndsOffTheMeshOrOnAnIslandGiveNoPathOrAnIncompleteOne) {
    buildLevel();
    box("Island", Vec3(-6, 1.5f, -6), Vec3(4, 3, 4)); // its top is out of reach: 3 high
    ASSERT_TRUE(nav().bake());

    EXPECT_TRUE(nav().findPath(Vec3(0, 0, 5), Vec3(100, 0, 100)).corners.empty());
    EXPECT_TRUE(nav().findPath(Vec3(100, 0, 100), Vec3(0, 0, 5)).corners.empty());
    EXPECT_TRUE(nav().findPath(Vec3(NAN, 0, 0), Vec3(0, 0, 5)).corners.empty());

    // Unlike the points above, the island's top is on the mesh but not joined to the floor, so the
    // path is partial and not empty.
    const NavPath toIsland = nav().findPath(Vec3(0, 0, -5), Vec3(-6, 3, -6));
    EXPECT_FALSE(toIsland.complete);
    ASSERT_FALSE(toIsland.corners.empty());
    EXPECT_LT(toIsland.corners.back().y, 0.5f); // ends on the floor, beside the island

    const std::optional<Vec3> top = nav().nearestPoint(Vec3(-6, 3.2f, -6));
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->y, 3.0f, 0.03f);
    EXPECT_FALSE(nav().nearestPoint(Vec3(50, 0, 0)));
    // The point itself lies on the floor; the NaN alone leaves the result empty.
    EXPECT_FALSE(nav().nearestPoint(Vec3(0, 0, 5), NAN));
}

TEST_F(NavigationTest, OnlyLiveSolidStaticCollidersAreBaked) {
    // A floor from each kind of collider that must not count; a round one that must.
    GameObject* trigger = box("Trigger", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    trigger->getComponent<BoxCollider>()->setIsTrigger(true);
    GameObject* moving = box("Moving", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    moving->addComponent<Rigidbody>()->setUseGravity(false);
    box("Inactive", Vec3(0, -0.5f, 0), Vec3(20, 1, 20))->setActive(false);
    box("Disabled", Vec3(0, -0.5f, 0), Vec3(20, 1, 20))->getComponent<BoxCollider>()->setEnabled(false);
    // Each box has the size and place of a good floor and one reason to be left out, so a single
    // one wrongly counted would make this bake succeed.
    EXPECT_FALSE(nav().bake());
    EXPECT_EQ(warnings(), std::vector<std::string>{
                              "Navigation: no static geometry to bake; there is no navigation mesh."});
    EXPECT_FALSE(nav().hasMesh());

    // A sphere of radius 10 scaled by its parent, with a centre offset: its top is near y = 10.
    GameObject* parent = world().createObject("Parent");
    parent->transform().setLocalScale(Vec3(2.0f));
    GameObject* ball = world().createObject("Ball", nullptr, parent);
    auto* sphere = ball->addComponent<SphereCollider>();
    sphere->setRadius(5.0f);
    sphere->setCenter(Vec3(0, -5, 0)); // 10 world units down
    // The parent's scale doubles both radius and offset: the sphere's centre is at 10 - 2 * 5 = 0
    // and its top at 0 + 2 * 5 = 10.
    ball->transform().setPosition(Vec3(30, 10, 0));
    ASSERT_TRUE(nav().bake());
    const std::optional<Vec3> top = nav().nearestPoint(Vec3(30, 10.5f, 0), 1.0f);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->y, 10.0f, 0.3f);
    // The four floors are still in the world at this spot, so the second bake must have left them
    // out too.
    EXPECT_FALSE(nav().nearestPoint(Vec3(0, 0, 0), 1.0f));
}

TEST_F(NavigationTest, BadSettingsAreReportedAndTheDefaultsBake) {
    buildLevel();
    NavigationSettings s;
    s.agentRadius = NAN;
    s.maxSlope = 120.0f;
    // Each bad setting is replaced on its own, and the bake still succeeds.
    ASSERT_TRUE(nav().bake(s));
    EXPECT_EQ(warnings(),
              (std::vector<std::string>{
                  "Navigation: setting 'agentRadius' must be above zero and finite, got nan; using 0.5.",
                  "Navigation: setting 'maxSlope' must be from 0 to 90 degrees, got 120; using 45."}));
    EXPECT_TRUE(nav().findPath(Vec3(0, 0, -5), Vec3(0, 0, 5)).complete);
}

TEST_F(NavigationTest, AHugeLevelIsBakedWithCoarserCells) {
    // Two platforms 2000 units apart: cells of a sixth of a unit would need 144 million columns.
    box("West", Vec3(-1000, -0.5f, -1000), Vec3(30, 1, 30));
    box("East", Vec3(1000, -0.5f, 1000), Vec3(30, 1, 30));
    // The span is 1015 + 1015 = 2030 a side. Cells of a sixth make 12180 * 12180 = 148352400
    // columns; cells of 2 make 1015 * 1015 = 1030225, just under the limit of 1048576.
    ASSERT_TRUE(nav().bake());
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_EQ(warnings()[0], "Navigation: the static geometry spans 2030 x 2030 units; cells of 0.167 units "
                             "would make 148352400 columns, more than 1048576, so it is baked with cells of "
                             "2 units and narrow gaps may close.");
    // Both platforms must survive the coarse cells: a point is found on one and a full path on the
    // other.
    EXPECT_TRUE(nav().nearestPoint(Vec3(-1000, 0, -1000)));
    EXPECT_TRUE(nav().findPath(Vec3(1005, 0, 1005), Vec3(995, 0, 995)).complete);
}

} // namespace
} // namespace lantern
