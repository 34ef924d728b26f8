/*
 * Exercises picking up, carrying, throwing and using objects in front of the player's camera, with
 * real physics steps. A scene helper sets up the camera and the dragging component; the tests hold
 * or release named buttons, advance frames, and read the bodies' gravity, rotation, velocity and
 * position. Gravity switched off serves as the sign that an "Interact" body is held. The first
 * step of picking only arms, and a later one grabs, so the step counts in the tests matter. The
 * last test pins the reflected field names, order and defaults.
 */
#include "game/equipment/DragRigidbodyUse.h"

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TagsAndLayers.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "game/GameTypes.h"
#include "tests/support/TestEngine.h"

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lantern {
namespace {

using testing::ElementsAre;

// Answers the use message by counting it.
class UseCounter : public Component {
public:
    // Total over the life of the scene; it is not reset between steps, so a test can count how
    // many steps delivered the message.
    int uses = 0;
    void UseObject() { ++uses; }
    // The operation's name is what the use message is matched against, so it has to stay
    // "UseObject" even if the method is renamed.
    static void reflect(TypeBuilder<UseCounter>& t) { t.operation("UseObject", &UseCounter::UseObject); }
};

// The player's camera at (0, 1, 0) looking along +Z, a DragRigidbodyUse on "Player" aiming with
// it, and bodies or static boxes to grab. One 0.02 s frame is one physics step.
struct GrabScene {
    test::TestEngine t;
    GameObject* cam = nullptr;
    DragRigidbodyUse* drag = nullptr;

    GrabScene() {
        registerGameTypes(t.engine.types());
        for (const char* tag : {"Interact", "InteractItem", "Door"})
            t.engine.tags().addTag(tag);
        cam = t.world().createObject("PlayerCam");
        cam->transform().setPosition({0.0f, 1.0f, 0.0f});
        // A near plane at the eye, so that reach is measured from the camera's position.
        cam->addComponent<Camera>()->nearClipPlane = 0.01f;
        drag = t.world().createObject("Player")->addComponent<DragRigidbodyUse>();
        drag->playerCam = cam;
    }

    // Adds a collider but no Rigidbody, so the object stays where it is put. Position is the
    // centre: a 0.5 cube at z = 2 shows its near face at 1.75.
    GameObject* solid(const char* name, const Vec3& position, const Vec3& size,
                      std::string_view tag = "Untagged") {
        GameObject* o = t.world().createObject(name);
        o->transform().setPosition(position);
        o->setTag(tag);
        o->addComponent<BoxCollider>()->setSize(size);
        return o;
    }
    // A 0.5 cube with a body of that mass.
    Rigidbody* body(const char* name, const Vec3& position, std::string_view tag, float mass = 1.0f) {
        Rigidbody* rb = solid(name, position, Vec3(0.5f), tag)->addComponent<Rigidbody>();
        rb->setMass(mass);
        return rb;
    }
    // A static floor whose top is at y = 0.75, so 0.5 cubes at y = 1 rest in the aim.
    void floor() { solid("Floor", {0.0f, 0.25f, 0.0f}, {40.0f, 1.0f, 40.0f}); }

    // A button stays down over any number of steps until release() is called, which is how the
    // tests tell a tap from a hold.
    void press(std::string_view button) { t.engine.input().pressButton(button); }
    void release(std::string_view button) { t.engine.input().releaseButton(button); }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i)
            t.engine.frame(0.02);
    }
    // Measured to the body's centre, as the hold distance is; pickup range is measured to the face
    // that the aim hits.
    float distanceFromCam(const Rigidbody& rb) const {
        return glm::distance(rb.transform().position(), cam->transform().position());
    }
};

