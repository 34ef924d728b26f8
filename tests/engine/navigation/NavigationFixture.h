#pragma once

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace lantern::test {

// A 20 x 20 floor (top at y = 0, x and z from -10 to 10) with a wall 3 high across it along x
// (z from -0.5 to 0.5, x from -10 to 6): the way from one side to the other goes round the wall's
// end at x = 6. Frames are 1/50 s.
class NavigationTest : public testing::Test {
protected:
    static constexpr float kFrame = 0.02f;
    static constexpr float kWallEnd = 6.0f;

    World& world() { return t.world(); }
    Navigation& nav() { return t.engine.navigation(); }
    void frames(int n) { t.run(n, kFrame); }

    GameObject* box(const std::string& name, const Vec3& centre, const Vec3& size) {
        GameObject* o = world().createObject(name);
        o->transform().setPosition(centre);
        o->addComponent<BoxCollider>()->setSize(size);
        return o;
    }
    void buildLevel() {
        box("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
        box("Wall", Vec3(-2, 1.5f, 0), Vec3(16, 3, 1));
    }
    NavMeshAgent* agent(const std::string& name, const Vec3& position) {
        GameObject* o = world().createObject(name);
        o->transform().setPosition(position);
        return o->addComponent<NavMeshAgent>();
    }
    std::vector<std::string> warnings() const { return t.log.texts(LogLevel::Warning); }

    // Whether the straight step from a to b passes through the wall's footprint.
    static bool crossesWall(const Vec3& a, const Vec3& b) {
        auto inside = [](const Vec3& p) { return p.x < kWallEnd && p.z > -0.5f && p.z < 0.5f; };
        if (inside(a) || inside(b))
            return true;
        for (float z : {-0.5f, 0.0f, 0.5f}) {
            if ((a.z - z) * (b.z - z) >= 0.0f)
                continue;
            const float x = a.x + (b.x - a.x) * (z - a.z) / (b.z - a.z);
            if (x < kWallEnd)
                return true;
        }
        return false;
    }

    TestEngine t;
};

} // namespace lantern::test
