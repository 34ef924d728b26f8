// The game's run-time state as `dump` prints it: every entry of every type reads, and nothing
// sets it; a handful of representative entries read what play made of them.
#include "engine/app/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/controls/TrivetJoystick.h"
#include "game/controls/UIButtonNavigation.h"
#include "game/controls/vButtonOnOFF.h"
#include "game/events/CameraShake.h"
#include "game/events/PinCodeUI.h"
#include "game/localization/GameMultiLang.h"
#include "game/localization/TextTranslator.h"
#include "game/settings/InGameProfiler.h"
#include "player/HeadlessRun.h"
#include "tests/player/DumpLines.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace lantern {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// Each type on an object of its own, in an engine of its own (so that managers that keep one
// instance, or load scenes, meet nothing of another type's), after two frames: a behaviour with
// nothing set up around it still dumps every state entry, and `set` is refused each of them.
TEST(StateDump, EveryStateEntryOfEveryTypeDumpsAndIsNotSettable) {
    std::size_t entries = 0;
    test::TestEngine registry;
    registerGameTypes(registry.engine.types());
    for (const auto& type : registry.engine.types().all()) {
        if (!type->create || type->state.empty())
            continue;
        test::TestEngine t;
        registerGameTypes(t.engine.types());
        const TypeInfo& info = *t.engine.types().find(type->name);
        t.world().createObject("Probe")->addComponent(info.create(), info);
        t.run(2);
        for (const FieldInfo& state : info.state) {
            ++entries;
            const std::string member = info.name + "." + state.name;
            EXPECT_THAT(test::dump(t, {"Probe", member}),
                        ElementsAre(AllOf(StartsWith("dump Probe " + member + " = "), EndsWith(" (state)"))));
            EXPECT_EQ(info.field(state.name), nullptr) << member;
            EXPECT_EQ(info.unknownField(state.name), "'" + state.name + "' is run-time state of " +
                                                         info.name + ", which only the behaviour sets");
        }
    }
    GameMultiLang::resetShared();
    EXPECT_GT(entries, 80u);
}

// One engine, a few behaviours driven by calls and frames of 0.25 s; each row is read after its
// number of frames, in order.
struct Reading {
    int afterFrames;
    const char* object;
    const char* member;
    const char* value;
};

TEST(StateDump, RepresentativeEntriesFollowPlay) {
    test::TestEngine t;
    registerGameTypes(t.engine.types());
    GameMultiLang::resetShared();
    t.engine.resources().add("Languages/en", "HOME = Home page\nTITLE=Line one\\nLine two\n");
    t.world().createObject("Languages")->addComponent<GameMultiLang>();
    GameObject* label = t.world().createObject("Label");
    label->addComponent<Text>();
    label->addComponent<TextTranslator>();
    t.world().createObject("Stick")->addComponent<TrivetJoystick>();
    t.world().createObject("Menu")->addComponent<UIButtonNavigation>();
    t.world().createObject("Profiler")->addComponent<InGameProfiler>();
    auto* keypad = t.world().createObject("Keypad")->addComponent<PinCodeUI>();
    auto* latch = t.world().createObject("Latch")->addComponent<vButtonOnOFF>();
    latch->Name = "Grab";
    auto* shaker = t.world().createObject("Camera")->addComponent<CameraShake>();

    keypad->PressNumber("2");
    keypad->PressNumber("4");
    latch->SetDownState();
    // No strength: its one leg has no length, so the shake ends when it resumes at the next frame.
    shaker->StartShake(CameraShake::Properties(0.0f, 0.0f, 1.0f, 0.6f, 0.0f, 0.0f, 0.0f));

    const Reading readings[] = {
        {0, "Keypad", "PinCodeUI.currentInput", "\"24\""},
        {0, "Latch", "vButtonOnOFF.isInUse", "true"},
        {0, "Stick", "TrivetJoystick.m_HorizontalVirtualAxis", "null"}, // taken at the end of frame 1
        {0, "Camera", "CameraShake.currentShakeCoroutine", "\"Shake\""},
        {1, "Stick", "TrivetJoystick.m_HorizontalVirtualAxis", "{name: \"Horizontal\", value: 0.0}"},
        {1, "Languages", "GameMultiLang.Fields",
         "{\"HOME\": \" Home page\", \"TITLE\": \"Line one\\nLine two\"}"},
        {1, "Languages", "GameMultiLang.Instance", "Languages (GameMultiLang)"},
        {1, "Languages", "GameMultiLang.OnLanguageChanged", "1 listener"}, // the label's translator
        {1, "Label", "TextTranslator.uiText", "Label (Text)"},
        {1, "Camera", "CameraShake.currentShakeCoroutine", "null"}, // ended: reads as a destroyed reference
        {3, "Profiler", "InGameProfiler.frameTimes", "[0.25, 0.25, 0.25]"},
        {3, "Profiler", "InGameProfiler.timer", "0.75"},
        {3, "Profiler", "InGameProfiler.currentFps", "0.0"}, // not yet recomputed
        {3, "Menu", "UIButtonNavigation.lastInputTime", "0.75"},
        {4, "Profiler", "InGameProfiler.timer", "0.0"},
        {4, "Profiler", "InGameProfiler.currentFps", "4.0"},
    };
    int frames = 0;
    for (const Reading& r : readings) {
        t.run(r.afterFrames - frames, 0.25);
        frames = r.afterFrames;
        EXPECT_THAT(test::dump(t, {r.object, r.member}), ElementsAre(std::string("dump ") + r.object + " " +
                                                                     r.member + " = " + r.value + " (state)"))
            << "after " << frames << " frames";
    }
    GameMultiLang::resetShared();
}

