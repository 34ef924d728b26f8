#include "engine/ui/Dropdown.h"

#include "tests/support/TestEngine.h"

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
    dropdown->setValue(2);

    dropdown->clearOptions();
    dropdown->refreshShownValue();
    EXPECT_EQ(dropdown->value, 2);
    EXPECT_EQ(dropdown->caption(), "");
    dropdown->addOptions({"English"});
    EXPECT_EQ(dropdown->value, 2) << "a value beyond the options stays as it is";
    EXPECT_EQ(dropdown->caption(), "English") << "and shows the nearest option";
    dropdown->addOptions({"Deutsch", "Français"});
    EXPECT_EQ(dropdown->caption(), "Français");
    EXPECT_EQ(heard, (std::vector<int>{2})) << "option edits raise no event";
}

} // namespace
} // namespace lantern
