#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/physics/CapsuleCollider.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace lantern {
namespace {

using test::PhysicsTest;

class BodyPartsTest : public PhysicsTest {
protected:
    GameObject* floor() { return wall("Floor", {0, -0.5f, 0}, {40, 1, 40}); }
};

// A body whose one part is on its own object, and the same body with the part on a child at its
// origin (a compound of one part), on layers 8 and 9 that do not meet each other.
struct Twins {
    GameObject* own = nullptr;
    GameObject* holder = nullptr;
};

TEST_F(BodyPartsTest, ABodyOfOnePartMovesAndTurnsAsOneWhosePartIsOnAChild) {
    PhysicsSettings settings;
    settings.setLayersCollide(8, 9, false);
    physics().setSettings(settings);
    floor();
    auto twins = [&](const std::function<void(GameObject&)>& addPart, const Vec3& at) {
        Twins t{object("Own", at), object("Holder", at)};
        t.own->setLayer(8);
        addPart(*t.own);
        t.holder->setLayer(9);
        GameObject* child = object("Part", at, t.holder);
        child->setLayer(9);
        addPart(*child);
        for (GameObject* o : {t.own, t.holder}) {
            Rigidbody* b = body(*o, true);
            b->setMass(2.0f);
            b->setAngularVelocity({0, 4, -20});
        }
        return t;
    };
    auto expectTogether = [](const Twins& t) {
        EXPECT_NEAR(glm::distance(t.own->transform().position(), t.holder->transform().position()), 0.0f,
                    1e-5f);
        EXPECT_NEAR(std::fabs(glm::dot(t.own->transform().rotation(), t.holder->transform().rotation())),
                    1.0f, 1e-6f);
    };
    // Dropped spinning onto the floor, alone and then onto another body of one part: a box, and a
    // capsule that rolls.
    const std::vector<std::function<void(GameObject&)>> parts = {
        [&](GameObject& o) { box(o, Vec3(1.0f, 0.5f, 2.0f)); },
        [&](GameObject& o) {
            auto* capsule = o.addComponent<CapsuleCollider>();
            capsule->setRadius(0.3f);
            capsule->setHeight(1.6f);
        },
    };
    for (const auto& addPart : parts) {
        const Twins lower = twins(addPart, {0, 1, 0});
        steps(100);
        expectTogether(lower);
        EXPECT_GT(glm::distance(lower.own->transform().position(), Vec3(0, 1, 0)), 0.5f); // it rolled away
        const Vec3 on = lower.own->transform().position() + Vec3(0, 1.5f, 0);
        const Twins upper = twins(addPart, on);
        steps(30);
        EXPECT_GT(upper.own->transform().position().y, lower.own->transform().position().y + 0.2f); // on it
        steps(70);
        expectTogether(lower);
        expectTogether(upper);
        for (GameObject* o : {lower.own, lower.holder, upper.own, upper.holder})
            world().destroy(*o);
        steps(1);
    }
}

TEST_F(BodyPartsTest, APartMovedOffTheBodysOriginCarriesItFromThere) {
    floor();
    GameObject* o = object("Crate", {0, 0.5f, 0});
    BoxCollider* part = box(*o);
    body(*o, true);
    steps(60);
    EXPECT_NEAR(o->transform().position().y, 0.5f, 0.02f);

    // The box now sits a unit above the object: the object settles a unit lower.
    part->setCenter(Vec3(0, 1, 0));
    steps(60);
    EXPECT_NEAR(o->transform().position().y, -0.5f, 0.02f);
    auto hit = cast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, part);
    EXPECT_NEAR(hit->point.y, 1.0f, 0.02f);

