/*
 * Casts rays into small scenes and checks what is hit, where, and what is passed over. Most rays
 * leave the origin along +Z toward a target whose near face gives the expected distance. The usual
 * order is build, step once, cast, because a moved transform or changed layer reaches the queries
 * at a step. Enabling, disabling or destroying a collider and changing the settings show in the
 * next cast without one.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/scene/TagsAndLayers.h"

#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace lantern {
namespace {

using RaycastTest = test::PhysicsTest;

// Spelled out wherever a test passes its own mask, since the distance comes before the mask in
// cast.
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST_F(RaycastTest, ClosestHitGivesEveryField) {
    // Centred at 5 and 1 deep, its near face is at 4.5. The second wall lies on the same ray with
    // its face at 9.5, so the closer one has to win.
    GameObject* near = wall("Near", {0, 0, 5}, Vec3(1.0f));
    wall("Far", {0, 0, 10}, Vec3(1.0f));
    GameObject* crate = object("Crate", {3, 0, 5});
    // The crate has no collider of its own; its only shape is the sphere on the child below. The
    // hit must therefore name the child as object but the parent's body as rigidbody.
    Rigidbody* crateBody = body(*crate);
    GameObject* lid = object("Lid", {3, 0, 5}, crate);
    SphereCollider* lidSphere = sphere(*lid, 0.5f);
    steps(1);

    auto hit = cast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, near);
    EXPECT_EQ(hit->collider, near->getComponent<BoxCollider>());
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_FLOAT_EQ(hit->distance, 4.5f);
    EXPECT_NEAR(glm::length(hit->point - Vec3(0, 0, 4.5f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(hit->normal - Vec3(0, 0, -1)), 0.0f, 1e-5f);

    // A part of a body on a child object: the part, its object and the body.
    hit = cast({3, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, lidSphere);
    EXPECT_EQ(hit->gameObject, lid);
    EXPECT_EQ(hit->rigidbody, crateBody);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-5f);
}

TEST_F(RaycastTest, DistancesAreExactForEveryShapeAndScale) {
    // The build function puts a collider on a target at (0, 0, 5). A zero normal means that the
    // normal is not checked.
    struct Case {
        const char* what;
        std::function<void(GameObject&)> build;
        float distance;
        Vec3 normal;
    };
    // Each distance is 5 less what the shape reaches toward the origin. A box of size 2 reaches 1,
    // which gives 4.
    const Case cases[] = {
        {"box 2", [&](GameObject& o) { box(o, Vec3(2.0f)); }, 4.0f, {0, 0, -1}},
        {"box scaled 2",
         [&](GameObject& o) {
             box(o, Vec3(1.0f));
             o.transform().setLocalScale(Vec3(2.0f));
         },
         4.0f,
         {0, 0, -1}},
        {"box turned 45",
         [&](GameObject& o) {
             box(o, Vec3(2.0f));
             // The box now points an edge at the ray, half a diagonal from its centre: 5 - 1.414 =
             // 3.586. Two faces meet there, so no single normal can be expected.
             o.transform().setEulerAngles({0, 45, 0});
         },
         5.0f - std::sqrt(2.0f),
         {}},
        {"box off centre",
         [&](GameObject& o) {
             // The centre moves 1 away from the origin, to 6, and the near face to 5.5.
             box(o, Vec3(1.0f))->setCenter({0, 0, 1});
         },
         5.5f,
         {0, 0, -1}},
        {"sphere 1", [&](GameObject& o) { sphere(o, 1.0f); }, 4.0f, {0, 0, -1}},
        {"sphere scaled by the largest axis",
         [&](GameObject& o) {
             sphere(o, 0.5f);
             // The ray runs along Z, where the scale is 1, yet the radius becomes 0.5 * 3 = 1.5
             // because a sphere stays round and takes the largest axis.
             o.transform().setLocalScale({1, 3, 1});
         },
         3.5f,
         {0, 0, -1}},
        {"capsule Y side",
         [&](GameObject& o) {
             auto* c = o.addComponent<CapsuleCollider>();
             // Seen from the side only the radius matters, so the height of 3 leaves the distance
             // at 4.5.
             c->setHeight(3.0f);
         },
         4.5f,
         {0, 0, -1}},
        {"capsule Z cap",
         [&](GameObject& o) {
             auto* c = o.addComponent<CapsuleCollider>();
             c->setHeight(3.0f);
             // Lying along the ray, the capsule reaches half its height, caps included: 5 - 1.5 =
             // 3.5.
             c->setDirection(CapsuleAxis::Z);
         },
         3.5f,
         {0, 0, -1}},
        {"capsule shorter than its width is a sphere",
         [&](GameObject& o) {
             auto* c = o.addComponent<CapsuleCollider>();
             c->setRadius(1.0f);
             // Half of this height would give 4.75, but the caps of radius 1 do not shrink, so the
             // hit is at 4.
             c->setHeight(0.5f);
             c->setDirection(CapsuleAxis::Z);
         },
         4.0f,
         {0, 0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* o = object("Target", {0, 0, 5});
        c.build(*o);
        steps(1);
        auto hit = cast({0, 0, 0}, {0, 0, 1});
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-5f);
        if (c.normal != Vec3(0.0f)) {
            EXPECT_NEAR(glm::length(hit->normal - c.normal), 0.0f, 1e-5f);
        }
        // Otherwise the next target would share its place with this one.
        world().destroyNow(*o);
    }
}

TEST_F(RaycastTest, OnlyTheHitObjectsLayerCountsAgainstTheMask) {
    GameObject* front = wall("Front", {0, 0, 3}, Vec3(1.0f));
    GameObject* back = wall("Back", {0, 0, 6}, Vec3(1.0f));
    front->setLayer(8);
    PhysicsSettings settings;
    for (int layer = 0; layer < 32; ++layer)
        settings.setLayersCollide(8, layer, false); // collides with nothing, yet rays see it
    physics().setSettings(settings);
    steps(1);

    EXPECT_EQ(cast({0, 0, 0}, {0, 0, 1})->gameObject, front);
    // With bit 8 cleared the ray passes through the front wall and finds the back one, which is on
    // layer 0.
    EXPECT_EQ(cast({0, 0, 0}, {0, 0, 1}, kInf, ~(1u << 8))->gameObject, back);
    EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 1}, kInf, 1u << 5));

    // "Ignore Raycast" is left out by default, seen when asked for; a layer change shows at the next step.
    front->setLayer(TagsAndLayers::kIgnoreRaycastLayer);
    steps(1);
    EXPECT_EQ(cast({0, 0, 0}, {0, 0, 1})->gameObject, back);
    EXPECT_EQ(cast({0, 0, 0}, {0, 0, 1}, kInf, ~0u)->gameObject, front);
}

TEST_F(RaycastTest, TriggersAreHitOnlyWhenTheSettingsSaySo) {
    GameObject* zone = object("Zone", {0, 0, 3});
    box(*zone, Vec3(1.0f), true);
    GameObject* back = wall("Back", {0, 0, 6}, Vec3(1.0f));
    steps(1);
    EXPECT_EQ(cast({0, 0, 0}, {0, 0, 1})->gameObject, zone);
    PhysicsSettings settings;
    settings.queriesHitTriggers = false;
    physics().setSettings(settings);
    // No step lies between the new setting and this cast, so the query itself has to follow the
    // setting.
    EXPECT_EQ(cast({0, 0, 0}, {0, 0, 1})->gameObject, back);
}

TEST_F(RaycastTest, ARayStartingInsideAColliderSeesPastIt) {
    GameObject* back = wall("Back", {0, 0, 6}, Vec3(1.0f));
    struct Case {
        const char* what;
        std::function<void(GameObject&)> build;
    };
    const Case cases[] = {
        {"box", [&](GameObject& o) { box(o, Vec3(2.0f)); }},
        {"sphere", [&](GameObject& o) { sphere(o, 1.0f); }},
        {"capsule", [&](GameObject& o) { o.addComponent<CapsuleCollider>(); }},
        {"trigger", [&](GameObject& o) { box(o, Vec3(2.0f), true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The player's capsule around a camera near its top, looking ahead and slightly down.
        GameObject* player = object("Player", {0, 0, 0});
        // Without gravity the player stays at the origin during the step, and the ray still starts
        // inside it.
        body(*player);
        c.build(*player);
        steps(1);
        // The start lies inside each of the four shapes. The slope lowers the ray from 0.4 to
        // about 0.13 by z 5.5, well within the back wall's half height of 0.5.
        auto hit = cast({0, 0.4f, 0.1f}, glm::normalize(Vec3(0, -0.05f, 1)));
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->gameObject, back);
        world().destroyNow(*player);
    }
}

TEST_F(RaycastTest, MaxDistanceBoundsTheRayAndMayBeInfinite) {
    wall("Near", {0, 0, 5}, Vec3(1.0f));
    GameObject* far = wall("Far", {0, 5000, 0}, Vec3(1.0f));
    steps(1);
    // The near face is at 4.5: a ray of 4.4 falls short, one of exactly 4.5 counts as a hit.
    EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 1}, 4.4f));
    EXPECT_TRUE(cast({0, 0, 0}, {0, 0, 1}, 4.5f));
    EXPECT_TRUE(cast({0, 0, 0}, {0, 0, 1}, kInf));
    EXPECT_TRUE(cast({0, 0, 0}, {0, 0, 1}, std::numeric_limits<float>::max()));
    auto hit = cast({0, 0, 0}, {0, 1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, far);
    // Floats near 5000 are about 0.0005 apart, so the tolerance is only around two of those steps.
    EXPECT_NEAR(hit->distance, 4999.5f, 1e-3f);
    // A length of zero or less is not an error but simply finds nothing.
    EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 1}, 0.0f));
    EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 1}, -1.0f));
    EXPECT_FALSE(cast({0, 0, 0}, {0, 0, -1}));
}

TEST_F(RaycastTest, BadRaysHitNothingWithOneWarning) {
    wall("Near", {0, 0, 5}, Vec3(1.0f));
    steps(1);
    // Five kinds of bad ray follow: a direction with NaN, of zero length or with infinity, an
    // origin with NaN, and a NaN distance. Together they may log one warning, so a bad cast in
    // every frame does not flood the log.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(cast({0, 0, 0}, {nan, 0, 1}));
    EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(cast({nan, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(cast({0, 0, 0}, {0, 0, kInf}));
    EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 1}, nan));
    EXPECT_EQ(t.log.count(LogLevel::Warning), 1u);
    // A direction that is not of unit length is made so.
    auto hit = cast({0, 0, 0}, {0, 0, 10});
    ASSERT_TRUE(hit);
    // Distance is in world units, not in multiples of the given direction, which would make it
    // 0.45.
    EXPECT_FLOAT_EQ(hit->distance, 4.5f);
}

TEST_F(RaycastTest, OnlyLiveCollidersAreHitAndMovesShowAtTheNextStep) {
    GameObject* o = wall("Wall", {0, 0, 5}, Vec3(1.0f));
    EXPECT_TRUE(cast({0, 0, 0}, {0, 0, 1})) << "a collider is there from the moment it is live";
    // Neither switching the component nor the whole object needs a step to show in the next cast.
    o->getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 1}));
    o->getComponent<BoxCollider>()->setEnabled(true);
    o->setActive(false);
    EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 1}));
    o->setActive(true);
    EXPECT_TRUE(cast({0, 0, 0}, {0, 0, 1}));

    o->transform().setPosition({0, 0, 8});
    steps(1);
    // The centre is now at 8, so the near face is at 7.5.
    EXPECT_FLOAT_EQ(cast({0, 0, 0}, {0, 0, 1})->distance, 7.5f);
    world().destroyNow(*o);
    EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 1}));
}

} // namespace
} // namespace lantern
