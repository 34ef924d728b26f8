// The inspector drawn offscreen over a frame: its panels on the demo, a field edited by pointer
// and keyboard through the field editor, and the frame's phases timed on a given clock.
#include "player/inspector/Inspector.h"
#include "engine/app/Screen.h"
#include "engine/render/Light.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "player/HeadlessRun.h"
#include "player/ScriptedSession.h"
#include "player/render/FrameRenderer.h"
#include "player/render/Screenshot.h"
#include "player/render/gl/ReadPixels.h"
#include "tests/player/render/OffscreenTarget.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace lantern;

namespace {

const std::filesystem::path kDemo = std::filesystem::path(LANTERN_SOURCE_DIR) / "demo";

// Whether a pixel is light enough to be a panel's text (panels are near black, text near white).
bool textPixel(const test::OffscreenTarget& target, int x, int y) {
    return target.luminance(x, y) > 150;
}

int textPixelsIn(const test::OffscreenTarget& target, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            count += textPixel(target, x, y) ? 1 : 0;
    return count;
}

// A pointer press and release at a point, a draw for each, as the window delivers a click.
void click(Inspector& inspector, float x, float y, int width, int height) {
    inspector.pointer(x, y, false);
    inspector.draw(width, height, 1.0 / 60.0);
    inspector.pointer(x, y, true);
    inspector.draw(width, height, 1.0 / 60.0);
    inspector.pointer(x, y, false);
    inspector.draw(width, height, 1.0 / 60.0);
}

} // namespace

// Open on the demo's main menu with an object selected: the scene tree lists the menu's objects,
// the object panel its components, and the panels are drawn over the game's frame, which shows
// beside them.
TEST(Inspector, OpensOverTheDemoWithItsTreeAndTheSelectedObject) {
    constexpr int kWidth = 960;
    constexpr int kHeight = 540;
    test::OffscreenTarget target(kWidth, kHeight);
    ASSERT_TRUE(target.ready());
    test::TempFolder dir;
    std::ostringstream out;
    std::ostringstream err;
    RunOptions options{kDemo, {}, 10, 1.0 / 60.0, 0, dir.path() / "store.db"};
    auto run = ScriptedSession::open(options, out, err);
    ASSERT_TRUE(run) << err.str();
    Engine& engine = run->engine();
    engine.screen().setSize(kWidth, kHeight);
    std::string error;
    auto view = FrameRenderer::create(engine, error);
    ASSERT_TRUE(view) << error;
    auto inspector = Inspector::create(engine, error);
    ASSERT_TRUE(inspector) << error;
    inspector->setVisible(true);
    ASSERT_TRUE(run->session().start());
    for (int frame = 1; frame <= 3; ++frame)
        engine.frame(1.0 / 60.0);
    inspector->select(engine.world().findByPath("Menu"));
    ASSERT_NE(inspector->selected(), nullptr);

    view->draw(target.id(), kWidth, kHeight);
    target.bind();
    inspector->draw(kWidth, kHeight, 1.0 / 60.0);
    target.read();
    std::vector<std::uint8_t> pixels = readPixels(kWidth, kHeight);
    ASSERT_TRUE(writePng(dir.path() / "inspector.png", kWidth, kHeight, pixels, error)) << error;

    // The scene tree (top left, 260 x 360) holds names; below its last line it is panel only.
    EXPECT_GT(textPixelsIn(target, 20, 30, 260, 140), 200);
    EXPECT_LT(target.luminance(140, 340), 40);
    // The object panel (top right) names the object and shows its component's fields.
    EXPECT_GT(textPixelsIn(target, kWidth - 410, 30, kWidth - 20, 200), 200);
    // Every field has its editor and every run-time state its text.
    int editors = 0;
    std::size_t states = 0;
    std::size_t statesShown = 0;
    for (const auto& component : inspector->selected()->components()) {
        for (const FieldInfo& field : component->type().fields)
            editors += inspector->fieldBox(component->type().name + "." + field.name) ? 1 : 0;
        for (const FieldInfo& state : component->type().state) {
            ++states;
            statesShown += inspector->fieldBox(component->type().name + "." + state.name) ? 1 : 0;
        }
    }
    EXPECT_GT(editors, 3);
    EXPECT_EQ(statesShown, states);
    // The frame graph's panel at the bottom right has its coloured bars of the frames drawn.
    EXPECT_EQ(inspector->times().count(), 3);
    // Between the panels the game's own frame shows through untouched: the menu's first button.
    EXPECT_GT(textPixelsIn(target, kWidth / 2 - 60, 120, kWidth / 2 + 60, 200), 100);
}

