/*
 * Plays one whole level from files written to a temporary folder, so the behaviours are wired by
 * the names in the scene data and not by C++ setters. The single test then walks the player from
 * volume to volume and checks active flags, label text, played sounds and log lines after each
 * stage. The stages build on one another: game time, the log and the list of played sounds run on
 * from the first frame to the last. Adding or removing frames in one stage therefore shifts the
 * timing of all later ones.
 */
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/files/Project.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"

#include "tests/engine/files/FilesFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace lantern {
namespace {

// The ten behaviours as scene data sets them up: registered names, field names, a template for
// the effect, and hooks that reach an EventLog and the timer's int and no-argument operations.
// The player walks through four trigger volumes in turn; frames are one physics step (0.02 s).
TEST(EventsScene, SceneDataDrivesTriggersAndTimers) {
    test::TempFolder folder;
    folder.write("project.json", R"({"name": "T", "scenes": ["S"],
        "assets": {"clips": {"quest": {"length": 1.5}, "creak": {"length": 0.8}, "chime": {"length": 0.5}}}})");
    // The four trigger volumes are 2 wide and stand 20 apart (x from -1 to 1, 19 to 21, 39 to 41,
    // 59 to 61), so a player at one centre touches no other. The player starts at height 10, above
    // them all, and the crate at x 70 is outside its own trap.
    folder.write("scenes/S.json", R"({"objects": [
        {"name": "Log", "components": [{"type": "EventLog"}]},
        {"name": "Door", "components": [
            {"type": "ActiveEventTrigger", "fields": {"onActivate": [
                {"target": {"ref": "Log"}, "component": "EventLog", "operation": "Info", "arg": "door on"}]}},
            {"type": "TriggerOnActive"}]},
        {"name": "QuestPanel"}, {"name": "QuestText"},
        {"name": "QuestArea", "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}}, {"type": "AudioSource"},
            {"type": "ShowQuest2", "fields": {"questUI": {"ref": "QuestPanel"}, "showQuest": {"ref": "QuestText"},
                "sound": "quest"}}]},
        {"name": "Hint"},
        {"name": "HintArea", "position": [20, 0, 0], "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
            {"type": "ShowUI", "fields": {"uiObject": {"ref": "Hint"}}}]},
        {"name": "Board", "position": [40, 0, 0], "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}}, {"type": "AudioSource"},
            {"type": "PlaySound", "fields": {"SoundToPlay": "creak", "Volume": 0.5, "alreadyPlayed": false}}]},
        {"name": "Ambience", "components": [{"type": "AudioSource"},
            {"type": "RandomSound", "fields": {"audioClipArray": ["chime"]}}]},
        {"name": "Crate", "position": [70, 1, 0]},
        {"name": "CrateTrap", "position": [60, 0, 0], "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
            {"type": "DestroyOnTrigger", "fields": {"objToDestroy": {"ref": "Crate"}, "effect": {"template": "Burst"}}}]},
        {"name": "TimeText", "components": [{"type": "Text"}]},
        {"name": "Gauge", "components": [{"type": "Image"}]},
        {"name": "Clock", "components": [
            {"type": "Timer", "fields": {"uiFillImage": {"ref": "Gauge"}, "uiText": {"ref": "TimeText"}}}]},
        {"name": "DemoStart", "components": [{"type": "Demo", "fields": {"timer1": {"ref": "Clock"}}}]},
        {"name": "Limit", "components": [{"type": "DemoTimerManager", "fields": {"demoDuration": 2,
            "onDemoTimeEnded": [
                {"target": {"ref": "Log"}, "component": "EventLog", "operation": "Info", "arg": "time up"},
                {"target": {"ref": "Clock"}, "component": "Timer", "operation": "SetDuration", "arg": 30},
                {"target": {"ref": "Clock"}, "component": "Timer", "operation": "Begin"}]}}]},
        {"name": "Player", "tag": "Player", "position": [0, 10, 0], "components": [
            {"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}}]}],
      "templates": [{"name": "Burst"}]})");
    test::TestEngine t;
    // The scene names its components by registered type name, so the game's types go in before the
    // scene is loaded.
    registerGameTypes(t.engine.types());
    ASSERT_TRUE(test::loadFirstScene(folder.path(), t));
    // Counts lines whose whole text matches. The log is not cleared between stages, so each
    // expected count is a total since loading.
    auto said = [&](const std::string& text) {
        return std::count_if(t.log.lines().begin(), t.log.lines().end(),
                             [&](const LogLine& l) { return l.text == text; });
    };
    // Looks the object up afresh at each call, so a destroyed object shows as null and no pointer
    // to it is kept.
    auto find = [&](const char* path) { return t.world().findByPath(path); };
    auto text = [&] { return find("TimeText")->getComponent<Text>()->text; };
    GameObject* player = find("Player");
    // Three frames inside and three outside, 0.12 s in all. The player leaves upwards and jumps to
    // the next x, so no other volume is crossed on the way.
    auto visit = [&](float x) {
        player->transform().setPosition(Vec3(x, 0.0f, 0.0f));
        t.run(3, 0.02);
        player->transform().setPosition(Vec3(x, 10.0f, 0.0f));
        t.run(3, 0.02);
    };

    t.run(1, 0.02);
    EXPECT_EQ(said("door on"), 1);
    EXPECT_EQ(said("Triggered event because GameObject is active."), 1);
    EXPECT_EQ(text(), "15:00");
    EXPECT_FALSE(find("QuestPanel")->activeSelf());
    EXPECT_FALSE(find("Hint")->activeSelf());
    // The array holds one clip, so the random choice can only be "chime".
    ASSERT_EQ(t.engine.audio().played().size(), 1u);
    EXPECT_EQ(t.engine.audio().played()[0].clip, "chime");

    // A Ref turns false when its object is destroyed, where a raw pointer would dangle. It is
    // taken while the text still exists.
    Ref<GameObject> questText(find("QuestText"));
    // Done by hand instead of with visit(), because the panel and text are checked while the
    // player is still inside.
    player->transform().setPosition(Vec3(0.0f));
    t.run(2, 0.02);
    EXPECT_TRUE(find("QuestPanel")->activeSelf());
    EXPECT_TRUE(questText->activeSelf());
    player->transform().setPosition(Vec3(0.0f, 10.0f, 0.0f));
    t.run(2, 0.02);
    EXPECT_FALSE(questText);

    visit(20.0f);
    EXPECT_TRUE(find("Hint")->activeSelf());
    visit(40.0f);
    visit(60.0f);
    EXPECT_EQ(find("Crate"), nullptr);
    EXPECT_NE(find("Burst"), nullptr);
    // The list is in playing order: the ambience from the first frame, then the quest area, then
    // the board.
    ASSERT_EQ(t.engine.audio().played().size(), 3u);
    EXPECT_EQ(t.engine.audio().played()[1].clip, "quest");
    EXPECT_EQ(t.engine.audio().played()[2].clip, "creak");
    EXPECT_FLOAT_EQ(t.engine.audio().played()[2].volume, 0.5f);

    // 23 frames have passed so far, so this ends at 123 frames or 2.46 s. The clock was restarted
    // near 2 s and must still show its full 30 s almost half a second later.
    t.run(100, 0.02); // the limit of 2 s runs out; its hook restarts the clock on 30 s
    EXPECT_EQ(said("time up"), 1);
    EXPECT_EQ(text(), "00:30");
    // Brings the total to 6.46 s. The hint was visited from about 0.1 s, so its 5 s are over.
    t.run(200, 0.02);
    EXPECT_EQ(find("Hint"), nullptr) << "gone 5 s after the visit, with its trigger";
    EXPECT_EQ(find("HintArea"), nullptr);

    // No frame runs between these calls and the checks, so both hooks have to fire within
    // setActive itself.
    find("Door")->setActive(false);
    find("Door")->setActive(true);
    EXPECT_EQ(said("door on"), 2);
    EXPECT_EQ(said("Reverted event because GameObject is deactivated or destroyed."), 1);
    EXPECT_EQ(t.log.count(LogLevel::Warning) + t.log.count(LogLevel::Error), 0u);
}

} // namespace
} // namespace lantern
