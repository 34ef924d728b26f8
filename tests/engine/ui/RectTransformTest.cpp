/*
 * Checks the geometry of UI elements: from anchors, pivot and size to a place on screen, and from
 * a screen point back to an element's own units. Most tests put elements on an 800 x 600 canvas,
 * where the origin of canvas space is the middle of the screen while screen rectangles count from
 * the bottom-left corner. An element's placement is given as lower anchor, upper anchor, size,
 * anchored position and pivot. Between equal anchors the size is the element's own; between spread
 * anchors it is added to the stretch.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lantern;

namespace {

// The thousandth allowed takes up float rounding from the chain of parent transforms.
void expectRect(const UiRect& actual, const UiRect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

void expectNear(const Vec2& actual, const Vec2& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

} // namespace

// On an 800 x 600 screen: where anchors, pivots and sizes put each element, nested ones included.
TEST(RectTransform, AnchorsPivotAndSizePlaceTheElementOnScreen) {
    test::UiScene ui;
    Canvas* canvas = ui.canvas("Canvas");
    Canvas* doubled = ui.canvas("Doubled", 0, 2.0f);
    RectTransform* panel = ui.element(*canvas, "Panel", test::UiScene::stretched({20.0f, 20.0f}));
    // Anchored to the right half of the panel: 20 + 760 / 2 = 400 is its left edge and 380 its
    // width, with the panel's full height.
    RectTransform* right = ui.element(*panel, "Right", {{0.5f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}});
    struct Case {
        RectTransform* rect;
        UiRect screen;
    };
    // Centred shows the sum for a point anchor: 400 + 10 - 50 = 360 and 300 + 20 - 25 = 295.
    // LeftStrip shows a stretched side: a size of -100 on the 600 between its anchors leaves 500,
    // starting at 50.
    const Case cases[] = {
        {ui.element(*canvas, "Full", test::UiScene::stretched()), {0, 0, 800, 600}},
        {panel, {20, 20, 760, 560}},
        {ui.element(*canvas, "Centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}}),
         {360, 295, 100, 50}},
        {ui.element(*canvas, "Corner", {{1, 1}, {1, 1}, {100, 40}, {-10, -10}, {1, 1}}), {690, 550, 100, 40}},
        {ui.element(*canvas, "LeftStrip", {{0, 0}, {0, 1}, {120, -100}, {5, 0}, {0, 0.5f}}),
         {5, 50, 120, 500}},
        {right, {400, 20, 380, 560}},
        {ui.element(*right, "Dot", {{0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}}), {585, 295, 10, 10}},
        // Canvas units are pixels / 2 here.
        {ui.element(*doubled, "Big", {{0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}}), {300, 250, 200, 100}},
        {ui.element(*doubled, "Cover", test::UiScene::stretched()), {0, 0, 800, 600}},
    };
    for (const Case& c : cases)
        expectRect(c.rect->screenRect(), c.screen, c.rect->gameObject().path());

    // The own rectangle has the pivot at the origin.
    expectRect(cases[2].rect->rect(), {-50, -25, 100, 50}, "centred rect");
    // The indices follow the order of the table above, so a new case belongs at its end. With the
    // pivot at the top right, the rectangle lies wholly on the negative side.
    expectRect(cases[3].rect->rect(), {-100, -40, 100, 40}, "corner rect");
    EXPECT_TRUE(ui.log.texts(LogLevel::Warning).empty());
}

// The transform is the element's position: code that moves it is read back as the anchored
// position, which later layouts keep.
TEST(RectTransform, MovingTheTransformInCodeIsTheAnchoredPosition) {
    test::UiScene ui;
    Canvas* canvas = ui.canvas("Canvas");
    RectTransform* corner = ui.element(*canvas, "Corner", {{1, 1}, {1, 1}, {100, 40}, {-10, -10}, {1, 1}});
    EXPECT_EQ(corner->transform().localPosition(), Vec3(390, 290, 0)); // canvas pivot at the origin

    // The anchor is at (400, 300) from the canvas's middle, so a local position of (380, 270)
    // reads back as (-20, -30).
    corner->transform().setLocalPosition({380, 270, 0});
    expectNear(corner->anchoredPosition(), {-20, -30}, "moved");
    corner->setSizeDelta({50, 50});
    expectNear(corner->anchoredPosition(), {-20, -30}, "after a new size");
    // The pivot stays at (780, 570) on screen and the element grows or shrinks away from it: 780 -
    // 50 = 730 and 570 - 50 = 520.
    expectRect(corner->screenRect(), {730, 520, 50, 50}, "after a new size");

    corner->setAnchoredPosition({0, 0});
    expectRect(corner->screenRect(), {750, 550, 50, 50}, "anchored back");
}

TEST(RectTransform, CornersFollowRotationAndScaleAndThePixelRectIsRounded) {
    test::UiScene ui;
    Canvas* canvas = ui.canvas("Canvas");
    RectTransform* turned = ui.element(*canvas, "Turned", {{0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}});
    turned->transform().setLocalEulerAngles({0, 0, 90});
    turned->transform().setLocalScale({2, 2, 1});
    Vec3 corners[4];
    // Expects room for four corners, with the rectangle's own bottom-left first.
    turned->worldCorners(corners);
    // Bottom-left of the unturned rectangle goes to the bottom-right under a quarter turn.
    EXPECT_NEAR(corners[0].x, 450.0f, 1e-3f);
    // Scaled by 2, that corner is at (-100, -50) from the pivot; a quarter turn takes it to (50,
    // -100), which is (450, 200) on screen.
    EXPECT_NEAR(corners[0].y, 200.0f, 1e-3f);
    // The screen rectangle is the upright box around the turned element, so the scaled 200 x 100
    // shows as 100 x 200.
    expectRect(turned->screenRect(), {350, 200, 100, 200}, "turned");

    RectTransform* odd =
        ui.element(*canvas, "Odd", {{0.5f, 0.5f}, {0.5f, 0.5f}, {10.4f, 10.4f}, {0.1f, 0.8f}});
    expectRect(odd->screenRect(), {394.9f, 295.6f, 10.4f, 10.4f}, "exact");
    // The left edge goes from 394.9 to 395, the bottom from 295.6 to 296, and the size from 10.4
    // to 10.
    EXPECT_EQ(odd->pixelAdjustedRect(), (UiRect{395, 296, 10, 10}));
}

TEST(RectTransform, ScreenPointToLocalPointWithoutACamera) {
    test::UiScene ui;
    Canvas* canvas = ui.canvas("Canvas");
    RectTransform* turned = ui.element(*canvas, "Turned", {{0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}});
    turned->transform().setLocalEulerAngles({0, 0, 90});
    turned->transform().setLocalScale({2, 2, 1});
    // 10 pixels up the screen is 10 / 2 along the element's own x under the quarter turn.
    const auto local = ui::screenPointToLocalPointInRectangle(*turned, {400, 310}, nullptr);
    ASSERT_TRUE(local);
    expectNear(*local, {5, 0}, "turned");
    // (40, 90) pixels off the centre is (45, -20) of its own units: inside; (60, 0) is (0, -30): not.
    EXPECT_TRUE(ui::rectangleContainsScreenPoint(*turned, {440, 390}, nullptr));
    EXPECT_FALSE(ui::rectangleContainsScreenPoint(*turned, {460, 300}, nullptr));

    // Without a camera, world x and y already are pixels and z is dropped.
    EXPECT_EQ(ui::worldToScreenPoint(nullptr, {1, 2, 3}), Vec2(1, 2));
    // Seen edge on, the rectangle meets no screen point.
    turned->transform().setLocalEulerAngles({0, 90, 0});
    // Edge on, the conversion gives an empty result instead of a point, and the containment test
    // answers false.
    EXPECT_FALSE(ui::screenPointToLocalPointInRectangle(*turned, {400, 300}, nullptr));
    EXPECT_FALSE(ui::rectangleContainsScreenPoint(*turned, {400, 300}, nullptr));
}

TEST(RectTransform, ScreenPointToLocalPointThroughACamera) {
    test::UiScene ui;
    auto* camera = ui.world().createObject("Camera")->addComponent<Camera>(); // at the origin, along +Z
    GameObject* board = ui.world().createObject("Board");
    board->transform().setPosition({0, 0, 10});
    // This rectangle hangs in the world under no canvas. Its 4 x 4 size is in world units, so it
    // reaches 2 to each side of the board's position.
    auto* rect = board->addComponent<RectTransform>();
    rect->setSizeDelta({4, 4});

    const Vec2 screen = ui::worldToScreenPoint(camera, {1.0f, 0.5f, 10.0f});
    EXPECT_EQ(screen, Vec2(camera->worldToScreenPoint({1.0f, 0.5f, 10.0f})));
    auto local = ui::screenPointToLocalPointInRectangle(*rect, screen, camera);
    ASSERT_TRUE(local);
    expectNear(*local, {1.0f, 0.5f}, "facing the camera");
    EXPECT_TRUE(ui::rectangleContainsScreenPoint(*rect, screen, camera));
    // World x = 3 is beyond the half width of 2, though still in the rectangle's plane.
    EXPECT_FALSE(ui::rectangleContainsScreenPoint(*rect, ui::worldToScreenPoint(camera, {3, 0, 10}), camera));

    // Turned around, its own x runs the other way.
    board->transform().setEulerAngles({0, 180, 0});
    local = ui::screenPointToLocalPointInRectangle(*rect, screen, camera);
    ASSERT_TRUE(local);
    // The same screen point still meets the board at world (1, 0.5); the half turn about y flips
    // the sign of x and leaves y alone.
    expectNear(*local, {-1.0f, 0.5f}, "turned around");

    // Behind the camera, and edge on to the ray, there is no point.
    board->transform().setPositionAndRotation({0, 0, -10}, identityRotation());
    // The ray through the middle of the screen runs along +Z and cannot reach a board at z = -10.
    EXPECT_FALSE(ui::screenPointToLocalPointInRectangle(*rect, {400, 300}, camera));
    board->transform().setPositionAndRotation({0, 0, 10}, eulerToRotation({0, 90, 0}));
    EXPECT_FALSE(ui::screenPointToLocalPointInRectangle(*rect, {400, 300}, camera));
}

TEST(RectTransform, ANonFiniteValueIsReportedAndTheDefaultUsed) {
    test::UiScene ui;
    Canvas* canvas = ui.canvas("Canvas");
    RectTransform* bad = ui.element(*canvas, "Bad", {{0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}});
    // Written straight to the fields, with no setter in between, so it is applyLayout that has to
    // find the bad values.
    bad->sizeDelta = {NAN, 5.0f};
    bad->pivot = {0.0f, INFINITY};
    bad->applyLayout();
    // One bad component replaces the whole pair: the 5 is lost with the NaN, and so is the pivot's
    // valid 0.
    EXPECT_EQ(bad->sizeDelta, Vec2(100.0f));
    EXPECT_EQ(bad->pivot, Vec2(0.5f));
    const auto warnings = ui.log.texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    // The index relies on pivot being checked before sizeDelta.
    EXPECT_NE(warnings[0].find("RectTransform on 'Canvas/Bad': pivot"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("RectTransform on 'Canvas/Bad': sizeDelta"), std::string::npos) << warnings[1];
    expectRect(bad->screenRect(), {350, 250, 100, 100}, "defaults");

    // The setter does its own check, so no applyLayout call is needed; its warning is the third,
    // after the two above.
    bad->setAnchoredPosition({NAN, 0.0f});
    EXPECT_EQ(bad->anchoredPosition(), Vec2(0.0f));
    EXPECT_EQ(ui.log.texts(LogLevel::Warning).size(), 3u);
}