// The dump subject of an object as a dump line prints it: quoted when it holds a space.
std::string printedPath(const std::string& path) {
    return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
}

// Plays `actions` on the demo headless at 60 frames per second, with a dump of each reading at its
// frame, and checks that each dump's line holds its value.
void expectDemoReadings(std::string actions, const std::vector<Reading>& readings) {
    for (const Reading& r : readings)
        actions += "at " + std::to_string(r.afterFrames) + " dump \"" + r.object + "\" " + r.member + "\n";
    test::TempFolder dir;
    const std::filesystem::path demo = std::filesystem::path(LANTERN_SOURCE_DIR) / "demo";
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(
        runHeadless({demo, dir.write("s.txt", actions), {}, 1.0 / 60.0, 0, dir.path() / "s.db"}, out, err), 0)
        << err.str();
    std::vector<std::string> lines;
    std::istringstream printed(out.str());
    for (std::string line; std::getline(printed, line);)
        lines.push_back(line);
    for (const Reading& r : readings) {
        const std::string head = "frame " + std::to_string(r.afterFrames) + " ";
        const std::string dumped = " dump " + printedPath(r.object) + " " + r.member + " = ";
        EXPECT_THAT(lines, Contains(AllOf(StartsWith(head), HasSubstr(dumped), HasSubstr(r.value))));
    }
    EXPECT_THAT(lines, Not(Contains(HasSubstr(" error "))));
}

// The demo's Scene 4 through its pause menus, as its events script goes: the cave's crossfade
// runs and ends, the pad the player arrives on cools down, the mirror has made its texture and
// camera. Each row is a dump at its frame; the printed line holds the value (or, for the mirror's
// texture and camera, whose names carry object ids, its part that does not change).
TEST(StateDump, DemoStateFollowsAScriptedRun) {
    const std::vector<Reading> readings = {
        {45, "Level/Reflective Floor", "PlanarRealtimeReflection.m_ReflectionTexture",
         "width: 512, height: 512, depthBits: 16, format: \"RGBA8\"} (state)"},
        {45, "Level/Reflective Floor", "PlanarRealtimeReflection.m_ReflectionCameras",
         "[{viewer: player/Camera Rig/Camera Sway/Main Camera (Camera), reflection: Surface Refl Camera"},
        {45, "World/Cave Zone", "AudioTriggerFadeSwitch.fadeCoroutine", "null (state)"},
        {290, "World/Cave Zone", "AudioTriggerFadeSwitch.fadeCoroutine", "\"SwitchAudio\" (state)"},
        {290, "World/Cave Zone", "AudioTriggerFadeSwitch.inTrigger", "true (state)"},
        {400, "World/Cave Zone", "AudioTriggerFadeSwitch.fadeCoroutine", "null (state)"}, // both halves done
        {466, "World/Pad B", "TeleportPad.disableTimer", "1.8833334 (state)"},            // 2 s less 7 frames
        {466, "World/Pad A", "TeleportPad.disableTimer", "0.0 (state)"},
    };
    std::string script = "at 10 click \"Canvas/New Game\"\n";
    for (int frame : {20, 30, 36})
        script += "at " + std::to_string(frame) + " tap Escape\nat " + std::to_string(frame + 2) +
                  " click \"Canvas/Pause Panel/Next Scene\"\n";
    script += "at 260 place player -8 1 6\nat 410 place player 0 1 0\nat 460 place player -6 1.5 -6\n";
    expectDemoReadings(script, readings);
}

