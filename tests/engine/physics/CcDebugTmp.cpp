/*
 * Drives character controllers over floors, ramps, steps and walls and prints where they end up.
 * Nothing here is asserted, so the results have to be read from the output. Each test builds its
 * geometry, places a controller and then moves it, either by direct move() calls or by holding a
 * virtual input axis while the engine steps.
 */
#include "engine/physics/PhysicsFixture.h"
#include "engine/physics/CharacterController.h"
#include <cstdio>
namespace lantern { namespace {
class CcDebug : public test::PhysicsTest {
protected:
    void floor() { wall("Floor", {0, -0.5f, 0}, {60, 1, 60}); }
    CharacterController* hero(const Vec3& p) { return object("Hero", p)->addComponent<CharacterController>(); }
    void ramp(float degrees, float x0, float z = 0.0f) {
        const Quat turn = glm::angleAxis(glm::radians(degrees), axes::forward);
        const Vec3 half{5.0f, 0.25f, 2.0f};
        GameObject* o = object("Ramp");
        o->transform().setRotation(turn);
        // The point (-5, 0.25, 0) is the low edge of the ramp's top face before turning.
        // Subtracting it after the turn puts that edge at (x0, 0), level with the floor.
        o->transform().setPosition(Vec3(x0, 0.0f, z) - turn * Vec3(-half.x, half.y, 0.0f));
        box(*o, half * 2.0f);
    }
    // Callers that move by input pass no flags, so the printed value is then just None and says
    // nothing about contacts; the grounded state is read live.
    void show(const char* what, CharacterController* c, CollisionFlags f = CollisionFlags::None) {
        auto p = c->transform().position();
        std::printf("%s: %.4f %.4f %.4f flags %d g %d\n", what, p.x, p.y, p.z, int(f), int(c->isGrounded()));
    }
};
TEST_F(CcDebug, FlatWalkInput) {
    floor();
    auto* c = hero({0, 1.08f, 0});
    c->moveFromInput = true;
    // The axis keeps this value through the following steps until it is updated again.
    t.engine.input().virtualInput().registerAxis("Horizontal").update(1.0f);
    // The limits start outside the heights expected here, so the first sample replaces both.
    float lo = 10, hi = -10; int ungrounded = 0;
    for (int i = 0; i < 100; ++i) { steps(1); float y = c->transform().position().y; lo = std::min(lo, y); hi = std::max(hi, y); ungrounded += !c->isGrounded(); }
    show("flat", c); std::printf("y range %.5f %.5f ungrounded %d\n", lo, hi, ungrounded);
}
TEST_F(CcDebug, DownSlopeAndStairs) {
    floor();
    ramp(30, 2);
    // At x = 6 the slope is 4 x tan 30 = 2.31 high and a resting centre is near 3.48, so it starts
    // about half a unit up and the 50 steps let it settle before any input.
    auto* c = hero({6, 4, 0});
    c->moveFromInput = true;
    steps(50); show("on slope", c);
    t.engine.input().virtualInput().registerAxis("Horizontal").update(-1.0f);
    int ungrounded = 0;
    for (int i = 0; i < 60; ++i) { steps(1); ungrounded += !c->isGrounded(); }
    show("down slope", c); std::printf("ungrounded %d\n", ungrounded);
    // up with input
    t.engine.input().virtualInput().registerAxis("Horizontal").update(1.0f);
    // Cleared so that the second count covers the climb alone.
    ungrounded = 0;
    for (int i = 0; i < 60; ++i) { steps(1); ungrounded += !c->isGrounded(); }
    show("up slope", c); std::printf("ungrounded %d\n", ungrounded);
}
TEST_F(CcDebug, Stairs) {
    floor();
    // Every box reaches down to the floor and is 4 long, so they overlap. Their near faces are 0.3
    // apart: box 2 has its centre at x = 5.6 and its face at 3.6.
    for (int i = 0; i < 8; ++i) wall("Stair", {3.0f + 0.3f * i + 2.0f, 0.1f + 0.2f * i, 0}, {4.0f, 0.2f + 0.4f * i, 3});
    // simpler: stacked steps each 0.2 high, 0.3 deep
    auto* c = hero({0, 1.08f, 0});
    c->moveFromInput = true;
    t.engine.input().virtualInput().registerAxis("Horizontal").update(1.0f);
    for (int i = 0; i < 60; ++i) { steps(1); if (i % 6 == 0) show("up stairs", c); }
    t.engine.input().virtualInput().registerAxis("Horizontal").update(-1.0f);
    int ungrounded = 0;
    for (int i = 0; i < 60; ++i) { steps(1); ungrounded += !c->isGrounded(); if (i % 6 == 0) show("down stairs", c);}
    std::printf("ungrounded %d\n", ungrounded);
}
TEST_F(CcDebug, Misc) {
    floor();
    ramp(30, 2);
    auto* c = hero({0, 1.08f, 0});
    // A small move down first, so that it has met the floor before the long move. That one starts
    // at x = 0 and reaches the ramp's foot at x = 2 on the way.
    c->move({0,-0.1f,0});
    auto f = c->move({6, 0, 0}); show("big move up slope", c, f);
    auto* d = hero({0, 1.08f, 10});
    wall("A", {3, 1, 10}, {0.2f, 2, 6}); wall("B", {0, 1, 13}, {6, 2, 0.2f});
    // Twenty moves ask for 6 units along both x and z, but the wall faces are only 2.9 away each
    // way, so it ends pressed into the corner. Only the last move's flags are kept.
    for (int i = 0; i < 20; ++i) f = d->move({0.3f, 0, 0.3f});
    show("corner", d, f);
    auto* e = hero({20, 1.08f, 0});
    wall("Ceil", {20, 3.5f, 0}, {3, 1, 3});
    // The ceiling's underside is at y = 3 and the capsule's top at 2.08, which leaves 0.92 of the
    // 3 units asked for.
    f = e->move({0, 3, 0}); show("ceiling", e, f);
    auto* g = hero({-10, 1.08f, 0});
    g->transform().setLocalScale({2, 2, 2});
    f = g->move({0, -1, 0}); show("scaled 2", g, f);
    // ledge walk off
    wall("Ledge", {-20, 1, 0}, {4, 2, 4});
    // The ledge's top is at y = 2, so the standing height is 2 + 1.08. Its edge is at x = -22, 2
    // units along the walk.
    auto* h = hero({-20, 3.08f, 0});
    h->moveFromInput = true;
    t.engine.input().virtualInput().registerAxis("Horizontal").update(-1.0f);
    for (int i = 0; i < 60; ++i) { steps(1); if (i % 10 == 0) show("ledge", h); }
}
}}
namespace lantern { namespace {
TEST_F(CcDebug, ThinSkinStep) {
    floor();
    int n = 0;
    for (float skin : {0.0f, 0.01f, 0.08f}) for (float hgt : {0.28f, 0.35f, 0.4f}) {
        float lane = 6.0f * n++;
        wall("Step", {4, hgt / 2, lane}, {4, hgt, 3});
        // Half the height plus this case's skin, so it starts at its standing height whichever
        // skin is set below.
        auto* c = hero({0, 1.0f + skin, lane});
        c->skinWidth = skin;
        c->move({0, -0.1f, 0});
        // The 40 moves add up to 4 units and the step's face is at x = 2. A climbed step therefore
        // prints x near 4, a blocked one about 1.5 less the skin.
        for (int i = 0; i < 40; ++i) c->move({0.1f, 0, 0});
        std::printf("skin %.2f step %.2f: ", skin, hgt); show("", c);
    }
}
}}
namespace lantern { namespace {
TEST_F(CcDebug, BigMoveStep) {
    floor();
    int n = 0;
    for (float skin : {0.01f, 0.08f}) for (float hgt : {0.2f, 0.35f, 0.4f, 0.6f}) {
        // Eight lanes run from z = -20 to 22, on the floor's 60 units; steps 3 deep in lanes 6
        // apart leave 3 between neighbours.
        float lane = 6.0f * n++ - 20.0f;
        wall("Step", {4, hgt / 2, lane}, {4, hgt, 3});
        auto* c = hero({0, 1.0f + skin, lane});
        c->skinWidth = skin;
        c->move({0, -0.1f, 0});
        // The whole way in a single move, so the climb has to happen inside one call: x near 3
        // means climbed, about 1.5 less the skin means stopped.
        auto f = c->move({3.0f, 0, 0});
        std::printf("big skin %.2f step %.2f: ", skin, hgt); show("", c, f);
    }
}
}}