// A click into a field's editor, typed text and a click elsewhere set the field through the field
// editor; text that does not fit the field is refused with the field named and leaves it.
TEST(Inspector, EditsAFieldWithThePointerAndTheKeyboard) {
    constexpr int kWidth = 800;
    constexpr int kHeight = 600;
    test::OffscreenTarget target(kWidth, kHeight);
    ASSERT_TRUE(target.ready());
    test::TestEngine t;
    auto* light = t.world().createObject("Lamp")->addComponent<Light>();
    t.run(1);
    std::string error;
    auto inspector = Inspector::create(t.engine, error);
    ASSERT_TRUE(inspector) << error;
    inspector->setVisible(true);
    inspector->select(&light->gameObject());
    target.bind();
    inspector->draw(kWidth, kHeight, 1.0 / 60.0);
    const std::optional<PixelBox> box = inspector->fieldBox("Light.intensity");
    ASSERT_TRUE(box);

    const auto edit = [&](std::string_view text) {
        click(*inspector, box->x + box->width / 2, box->y + box->height / 2, kWidth, kHeight);
        inspector->typeText(text);
        inspector->draw(kWidth, kHeight, 1.0 / 60.0);
        click(*inspector, kWidth / 2.0f, kHeight / 2.0f, kWidth, kHeight); // outside every panel
    };
    edit("2.5");
    EXPECT_FLOAT_EQ(light->intensity, 2.5f);
    EXPECT_TRUE(t.log.texts(LogLevel::Error).empty());

    edit("bright");
    EXPECT_FLOAT_EQ(light->intensity, 2.5f);
    const std::vector<std::string> errors = t.log.texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("intensity"), std::string::npos) << errors[0];
}

// Each phase's time is the clock's advance between the engine's marks; the player's drawing adds
// to the frame's rendering.
TEST(Inspector, FrameTimesSplitAFrameByItsPhases) {
    double now = 0.0;
    FrameTimes times([&now] { return now; });
    const std::vector<std::pair<FramePhase, double>> marks{
        {FramePhase::Input, 0.001},     {FramePhase::Physics, 0.004},   {FramePhase::Ticks, 0.002},
        {FramePhase::Routines, 0.0005}, {FramePhase::Rendering, 0.003}, {FramePhase::EndOfFrame, 0.0001}};
    for (const auto& [phase, seconds] : marks) {
        times.mark(phase);
        now += seconds;
    }
    times.mark(FramePhase::Done);
    times.addDrawing(0.005);
    ASSERT_EQ(times.count(), 1);
    const FrameTimes::Frame& frame = times.frame(0);
    EXPECT_NEAR(frame.milliseconds[1], 4.0f, 1e-4f);
    EXPECT_NEAR(frame.milliseconds[4], 8.0f, 1e-4f);
    EXPECT_NEAR(frame.total(), 15.6f, 1e-3f);
    // A frame recorded later becomes frame(0); the earlier one frame(1).
    times.mark(FramePhase::Input);
    now += 0.010;
    times.mark(FramePhase::Done);
    EXPECT_NEAR(times.frame(0).total(), 10.0f, 1e-4f);
    EXPECT_NEAR(times.frame(1).milliseconds[1], 4.0f, 1e-4f);
}
