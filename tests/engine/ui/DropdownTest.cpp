#include "engine/ui/Dropdown.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestEngine.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace lantern {
namespace {

// Rebuilding the options, as a language menu does: the value is kept, and clamped only when set.
TEST(DropdownOptions, ClearAndAddKeepTheValue) {
    test::TestEngine t;
    auto* dropdown = t.world().createObject("Language")->addComponent<Dropdown>();
    std::vector<int> heard;
    Connection connection = dropdown->onValueChanged.addListener([&](int v) { heard.push_back(v); });
    dropdown->addOptions({"English", "Deutsch"});
    dropdown->addOptions({"Français"});
    EXPECT_EQ(dropdown->options, (std::vector<std::string>{"English", "Deutsch", "Français"}));
    // The one event of the test; the list compared at the end holds just this 2.
    dropdown->setValue(2);

    // With no options left there is nothing to show, so the caption is empty while the value stays
    // 2.
    dropdown->clearOptions();
    dropdown->refreshShownValue();
    EXPECT_EQ(dropdown->value, 2);
    EXPECT_EQ(dropdown->caption(), "");
    dropdown->addOptions({"English"});
    EXPECT_EQ(dropdown->value, 2) << "a value beyond the options stays as it is";
    EXPECT_EQ(dropdown->caption(), "English") << "and shows the nearest option";
    // With three options the kept value 2 is a valid index again, so the caption returns to it
    // without another setValue.
    dropdown->addOptions({"Deutsch", "Français"});
    EXPECT_EQ(dropdown->caption(), "Français");
    EXPECT_EQ(heard, (std::vector<int>{2})) << "option edits raise no event";
}

// A tap selects it, runs onClick and chooses the next option, round from the last to the first; a
// value beyond the options goes on from the nearest. Not interactable, a tap does nothing. The
// rich-text package's dropdown behaves the same.
template <class T> void tapsStepThroughTheOptions() {
    test::UiScene ui;
    RectTransform* rect =
        ui.element(*ui.canvas("Canvas"), "Quality", {{0.5f, 0.5f}, {0.5f, 0.5f}, {200, 40}}, false);
    auto* dropdown = rect->gameObject().addComponent<T>();
    dropdown->options = {"Low", "Medium", "High"};
    int clicks = 0;
    Connection clicked = dropdown->onClick.addListener([&] { ++clicks; });
    const auto tap = [&] {
        ui.tap({400, 300});
        return dropdown->value;
    };
    EXPECT_EQ(tap(), 1);
    EXPECT_EQ(ui.engine.ui().selected(), &rect->gameObject());
    EXPECT_EQ(tap(), 2);
    EXPECT_EQ(tap(), 0);
    dropdown->value = 7;
    EXPECT_EQ(tap(), 0) << "past the end shows the last; the next is the first";
    dropdown->interactable = false;
    EXPECT_EQ(tap(), 0);
    EXPECT_EQ(clicks, 4);
}

TEST(DropdownPointer, TapsStepThroughTheOptions) {
    tapsStepThroughTheOptions<Dropdown>();
    tapsStepThroughTheOptions<RichLabelDropdown>();
}

} // namespace
} // namespace lantern
