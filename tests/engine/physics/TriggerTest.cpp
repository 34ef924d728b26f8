/*
 * Steps a physics world and compares what trigger callbacks wrote down with the exact lines
 * expected. A logging component on the trigger's object appends a line per callback to a vector in
 * the fixture; a test places objects, steps, then takes the vector and leaves it empty, so an
 * expectation covers what came since the previous take. The logger can also run an action from
 * inside a callback, which is how the tests change the world in the middle of a delivery. The
 * loggers write through a pointer to that vector, so the scenes have to go before it does.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lantern {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Records "Object.enter(Other)" and runs an action inside any of the three callbacks.
class TriggerLog : public Component {
public:
    using Action = std::function<void(TriggerLog&, Collider&)>;
    // Borrowed, not owned. record() uses it without a check, so it must be set before the first
    // callback; logOn() does so right after adding the component.
    std::vector<std::string>* trace = nullptr;
    std::map<std::string, Action> actions; // by "enter", "stay", "exit"

    void onTriggerEnter(Collider& other) override { record("enter", other); }
    void onTriggerStay(Collider& other) override { record("stay", other); }
    void onTriggerExit(Collider& other) override { record("exit", other); }

private:
    void record(const std::string& what, Collider& other) {
        // Written before the action runs, so an exit the action provokes is listed after the enter
        // that caused it.
        trace->push_back(gameObject().name() + "." + what + "(" + other.gameObject().name() + ")");
        if (auto it = actions.find(what); it != actions.end()) {
            // A copy, because the action may destroy this component and its map along with it; the
            // function being run must outlive that. For the same reason nothing here touches a
            // member after the call.
            Action action = it->second;
            action(*this, other);
        }
    }
};

class TriggerTest : public test::PhysicsTest {
protected:
    TriggerLog* logOn(GameObject& o, std::map<std::string, TriggerLog::Action> actions = {}) {
        auto* l = o.addComponent<TriggerLog>();
        l->trace = &trace;
        l->actions = std::move(actions);
        return l;
    }
    // A static trigger box of size 2 at the origin, logging.
    GameObject* zone(std::map<std::string, TriggerLog::Action> actions = {}) {
        GameObject* z = object("Zone");
        // Reaches from -1 to 1 on each axis, so a ball of radius 0.5 on the X axis overlaps it
        // while its centre is within 1.5 of the origin.
        box(*z, Vec3(2.0f), true);
        logOn(*z, std::move(actions));
        return z;
    }
    // A kinematic ball, moved by its transform.
    GameObject* ball(const Vec3& at, const std::string& name = "Ball") {
        GameObject* b = object(name, at);
        sphere(*b, 0.5f);
        body(*b)->setIsKinematic(true);
        return b;
    }
    std::vector<std::string> take() { return std::exchange(trace, {}); }
    // Scenes go while the trace is still here: unloading delivers the exits of what is inside.
    void TearDown() override {
        for (Scene* scene : world().scenes())
            world().unloadScene(*scene);
        world().endOfFrame();
    }

    // Destroyed before the members of the base fixture, as C++ does with derived members; a
    // callback that came later would write into a dead vector.
    std::vector<std::string> trace;
};

TEST_F(TriggerTest, EnterOnceStayEachStepExitOnce) {
    zone();
    GameObject* b = ball({-5, 0, 0});
    steps(2);
    EXPECT_THAT(take(), IsEmpty());
    b->transform().setPosition({0.5f, 0, 0});
    steps(3);
    // The step that finds the pair gives the enter alone; stays begin with the next one, so three
    // steps give one enter and two stays.
    EXPECT_THAT(take(), ElementsAre("Zone.enter(Ball)", "Zone.stay(Ball)", "Zone.stay(Ball)"));
    b->transform().setPosition({5, 0, 0});
    steps(2);
    EXPECT_THAT(take(), ElementsAre("Zone.exit(Ball)"));
}

TEST_F(TriggerTest, ADynamicBodyFlyingThroughEntersAndLeaves) {
    zone();
    GameObject* b = object("Ball", {-3, 0, 0});
    sphere(*b, 0.5f);
    body(*b)->setVelocity({10, 0, 0}); // 0.2 per step: about 15 steps in the zone
    steps(60);
    const auto seen = take();
    // Also guards what follows: front() and back() need an element, and size() - 2 would wrap
    // around on a shorter list.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), "Zone.enter(Ball)");
    EXPECT_EQ(seen.back(), "Zone.exit(Ball)");
    // With the first and last lines known, everything between them must be a stay: no second
    // enter, no early exit.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Zone.stay(Ball)"),
              static_cast<std::ptrdiff_t>(seen.size() - 2));
    EXPECT_GT(b->transform().position().x, 3.0f);
}

TEST_F(TriggerTest, APairNeedsABodyOnOneSide) {
    zone();
    GameObject* rock = wall("Rock", {0.5f, 0, 0}, Vec3(1.0f));
    GameObject* other = object("OtherZone", {0.5f, 0, 0});
    box(*other, Vec3(1.0f), true);
    // All three overlap, yet none has a body, so even the two triggers give no pair.
    steps(3);
    EXPECT_THAT(take(), IsEmpty());
    body(*rock)->setIsKinematic(true); // a kinematic body counts
    steps(1);
    EXPECT_THAT(take(), ElementsAre("Zone.enter(Rock)"));
}

TEST_F(TriggerTest, TwoTriggersEachGetTheirOwnPair) {
    zone();
    GameObject* probe = object("Probe", {0.5f, 0, 0});
    sphere(*probe, 0.5f, true);
    body(*probe)->setIsKinematic(true);
    logOn(*probe);
    steps(1);
    auto seen = take();
    // The order in which the two sides hear of the pair is left open.
    std::sort(seen.begin(), seen.end());
    EXPECT_THAT(seen, ElementsAre("Probe.enter(Zone)", "Zone.enter(Probe)"));
}

TEST_F(TriggerTest, OverlappingBoundsAreNotEnough) {
    GameObject* z = object("Zone");
    sphere(*z, 1.0f, true);
    logOn(*z);
    // Its bounds overlap the sphere's, its nearest corner is 1.2 from the centre.
    GameObject* b = object("Block", {1.05f, 1.05f, 0});
    box(*b, Vec3(0.4f));
    body(*b)->setIsKinematic(true);
    steps(2);
    EXPECT_THAT(take(), IsEmpty());
    // The nearest corner is now at (0.4, 0.4), about 0.57 from the centre and so inside the radius
    // of 1.
    b->transform().setPosition({0.6f, 0.6f, 0});
    steps(1);
    EXPECT_THAT(take(), ElementsAre("Zone.enter(Block)"));
}

TEST_F(TriggerTest, ATriggerOnAChildOfABodyMovesWithIt) {
    GameObject* car = object("Car", {-5, 0, 0});
    box(*car, Vec3(0.5f));
    Rigidbody* carBody = body(*car);
    GameObject* sensor = object("Sensor", {-5, 0, 1}, car);
    box(*sensor, Vec3(0.5f), true);
    logOn(*sensor);
    wall("Post", {0, 0, 1}, Vec3(0.5f));
    // 0.1 per step, so 60 steps carry the car from x = -5 to 1. The sensor overlaps the post
    // between -0.5 and 0.5, while the car's own box passes beside it at z = 0.
    carBody->setVelocity({5, 0, 0});
    steps(60);
    const auto seen = take();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "Sensor.enter(Post)");
    EXPECT_EQ(seen.back(), "Sensor.exit(Post)");
}

TEST_F(TriggerTest, ExitComesAtOnceWhenEitherSideStopsBeingLive) {
    GameObject* z = zone();
    GameObject* b = ball({0.5f, 0, 0});
    steps(1);
    EXPECT_THAT(take(), ElementsAre("Zone.enter(Ball)"));

    // No step between this and the take: the exit must come from the call itself, and the step
    // after it must not report it again.
    b->setActive(false);
    EXPECT_THAT(take(), ElementsAre("Zone.exit(Ball)"));
    steps(1);
    EXPECT_THAT(take(), IsEmpty());
    b->setActive(true);
    steps(1);
    EXPECT_THAT(take(), ElementsAre("Zone.enter(Ball)"));

    z->getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_THAT(take(), ElementsAre("Zone.exit(Ball)"));
    z->getComponent<BoxCollider>()->setEnabled(true);
    steps(1);
    EXPECT_THAT(take(), ElementsAre("Zone.enter(Ball)"));

    // The trigger's own object going: its (disabled) behaviours still hear of it.
    z->setActive(false);
    EXPECT_THAT(take(), ElementsAre("Zone.exit(Ball)"));
    z->setActive(true);
    steps(1);
    EXPECT_THAT(take(), ElementsAre("Zone.enter(Ball)"));

    // Destroyed: the exit comes while both can still be read.
    std::string readInExit;
    // The lambda stays in the map after the test body ends, while readInExit does not. The ball is
    // destroyed below, so no exit is left for TearDown to deliver into it.
    z->getComponent<TriggerLog>()->actions["exit"] = [&](TriggerLog&, Collider& other) {
        readInExit = other.gameObject().path() + " " + (other.attachedRigidbody() ? "with body" : "static");
    };
    // Only marks the ball: it still overlaps during the next step, hence one more stay before the
    // exit.
    world().destroy(*b);
    EXPECT_THAT(take(), IsEmpty());
    steps(1); // the end of the frame destroys it
    EXPECT_THAT(take(), ElementsAre("Zone.stay(Ball)", "Zone.exit(Ball)"));
    EXPECT_EQ(readInExit, "Ball with body");
}

TEST_F(TriggerTest, DeactivatingOrDestroyingInsideACallbackIsSafe) {
    GameObject* z =
        zone({{"enter", [](TriggerLog&, Collider& other) { other.gameObject().setActive(false); }}});
    GameObject* b = ball({0.5f, 0, 0});
    steps(2);
    EXPECT_THAT(take(), ElementsAre("Zone.enter(Ball)", "Zone.exit(Ball)"));
    EXPECT_FALSE(b->activeSelf());

    // The other side destroyed at once from inside the enter.
    z->getComponent<TriggerLog>()->actions["enter"] = [&](TriggerLog& self, Collider& other) {
        self.engine().world().destroyNow(other.gameObject());
    };
    // A Ref turns false once its object is destroyed, where a plain pointer would dangle.
    Ref<GameObject> second(ball({0.5f, 0, 0}, "Second"));
    steps(2);
    EXPECT_THAT(take(), ElementsAre("Zone.enter(Second)", "Zone.exit(Second)"));
    EXPECT_FALSE(second);
}

TEST_F(TriggerTest, ACallbackThatDestroysItsOwnObjectEndsTheDelivery) {
    GameObject* z = zone({{"enter", [](TriggerLog& self, Collider&) {
                               self.engine().world().destroyNow(self.gameObject());
                           }}});
    logOn(*z); // a second behaviour on the zone: its enter never comes, the pair being gone
    Ref<GameObject> zoneRef(z);
    ball({0.5f, 0, 0});
    ball({-0.5f, 0, 0}, "Other");
    steps(2);
    // Whichever ball comes first: its enter, then its exit to both behaviours, and no more.
    const auto seen = take();
    ASSERT_EQ(seen.size(), 3u);
    // The order of the balls is open, so the name comes from the first line: "Zone.enter(Ball)"
    // gives "(Ball)".
    const std::string other = seen[0].substr(seen[0].find('('));
    EXPECT_THAT(seen, ElementsAre("Zone.enter" + other, "Zone.exit" + other, "Zone.exit" + other));
    EXPECT_FALSE(zoneRef);
}

TEST_F(TriggerTest, CallbacksMayAddCollidersAndMoveTheirOwnTrigger) {
    GameObject* z = zone({{"enter", [this](TriggerLog& self, Collider&) {
                               GameObject* extra = object("Extra", {0, 0, 0});
                               box(*extra, Vec3(1.0f), true);
                               // The next step finds the zone 20 units away and ends the pair. The
                               // extra trigger stays over the ball but has no logger, so it adds
                               // no lines.
                               self.transform().setPosition({20, 0, 0});
                           }}});
    ball({0.5f, 0, 0});
    steps(3);
    EXPECT_THAT(take(), ElementsAre("Zone.enter(Ball)", "Zone.exit(Ball)"));
    EXPECT_EQ(z->transform().position().x, 20.0f);
}

} // namespace
} // namespace lantern