    // A second part beside it, on a child: the body stands on both.
    GameObject* side = object("Side", o->transform().position() + Vec3(3, 1, 0), o);
    BoxCollider* second = box(*side);
    steps(60);
    hit = cast({3, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, second);
    EXPECT_NEAR(hit->point.y, 1.0f, 0.05f);
}

TEST_F(BodyPartsTest, WhatLeavesIsGoneForQueriesAtOnceAndTheRestGoOn) {
    floor();
    std::vector<GameObject*> crates;
    for (int i = 0; i < 8; ++i) {
        GameObject* o = object("Crate", {static_cast<float>(i) * 2.0f, 0.5f, 0});
        box(*o);
        body(*o, true);
        crates.push_back(o);
    }
    GameObject* post = wall("Post", {0, 0.5f, 4}, Vec3(1.0f));
    steps(10);

    // Half the crates and the post leave between steps.
    for (int i = 0; i < 8; i += 2)
        crates[static_cast<std::size_t>(i)]->setActive(false);
    post->setActive(false);
    auto hit = cast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Floor");
    std::vector<CapsuleOverlap> overlaps;
    physics().capsuleOverlaps({0, 0.5f, 4}, 0.3f, 0.6f, ~0u, nullptr, 0.0f, overlaps);
    EXPECT_TRUE(overlaps.empty());
    hit = cast({2, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), crates[1]);

    // One comes back before the step; what was on the gone ones falls to the floor.
    crates[2]->setActive(true);
    GameObject* dropped = object("Dropped", {0, 1.6f, 0});
    box(*dropped);
    body(*dropped, true);
    GameObject* held = object("Held", {4, 1.6f, 0});
    box(*held);
    body(*held, true);
    steps(60);
    EXPECT_NEAR(dropped->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(held->transform().position().y, 1.5f, 0.02f);
    for (int i = 1; i < 8; i += 2)
        EXPECT_NEAR(crates[static_cast<std::size_t>(i)]->transform().position().y, 0.5f, 0.02f);
}

TEST_F(BodyPartsTest, BodiesAsleepOnWhatLeavesWakeAndFallAndTheRestSleepOn) {
    floor();
    GameObject* shelf = wall("Shelf", {0, 2, 0}, {3, 0.2f, 3});
    auto crate = [&](const char* name, const Vec3& at) {
        GameObject* o = object(name, at);
        box(*o);
        body(*o, true);
        return o;
    };
    GameObject* onShelf = crate("On shelf", {0, 2.6f, 0});
    GameObject* bottom = crate("Bottom", {5, 0.5f, 0});
    GameObject* top = crate("Top", {5, 1.5f, 0});
    GameObject* aside = crate("Aside", {-5, 0.5f, 0});
    steps(200); // still for more than 2 s: asleep
    for (GameObject* o : {onShelf, top, aside})
        ASSERT_EQ(o->getComponent<Rigidbody>()->velocity(), Vec3(0.0f)) << o->name();

    // A static support and a body under another leave in the same frame.
    shelf->setActive(false);
    world().destroy(*bottom);
    steps(60);
    EXPECT_NEAR(onShelf->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(top->transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(aside->getComponent<Rigidbody>()->velocity(), Vec3(0.0f)); // never woken
}

TEST_F(BodyPartsTest, WhenMostOfTheWorldLeavesAtOnceWhatStaysIsFoundAndCollidesAsBefore) {
    floor();
    auto crate = [&](const std::string& name, const Vec3& at) {
        GameObject* o = object(name, at);
        box(*o);
        body(*o, true);
        return o;
    };
    std::vector<GameObject*> gone;
    for (int i = 0; i < 12; ++i)
        gone.push_back(crate("Gone", {static_cast<float>(i) * 2.0f - 12.0f, 0.5f, 6.0f}));
    gone.push_back(wall("Gone post", {0, 0.5f, -6}, Vec3(1.0f)));
    GameObject* perched = crate("Perched", {-12, 1.5f, 6});
    GameObject* stays = crate("Stays", {0, 0.5f, 0});
    steps(200); // still for more than 2 s: asleep, and in the broadphase's tree of what rests
    ASSERT_EQ(stays->getComponent<Rigidbody>()->velocity(), Vec3(0.0f));
    GameObject* falling = crate("Falling", {4, 4, 0});
    steps(5);
    ASSERT_LT(falling->getComponent<Rigidbody>()->velocity().y, -0.5f);

    // 13 of the 17 leave in one frame; the floor, two resting crates and a falling one stay.
    for (GameObject* o : gone)
        world().destroy(*o);
    steps(1);
    GameObject* dropped = crate("Dropped", {0, 2.5f, 0});
    steps(100);
    EXPECT_NEAR(falling->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(perched->transform().position().y, 0.5f, 0.02f); // woken as its support left
    EXPECT_NEAR(dropped->transform().position().y, 1.5f, 0.02f); // on the crate that stayed
    EXPECT_NEAR(stays->transform().position().y, 0.5f, 0.02f);
    for (const auto& [from, name] :
         {std::pair{Vec3(0, 5, 0), "Dropped"}, std::pair{Vec3(-2, 5, 6), "Floor"},
          std::pair{Vec3(0, 5, -6), "Floor"}, std::pair{Vec3(4, 5, 0), "Falling"}}) {
        const auto hit = cast(from, {0, -1, 0});
        ASSERT_TRUE(hit) << name;
        EXPECT_EQ(hit->collider->gameObject().name(), name);
    }
}

} // namespace
} // namespace lantern
