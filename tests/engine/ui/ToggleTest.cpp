/*
 * Checks that a toggle reports real changes of its state and that a tap flips it only while it may
 * be used. One test changes the state from code; the other taps a toggle on a canvas and counts
 * value changes and clicks separately.
 */
#include "engine/ui/Toggle.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestEngine.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace lantern {
namespace {

TEST(Toggle, TheHookHearsChangesOnly) {
    test::TestEngine t;
    auto* toggle = t.world().createObject("Subtitles")->addComponent<Toggle>();
    std::vector<bool> heard;
    Connection connection = toggle->onValueChanged.addListener([&](bool on) { heard.push_back(on); });

    toggle->setIsOn(true);
    toggle->setIsOn(true);
    // This turns the toggle off unheard, so the next setIsOn(false) changes nothing and the last
    // setIsOn(true) is a real change. That gives two reports for five calls.
    toggle->setIsOnWithoutNotify(false);
    toggle->setIsOn(false);
    toggle->setIsOn(true);
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
    EXPECT_TRUE(toggle->isOn);
}

// A tap selects and flips it; not interactable or inactive, neither happens.
TEST(Toggle, APointerSelectsAndFlipsItWhileLiveAndInteractable) {
    test::UiScene ui;
    // The square is centred on the screen, so the tap at (400, 300) hits its middle.
    RectTransform* rect =
        ui.element(*ui.canvas("Canvas"), "Vibration", {{0.5f, 0.5f}, {0.5f, 0.5f}, {60, 60}});
    auto* toggle = rect->gameObject().addComponent<Toggle>();
    std::vector<bool> heard;
    Connection connection = toggle->onValueChanged.addListener([&](bool on) { heard.push_back(on); });
    int clicks = 0;
    Connection clicked = toggle->onClick.addListener([&] { ++clicks; });
    const auto tap = [&] { ui.tap({400, 300}); };

    toggle->interactable = false;
    tap();
    EXPECT_EQ(ui.engine.ui().selected(), nullptr);
    EXPECT_FALSE(toggle->isOn);

    toggle->interactable = true;
    tap();
    EXPECT_EQ(ui.engine.ui().selected(), &rect->gameObject());
    EXPECT_TRUE(toggle->isOn);
    tap();
    EXPECT_FALSE(toggle->isOn);

    PointerEventData event;
    toggle->setEnabled(false);
    // Calling the handler directly skips the search for what lies under the pointer, so the toggle
    // itself has to turn the click down.
    toggle->onPointerClick(event);
    EXPECT_FALSE(toggle->isOn) << "a disabled toggle ignores a click";
    toggle->setEnabled(true);
    toggle->setIsOn(true); // code: a change, but no click
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(clicks, 2) << "one click per tap that flipped it";
}

} // namespace
} // namespace lantern
