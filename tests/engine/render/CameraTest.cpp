/*
 * Compares a camera's rays, projected points and matrices with values worked out by hand in camera
 * space, then carried into the world by the rig's rotation and position. The expected numbers rest
 * on a vertical field of view of 60 degrees, a near plane at 0.3, a far plane at 1000 and a 1920 x
 * 1080 screen, unless a test sets others. Tests that count warnings or change the screen case by
 * case build a new engine for each case, so nothing carries over. The last test covers which of
 * several tagged cameras is picked as the main one.
 */
#include "engine/render/Camera.h"

#include "engine/app/Screen.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace lantern;

namespace {

// Checks the axes apart, so a failure shows which one is off. A NaN fails too, as it is within no
// tolerance.
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Says nothing of where the ray points; it serves inputs for which a finite origin and a unit
// direction are all that is asked.
void expectUsableRay(const Ray& ray) {
    EXPECT_TRUE(isFinite(ray.origin));
    EXPECT_TRUE(isFinite(ray.direction));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
}

// A camera turned and moved off the origin, so that a mix-up of local and world space shows.
class CameraTest : public testing::Test {
protected:
    CameraTest() {
        object = t.world().createObject("Rig");
        object->transform().setPosition({1.0f, 2.0f, 3.0f});
        object->transform().setEulerAngles({10.0f, 90.0f, 0.0f});
        camera = object->addComponent<Camera>();
    }
    // Turns but does not move: right for directions as it is, while a point also needs the rig's
    // position (1, 2, 3) added.
    Vec3 toWorld(const Vec3& local) const { return object->transform().rotation() * local; }