TEST(DragRigidbodyUseTest, AOneStepTapArmsWithoutGrabbingAndTheNextPressGrabsInItsFirstStep) {
    GrabScene s;
    s.floor();
    Rigidbody* crate = s.body("Crate", {0.0f, 1.0f, 2.0f}, "Interact");
    s.step();

    s.press("Grab");
    s.step();
    EXPECT_TRUE(crate->useGravity()) << "the first pick attempt only arms";
    s.release("Grab");
    // Arming survives the release: three steps with the button up do not undo it, so the next
    // press needs no arming step of its own.
    s.step(3);
    EXPECT_TRUE(crate->useGravity());

    s.press("Grab");
    s.step();
    EXPECT_FALSE(crate->useGravity());
    // Carried from the next step: pulled toward the hold point 3 units ahead, to close the 1 unit
    // gap in 0.1 s.
    s.step();
    EXPECT_NEAR(crate->velocity().z, 10.0f, 0.5f);
}

// The camera backs away at 2.5 units/s; a wall between it and the crate stops the crate, which
// falls more than 4 units behind and is dropped.
TEST(DragRigidbodyUseTest, ACarriedBodyHeldBackByAWallIsDroppedAndFallsAgain) {
    // The run without a wall is the control: the same camera movement alone must not make the
    // player drop the crate.
    for (const bool wall : {false, true}) {
        GrabScene s;
        Rigidbody* crate = s.body("Crate", {0.0f, 1.0f, 2.5f}, "Interact");
        s.press("Grab");
        // One step arms and the next grabs; the rest bring the crate from 2.5 to the hold point at
        // 3.
        s.step(30);
        ASSERT_FALSE(crate->useGravity());
        ASSERT_NEAR(crate->transform().position().z, 3.0f, 0.05f);
        if (wall)
            s.solid("Wall", {0.0f, 1.0f, 2.0f}, {4.0f, 4.0f, 0.2f});
        for (int i = 0; i < 50; ++i) {
            // 0.05 per step of 0.02 s takes the camera to z = -2.5 after 50 steps.
            s.cam->transform().translate({0.0f, 0.0f, -0.05f});
            s.step();
        }
        if (!wall) {
            EXPECT_FALSE(crate->useGravity());
            // The crate trails a little. The pull closes a gap in 0.1 s, so following at 2.5
            // units/s takes a steady gap of about 0.25, within the 0.5 allowed.
            EXPECT_NEAR(s.distanceFromCam(*crate), 3.0f, 0.5f);
            continue;
        }
        // The wall's far face is at 2.1 and the crate's half size is 0.25, so it stops at 2.35;
        // from the camera at -2.5 that is about 4.85, past the limit of 4.
        EXPECT_GT(s.distanceFromCam(*crate), 4.0f);
        EXPECT_NEAR(crate->transform().position().z, 2.35f, 0.1f) << "against the wall";
        EXPECT_TRUE(crate->useGravity());
        EXPECT_FALSE(crate->freezeRotation());
        const float y = crate->transform().position().y;
        // Grab is still held here, but the crate is beyond the pickup range of 3, so it keeps
        // falling and is not taken again.
        s.step(10);
        EXPECT_LT(crate->transform().position().y, y - 0.05f);
    }
}

// 50 N through one 0.02 s step: 1 kg gains 1 unit/s along the camera's forward.
TEST(DragRigidbodyUseTest, ThrowSpeedFallsWithMassAndAHeldGrabTakesTheBodyAgain) {
    struct Case {
        float mass, speed;
    };
    // The impulse is 50 * 0.02 = 1 for every mass, so the speed is 1 / mass: 2.0, 1.0 and 0.5.
    for (const Case c : {Case{0.5f, 2.0f}, Case{1.0f, 1.0f}, Case{2.0f, 0.5f}}) {
        GrabScene s;
        Rigidbody* crate = s.body("Crate", {0.0f, 1.0f, 2.5f}, "Interact", c.mass);
        s.press("Grab");
        s.step(40); // settled at the hold point
        s.press("Throw");
        s.step();
        // Only z is compared, because gravity is back on after the throw and would show up in y.
        EXPECT_NEAR(crate->velocity().z, c.speed, 0.03f) << "mass " << c.mass;
        EXPECT_TRUE(crate->useGravity());
        s.release("Throw");
        // After the slow throw the crate's near face is still only about 2.75 ahead, within the
        // range of 3, and the earlier arming still counts, so one step is enough to take it back.
        s.step();
        EXPECT_FALSE(crate->useGravity()) << "still under the aim with grab held";
    }
}

