/*
 * Checks which reticle the crosshair draws, where it draws it, and how it controls the mouse
 * pointer. A scene helper builds the camera, boxes and textures; the tests turn the camera, run
 * frames and read back the overlay's draw list, the component's two flags and the input's cursor
 * state. The flags persist between frames: a tagged hit selects the use reticle, a miss selects
 * the default one, and an untagged hit leaves them alone. Since the helper adds no crosshair by
 * itself, a test can change the screen size or the camera's tag before creating one.
 */
#include "game/equipment/CrosshairGUI.h"

#include "engine/app/Screen.h"
#include "engine/assets/Assets.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Overlay.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TagsAndLayers.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "game/GameTypes.h"
#include "tests/support/TestEngine.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lantern {
namespace {

using testing::ElementsAre;

// A main camera at the origin looking along +Z (yaw turns it), static unit boxes to look at and
// two reticle textures: "cross" 33x33 and "hand" 64x48, on a 1920x1080 screen.
struct CrosshairScene {
    test::TestEngine t;
    GameObject* camera = nullptr;

    CrosshairScene() {
        registerGameTypes(t.engine.types());
        for (const char* tag : {"Interact", "InteractItem", "Door"})
            t.engine.tags().addTag(tag);
        t.engine.screen().setSize(1920, 1080);
        t.engine.assets().addSized(AssetKind::Texture, "cross", 33, 33);
        t.engine.assets().addSized(AssetKind::Texture, "hand", 64, 48);
        camera = t.world().createObject("Camera");
        camera->setTag("MainCamera");
        // A near plane at the eye, so that reach is measured from the camera's position.
        camera->addComponent<Camera>()->nearClipPlane = 0.01f;
    }

    // The position is the centre of the cube, so the face towards the camera is half of size
    // nearer: a unit box at z = 2 is hit at 1.5.
    GameObject* box(const char* name, const Vec3& position, std::string_view tag = "Untagged",
                    float size = 1.0f) {
        GameObject* o = t.world().createObject(name);
        o->transform().setPosition(position);
        o->setTag(tag);
        o->addComponent<BoxCollider>()->setSize(Vec3(size));
        return o;
    }

    // The component is filled in before it is added to the HUD object because the rectangle is
    // worked out from the flags at creation; setting them on an attached component would come too
    // late. Ownership moves into the object, and the returned pointer is only for looking at and
    // changing the fields.
    CrosshairGUI* crosshair(bool defaultReticle, bool useReticle) {
        auto c = std::make_unique<CrosshairGUI>();
        c->m_crosshairTexture = t.engine.assets().get<AssetKind::Texture>("cross");
        c->m_useTexture = t.engine.assets().get<AssetKind::Texture>("hand");
        c->m_DefaultReticle = defaultReticle;
        c->m_UseReticle = useReticle;
        GameObject* hud = t.world().createObject("HUD");
        return static_cast<CrosshairGUI*>(
            hud->addComponent(std::move(c), *t.engine.types().find("CrosshairGUI")));
    }

    // Yaw 0 looks along +Z, 90 along +X and 180 along -Z.
    void face(float yawDegrees) { camera->transform().setEulerAngles({0.0f, yawDegrees, 0.0f}); }
    void frame() { t.engine.frame(0.02); }