    test::TestEngine t;
    GameObject* object = nullptr;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, RaysStartOnTheNearPlaneThroughCentreAndCorners) {
    EXPECT_FLOAT_EQ(camera->aspect(), 1920.0f / 1080.0f);
    // Half of the 60 degree field of view: at distance 1 the view reaches about 0.577 up and down,
    // and 0.577 * 1.778 = 1.026 to either side.
    const float tanHalf = std::tan(glm::radians(30.0f));
    const float aspect = camera->aspect();
    struct Case {
        Vec2 viewport;
        Vec3 through; // camera space, on the plane z = 1
    };
    // Viewport y grows upwards: (0, 0) is the bottom left corner, (1, 1) the top right.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.0f, 0.0f, 1.0f}},
        {{0.0f, 0.0f}, {-tanHalf * aspect, -tanHalf, 1.0f}},
        {{1.0f, 1.0f}, {tanHalf * aspect, tanHalf, 1.0f}},
        {{1.0f, 0.0f}, {tanHalf * aspect, -tanHalf, 1.0f}},
        {{0.0f, 1.0f}, {-tanHalf * aspect, tanHalf, 1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewport.x << ", " << c.viewport.y);
        const Ray ray = camera->viewportPointToRay(c.viewport);
        expectUsableRay(ray);
        expectNear(ray.direction, toWorld(glm::normalize(c.through)));
        // A ray starts on the near plane, not at the camera. Scaling a point at z = 1 by 0.3 puts
        // it there: the top right corner (1.026, 0.577, 1) becomes (0.308, 0.173, 0.3).
        expectNear(ray.origin, Vec3(1.0f, 2.0f, 3.0f) + toWorld(c.through * 0.3f));
        // Screen pixels reach the same ray.
        const Ray fromPixels = camera->screenPointToRay(c.viewport * Vec2(1920.0f, 1080.0f));
        expectNear(fromPixels.origin, ray.origin);
        expectNear(fromPixels.direction, ray.direction);
    }
    expectNear(camera->viewportPointToRay({0.5f, 0.5f}).direction, object->transform().forward());
}

TEST_F(CameraTest, WorldToScreenAndBackAgree) {
    // Gives an aspect of 4:3, so a value kept from the 16:9 screen would show.
    t.engine.screen().setSize(800, 600);
    // The last point lies close to the left edge: 30 / 40 = 0.75 against a half width of 0.770
    // gives a viewport x of about 0.013, or 10 pixels.
    const Vec3 points[] = {toWorld({0.0f, 0.0f, 5.0f}) + Vec3(1, 2, 3),
                           toWorld({2.0f, -1.0f, 10.0f}) + Vec3(1, 2, 3),
                           toWorld({-30.0f, 12.0f, 40.0f}) + Vec3(1, 2, 3)};
    for (const Vec3& world : points) {
        const Vec3 screen = camera->worldToScreenPoint(world);
        const Vec3 viewport = camera->worldToViewportPoint(world);
        EXPECT_NEAR(screen.x, viewport.x * 800.0f, 1e-2f);
        EXPECT_NEAR(screen.y, viewport.y * 600.0f, 1e-2f);
        // z is the distance along the camera's forward.
        EXPECT_NEAR(screen.z, glm::dot(world - Vec3(1, 2, 3), object->transform().forward()), 1e-3f);
        const Ray ray = camera->screenPointToRay({screen.x, screen.y});
        // Measured from the ray's own origin on the near plane, which lies on the line from the
        // camera to the point.
        expectNear(ray.direction, glm::normalize(world - ray.origin), 1e-4f);
    }
    expectNear(camera->worldToViewportPoint(toWorld({0.0f, 0.0f, 7.0f}) + Vec3(1, 2, 3)), {0.5f, 0.5f, 7.0f});
    // A point behind the camera is told by its negative z.
    EXPECT_LT(camera->worldToViewportPoint(toWorld({0.0f, 0.0f, -4.0f}) + Vec3(1, 2, 3)).z, 0.0f);
    // On the camera's own plane: finite, never a division by zero.
    EXPECT_TRUE(isFinite(camera->worldToViewportPoint(toWorld({1.0f, 0.0f, 0.0f}) + Vec3(1, 2, 3))));
}

TEST_F(CameraTest, MatricesFollowTheEngineAxes) {
    camera->setAspect(2.0f);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    const Vec3 ahead = Vec3(1, 2, 3) + toWorld({0.0f, 0.0f, 5.0f});
    const Vec4 local = camera->worldToCameraMatrix() * Vec4(ahead, 1.0f);
    // Camera space looks along +Z, so a point 5 units ahead has z = +5, not -5 as in the usual
    // OpenGL view space.
    expectNear(Vec3(local), {0.0f, 0.0f, 5.0f});
    const Vec4 right =
        camera->worldToCameraMatrix() * Vec4(Vec3(1, 2, 3) + object->transform().right(), 1.0f);
    expectNear(Vec3(right), {1.0f, 0.0f, 0.0f});

    const Mat4 projection = camera->projectionMatrix();
    // Divides by w, as the graphics hardware does after the vertex stage; the near plane must land
    // on -1 and the far plane on 1.
    auto ndc = [&](const Vec3& cameraSpace) {
        const Vec4 clip = projection * Vec4(cameraSpace, 1.0f);
        return Vec3(clip) / clip.w;
    };
    expectNear(ndc({0.0f, 0.0f, 0.3f}), {0.0f, 0.0f, -1.0f});
    expectNear(ndc({0.0f, 0.0f, 1000.0f}), {0.0f, 0.0f, 1.0f}, 1e-3f);
    const float tanHalf = std::tan(glm::radians(30.0f));
    // The top right corner at depth 10: half the height is 5.77 and, with an aspect of 2, half the
    // width 11.55. The expected z is the same projection's own, so this line checks x and y alone.
    expectNear(ndc({2.0f * tanHalf * 10.0f, tanHalf * 10.0f, 10.0f}), {1.0f, 1.0f, ndc({0, 0, 10.0f}).z});

    camera->setAspect(std::numeric_limits<float>::quiet_NaN());
    camera->setAspect(-1.0f);
    // Both bad values are refused with a warning apiece, and the last good aspect stays in force.
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    EXPECT_EQ(t.log.count(LogLevel::Warning), 2u);
    // Drops the set aspect, so the ratio follows the screen again.
    camera->resetAspect();
    EXPECT_FLOAT_EQ(camera->aspect(), 1920.0f / 1080.0f);
}

TEST_F(CameraTest, MatricesFollowEveryChangeOfFieldPlacementAndScreen) {
    // Each change after a first reading, against a camera made afresh with the same state.
    const struct {
        const char* what;
        std::function<void(Camera&, GameObject&, test::TestEngine&)> change;
    } cases[] = {
        {"field of view", [](Camera& c, GameObject&, test::TestEngine&) { c.fieldOfView = 35.0f; }},
        {"near plane", [](Camera& c, GameObject&, test::TestEngine&) { c.nearClipPlane = 2.0f; }},
        {"far plane", [](Camera& c, GameObject&, test::TestEngine&) { c.farClipPlane = 50.0f; }},
        {"orthographic", [](Camera& c, GameObject&, test::TestEngine&) { c.orthographic = true; }},
        {"aspect", [](Camera& c, GameObject&, test::TestEngine&) { c.setAspect(0.5f); }},
        {"screen size",
         [](Camera&, GameObject&, test::TestEngine& e) { e.engine.screen().setSize(640, 640); }},
        {"position",
         [](Camera&, GameObject& o, test::TestEngine&) {
             o.transform().setPosition({4, 5, 6});
         }},
        {"rotation",
         [](Camera&, GameObject& o, test::TestEngine&) {
             o.transform().setEulerAngles({0, 30, 5});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestEngine e;
        GameObject* o = e.world().createObject("Rig");
        o->transform().setPosition({1.0f, 2.0f, 3.0f});
        auto* cam = o->addComponent<Camera>();
        // Matters to the orthographic case, where this size takes the place of the field of view.
        cam->orthographicSize = 3.0f;
        (void)cam->projectionMatrix();
        (void)cam->worldToCameraMatrix();
        // Both matrices have been read by now, so a result kept from before the change would
        // differ from the fresh camera's.
        c.change(*cam, *o, e);
        GameObject* fresh = e.world().createObject("Fresh");
        fresh->transform().setPosition(o->transform().position());
        fresh->transform().setRotation(o->transform().rotation());
        auto* same = fresh->addComponent<Camera>();
        // Copied after the change, so the new camera has the same state but no earlier reading
        // behind it.
        same->fieldOfView = cam->fieldOfView;
        same->nearClipPlane = cam->nearClipPlane;
        same->farClipPlane = cam->farClipPlane;
        same->orthographic = cam->orthographic;
        same->orthographicSize = cam->orthographicSize;
        same->setAspect(cam->aspect());
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row) {
                EXPECT_NEAR(cam->projectionMatrix()[column][row], same->projectionMatrix()[column][row],
                            1e-5f);
                EXPECT_NEAR(cam->worldToCameraMatrix()[column][row], same->worldToCameraMatrix()[column][row],
                            1e-5f);
            }
    }
}

TEST_F(CameraTest, BadValuesFallBackWithOneWarningNamingObjectAndField) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float fieldOfView, nearClipPlane, farClipPlane;
        const char* warning;
    };
    // One bad field per row, the other two valid. The limits themselves are out of range: 0 and
    // 180 degrees, a near plane at 0, a far plane equal to the near one.
    const Case cases[] = {
        {0.0f, 0.3f, 1000.0f, "Camera on 'Rig': fieldOfView 0.0 is out of range"},
        {180.0f, 0.3f, 1000.0f, "Camera on 'Rig': fieldOfView 180.0 is out of range"},
        {nan, 0.3f, 1000.0f, "Camera on 'Rig': fieldOfView NaN is out of range"},
        {60.0f, 0.0f, 1000.0f, "Camera on 'Rig': nearClipPlane 0.0 is out of range"},
        {60.0f, -1.0f, 1000.0f, "Camera on 'Rig': nearClipPlane -1.0 is out of range"},
        {60.0f, inf, 1000.0f, "Camera on 'Rig': nearClipPlane Infinity is out of range"},
        {60.0f, 0.3f, 0.3f, "Camera on 'Rig': farClipPlane 0.3 is out of range"},
        {60.0f, 0.3f, nan, "Camera on 'Rig': farClipPlane NaN is out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warning);
        // A new log for each row, so that the count below starts from zero.
        test::TestEngine fresh;
        GameObject* o = fresh.world().createObject("Rig");
        auto* cam = o->addComponent<Camera>();
        cam->fieldOfView = c.fieldOfView;
        cam->nearClipPlane = c.nearClipPlane;
        cam->farClipPlane = c.farClipPlane;
        // Three rays, a projected point and the matrix all meet the same bad value, which must
        // still give a single warning.
        for (const Vec2 point : {Vec2(0.5f), Vec2(0.0f), Vec2(1.0f)})
            expectUsableRay(cam->viewportPointToRay(point));
        EXPECT_TRUE(isFinite(cam->worldToViewportPoint({1.0f, 1.0f, 5.0f})));
        const Mat4 projection = cam->projectionMatrix();
        // The sum of a column is finite only if its four parts are: an infinity or NaN carries
        // through, and opposite infinities add up to NaN.
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(std::isfinite(projection[i].x + projection[i].y + projection[i].z + projection[i].w));
        // Reported once, not on every ray.
        ASSERT_EQ(fresh.log.count(LogLevel::Warning), 1u);
        // rfind with position 0 tests for a prefix, so the message may go on after the quoted
        // part.
        EXPECT_EQ(fresh.log.texts(LogLevel::Warning)[0].rfind(c.warning, 0), 0u)
            << fresh.log.texts(LogLevel::Warning)[0];
    }
    // The fallback is the default lens: the same rays as an untouched camera.
    camera->fieldOfView = nan;
    // A second engine, so the reference camera has the same default screen but its own log and
    // world.
    test::TestEngine plain;
    auto* reference = plain.world().createObject("Rig")->addComponent<Camera>();
    reference->transform().setPosition({1.0f, 2.0f, 3.0f});
    reference->transform().setEulerAngles({10.0f, 90.0f, 0.0f});
    expectNear(camera->viewportPointToRay({0.0f, 1.0f}).direction,
               reference->viewportPointToRay({0.0f, 1.0f}).direction);
    // A non-finite point gives the centre ray; a far-off one still a usable ray.
    expectNear(camera->viewportPointToRay({nan, 0.2f}).direction, object->transform().forward());
    expectUsableRay(camera->viewportPointToRay({1e6f, -1e6f}));
    // Close to the largest float, about 3.4e38: merely doubling such a coordinate overflows to
    // infinity, and the ray must come out finite even so.
    expectUsableRay(camera->viewportPointToRay({3e38f, -3e38f}));
}

TEST_F(CameraTest, MainIsTheFirstLiveCameraOnALiveObjectTaggedMainCamera) {
    World& world = t.world();
    EXPECT_EQ(Camera::main(world), nullptr); // the rig is untagged

    // Two tagged cameras, each out for a different reason: here the object is inactive, on the
    // next one the component is disabled.
    GameObject* hidden = world.createObject("Hidden");
    hidden->setTag("MainCamera");
    hidden->addComponent<Camera>();
    hidden->setActive(false);
    GameObject* off = world.createObject("Off");
    off->setTag("MainCamera");
    off->addComponent<Camera>()->setEnabled(false);
    EXPECT_EQ(Camera::main(world), nullptr);

    GameObject* first = world.createObject("First");
    first->setTag("MainCamera");
    // Two cameras on one object, the earlier one disabled: the search must go past it to the
    // second instead of giving up on the object.
    Camera* disabledHere = first->addComponent<Camera>();
    Camera* liveHere = first->addComponent<Camera>();
    disabledHere->setEnabled(false);
    GameObject* second = world.createObject("Second");
    second->setTag("MainCamera");
    Camera* later = second->addComponent<Camera>();
    EXPECT_EQ(Camera::main(world), liveHere);

    first->setActive(false);
    EXPECT_EQ(Camera::main(world), later);
    // Created before the others, so it comes first as soon as it is live, ahead of a camera that
    // was already the main one.
    hidden->setActive(true);
    EXPECT_EQ(Camera::main(world), hidden->getComponent<Camera>());
    world.destroyNow(*hidden);
    EXPECT_EQ(Camera::main(world), later);
    EXPECT_TRUE(t.log.texts(LogLevel::Error).empty());
}

} // namespace