TEST(DragRigidbodyUseTest, UseSendsTheMessageAlongTheAimOrToTheObjectLastPicked) {
    struct Case {
        const char* name;
        bool glanceWithGrab; // one step of grab over the switch before turning away
        float yaw;           // while using
        int useSteps;
        int uses;
    };
    // Aimed at the switch, each of the three steps sends the message. With nothing under the aim
    // it goes to the object last picked, but only once: two steps give one use. The wall in the
    // last case is hit and has nothing to answer with, which must not log a warning.
    const Case cases[] = {
        {"aimed, once per step", false, 0.0f, 3, 3},
        {"aim on nothing, glanced at before", true, 180.0f, 2, 1},
        {"aim on nothing, never picked", false, 180.0f, 2, 0},
        {"aim on a wall without a receiver", false, 90.0f, 2, 0},
    };
    for (const Case& c : cases) {
        GrabScene s;
        auto* counter = s.solid("Switch", {0.0f, 1.0f, 2.0f}, Vec3(0.5f))->addComponent<UseCounter>();
        s.solid("Wall", {2.0f, 1.0f, 0.0f}, Vec3(1.0f));
        if (c.glanceWithGrab) {
            s.press("Grab");
            // One step only arms and grabs nothing, yet it is enough to make the switch the object
            // last picked, even though it is untagged and has no body.
            s.step();
            s.release("Grab");
            s.step();
        }
        s.cam->transform().setEulerAngles({0.0f, c.yaw, 0.0f});
        s.press("Use");
        s.step(c.useSteps);
        EXPECT_EQ(counter->uses, c.uses) << c.name;
        EXPECT_EQ(s.t.log.count(LogLevel::Warning), 0u) << c.name;
    }
}

// A door's pickup range of 2 stays active after it is let go: the crate 2.45 units ahead is out
// of reach until the player steps closer, though the first profile's range of 3 reaches it.
TEST(DragRigidbodyUseTest, AfterADoorTheNextPickReachesOnlyTheDoorsRange) {
    // The run without a door shows that the crate can be reached at first: its near face is at 2.7
    // - 0.25 = 2.45, inside 3 but outside 2.
    for (const bool doorFirst : {false, true}) {
        GrabScene s;
        s.floor();
        Rigidbody* crate = s.body("Crate", {0.0f, 1.0f, 2.7f}, "Interact");
        if (doorFirst) {
            Rigidbody* door = s.body("Door", {0.0f, 1.0f, 1.2f}, "Door");
            s.press("Grab");
            s.step(3); // arm, grab, hold
            EXPECT_GT(door->velocity().z, 1.0f) << "the door is pulled toward 2 units ahead";
            s.release("Grab");
            s.step();
            // Moved out of the aim, since it would otherwise stand in front of the crate and be
            // picked again.
            door->transform().setPosition({5.0f, 1.0f, 0.0f});
            s.step();
        }
        s.press("Grab");
        // The five steps leave enough time to arm and grab, so a crate still under gravity is out
        // of range and not merely late.
        s.step(5);
        EXPECT_EQ(crate->useGravity(), doorFirst) << (doorFirst ? "out of reach" : "grabbed");
        if (!doorFirst)
            continue;
        s.cam->transform().setPosition({0.0f, 1.0f, 0.6f}); // 1.85 units from the crate's face
        s.step();
        EXPECT_FALSE(crate->useGravity()) << "armed, so grabbed in the first step in reach";
    }
}

