/*
 * Checks that the overlay's draw list holds the draws of the latest frame alone, in call order. A
 * component draws a texture and then a label from its overlay callback, and the test reads the
 * list after the frame has run.
 */
#include "engine/render/Overlay.h"

#include "engine/assets/Assets.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using namespace lantern;

namespace {

// The crosshair must be assigned before the first frame, since the callback draws it without
// checking.
struct Hud : Component {
    Texture crosshair;
    void onOverlay() override {
        Overlay& overlay = engine().overlay();
        overlay.drawTexture({10.0f, 20.0f, 32.0f, 32.0f}, crosshair);
        overlay.drawLabel({0.0f, 0.0f, 200.0f, 20.0f}, "Press E",
                          {18, TextAnchor::MiddleCenter, colors::black});
    }
};

TEST(Overlay, HoldsThisFramesDrawsInCallOrder) {
    test::TestEngine t;
    t.engine.assets().addSized(AssetKind::Texture, "crosshair", 32, 32);
    auto* hud = t.world().createObject("Hud")->addComponent<Hud>();
    hud->crosshair = t.engine.assets().get<AssetKind::Texture>("crosshair");

    // Two frames make four calls, so a list that was not emptied between frames would hold four
    // draws.
    t.run(2);
    const auto& draws = t.engine.overlay().drawList();
    ASSERT_EQ(draws.size(), 2u); // the first frame's draws are gone
    EXPECT_EQ(draws[0].kind, OverlayDraw::Kind::Texture);
    EXPECT_EQ(draws[0].rect, (Rect{10.0f, 20.0f, 32.0f, 32.0f}));
    EXPECT_EQ(draws[0].texture.name(), "crosshair");
    EXPECT_EQ(draws[1].kind, OverlayDraw::Kind::Label);
    EXPECT_EQ(draws[1].text, "Press E");
    EXPECT_EQ(draws[1].style.fontSize, 18);
    EXPECT_EQ(draws[1].style.alignment, TextAnchor::MiddleCenter);

    hud->setEnabled(false);
    t.run(1);
    EXPECT_TRUE(t.engine.overlay().drawList().empty());
}

} // namespace
