#include "game/events/MissionWaypoint.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace lantern {
namespace {

// A main camera at the origin looking along +Z, the player (carrying the waypoint) beside it and
// facing the same way, and a 100x100 marker image with a distance label on a screen-space canvas.
struct WaypointScene : test::UiScene {
    GameObject* player = nullptr;
    GameObject* goal = nullptr;
    Camera* camera = nullptr;
    Image* marker = nullptr;
    Text* label = nullptr;
    MissionWaypoint* waypoint = nullptr;

    explicit WaypointScene(int width = 1920, int height = 1080) : UiScene(width, height) {
        registerGameTypes(engine.types());
        GameObject* eye = world().createObject("Camera");
        eye->setTag("MainCamera");
        camera = eye->addComponent<Camera>();
        Canvas* hud = canvas("HUD");
        marker = element(*hud, "Marker", {})->gameObject().getComponent<Image>();
        label = element(*hud, "Meter", {}, false)->gameObject().addComponent<Text>();
        goal = world().createObject("Goal");
        player = world().createObject("Player");
        waypoint = player->addComponent<MissionWaypoint>();
        waypoint->img = Ref<Image>(marker);
        waypoint->target = Ref<GameObject>(goal);
        waypoint->meter = Ref<Text>(label);
    }

    Vec3 markerAt(const Vec3& goalPosition) {
        goal->transform().setPosition(goalPosition);
        run(1);
        return marker->transform().position();
    }
    int logged(LogLevel level, std::string_view fragment) const {
        return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(), [&](const LogLine& l) {
            return l.level == level && l.text.find(fragment) != std::string::npos;
        }));
    }
    int problems() const { return logged(LogLevel::Warning, "") + logged(LogLevel::Error, ""); }
};

TEST(MissionWaypointTest, AVisibleTargetGetsTheMarkerOverItsRaisedPointAndTheDistanceInWholeMetres) {
    WaypointScene s;
    s.waypoint->offset = Vec3(0.0f, 2.0f, 0.0f);
    const Vec3 goal(3.0f, 0.0f, 37.9f);
    const Vec3 at = s.markerAt(goal);

    const Vec3 projected = s.camera->worldToScreenPoint(goal + Vec3(0.0f, 2.0f, 0.0f));
    EXPECT_FLOAT_EQ(at.x, projected.x);
    EXPECT_FLOAT_EQ(at.y, projected.y);
    EXPECT_GT(at.y, 540.0f) << "the offset lifts the marker";
    EXPECT_EQ(at.z, 0.0f);
    // 38.02 units from the player (the offset does not count): the fraction is dropped.
    EXPECT_EQ(s.label->text, "38m");
    s.goal->transform().setPosition(Vec3(0.0f, 0.0f, 37.9f));
    s.run(1);
    EXPECT_EQ(s.label->text, "37m");
    s.goal->transform().setPosition(Vec3(0.0f, 0.0f, 0.4f));
    s.run(1);
    EXPECT_EQ(s.label->text, "0m");
    EXPECT_EQ(s.problems(), 0);
}