TEST(DragRigidbodyUseTest, EachTagCarriesWithItsProfileAndReleasingDropsWithGravityOnAndRotationFree) {
    struct Case {
        std::string_view tag;
        bool gravityWhileCarried, frozenWhileCarried;
        float holdDistance;
        int doorGrabs; // onDoorGrab calls for one grab held for 40 steps
    };
    const Case cases[] = {
        {"Interact", false, true, 3.0f, 0},
        {"InteractItem", true, true, 1.0f, 0},
        {"Door", true, false, 2.0f, 1}, // rotation always free, whatever the body had
    };
    for (const Case& c : cases) {
        GrabScene s;
        // Only these two profiles have the setting. The door profile has no such field, and a
        // carried door is always left free to turn.
        s.drag->ObjectGrab.m_FreezeRotation = true;
        s.drag->ItemGrab.m_FreezeRotation = true;
        // The near face is at 1.25, within the pickup range of all three profiles, so the cases
        // differ only in how the body is carried.
        Rigidbody* thing = s.body("Thing", {0.0f, 1.0f, 1.5f}, c.tag);
        thing->setFreezeRotation(true);
        // Gravity starts as the opposite of what is expected while carrying, so the check below
        // passes only if the grab really set it.
        thing->setUseGravity(!c.gravityWhileCarried);
        int doorGrabs = 0;
        s.drag->onDoorGrab.addListener([&doorGrabs] { ++doorGrabs; });
        s.press("Grab");
        s.step(40);
        EXPECT_EQ(doorGrabs, c.doorGrabs) << c.tag << ": once when taken hold of, not while carried";
        EXPECT_EQ(thing->useGravity(), c.gravityWhileCarried) << c.tag;
        EXPECT_EQ(thing->freezeRotation(), c.frozenWhileCarried) << c.tag;
        EXPECT_NEAR(s.distanceFromCam(*thing), c.holdDistance, 0.05f) << c.tag;

        // Dropping does not put back what the body had before: it was frozen at the start, and two
        // of the three cases began with gravity off, yet all end with gravity on and rotation
        // free.
        s.release("Grab");
        s.step();
        EXPECT_TRUE(thing->useGravity()) << c.tag;
        EXPECT_FALSE(thing->freezeRotation()) << c.tag;
    }
}

TEST(DragRigidbodyUseTest, MissingPiecesAreReportedOnceAndNothingBreaks) {
    struct Case {
        const char* name;
        std::function<void(GrabScene&)> setUp;
        LogLevel level;
        std::string text;
    };
    // Each setUp breaks one thing in an otherwise working scene, and the full text is compared, so
    // a reworded message has to be changed here too.
    const Case cases[] = {
        {"camera object without a Camera",
         [](GrabScene& s) { s.drag->playerCam = s.t.world().createObject("Eyes"); }, LogLevel::Error,
         "DragRigidbodyUse on 'Player': field 'playerCam' ('Eyes') has no Camera; nothing is picked or "
         "carried."},
        {"no camera object", [](GrabScene& s) { s.drag->playerCam = nullptr; }, LogLevel::Error,
         "DragRigidbodyUse on 'Player': field 'playerCam' is not set; nothing is picked or carried."},
        {"tagged object without a body",
         [](GrabScene& s) {
             s.solid("Statue", {0.0f, 1.0f, 2.0f}, Vec3(0.5f), "Interact");
         },
         LogLevel::Error,
         "DragRigidbodyUse on 'Player': 'Statue' is tagged 'Interact' but has no Rigidbody; it is held but "
         "not "
         "moved."},
        {"unknown button", [](GrabScene& s) { s.drag->ThrowButton = "Hurl"; }, LogLevel::Warning,
         "DragRigidbodyUse on 'Player': field 'ThrowButton' names the button 'Hurl', which the input "
         "settings "
         "do not define; it reads as released."},
    };
    for (const Case& c : cases) {
        GrabScene s;
        c.setUp(s);
        // Grab is held along with each button in turn, so the broken piece is met in three
        // separate rounds. A report made per press or per step would appear several times.
        for (std::string_view button : {"Grab", "Throw", "Use"}) {
            s.press("Grab");
            s.press(button);
            s.step(5);
            s.release(button);
            s.release("Grab");
            s.step(2);
        }
        EXPECT_THAT(s.t.log.texts(c.level), ElementsAre(c.text)) << c.name;
        // Counts both levels together, so an additional message at the other level also fails the
        // case.
        EXPECT_EQ(s.t.log.count(LogLevel::Warning) + s.t.log.count(LogLevel::Error), 1u) << c.name;
    }
}

