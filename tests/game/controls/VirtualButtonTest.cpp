#include "game/controls/vButtonOnOFF.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/GameTypes.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lantern {
namespace {

// Each step is one hook call followed by a frame; the button's state is read from that frame's
// snapshot, as the character controller reads it.
TEST(vButtonOnOFF, LatchesTheNamedButtonAndUpReleasesWithoutClearingTheLatch) {
    struct Step {
        char call; // 'D' SetDownState, 'U' SetUpState
        bool held, latched;
    };
    const std::vector<Step> steps = {
        {'D', true, true},   {'D', false, false}, // down, down releases
        {'D', true, true},   {'U', false, true},  // up releases, the latch stays
        {'D', false, false},                      // so this down releases again, pressing nothing
        {'D', true, true},                        // and the next presses
    };
    test::TestEngine t;
    registerGameTypes(t.engine.types());
    auto* button = t.world().createObject("SprintButton")->addComponent<vButtonOnOFF>();
    button->Name = "Sprint";
    const TypeInfo& type = *t.engine.types().find("vButtonOnOFF");
    t.run(1);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const char* op = steps[i].call == 'D' ? "SetDownState" : "SetUpState";
        type.operation(op)->call(*button, OpArg{}); // as the button's hook calls it
        t.run(1);
        EXPECT_EQ(t.engine.input().getButton("Sprint"), steps[i].held) << "step " << i << " " << op;
        EXPECT_EQ(button->latched(), steps[i].latched) << "step " << i << " " << op;
    }
    EXPECT_EQ(t.log.count(LogLevel::Warning), 0u);
}

TEST(vButtonOnOFF, AnEmptyNameIsReportedOnce) {
    test::TestEngine t;
    registerGameTypes(t.engine.types());
    auto* button = t.world().createObject("Button")->addComponent<vButtonOnOFF>();
    button->SetDownState();
    button->SetUpState();
    button->SetDownState();
    t.run(1);
    EXPECT_FALSE(button->latched());
    EXPECT_EQ(t.log.count(LogLevel::Error), 1u);
}

} // namespace
} // namespace lantern