TEST(MissionWaypointTest, TheMarkerStaysWhollyOnScreen) {
    // A 100x100 marker on 1920x1080 keeps its centre in [50, 1870] x [50, 1030].
    struct Case {
        const char* where;
        Vec3 goal;
        float x; // NAN: not clamped on that axis
        float y;
    };
    const Case cases[] = {
        {"far above", {0.0f, 1000.0f, 10.0f}, NAN, 1030.0f},
        {"far below", {0.0f, -1000.0f, 10.0f}, NAN, 50.0f},
        {"far right", {1000.0f, 0.0f, 10.0f}, 1870.0f, NAN},
        {"far left", {-1000.0f, 0.0f, 10.0f}, 50.0f, NAN},
        {"up and right", {1000.0f, 1000.0f, 1.0f}, 1870.0f, 1030.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        WaypointScene s;
        const Vec3 at = s.markerAt(c.goal);
        const Vec3 projected = s.camera->worldToScreenPoint(c.goal);
        EXPECT_FLOAT_EQ(at.x, std::isnan(c.x) ? projected.x : c.x);
        EXPECT_FLOAT_EQ(at.y, std::isnan(c.y) ? projected.y : c.y);
    }
}

TEST(MissionWaypointTest, ATargetBehindSticksToTheEdgeOnTheSideToTurnTo) {
    WaypointScene s;
    // Behind and to the right projects mirrored to the left half: the marker goes to the right.
    Vec3 at = s.markerAt({1.0f, 0.0f, -10.0f});
    EXPECT_FLOAT_EQ(at.x, 1870.0f);
    EXPECT_FLOAT_EQ(at.y, 540.0f) << "height is only clamped";
    at = s.markerAt({-1.0f, 0.0f, -10.0f});
    EXPECT_FLOAT_EQ(at.x, 50.0f);
    at = s.markerAt({-1.0f, 1000.0f, -10.0f});
    EXPECT_FLOAT_EQ(at.x, 50.0f);
    EXPECT_GE(at.y, 50.0f);
    EXPECT_LE(at.y, 1030.0f);

    // The behind test is the player's, not the camera's: turned round, the player has this
    // target (ahead of the camera) behind him.
    s.player->transform().setEulerAngles({0.0f, 180.0f, 0.0f});
    at = s.markerAt({-1.0f, 0.0f, 10.0f});
    EXPECT_FLOAT_EQ(at.x, 1870.0f);
    EXPECT_EQ(s.label->text, "10m");
}

TEST(MissionWaypointTest, TheScreenCentreForTheBehindTestIsHalfTheWidthInWholePixels) {
    // 1081 pixels wide: the centre line is 540, not 540.5, so a point projected at 540.25 counts
    // as right of it.
    WaypointScene s(1081, 1080);
    const Vec3 goal(0.0027f, 0.0f, -10.0f);
    const float projectedX = s.camera->worldToScreenPoint(goal).x;
    ASSERT_GE(projectedX, 540.0f);
    ASSERT_LT(projectedX, 540.5f);
    EXPECT_FLOAT_EQ(s.markerAt(goal).x, 50.0f);
}

TEST(MissionWaypointTest, MissingPiecesAreNamedOnceAndTheRestGoesOn) {
    {
        WaypointScene s;
        s.waypoint->meter = Ref<Text>();
        s.label->text = "old";
        const Vec3 at = s.markerAt({0.0f, 0.0f, 10.0f});
        EXPECT_FLOAT_EQ(at.x, 960.0f) << "the marker is placed without a label";
        s.run(3);
        EXPECT_EQ(s.logged(LogLevel::Error, "field 'meter' is not set"), 1);
        EXPECT_EQ(s.label->text, "old");
    }
    {
        WaypointScene s;
        s.world().destroyNow(*s.goal);
        s.run(3);
        EXPECT_EQ(s.logged(LogLevel::Error, "field 'target' is destroyed"), 1);
        EXPECT_EQ(s.label->text, "");
    }
    {
        WaypointScene s;
        s.camera->gameObject().setTag("Untagged");
        s.run(3);
        EXPECT_EQ(s.logged(LogLevel::Error, "there is no main camera"), 1);
        s.camera->gameObject().setTag("MainCamera");
        EXPECT_FLOAT_EQ(s.markerAt({0.0f, 0.0f, 10.0f}).x, 960.0f);
    }
    {
        WaypointScene s;
        const Vec3 before = s.markerAt({0.0f, 0.0f, 10.0f});
        s.waypoint->offset = Vec3(NAN, 0.0f, 0.0f);
        s.run(3);
        EXPECT_EQ(s.logged(LogLevel::Error, "not a finite number"), 1);
        EXPECT_EQ(s.marker->transform().position(), before);
        EXPECT_EQ(s.label->text, "10m") << "the distance does not use the offset";
    }
}

} // namespace
} // namespace lantern
