#include "game/controls/UIButtonNavigation.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lantern {
namespace {

// Frames of 1/64 s keep game time exact, so the 0.2 s cooldown falls between frames 12 and 13:
// a held gamepad button steps on every 13th frame.
constexpr double kFrame = 1.0 / 64.0;

// A menu of buttons and its navigation, set up before the navigation comes alive. `first` is the
// index of firstSelectedButton (-1 none); `extra` buttons are made but not listed.
struct Menu {
    explicit Menu(int count, bool vertical = true, int first = -1, int extra = 0) {
        registerGameTypes(t.engine.types()); // reports name the behaviour by its registered name
        for (int i = 0; i < count + extra; ++i) {
            GameObject* o = t.world().createObject("Button" + std::to_string(i));
            buttons.push_back(o->addComponent<Button>());
        }
        GameObject* host = t.world().createObject("Navigation", nullptr, nullptr, false);
        nav = host->addComponent<UIButtonNavigation>();
        for (int i = 0; i < count; ++i)
            nav->buttons.emplace_back(buttons[static_cast<std::size_t>(i)]);
        nav->isVertical = vertical;
        if (first >= 0)
            nav->firstSelectedButton = buttons[static_cast<std::size_t>(first)];
        t.world().bringUp(*host);
    }
    GameObject* selected() { return t.engine.ui().selected(); }
    GameObject* button(int i) { return &buttons[static_cast<std::size_t>(i)]->gameObject(); }
    // One press of a key on a frame long enough to pass the cooldown, then its release.
    void tap(Key key) {
        t.engine.input().pressKey(key);
        t.run(1, 0.25);
        t.engine.input().releaseKey(key);
        t.run(1, 0.25);
    }

    test::TestEngine t;
    std::vector<Button*> buttons;
    UIButtonNavigation* nav = nullptr;
};

TEST(UIButtonNavigation, FirstSelectedButtonCountsOnlyWhenListed) {
    struct Case {
        const char* what;
        int first; // 3 is the unlisted extra button
        int expected;
    };
    for (const Case& c : {Case{"listed", 1, 1}, Case{"not listed", 3, 0}, Case{"none", -1, 0}}) {
        SCOPED_TRACE(c.what);
        Menu m(3, true, c.first, /*extra=*/1);
        m.t.run(1, kFrame);
        EXPECT_EQ(m.selected(), m.button(c.expected));
    }
}

TEST(UIButtonNavigation, ArrowStepsWrapAroundBothWays) {
    Menu m(3);
    m.t.run(1, kFrame);
    ASSERT_EQ(m.selected(), m.button(0));
    m.tap(Key::UpArrow);
    EXPECT_EQ(m.selected(), m.button(2));
    m.tap(Key::DownArrow);
    EXPECT_EQ(m.selected(), m.button(0));
    m.tap(Key::DownArrow);
    EXPECT_EQ(m.selected(), m.button(1));
    // Left and right are not read by a vertical menu.
    m.tap(Key::RightArrow);
    EXPECT_EQ(m.selected(), m.button(1));
}

TEST(UIButtonNavigation, HorizontalMenuStepsWithLeftAndRightOnly) {
    Menu m(3, /*vertical=*/false);
    m.t.run(1, kFrame);
    m.tap(Key::LeftArrow);
    EXPECT_EQ(m.selected(), m.button(2));
    m.tap(Key::RightArrow);
    EXPECT_EQ(m.selected(), m.button(0));
    m.tap(Key::DownArrow);
    EXPECT_EQ(m.selected(), m.button(0));
}

// Held for two seconds: examinations on frames 13, 26, ... 117 of 128, nine steps, about five a
// second. A horizontal menu ignores that button altogether.
TEST(UIButtonNavigation, HeldGamepadButtonRepeatsOnTheCooldown) {
    for (const bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        Menu m(12, vertical);
        m.t.engine.input().pressKey(Key::Joystick1Button6);
        m.t.run(1, kFrame);
        ASSERT_EQ(m.selected(), m.button(0));
        int steps = 0;
        GameObject* last = m.selected();
        for (int frame = 2; frame <= 128; ++frame) {
            m.t.run(1, kFrame);
            if (m.selected() != last) {
                ++steps;
                last = m.selected();
                EXPECT_EQ(frame % 13, 0) << "step on frame " << frame;
            }
        }
        EXPECT_EQ(steps, vertical ? 9 : 0);
    }
}

// Paused, game time stands still: the held button takes no step and the delayed selection of a
// re-enable waits; both go on once time runs again.
TEST(UIButtonNavigation, PausedGameTakesNoStepsAndDelaysTheReselection) {
    Menu m(5);
    m.t.run(1, kFrame);
    m.tap(Key::DownArrow);
    m.tap(Key::DownArrow);
    ASSERT_EQ(m.selected(), m.button(2));

    m.t.engine.time().setTimeScale(0.0f);
    m.nav->setEnabled(false);
    m.nav->setEnabled(true);
    m.t.engine.input().pressKey(Key::Joystick1Button6);
    m.t.run(200, kFrame);
    EXPECT_EQ(m.selected(), m.button(2));

    m.t.engine.time().setTimeScale(1.0f);
    m.t.run(1, kFrame);
    EXPECT_EQ(m.selected(), m.button(0)) << "the delayed reselection ran";
    m.t.run(13, kFrame);
    EXPECT_EQ(m.selected(), m.button(1)) << "the held button steps again";
}

TEST(UIButtonNavigation, SelectionOutsideTheListIsPutBackAtTheNextFrame) {
    Menu m(3);
    GameObject* other = m.t.world().createObject("Slider");
    m.t.run(1, kFrame);
    m.tap(Key::DownArrow);
    ASSERT_EQ(m.selected(), m.button(1));

    m.t.engine.ui().setSelected(other);
    m.t.run(1, kFrame);
    EXPECT_EQ(m.selected(), m.button(1));

    // Another listed button is left selected, and so is nothing at all.
    m.t.engine.ui().setSelected(m.button(2));
    m.t.run(1, kFrame);
    EXPECT_EQ(m.selected(), m.button(2));
    m.t.engine.ui().setSelected(nullptr);
    m.t.run(1, kFrame);
    EXPECT_EQ(m.selected(), nullptr);
}

TEST(UIButtonNavigation, EmptyListLeavesTheSelectionAlone) {
    Menu m(0);
    GameObject* other = m.t.world().createObject("Slider");
    m.t.engine.ui().setSelected(other);
    m.t.engine.input().pressKey(Key::Joystick1Button6);
    m.t.run(64, kFrame);
    EXPECT_EQ(m.selected(), other);
}

// Stepping onto a destroyed listed button selects nothing (reported once); the next step goes on.
TEST(UIButtonNavigation, DestroyedListedButtonIsReportedOnce) {
    Menu m(3);
    m.t.run(1, kFrame);
    m.t.world().destroyNow(*m.button(1));
    m.tap(Key::DownArrow);
    EXPECT_EQ(m.selected(), nullptr);
    m.tap(Key::DownArrow);
    EXPECT_EQ(m.selected(), m.button(2));
    m.tap(Key::UpArrow);
    m.tap(Key::UpArrow);
    EXPECT_EQ(m.t.log.count(LogLevel::Error), 1u);
    EXPECT_TRUE(m.t.log.contains("UIButtonNavigation on 'Navigation': buttons[1] is empty or destroyed; "
                                 "nothing is selected there."));
}

} // namespace
} // namespace lantern
