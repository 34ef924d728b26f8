/*
 * Sets up an engine for physics tests and the short calls they build scenes with. GoogleTest makes
 * a new fixture object for each test, so no scene, setting or log line carries over. A test
 * creates an object, adds colliders and a body to it, advances time with steps, then reads
 * transforms or casts rays.
 */
#pragma once

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace lantern::test {

// An engine whose frames are one physics step (0.02 s) each, with builders for physics objects.
class PhysicsTest : public testing::Test {
protected:
    // One frame is one physics step only while the engine's fixed step has this length. A test
    // that changes the fixed step has to call t.run with the matching frame time.
    static constexpr float kStep = 0.02f;

    World& world() { return t.world(); }
    PhysicsWorld& physics() { return t.engine.physics(); }
    void steps(int n) { t.run(n, kStep); }

    GameObject* object(const std::string& name, const Vec3& position = Vec3(0.0f),
                       GameObject* parent = nullptr) {
        GameObject* o = world().createObject(name, nullptr, parent);
        // Set after parenting and in world space: a child given (0, 2, 0) under a parent at (0, 3,
        // 0) hangs 1 below it.
        o->transform().setPosition(position);
        return o;
    }
    BoxCollider* box(GameObject& o, const Vec3& size = Vec3(1.0f), bool trigger = false) {
        auto* c = o.addComponent<BoxCollider>();
        c->setSize(size);
        c->setIsTrigger(trigger);
        return c;
    }
    SphereCollider* sphere(GameObject& o, float radius = 0.5f, bool trigger = false) {
        auto* c = o.addComponent<SphereCollider>();
        c->setRadius(radius);
        c->setIsTrigger(trigger);
        return c;
    }
    // A body without gravity unless asked, so that only what a test does moves it.
    Rigidbody* body(GameObject& o, bool gravity = false) {
        auto* b = o.addComponent<Rigidbody>();
        b->setUseGravity(gravity);
        return b;
    }
    // A static box of the given size at a position.
    GameObject* wall(const std::string& name, const Vec3& position, const Vec3& size) {
        // It gets no Rigidbody, which is what makes it static; ray hits on it carry a null
        // rigidbody.
        GameObject* o = object(name, position);
        box(*o, size);
        return o;
    }
    // The mask comes after the distance, so a test that picks layers must also pass a distance.
    std::optional<RaycastHit> cast(const Vec3& origin, const Vec3& direction,
                                   float maxDistance = std::numeric_limits<float>::infinity(),
                                   std::uint32_t mask = PhysicsWorld::defaultRaycastLayers) {
        return physics().raycast(Ray{origin, direction}, maxDistance, mask);
    }

    TestEngine t;
};

} // namespace lantern::test
