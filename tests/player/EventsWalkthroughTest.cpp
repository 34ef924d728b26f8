#include "tests/player/DemoScript.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace lantern;

TEST(EventsWalkthrough, TheScriptedMomentsOfSceneFour) {
    test::TempFolder dir;
    const std::string text = test::playDemoScript(dir, "events.txt");
    const auto has = test::finder(text);

    EXPECT_TRUE(has("dump scene = 4 \"Scene 4\"")) << text;
    // The demo's countdown starts at fifteen minutes and runs on game time only.
    EXPECT_TRUE(has("frame 41 t=0.583 dump Canvas/Countdown/Label Text.text = \"15:00\""));
    EXPECT_TRUE(has("frame 650 t=10.733 dump Canvas/Countdown/Label Text.text = \"14:50\""));
    EXPECT_TRUE(has("dump \"Canvas/Waypoint Marker/Waypoint Distance\" Text.text = \"16m\""));
    // The quest is announced once with its sound; the hint shows; the chime rings once.
    EXPECT_TRUE(has("frame 53 t=0.783 dump \"Canvas/Quest Announcement\" activeSelf = true"));
    EXPECT_TRUE(has("audio quest at (0.0, 1.0, 6.0) volume 1.0 source \"World/Quest Zone\""));
    EXPECT_TRUE(has("frame 63 t=0.950 dump \"Canvas/Quest Panel\" activeSelf = false"));
    EXPECT_TRUE(has("frame 73 t=1.117 dump Canvas/Hint activeSelf = true"));
    EXPECT_TRUE(has("audio chime at (8.0, 1.0, 6.0) volume 0.8 source World/Chime"));
    // The crystal gives way to its burst where it stood.
    EXPECT_TRUE(has("dump \"Crystal Burst\" position = (12.0, 1.0, 6.0)"));
    // The jitter ends where it began; the damped shake settles at its rig's origin.
    EXPECT_TRUE(has("frame 140 t=2.233 dump \"player/Camera Rig\" position = (-4.0, 1.6, 6.0)"));
    EXPECT_FALSE(has("frame 104 t=1.633 dump \"player/Camera Rig\" position = (-4.0, 1.6, 6.0)"));
    EXPECT_TRUE(has("frame 250 t=4.067 dump \"player/Camera Rig/Camera Sway\" position = (0.0, 1.6, 0.0)"));
    // The cave: the outside track fades out, then the cave's track fades in to full.
    EXPECT_TRUE(has("frame 400 t=6.567 dump \"World/Cave Track\" AudioSource.volume = 1.0"));
    EXPECT_TRUE(has("audio cave at (-8.0, 2.0, 6.0) volume 0.0 source \"World/Cave Track\""));
    // Teleported by the stone (E), the arch and the pads (not straight back while cooling down).
    EXPECT_TRUE(has("frame 433 t=7.117 dump \"Canvas/Teleport Prompt\" activeSelf = true"));
    EXPECT_TRUE(has("frame 437 t=7.183 dump player position = (20.0, 1.0, 20.0)"));
    EXPECT_TRUE(has("frame 453 t=7.450 dump player position = (-20.0, 1.0, 20.0)"));
    // A pad sets the player down 2 above the other one and it falls from there (a little lower
    // 3 frames on); put on pad B while B cools down, it is not sent back and settles toward 1.
    EXPECT_TRUE(has("frame 463 t=7.617 dump player position = (-6.0, 2.47"));
    EXPECT_TRUE(has("frame 473 t=7.783 dump player position = (-6.0, 1.36"));
    EXPECT_TRUE(has("frame 603 t=9.950 dump player position = (-6.0, 2.47"));
    // The keypad: a wrong code, then the scene's code opens the vault; no code is ever logged.
    EXPECT_TRUE(has("info ❌ Incorrect PIN.\nframe 634 t=10.467 info Scene 4: wrong code"));
    EXPECT_TRUE(has("info ✅ Correct PIN!\nframe 645 t=10.650 info Scene 4: keypad opened"));
    EXPECT_TRUE(has("info Scene 4: the vault door swings open"));
    EXPECT_TRUE(has("info Triggered event because GameObject is active."));
    EXPECT_FALSE(has("info 24680")) << "a typed code reached the log";
    // The lamp post lights up near the player; the windmill turns; the day moves on.
    EXPECT_TRUE(has("frame 41 t=0.583 dump \"Level/Lamp Post\" Light.enabled = false"));
    EXPECT_TRUE(has("frame 700 t=11.567 dump \"Level/Lamp Post\" Light.enabled = true"));
    EXPECT_TRUE(has("frame 700 t=11.567 dump Level/Windmill rotation = (0.0, 136.4999"));
    EXPECT_TRUE(has("frame 41 t=0.583 dump Level/Sun rotation = (30.749994, 170.0, 2.4836143e-07)"));
    EXPECT_TRUE(has("sun=Level/Sun"));
    // The floor mirrors the yard through a hidden camera into its texture.
    EXPECT_TRUE(
        has("dump \"Level/Reflective Floor\" material = \"Reflective Floor\" shader=FX/MirrorReflection"));
    EXPECT_TRUE(has("_ReflectionTex=__SurfaceReflection"));
    EXPECT_TRUE(has("target=__SurfaceReflection"));
    EXPECT_TRUE(has("manual=true"));
    // The crate gets its own painted material; the spell book's animations restart and cast.
    EXPECT_TRUE(has("dump \"World/Painted Crate\" material = \"Crate Paint (Instance)\""));
    EXPECT_TRUE(has("dump \"Canvas/Spell Panel\" animator = Base=NamaStateAwal@"));
    EXPECT_TRUE(has("dump \"Canvas/Spell Panel/Spell Icon\" animator = Base=Cast@"));
    EXPECT_TRUE(has("fired=[\"SilSpell\"]"));
    // Two passes of the car, one contact ignored while the gate rested.
    EXPECT_TRUE(has("dump \"World/Car Track/Gate\" Dreamcar01Track.MarkTracker = 2"));
    EXPECT_TRUE(has("dump \"World/Car Track/Marker\" position = (20.0, 0.0, 15.0)"));
    // The demo's play time runs out and the game goes back to the main menu.
    EXPECT_TRUE(has("info Scene 4: the demo time is up"));
    EXPECT_TRUE(has("frame 900 t=14.900 dump scene = 0 \"Main Menu\""));
    EXPECT_FALSE(has(" error ")) << text;
    EXPECT_FALSE(has(" warning ")) << text;
}
