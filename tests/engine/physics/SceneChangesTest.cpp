// The physics world syncs only what changed since the last step: every way game code, scripts and
// tools change a transform, an object or a physics field must reach the next step.

#include "engine/runtime/FieldEditor.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace lantern {
namespace {

using SceneChangesTest = test::PhysicsTest;

constexpr int kSettle = 150; // 3 s: long enough for a resting body to fall asleep

Value vec3(float x, float y, float z) {
    return Value(Value::Array{Value(double{x}), Value(double{y}), Value(double{z})});
}

TEST_F(SceneChangesTest, EveryWayOfMovingOrChangingAStaticColliderReachesTheNextStep) {
    // Root / Holder / Wall, the wall 5 units ahead: a ray along +Z meets its face at 4.5.
    struct Case {
        std::string what;
        std::function<void(GameObject& root, GameObject& holder, GameObject& wall, GameObject& other)> change;
        std::optional<float> distance; // of the ray's hit after one step; none: no hit
    };
    const Case cases[] = {
        {"a grandparent moved",
         [](GameObject& r, GameObject&, GameObject&, GameObject&) {
             r.transform().setPosition({0, 0, 2});
         },
         6.5f},
        {"a parent turned away",
         [](GameObject&, GameObject& h, GameObject&, GameObject&) {
             h.transform().setEulerAngles({0, 180, 0});
         },
         std::nullopt},
        {"a parent scaled",
         [](GameObject&, GameObject& h, GameObject&, GameObject&) {
             h.transform().setLocalScale(Vec3(2.0f));
         },
         9.0f},
        {"its centre set by a setter",
         [](GameObject&, GameObject&, GameObject& w, GameObject&) {
             w.getComponent<BoxCollider>()->setCenter({0, 0, 2});
         },
         6.5f},
        {"its centre set by a tool",
         [](GameObject&, GameObject&, GameObject& w, GameObject&) {
             EXPECT_TRUE(setFields(*w.getComponent<BoxCollider>(), {{"center", vec3(0, 0, 2)}}));
         },
         6.5f},
        {"its size set by a tool",
         [](GameObject&, GameObject&, GameObject& w, GameObject&) {
             EXPECT_TRUE(setFields(*w.getComponent<BoxCollider>(), {{"size", vec3(1, 1, 3)}}));
         },
         3.5f},
        {"its object put on the layer rays pass",
         [](GameObject&, GameObject&, GameObject& w, GameObject&) { w.setLayer(2); }, std::nullopt},
        {"reparented under a moved object",
         [](GameObject&, GameObject&, GameObject& w, GameObject& o) {
             w.transform().setParent(&o.transform(), false);
         },
         7.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* root = object("Root");
        GameObject* holder = object("Holder", {0, 0, 0}, root);
        GameObject* wall = object("Wall", {0, 0, 5}, holder);
        box(*wall);
        GameObject* other = object("Other", {0, 0, 3});
        steps(3);
        ASSERT_TRUE(cast({0, 0, 0}, {0, 0, 1}));
        EXPECT_FLOAT_EQ(cast({0, 0, 0}, {0, 0, 1})->distance, 4.5f);
        c.change(*root, *holder, *wall, *other);
        steps(1);
        const auto hit = cast({0, 0, 0}, {0, 0, 1});
        ASSERT_EQ(hit.has_value(), c.distance.has_value());
        if (hit) {
            EXPECT_NEAR(hit->distance, *c.distance, 1e-4f);
        }
        world().destroyNow(*root);
        world().destroyNow(*other);
        steps(1);
    }
    EXPECT_EQ(t.log.count(LogLevel::Error), 0u);
}

TEST_F(SceneChangesTest, AReparentedColliderFollowsItsNewParentOnly) {
    GameObject* first = object("First");
    GameObject* second = object("Second");
    GameObject* wall = object("Wall", {0, 0, 5}, first);
    box(*wall);
    steps(1);
    EXPECT_EQ(first->transform().watchers(), 1u);
    wall->transform().setParent(&second->transform());
    EXPECT_EQ(first->transform().watchers(), 0u);
    EXPECT_EQ(second->transform().watchers(), 1u);
    first->transform().setPosition({0, 0, 10});
    steps(1);
    EXPECT_FLOAT_EQ(cast({0, 0, 0}, {0, 0, 1})->distance, 4.5f);
    second->transform().setPosition({0, 0, 1});
    steps(1);
    EXPECT_FLOAT_EQ(cast({0, 0, 0}, {0, 0, 1})->distance, 5.5f);
    world().destroyNow(*wall);
    EXPECT_EQ(second->transform().watchers(), 0u);
}

TEST_F(SceneChangesTest, EveryWayOfChangingABodyReachesTheNextStep) {
    // A box floating without gravity, awake or (after a while) asleep; then one change.
    struct Case {
        std::string what;
        bool asleep;
        std::function<void(Rigidbody&)> change;
        float dy; // the least the body moved in Y after the change, units; negative: downwards
    };
    const Case cases[] = {
        {"gravity set by a setter", false, [](Rigidbody& b) { b.setUseGravity(true); }, -0.5f},
        {"gravity set by a tool", false,
         [](Rigidbody& b) {
             EXPECT_TRUE(setFields(b, {{"useGravity", Value(true)}}));
         },
         -0.5f},
        {"a force upwards on a sleeping body", true,
         [](Rigidbody& b) {
             b.addForce({0, 200, 0});
         },
         0.05f},
        {"an acceleration upwards on a sleeping body", true,
         [](Rigidbody& b) {
             b.addForce({0, 200, 0}, ForceMode::Acceleration);
         },
         0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* o = object("Crate", {0, 5, 0});
        Rigidbody* b = body(*o);
        box(*o);
        steps(c.asleep ? kSettle : 1);
        c.change(*b);
        steps(25);
        const float dy = o->transform().position().y - 5.0f;
        if (c.dy < 0.0f) {
            EXPECT_LT(dy, c.dy);
        } else {
            EXPECT_GT(dy, c.dy);
        }
        world().destroyNow(*o);
    }
}

TEST_F(SceneChangesTest, ASleepingBodyMovedByCodeIsWhereItsTransformSays) {
    GameObject* floor = wall("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* crate = object("Crate", {0, 0.5f, 0});
    body(*crate, true);
    box(*crate);
    steps(kSettle);
    crate->transform().setPosition({4, 0.5f, 0});
    steps(1);
    const auto hit = cast({4, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1.0f, 0.01f); // woken where it was put, it settles a little
    EXPECT_NE(hit->collider->gameObject().name(), floor->name());
}

TEST_F(SceneChangesTest, WhatHangsBelowABodyFollowsItDown) {
    // A crate falls onto the floor carrying a kinematic probe 3 units to its side: the probe's own
    // body is not part of the crate's, so Bullet learns where it went only from its transform.
    wall("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* crate = object("Crate", {0, 4, 0});
    body(*crate, true);
    box(*crate);
    GameObject* probe = object("Probe", {3, 4, 0}, crate);
    body(*probe)->setIsKinematic(true);
    box(*probe);
    steps(kSettle);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
    const auto hit = cast({3, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Probe");
    EXPECT_NEAR(hit->point.y, probe->transform().position().y + 0.5f, 1e-3f);
}

TEST_F(SceneChangesTest, ChangesToWhatIsGoneBeforeTheStepAreDropped) {
    GameObject* gone = object("Gone", {0, 0, 5});
    BoxCollider* goneBox = box(*gone);
    GameObject* kept = object("Kept", {0, 0, 8});
    box(*kept);
    steps(1);
    // Listed and marked, then freed before any step looks at them.
    gone->transform().setPosition({0, 0, 6});
    goneBox->setCenter({0, 0, 1});
    kept->transform().setPosition({0, 0, 7});
    world().destroyNow(*gone);
    world().endOfFrame();
    steps(1);
    EXPECT_FLOAT_EQ(cast({0, 0, 0}, {0, 0, 1})->distance, 6.5f);
}

} // namespace
} // namespace lantern
