#include "game/events/Dreamcar01Track.h"

#include "engine/physics/SphereCollider.h"
#include "tests/game/events/ZoneFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace lantern {
namespace {

// The track's box trigger (2 wide) at the origin, eleven checkpoints in a row at x = 10, 20, ...
// 110 and the marker far off; the car is a unit box tagged "Dreamcar01" that drives in from the
// side.
class Dreamcar01TrackTest : public testing::Test {
protected:
    static constexpr Vec3 outside{0.0f, 0.0f, -20.0f};

    Dreamcar01TrackTest() {
        track = f.zone<Dreamcar01Track>("Track");
        box = track->gameObject().getComponent<BoxCollider>();
        marker = f.object("Marker", Vec3(0.0f, 0.0f, 500.0f));
        for (int i = 0; i < Dreamcar01Track::kCheckpoints; ++i) {
            const std::string name = (i < 9 ? "Mark0" : "Mark") + std::to_string(i + 1);
            marks[static_cast<std::size_t>(i)] = f.object(name, checkpoint(i));
        }
        car = f.body("Car", outside, "Dreamcar01");
        f.setField(*track, "TheMarker", Value("Marker"));
        for (int i = 0; i < Dreamcar01Track::kCheckpoints; ++i)
            f.setField(*track, marks[static_cast<std::size_t>(i)]->name(),
                       Value(marks[static_cast<std::size_t>(i)]->name()));
        f.steps(1);
    }

    static Vec3 checkpoint(int index) { return Vec3(10.0f * static_cast<float>(index + 1), 0.0f, 0.0f); }
    Vec3 markerAt() const { return marker->transform().position(); }
    // Drives in, out again, and waits out the pause.
    void pass(GameObject& body) {
        f.moveTo(body, Vec3(0.0f));
        f.moveTo(body, outside, 2);
        f.steps(55);
    }

    test::ZoneFixture f;
    Dreamcar01Track* track = nullptr;
    BoxCollider* box = nullptr;
    GameObject* marker = nullptr;
    std::array<GameObject*, Dreamcar01Track::kCheckpoints> marks{};
    GameObject* car = nullptr;
};

TEST_F(Dreamcar01TrackTest, SixPassesOfTheCarRunTheMarkerRoundTheFirstSixCheckpoints) {
    EXPECT_EQ(markerAt(), checkpoint(0));
    const int expected[] = {1, 2, 3, 4, 5, 0, 1};
    for (int next : expected) {
        pass(*car);
        EXPECT_EQ(track->MarkTracker, next);
        EXPECT_EQ(markerAt(), checkpoint(next));
    }
    EXPECT_EQ(f.problems(), 0);
}

TEST_F(Dreamcar01TrackTest, OnlyTheCarCounts) {
    GameObject* player = f.body("Player", outside, "Player");
    GameObject* van = f.body("Van", outside, "Untagged");
    pass(*player);
    pass(*van);
    EXPECT_EQ(track->MarkTracker, 0);
    EXPECT_TRUE(box->enabled());
    EXPECT_EQ(markerAt(), checkpoint(0));
}

TEST_F(Dreamcar01TrackTest, TwoContactsWithinASecondCountOnce) {
    f.moveTo(*car, Vec3(0.0f));
    EXPECT_EQ(track->MarkTracker, 1);
    EXPECT_FALSE(box->enabled());
    f.moveTo(*car, outside, 2);
    f.moveTo(*car, Vec3(0.0f), 2); // back in after 0.1 s
    EXPECT_EQ(track->MarkTracker, 1);

    // A paused game holds the box off.
    f.moveTo(*car, outside, 2);
    f.engine.time().setTimeScale(0.0f);
    f.steps(200);
    EXPECT_FALSE(box->enabled());
    f.engine.time().setTimeScale(1.0f);

    // One second of game time after the contact the box is on again, and the next pass counts.
    f.steps(43);
    EXPECT_FALSE(box->enabled());
    f.steps(2);
    EXPECT_TRUE(box->enabled());
    pass(*car);
    EXPECT_EQ(track->MarkTracker, 2);
}

TEST_F(Dreamcar01TrackTest, AboveFiveTheTrackCountsOnWithoutWrappingAndOutsideTheListTheMarkerStays) {
    track->MarkTracker = 8;
    f.steps(1);
    EXPECT_EQ(markerAt(), checkpoint(8));
    pass(*car);
    pass(*car);
    EXPECT_EQ(track->MarkTracker, 10);
    EXPECT_EQ(markerAt(), checkpoint(10));
    pass(*car);
    EXPECT_EQ(track->MarkTracker, 11);
    EXPECT_EQ(markerAt(), checkpoint(10)) << "left on Mark11";

    track->MarkTracker = -3;
    f.steps(2);
    EXPECT_EQ(markerAt(), checkpoint(10));
    EXPECT_EQ(f.problems(), 0);
}

TEST_F(Dreamcar01TrackTest, BadDataIsNamedAndTheTrackGoesOn) {
    f.setField(*track, "Mark03", Value(nullptr));
    track->MarkTracker = 2;
    f.steps(3);
    EXPECT_EQ(f.logged(LogLevel::Error, "field 'Mark03' is not set"), 1);
    EXPECT_EQ(markerAt(), checkpoint(0)) << "not moved";
    pass(*car);
    EXPECT_EQ(markerAt(), checkpoint(3));

    // Deactivated during the pause, the track comes back with its box on.
    f.moveTo(*car, Vec3(0.0f));
    EXPECT_FALSE(box->enabled());
    track->gameObject().setActive(false);
    f.moveTo(*car, outside, 2);
    f.steps(60);
    track->gameObject().setActive(true);
    EXPECT_TRUE(box->enabled());
    pass(*car);
    EXPECT_EQ(track->MarkTracker, 5);

    // Destroyed during the pause, with the car inside: nothing is left behind.
    f.moveTo(*car, Vec3(0.0f));
    f.world().destroy(track->gameObject());
    f.steps(60);
    EXPECT_EQ(markerAt(), checkpoint(0));
}

TEST(Dreamcar01TrackSphereTest, WithoutABoxTheTrackAdvancesUnpausedAndSaysSo) {
    test::ZoneFixture f;
    GameObject* o = f.object("Track");
    auto* sphere = o->addComponent<SphereCollider>();
    sphere->setIsTrigger(true);
    auto* track = o->addComponent<Dreamcar01Track>();
    GameObject* car = f.body("Car", Vec3(0.0f, 0.0f, -20.0f), "Dreamcar01");
    f.steps(1);
    for (int i = 0; i < 2; ++i) {
        f.moveTo(*car, Vec3(0.0f));
        f.moveTo(*car, Vec3(0.0f, 0.0f, -20.0f), 2);
    }
    EXPECT_EQ(track->MarkTracker, 2);
    EXPECT_EQ(f.logged(LogLevel::Error, "Dreamcar01Track on 'Track': the object has no BoxCollider"), 1);
}

} // namespace
} // namespace lantern
