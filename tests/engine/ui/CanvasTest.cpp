/*
 * Checks how a canvas turns screen pixels into its own units and lays out the elements under it.
 * The tests build canvases through test::UiScene, by hand or from scene data, then read the result
 * back as sizeDelta in canvas units and as screenRect in pixels. Expected numbers rest on an 800 x
 * 600 screen unless a test sets another size. A canvas is fitted when it becomes active and again
 * in the frame after a screen change, so the tests that fill in referenceResolution do it on an
 * inactive object.
 */
#include "engine/ui/Canvas.h"

#include "engine/app/Screen.h"
#include "engine/core/Log.h"
#include "engine/files/Project.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lantern;

namespace {

// Compares within a thousandth of a unit, since scaling and anchoring leave float rounding behind.
// The text in what tells which element or case failed.
void expectRect(const UiRect& actual, const UiRect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

} // namespace

TEST(Canvas, FitsTheScreenInCanvasUnits) {
    test::UiScene ui;
    Canvas* canvas = ui.canvas("Canvas", 0, 2.0f);
    auto* rect = canvas->gameObject().getComponent<RectTransform>();
    ASSERT_TRUE(rect) << "added when missing";
    // 800 x 600 pixels at scale 2 are 400 x 300 units. With the pivot in the middle, the canvas's
    // own rectangle starts at (-200, -150).
    EXPECT_EQ(rect->sizeDelta, Vec2(400, 300));
    EXPECT_EQ(rect->rect(), (UiRect{-200, -150, 400, 300}));
    // The transform sits at the middle of the screen in pixels and carries the scale, so children
    // can be placed in canvas units.
    EXPECT_EQ(canvas->transform().position(), Vec3(400, 300, 0));
    EXPECT_EQ(canvas->transform().localScale(), Vec3(2.0f));
    expectRect(rect->screenRect(), {0, 0, 800, 600}, "canvas");
    EXPECT_EQ(canvas->conversionCamera(), nullptr);

    // The leaf is two levels down, so the lookup has to climb past the panel. An object under no
    // canvas gives null.
    GameObject& leaf = ui.element(*ui.element(*canvas, "Panel", {}), "Leaf", {})->gameObject();
    EXPECT_EQ(Canvas::of(leaf), canvas);
    EXPECT_EQ(Canvas::of(*ui.world().createObject("Elsewhere")), nullptr);

    for (float bad : {0.0f, -1.0f, NAN, INFINITY}) {
        // Cleared on each pass, so the count below is one warning for this bad value and not a
        // running total.
        ui.log.clear();
        Canvas* wrong = ui.canvas("Wrong", 0, bad);
        EXPECT_EQ(wrong->scaleFactor, 1.0f) << bad;
        // The fallback scale of 1 makes canvas units equal to pixels, hence the full 800 x 600.
        EXPECT_EQ(wrong->gameObject().getComponent<RectTransform>()->sizeDelta, Vec2(800, 600)) << bad;
        ASSERT_EQ(ui.log.texts(LogLevel::Warning).size(), 1u) << bad;
        EXPECT_NE(ui.log.texts(LogLevel::Warning)[0].find("Canvas on 'Wrong': scaleFactor"),
                  std::string::npos);
    }
}

// With a reference resolution the canvas keeps that whole area on screen at every shape: the
// scale is the smaller of the two ratios, so a 16:9 layout gains room at the sides of a wider
// screen and above and below on a tall one, and a corner element stays in its corner.
TEST(Canvas, AReferenceResolutionScalesTheCanvasWithTheScreen) {
    // The screen size in pixels, then the scale expected for it and the canvas size in units,
    // which is the screen size divided by that scale.
    struct Case {
        int width, height;
        float scale;
        Vec2 units;
    };
    // On 1080 x 2340 the ratios are 1080 / 1920 = 0.5625 and 2340 / 1080 = 2.17. The smaller wins,
    // so the canvas is 1920 wide and 2340 / 0.5625 = 4160 high.
    const Case cases[] = {{1920, 1080, 1.0f, {1920, 1080}},
                          {1280, 720, 2.0f / 3.0f, {1920, 1080}},
                          {2340, 1080, 1.0f, {2340, 1080}},
                          {1080, 2340, 0.5625f, {1920, 4160}},
                          {1024, 768, 1024.0f / 1920.0f, {1920, 1440}}};
    for (const Case& c : cases) {
        test::UiScene ui;
        ui.engine.screen().setSize(c.width, c.height);
        GameObject* o = ui.world().createObject("Canvas");
        // Held inactive until the reference resolution is in place. No frame runs before the
        // checks, so activation itself must do the fitting.
        o->setActive(false);
        auto* canvas = o->addComponent<Canvas>();
        canvas->referenceResolution = Vec2(1920, 1080);
        o->setActive(true);
        RectTransform* corner =
            ui.element(*canvas, "Corner", {{1, 1}, {1, 1}, {200, 100}, {-10, -10}, {1, 1}});
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_NEAR(canvas->scaleFactor, c.scale, 1e-5f) << what;
        const Vec2 units = o->getComponent<RectTransform>()->sizeDelta;
        EXPECT_NEAR(units.x, c.units.x, 0.1f) << what;
        EXPECT_NEAR(units.y, c.units.y, 0.1f) << what;
        const UiRect r = corner->screenRect();
        // The 10-unit inset shrinks with the canvas: at 1280 x 720 it is 6.67 pixels, which puts
        // the right edge at 1273.33.
        EXPECT_NEAR(r.x + r.width, c.width - 10 * c.scale, 0.01f) << what;
        EXPECT_NEAR(r.y + r.height, c.height - 10 * c.scale, 0.01f) << what;
        EXPECT_TRUE(ui.log.texts(LogLevel::Warning).empty()) << what;
    }
    test::UiScene ui;
    GameObject* o = ui.world().createObject("Bad");
    o->setActive(false);
    auto* canvas = o->addComponent<Canvas>();
    // One negative side is enough to refuse the whole reference resolution. The scale stays 1 and
    // the warning quotes both numbers.
    canvas->referenceResolution = Vec2(-1, 1080);
    o->setActive(true);
    EXPECT_EQ(canvas->scaleFactor, 1.0f);
    ASSERT_EQ(ui.log.texts(LogLevel::Warning).size(), 1u);
    EXPECT_NE(ui.log.texts(LogLevel::Warning)[0].find("referenceResolution (-1.0, 1080.0)"),
              std::string::npos)
        << ui.log.texts(LogLevel::Warning)[0];
}

// A device turned on its side swaps the screen's width and height: at the next frame every
// element is laid out again from its anchors, and a position set in code is kept.
TEST(Canvas, AScreenRotationLaysTheTreeOutAgain) {
    test::UiScene ui;
    Canvas* canvas = ui.canvas("Canvas");
    RectTransform* panel = ui.element(*canvas, "Panel", test::UiScene::stretched({10, 10}));
    RectTransform* centred = ui.element(*panel, "Centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}});
    RectTransform* corner = ui.element(*canvas, "Corner", {{1, 1}, {1, 1}, {100, 40}, {-10, -10}, {1, 1}});
    // Moved through the transform, not through setAnchoredPosition, so the new layout has to pick
    // the offset up from there: (-10, -10) becomes (-15, -15).
    corner->transform().setLocalPosition(corner->transform().localPosition() + Vec3(-5, -5, 0));
    GameObject* hidden = &ui.canvas("Hidden")->gameObject();
    RectTransform* hiddenPanel = ui.element(*hidden, "Panel", test::UiScene::stretched());
    hidden->setActive(false);
    ui.run(1);

    // Setting the size alone is not checked for any effect; the new layout is expected after the
    // frame that follows.
    ui.engine.screen().setSize(600, 800);
    ui.run(1);
    expectRect(panel->screenRect(), {10, 10, 580, 780}, "stretched");
    expectRect(centred->screenRect(), {250, 375, 100, 50}, "centred");
    EXPECT_EQ(corner->anchoredPosition(), Vec2(-15, -15));
    // The top-right pivot lies 15 in from the corner of the 600 x 800 screen, at (585, 785).
    // Taking off the 100 x 40 size gives (485, 745).
    expectRect(corner->screenRect(), {485, 745, 100, 40}, "moved in code");

    // A canvas that was inactive through the change fits when it is back.
    hidden->setActive(true);
    // No frame runs after the activation, so the rectangle is right only if the canvas refits at
    // that moment.
    expectRect(hiddenPanel->screenRect(), {0, 0, 600, 800}, "back");
}

TEST(Canvas, ASceneLaysOutItsCanvasAndReadsTheUiFields) {
    test::TempFolder folder;
    folder.write("project.json", R"({"scenes": ["Menu"]})");
    folder.write("scenes/Menu.json", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"scaleFactor": 2, "sortingOrder": 3}}],
         "children": [
           {"name": "Bar", "components": [
              {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                   "sizeDelta": [0, 40], "anchoredPosition": [0, -5]}},
              {"type": "Image", "fields": {"raycastTarget": false}},
              {"type": "Text", "fields": {"text": "Title"}}]}]}]})");
    std::vector<Problem> problems;
    auto project = Project::open(folder.path(), problems);
    ASSERT_TRUE(project);
    test::UiScene ui;
    // The project goes to the engine before the load; index 0 is Menu, the single entry in its
    // scene list.
    project->apply(ui.engine);
    ASSERT_TRUE(ui.engine.scenes().loadNow(0));
    GameObject* bar = ui.world().find("Canvas/Bar");
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->getComponent<Canvas>() == nullptr && Canvas::of(*bar));
    EXPECT_EQ(Canvas::of(*bar)->sortingOrder, 3);
    // The data turns raycastTarget off for the Image alone. The Text on the same object leaves the
    // field out and keeps its default of true.
    EXPECT_FALSE(bar->getComponent<Image>()->raycastTarget);
    EXPECT_TRUE(bar->getComponent<Text>()->raycastTarget);
    // 400 x 300 canvas units: a 40-unit bar 5 units below the top, twice that in pixels.
    expectRect(bar->getComponent<RectTransform>()->screenRect(), {0, 510, 800, 80}, "bar");
    EXPECT_EQ(ui.log.count(LogLevel::Error), 0u);
    EXPECT_EQ(ui.log.count(LogLevel::Warning), 0u);
}