    // This frame's overlay draws as "texture x,y wxh".
    std::vector<std::string> drawn() {
        std::vector<std::string> out;
        for (const OverlayDraw& d : t.engine.overlay().drawList())
            out.push_back(fmt::format("{} {},{} {}x{}", d.texture.name(), d.rect.x, d.rect.y, d.rect.width,
                                      d.rect.height));
        return out;
    }
    std::vector<std::string> drawnNames() {
        std::vector<std::string> out;
        for (const OverlayDraw& d : t.engine.overlay().drawList())
            out.push_back(d.texture.name());
        return out;
    }
};

// Ahead (+Z) a tagged box, to the right (+X) an untagged wall, behind nothing.
TEST(CrosshairGUITest, AnUntaggedWallKeepsTheReticleAndOnlyAMissRestoresTheDefault) {
    CrosshairScene s;
    s.box("Crate", {0.0f, 0.0f, 2.0f}, "Interact");
    s.box("Wall", {2.0f, 0.0f, 0.0f});
    CrosshairGUI* crosshair = s.crosshair(false, false);

    struct Step {
        float yaw;
        std::vector<std::string> drawn;
    };
    // The same wall at yaw 90 gives three different pictures, depending on what came before:
    // nothing at the start, "hand" after the crate at yaw 0, and "cross" after the miss at yaw
    // 180. The steps share one scene, so their order matters.
    const Step steps[] = {
        {90.0f, {}}, // both flags start off: nothing until a miss or a tagged hit
        {90.0f, {}},         {0.0f, {"hand"}},   {90.0f, {"hand"}},
        {180.0f, {"cross"}}, {90.0f, {"cross"}}, {0.0f, {"hand"}},
    };
    for (const Step& step : steps) {
        s.face(step.yaw);
        s.frame();
        EXPECT_EQ(s.drawnNames(), step.drawn) << "facing " << step.yaw;
    }
    EXPECT_TRUE(crosshair->m_UseReticle);
    EXPECT_FALSE(crosshair->m_DefaultReticle);
}

TEST(CrosshairGUITest, OnlyTheThreeInteractionTagsWithinReachShowTheUseReticle) {
    struct Case {
        std::string_view tag;
        float distance; // to the near face of a 0.2 cube, world units
        bool defaultReticle, useReticle;
    };
    const Case cases[] = {
        {"Interact", 2.4f, false, true}, {"InteractItem", 2.4f, false, true},
        {"Door", 2.9f, false, true},     {"Player", 2.4f, false, false}, // any other tag changes nothing
        {"Interact", 3.5f, true, false}, // out of the default reach of 3: a miss
    };
    // A fresh scene for each case keeps the flags of one from carrying over into the next. Both
    // start off, so a case that ends with both off shows that the hit changed nothing.
    for (const Case& c : cases) {
        CrosshairScene s;
        // The extra 0.1 is half the cube's size: for a distance of 2.4 the centre goes to 2.5 and
        // the near face lies at 2.4.
        s.box("Target", {0.0f, 0.0f, c.distance + 0.1f}, c.tag, 0.2f);
        CrosshairGUI* crosshair = s.crosshair(false, false);
        s.frame();
        EXPECT_EQ(crosshair->m_DefaultReticle, c.defaultReticle) << c.tag << " at " << c.distance;
        EXPECT_EQ(crosshair->m_UseReticle, c.useReticle) << c.tag << " at " << c.distance;
    }
}

// The rectangle comes from the starting flags at creation and never changes: both reticles are
// drawn in it, whatever the screen does later.
TEST(CrosshairGUITest, BothReticlesShareTheRectangleOfTheStartingFlags) {
    struct Case {
        int screenWidth, screenHeight;
        bool defaultReticle, useReticle;
        std::string rect;
        std::vector<std::string> firstDrawn; // while facing the untagged wall
    };
    // The rectangle is centred with integer division: (1920 - 33) / 2 = 943 and (1080 - 33) / 2 =
    // 523 for "cross", (1920 - 64) / 2 = 928 and (1080 - 48) / 2 = 516 for "hand". When both flags
    // are set the size of "hand" wins. With neither set the rectangle stays empty, yet later draws
    // are still listed with it.
    const Case cases[] = {
        {1920, 1080, true, false, "943,523 33x33", {"cross"}},
        {1920, 1080, false, true, "928,516 64x48", {"hand"}},
        {1920, 1080, true, true, "928,516 64x48", {"cross", "hand"}},
        {1920, 1080, false, false, "0,0 0x0", {}},
        {30, 41, true, false, "-1,4 33x33", {"cross"}}, // (30 - 33) / 2 truncates toward zero
    };
    for (const Case& c : cases) {
        CrosshairScene s;
        s.t.engine.screen().setSize(c.screenWidth, c.screenHeight);
        s.box("Crate", {0.0f, 0.0f, 2.0f}, "Door");
        s.box("Wall", {2.0f, 0.0f, 0.0f});
        s.crosshair(c.defaultReticle, c.useReticle);
        // Resized after creation on purpose: a rectangle worked out again for 800x600 would put
        // "cross" at 383,283 and fail the comparisons below.
        s.t.engine.screen().setSize(800, 600);
        const std::string at = " " + c.rect;
        std::vector<std::string> first;
        for (const auto& name : c.firstDrawn)
            first.push_back(name + at);

        // The untagged wall comes first because it leaves the starting flags untouched; the miss
        // and the tagged crate that follow overwrite them.
        s.face(90.0f);
        s.frame();
        EXPECT_EQ(s.drawn(), first) << c.rect;
        s.face(180.0f);
        s.frame();
        // A miss leaves "cross" alone in the list even if both reticles were drawn before, and it
        // takes the rectangle of "hand" where that was the starting size.
        EXPECT_THAT(s.drawn(), ElementsAre("cross" + at));
        s.face(0.0f);
        s.frame();
        EXPECT_THAT(s.drawn(), ElementsAre("hand" + at));
    }
}

TEST(CrosshairGUITest, CTogglesThePointerOncePerPressAndTheStateIsAppliedEveryFrame) {
    CrosshairScene s;
    s.crosshair(true, false);
    Input& input = s.t.engine.input();
    // Puts visibility and lock into one text so that a single comparison catches the two drifting
    // apart; any lock state other than Locked reads as "free".
    auto pointer = [&] {
        return fmt::format("{} {}", input.cursorVisible() ? "shown" : "hidden",
                           input.cursorLock() == CursorLock::Locked ? "locked" : "free");
    };
    s.frame();
    EXPECT_EQ(pointer(), "hidden locked");

    input.pressKey(Key::C);
    s.frame();
    EXPECT_EQ(pointer(), "shown free");
    s.frame(); // still held: no repeat
    EXPECT_EQ(pointer(), "shown free");
    input.releaseKey(Key::C);
    // A frame with the key up shows the toggle acts on the press alone: the pointer is still shown
    // two frames later.
    s.frame();
    input.setCursorVisible(false); // someone else hides it: the flag wins again next frame
    s.frame();
    EXPECT_EQ(pointer(), "shown free");

    input.pressKey(Key::C);
    s.frame();
    EXPECT_EQ(pointer(), "hidden locked");
}

TEST(CrosshairGUITest, WithoutAMainCameraTheReticleStaysAndThePointerStillFollowsTheFlag) {
    CrosshairScene s;
    s.camera->setTag("Untagged");
    CrosshairGUI* crosshair = s.crosshair(false, true);
    s.t.engine.input().pressKey(Key::C);
    // Two frames with C held: the pointer is toggled once and stays shown, and the missing camera
    // gives one error line instead of two.
    s.frame();
    s.frame();
    EXPECT_FALSE(crosshair->m_DefaultReticle);
    EXPECT_TRUE(crosshair->m_UseReticle);
    EXPECT_TRUE(s.t.engine.input().cursorVisible());
    EXPECT_THAT(s.t.log.texts(LogLevel::Error),
                ElementsAre("CrosshairGUI on 'HUD': no main camera (a live Camera on an object tagged "
                            "\"MainCamera\"); the reticle is not updated."));

    s.camera->setTag("MainCamera"); // back: a miss now
    // There are no boxes in this scene, so the first frame with a main camera is a miss. The
    // changed flag shows that the camera is looked up again after an earlier failure.
    s.frame();
    EXPECT_TRUE(crosshair->m_DefaultReticle);
}

TEST(CrosshairGUITest, WhileTheGameIsPausedNoReticleIsDrawnAndThePointerIsFree) {
    CrosshairScene s;
    s.crosshair(true, false);
    Input& input = s.t.engine.input();
    s.frame();
    ASSERT_EQ(s.drawnNames(), std::vector<std::string>{"cross"});
    s.t.engine.time().setTimeScale(0.0f); // a pause menu opened
    s.frame();
    EXPECT_TRUE(s.drawnNames().empty());
    EXPECT_TRUE(input.cursorVisible());
    EXPECT_EQ(input.cursorLock(), CursorLock::None);
    // No key is pressed here: the pause only overrides the pointer, so the hidden and locked state
    // returns by itself along with the reticle.
    s.t.engine.time().setTimeScale(1.0f);
    s.frame();
    EXPECT_EQ(s.drawnNames(), std::vector<std::string>{"cross"});
    EXPECT_FALSE(input.cursorVisible());
    EXPECT_EQ(input.cursorLock(), CursorLock::Locked);
}

} // namespace
} // namespace lantern
