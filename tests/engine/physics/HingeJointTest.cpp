#include "tests/engine/physics/PhysicsFixture.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace lantern {
namespace {

class HingeJointTest : public test::PhysicsTest {
protected:
    // A door 1 wide, 2 high, hinged at its left edge about the vertical.
    HingeJoint* door(GameObject*& out, const Vec3& at = {0, 1, 0}) {
        out = object("Door", at);
        box(*out, {1, 2, 0.1f});
        body(*out, true);
        auto* hinge = out->addComponent<HingeJoint>();
        hinge->anchor = {-0.5f, 0, 0};
        hinge->axis = {0, 1, 0};
        return hinge;
    }
    // The door's turn about the vertical, in degrees, with the sign of the engine's rotations.
    static float yaw(const GameObject& o) {
        const Quat q = o.transform().rotation();
        return glm::degrees(2.0f * std::atan2(q.y, q.w));
    }
};

TEST_F(HingeJointTest, ADoorPushedSidewaysSwingsAboutItsEdge) {
    GameObject* d = nullptr;
    HingeJoint* hinge = door(d);
    steps(1);
    EXPECT_NEAR(hinge->angle(), 0.0f, 1e-3f);
    d->getComponent<Rigidbody>()->setVelocity({0, 0, 1});
    steps(25);
    // Pushed toward +Z, its free edge swings that way: a turn of the door toward -yaw.
    EXPECT_LT(yaw(*d), -20.0f);
    EXPECT_NEAR(hinge->angle(), yaw(*d), 0.5f);
    const Vec3 edge = d->transform().transformPoint(hinge->anchor);
    EXPECT_NEAR(glm::length(edge - Vec3(-0.5f, 1, 0)), 0.0f, 0.01f) << "the hinge holds, gravity or not";
    EXPECT_GT(d->transform().transformPoint({0.5f, 0, 0}).z, 0.3f);
}

TEST_F(HingeJointTest, LimitsStopTheSwing) {
    GameObject* d = nullptr;
    HingeJoint* hinge = door(d);
    hinge->useLimits = true;
    hinge->minAngle = -30.0f;
    hinge->maxAngle = 45.0f;
    d->getComponent<Rigidbody>()->setVelocity({0, 0, 3});
    // A limit is met within a step: at 3 per second, 6 rad/s, the door may pass it by one step's turn.
    const float oneStep = glm::degrees(6.0f * kStep);
    float widest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        widest = std::min(widest, hinge->angle());
    }
    EXPECT_GT(widest, -30.0f - oneStep);
    EXPECT_LT(widest, -25.0f);

    d->getComponent<Rigidbody>()->setVelocity({0, 0, -3});
    float other = 0.0f;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        other = std::max(other, hinge->angle());
    }
    EXPECT_LT(other, 45.0f + oneStep);
    EXPECT_GT(other, 40.0f);

    // Limits off: pushed on its face, it swings on past them.
    hinge->useLimits = false;
    d->getComponent<Rigidbody>()->setVelocity(d->transform().rotation() * Vec3(0, 0, -3));
    steps(20);
    EXPECT_GT(hinge->angle(), 60.0f);
}

TEST_F(HingeJointTest, BadLimitsAreWarnedOfAndAStandInHolds) {
    GameObject* d = nullptr;
    HingeJoint* hinge = door(d);
    hinge->useLimits = true;
    hinge->minAngle = 45.0f; // the wrong way round: swapped
    hinge->maxAngle = -30.0f;
    d->getComponent<Rigidbody>()->setVelocity({0, 0, 3});
    float widest = 0.0f;
    for (int i = 0; i < 50; ++i) {
        steps(1);
        widest = std::min(widest, hinge->angle());
    }
    EXPECT_GT(widest, -30.0f - glm::degrees(6.0f * kStep));

    hinge->minAngle = NAN; // not finite: no limits at all
    d->getComponent<Rigidbody>()->setVelocity(d->transform().rotation() * Vec3(0, 0, 3));
    steps(20);
    EXPECT_LT(hinge->angle(), -60.0f);
    EXPECT_EQ(
        t.log.texts(LogLevel::Warning),
        (std::vector<std::string>{
            "HingeJoint on 'Door': field 'minAngle' (45) is above 'maxAngle' (-30); they are swapped.",
            "HingeJoint on 'Door': fields 'minAngle' and 'maxAngle' must be finite, got nan and -30; the "
            "hinge swings free."}));
    EXPECT_EQ(t.log.count(LogLevel::Error), 0u);
}

TEST_F(HingeJointTest, AConnectedBodyCarriesTheHinge) {
    GameObject* d = nullptr;
    HingeJoint* hinge = door(d);
    GameObject* frame = object("Frame", {-0.5f, 1, 0});
    Rigidbody* frameBody = body(*frame);
    frameBody->setIsKinematic(true);
    hinge->connectedBody = frameBody;
    steps(1);
    for (int i = 0; i < 20; ++i) {
        frame->transform().translate({0.05f, 0, 0});
        steps(1);
    }
    steps(10); // the joint catches up once the frame stops
    const Vec3 edge = d->transform().transformPoint(hinge->anchor);
    EXPECT_NEAR(glm::length(edge - frame->transform().position()), 0.0f, 0.02f);
    EXPECT_NEAR(frame->transform().position().x, 0.5f, 1e-5f);
}

TEST_F(HingeJointTest, AJointWithoutABodyOrWithABadAxisIsReportedOnce) {
    GameObject* alone = object("Alone");
    alone->addComponent<HingeJoint>();
    GameObject* d = nullptr;
    HingeJoint* hinge = door(d, {5, 1, 0});
    hinge->axis = {0, 0, 0};
    steps(3);
    EXPECT_EQ(
        t.log.texts(LogLevel::Error),
        (std::vector<std::string>{
            "HingeJoint on 'Alone': the object has no live Rigidbody; the joint holds nothing.",
            "HingeJoint on 'Door': field 'axis' must be a finite direction that is not zero, got (0, 0, 0); "
            "the joint holds nothing."}));
    EXPECT_EQ(hinge->angle(), 0.0f);
    hinge->axis = {0, 1, 0};
    d->getComponent<Rigidbody>()->setVelocity({0, 0, 1});
    steps(10);
    EXPECT_LT(hinge->angle(), -5.0f);
}

} // namespace
} // namespace lantern