// The same object is named once however often it is grabbed, and again once another came between.
TEST(DragRigidbodyUseTest, AnObjectWithoutABodyIsNamedAgainAfterAnotherOne) {
    // Both stand at the same spot and take turns being active, so the aim meets exactly one of
    // them without turning the camera.
    GrabScene s;
    GameObject* a = s.solid("A", {0.0f, 1.0f, 2.0f}, Vec3(0.5f), "Interact");
    GameObject* b = s.solid("B", {0.0f, 1.0f, 2.0f}, Vec3(0.5f), "Interact");
    const auto grabOnly = [&](GameObject* shown, GameObject* hidden) {
        hidden->setActive(false);
        shown->setActive(true);
        s.press("Grab");
        s.step(3);
        s.release("Grab");
        s.step(2);
    };
    // Picks run A, A, B, A and give the lines A, B, A: only the last reported object is
    // remembered, not every one so far.
    grabOnly(a, b);
    grabOnly(a, b);
    grabOnly(b, a);
    grabOnly(a, b);
    const auto line = [](const char* name) {
        return fmt::format(
            "DragRigidbodyUse on 'Player': '{}' is tagged 'Interact' but has no Rigidbody; it is held "
            "but not moved.",
            name);
    };
    EXPECT_THAT(s.t.log.texts(LogLevel::Error), ElementsAre(line("A"), line("B"), line("A")));
}

TEST(DragRigidbodyUseTest, SceneDataSeesTheFieldsAndProfilesInTheirOrderWithTheirDefaults) {
    test::TestEngine t;
    registerGameTypes(t.engine.types());
    const TypeInfo* type = t.engine.types().find("DragRigidbodyUse");
    ASSERT_NE(type, nullptr);
    // Never added to a world, so the values formatted below are the ones that construction gives.
    DragRigidbodyUse drag;
    std::vector<std::string> fields;
    for (const FieldInfo& f : type->fields)
        fields.push_back(f.name + " = " + f.format(static_cast<const Component*>(&drag)));
    // Names, order and values are all compared, so renaming or moving a field fails here. The
    // tests above rely on several of these defaults: the object range of 3, its throw of 50 and
    // its limit of 4, and the door's range and distance of 2.
    EXPECT_THAT(
        fields,
        ElementsAre("playerCam = null", "GrabButton = \"Grab\"", "ThrowButton = \"Throw\"",
                    "UseButton = \"Use\"",
                    "ObjectGrab = {m_FreezeRotation: false, m_PickupRange: 3.0, m_ThrowStrength: 50.0, "
                    "m_distance: 3.0, m_maxDistanceGrab: 4.0}",
                    "ItemGrab = {m_FreezeRotation: false, m_ItemPickupRange: 2.0, m_ItemThrow: 45.0, "
                    "m_ItemDistance: 1.0, m_ItemMaxGrab: 2.5}",
                    "DoorGrab = {m_DoorPickupRange: 2.0, m_DoorThrow: 10.0, m_DoorDistance: 2.0, "
                    "m_DoorMaxGrab: 3.0}",
                    "Tags = {m_InteractTag: \"Interact\", m_InteractItemsTag: \"InteractItem\", "
                    "m_DoorsTag: \"Door\"}",
                    "onDoorGrab = []"));
}

} // namespace
} // namespace lantern
