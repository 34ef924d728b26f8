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
#include "tests/player/DumpLines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace lantern {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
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

} // namespace
} // namespace lantern
