/*
 * Checks that a panel's behaviour selects its target button both when it is enabled and on its
 * first frame, and logs a line each time. The selection is read back from the UI system, and the
 * tests clear or replace it beforehand so that a new selection shows. Without a target, the same
 * two moments log an error and leave the selection alone.
 */
#include "game/controls/AutoSelectFirstButton.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/FieldContextStub.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

constexpr const char* kNoButton =
    "No Button assigned. Please drag and drop a Button to the 'Target Button' field in the Inspector.";

// targetButton is private: the panel is set up through the field, as a scene does.
void setTarget(test::TestEngine& t, AutoSelectFirstButton& select, Button& button) {
    const FieldInfo* field = t.engine.types().ensure<AutoSelectFirstButton>().field("targetButton");
    ASSERT_NE(field, nullptr);
    test::FieldContextStub ctx(t.engine.types());
    // The stub finds objects by name, so the key must equal the name passed to read() below.
    ctx.objects[button.gameObject().name()] = &button.gameObject();
    EXPECT_TRUE(field->read(&select, Value(button.gameObject().name()), ctx));
    EXPECT_TRUE(ctx.errors.empty());
}

TEST(AutoSelectFirstButton, SelectsItsButtonWhenShownAndAgainOnTheFirstFrame) {
    test::TestEngine t;
    Button* play = t.world().createObject("Play")->addComponent<Button>();
    // Created without being brought up, so the target can be set before the behaviour is enabled;
    // otherwise enabling would log the missing button error.
    GameObject* panel = t.world().createObject("Panel", nullptr, nullptr, false);
    auto* select = panel->addComponent<AutoSelectFirstButton>();
    setTarget(t, *select, *play);
    t.world().bringUp(*panel);
    EXPECT_EQ(t.engine.ui().selected(), &play->gameObject());

    // Something else takes the selection before the first frame; the first frame takes it back.
    t.engine.ui().setSelected(nullptr);
    t.run(1);
    EXPECT_EQ(t.engine.ui().selected(), &play->gameObject());
    // One line from bringUp and one from the first frame.
    EXPECT_EQ(t.log.lines().size(), 2u);
    EXPECT_EQ(t.log.lines().back().text, "Selected button: Play");
    EXPECT_EQ(t.log.lines().back().level, LogLevel::Info);

    // Shown again later: selected again at once.
    panel->setActive(false);
    t.engine.ui().setSelected(nullptr);
    panel->setActive(true);
    EXPECT_EQ(t.engine.ui().selected(), &play->gameObject());
}

TEST(AutoSelectFirstButton, WithoutAButtonLogsTheErrorAndSelectsNothing) {
    test::TestEngine t;
    GameObject* other = t.world().createObject("Other");
    t.engine.ui().setSelected(other);
    t.world().createObject("Panel")->addComponent<AutoSelectFirstButton>();
    // Three frames still give two errors: later frames don't try again.
    t.run(3);
    EXPECT_EQ(t.engine.ui().selected(), other);
    ASSERT_EQ(t.log.lines().size(), 2u); // when enabled and on the first frame
    for (const LogLine& line : t.log.lines()) {
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_EQ(line.text, kNoButton);
    }
}

} // namespace
} // namespace lantern