// Scene 1 (the flashlight switched on, a battery taken, the cellar door pulled, a save), then on
// through the pause menus to Scene 3 (the health bar full, the chasers' targets, a skill, a swipe
// over the orbit camera's area).
TEST(StateDump, DemoEquipmentAndCombatStateFollowsPlay) {
    const char* const actions = R"(at 10 click "Canvas/New Game"
at 15 place player -6 1 0
at 20 press Use
at 23 release Use
at 30 tap F
at 40 place player -4 1 0
at 42 press Use
at 45 release Use
at 50 place player 7 1 0.8
at 52 press Grab
at 70 release Grab
at 75 tap Escape
at 77 click "Canvas/Pause Panel/Save"
at 80 click "Canvas/Pause Panel/Next Scene"
at 85 tap Escape
at 87 click "Canvas/Pause Panel/Next Scene"
at 100 click "Canvas/Skill Button"
at 105 touch begin 2 960 540
at 106 touch move 2 1110 540
at 108 touch end 2
)";
    const std::vector<Reading> readings = {
        {24, "Items/Flashlight Pickup", "FlashlightPickup.MessageLabel", "= Canvas/UI_MessageLabel (state)"},
        {31, "player/Main Camera/Flashlight", "FlashlightScript.timer",
         "= 0.016666668 (state)"}, // switched at 30
        {40, "player/Main Camera/Flashlight", "FlashlightScript.timer", "= 0.16666667 (state)"},
        {46, "Items/Battery 1", "BatteryPickup.BatteryUIScript", "= player/Main Camera/Flashlight (state)"},
        {46, "Items/Battery 1", "BatteryPickup.myTransform", "= Items/Battery 1 (state)"},
        {46, "player/Main Camera/Flashlight", "BatteryUI.MaxBatteries", "= 0.05 (state)"},
        {46, "player/Main Camera", "CrosshairGUI.m_crosshairRect", "= (944.0, 524.0, 32.0, 32.0) (state)"},
        {46, "player/Main Camera", "CrosshairGUI.playerCam", "= player/Main Camera (Camera) (state)"},
        // The door's profile is the active one while it is carried, and after.
        {60, "player", "DragRigidbodyUse.isObjectHeld", "= true (state)"},
        {60, "player", "DragRigidbodyUse.PickupRange", "= 2.0 (state)"},
        {60, "player", "DragRigidbodyUse.maxDistanceGrab", "= 3.0 (state)"},
        {71, "player", "DragRigidbodyUse.objectHeld", "= null (state)"},
        {71, "player", "DragRigidbodyUse.PickupRange", "= 2.0 (state)"},
        {78, "Game", "SaveButton.currentSceneIndex", "= 1 (state)"},
        {78, "Game", "GameObjectStateManager.initialActiveStates",
         "= {\"GameObjectActive_Gate\": true, \"GameObjectActive_Lamp\": true, \"GameObjectActive_Switch "
         "1\": "
         "true} (state)"},
        // Full at the first frame: the bar hides two seconds later.
        {100, "player", "PlayerHealth.hideHealthSliderCoroutine", "= \"HideHealthSliderAfterDelay\" (state)"},
        {100, "Enemies/Bat", "Enemy_AI.tr_Player", "= player (state)"},
        {100, "Enemies/Wisp", "FollowTargetByTag.target", "= player (state)"},
        {100, "Canvas/Swipe Area", "SwipeCameraController.currentPitch", "= 20.0 (state)"},
        {101, "Canvas/Skill Button", "SkillBtn.cool", "= true (state)"},
        {107, "Canvas/Swipe Area", "SwipeCameraController.isDragging", "= true (state)"},
        {107, "Canvas/Swipe Area", "SwipeCameraController.currentYaw",
         "= 30.0 (state)"}, // 150 px, 0.2 degrees each
        {109, "Canvas/Swipe Area", "SwipeCameraController.isDragging", "= false (state)"},
        {250, "player", "PlayerHealth.hideHealthSliderCoroutine", "= null (state)"},
        {250, "Enemies/Patroller", "WaypointMover.currentWaypointIndex", "= 1 (state)"},
    };
    expectDemoReadings(actions, readings);
}

} // namespace
} // namespace lantern
