/*
 * Checks how local and world values of a transform follow from each other through the parent
 * chain, and what reparenting does to them. The fixture builds a child under a parent that is
 * moved, turned and scaled, so a mistake in the order of composition gives visibly different
 * numbers. The tests set values on one side and read them on the other, then change parents and
 * look at place, activity, scene and path lookup.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

// Compares by the length of the difference, so all three components share one tolerance. Euler
// angles are compared as plain numbers too, which means that 0 and 360 degrees do not match.
testing::AssertionResult near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    if (glm::length(actual - expected) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

class TransformTest : public testing::Test {
protected:
    TransformTest() {
        parent = t.world().createObject("Parent");
        child = t.world().createObject("Child", nullptr, parent);
        // Parent at (1, 0, 0), turned 90 degrees to the right, scaled 2.
        parent->transform().setLocalPosition({1, 0, 0});
        parent->transform().setLocalEulerAngles({0, 90, 0});
        parent->transform().setLocalScale(Vec3(2.0f));
    }
    test::TestEngine t;
    GameObject* parent;
    GameObject* child;
};

TEST_F(TransformTest, WorldValuesComposeUpTheParentChain) {
    Transform& c = child->transform();
    // The parent's scale makes (0, 0, 1) two units long, its turn points that along +X, and its
    // position adds (1, 0, 0), which gives (3, 0, 0).
    c.setLocalPosition({0, 0, 1});
    c.setLocalEulerAngles({0, 90, 0});
    // Local +Z of the parent is world +X, and one local unit is two world units.
    EXPECT_TRUE(near(c.position(), {3, 0, 0}));
    EXPECT_TRUE(near(c.forward(), -axes::forward)); // 90 + 90 degrees of yaw
    EXPECT_TRUE(near(c.eulerAngles(), {0, 180, 0}));
    EXPECT_TRUE(near(c.lossyScale(), Vec3(2.0f)));
    // The point is scaled to (0, 0, 2), turned by 180 degrees to (0, 0, -2) and moved by (3, 0,
    // 0). A direction is only turned, so it keeps length 1 below.
    EXPECT_TRUE(near(c.transformPoint({0, 0, 1}), {3, 0, -2}));
    EXPECT_TRUE(near(c.inverseTransformPoint({3, 0, -2}), {0, 0, 1}));
    EXPECT_TRUE(near(c.transformDirection(axes::right), -axes::right));

    // Moving the parent moves the child: nothing goes stale.
    parent->transform().setPosition({0, 5, 0});
    EXPECT_TRUE(near(c.position(), {2, 5, 0}));

    // Setting a world value sets the matching local one.
    c.setPosition({0, 5, 4});
    // The world offset from the parent is (0, 0, 4). World +Z is the parent's local -X, and
    // dividing by the scale of 2 gives -2.
    EXPECT_TRUE(near(c.localPosition(), {-2, 0, 0}));
    c.setRotation(identityRotation());
    // The parent has 90 degrees of yaw, so the child needs -90 to cancel it, and that reads back
    // as 270.
    EXPECT_TRUE(near(c.localEulerAngles(), {0, 270, 0}));
    // The step is one world unit, not two, in spite of the parent's scale.
    c.translate({0, 1, 0});
    EXPECT_TRUE(near(c.position(), {0, 6, 4}));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPlaceUnlessToldOtherwise) {
    GameObject* free = t.world().createObject("Free");
    Transform& f = free->transform();
    f.setLocalPosition({1, 2, 3});
    f.setLocalEulerAngles({0, 45, 0});
    f.setLocalScale(Vec3(4.0f));

    f.setParent(&parent->transform());
    EXPECT_EQ(free->parent(), parent);
    EXPECT_TRUE(near(f.position(), {1, 2, 3}));
    EXPECT_LT(angleBetween(f.rotation(), eulerToRotation({0, 45, 0})), 0.01f);
    EXPECT_TRUE(near(f.lossyScale(), Vec3(4.0f)));
    // A world scale of 4 under a parent scaled by 2 leaves a local scale of 2.
    EXPECT_TRUE(near(f.localScale(), Vec3(2.0f)));

    f.setParent(nullptr);
    EXPECT_EQ(free->parent(), nullptr);
    EXPECT_TRUE(near(f.position(), {1, 2, 3}));
    EXPECT_TRUE(near(f.localScale(), Vec3(4.0f)));

    // The local offset (1, 2, 3) now doubles to (2, 4, 6), turns to (6, 4, -2) and lands at (7, 4,
    // -2) in the world.
    f.setParent(&parent->transform(), false); // the local values stay
    EXPECT_TRUE(near(f.localPosition(), {1, 2, 3}));
    EXPECT_FALSE(near(f.position(), {1, 2, 3}));
}

TEST_F(TransformTest, SetParentRefusesACycle) {
    GameObject* grandchild = t.world().createObject("Grandchild", nullptr, child);
    // Both calls would put the parent below itself, first through its grandchild and then
    // directly, so both must leave the tree as it was.
    parent->transform().setParent(&grandchild->transform());
    parent->transform().setParent(&parent->transform());
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_EQ(grandchild->parent(), child);
    EXPECT_TRUE(grandchild->transform().isChildOf(parent->transform()));
    EXPECT_EQ(parent->transform().find("Child/Grandchild"), &grandchild->transform());
    // A lookup starts at the direct children and follows the path, so a deeper object is not found
    // by its bare name.
    EXPECT_EQ(parent->transform().find("Grandchild"), nullptr);
    EXPECT_EQ(parent->transform().childCount(), 1);
    EXPECT_EQ(parent->transform().child(0), &child->transform());
    EXPECT_EQ(parent->transform().child(1), nullptr);
}

TEST_F(TransformTest, LookAtTurnsForwardToTheTarget) {
    Transform& c = child->transform();
    // The child starts out facing world +X because of its parent's turn, so this really has to
    // rotate it.
    c.lookAt({1, 0, 10}); // straight along world +Z from (1, 0, 0)
    EXPECT_TRUE(near(c.forward(), axes::forward));
    EXPECT_TRUE(near(c.up(), axes::up));
    const Quat before = c.rotation();
    c.lookAt(c.position()); // no direction: unchanged
    EXPECT_LT(angleBetween(c.rotation(), before), 0.01f);
}

TEST_F(TransformTest, ReparentingMovesActivityAndScene) {
    GameObject* other = t.world().createObject("Other");
    other->setActive(false);
    child->transform().setParent(&other->transform());
    // The child's own active flag was not touched. It is inactive only through its new parent, so
    // leaving that parent makes it active again.
    EXPECT_FALSE(child->activeInHierarchy());
    child->transform().setParent(nullptr);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(child->scene(), parent->scene());
    EXPECT_EQ(t.world().findByPath("Child"), child);
}

} // namespace
} // namespace lantern
