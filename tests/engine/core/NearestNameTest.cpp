#include "engine/core/NearestName.h"

#include <gtest/gtest.h>

using namespace lantern;

TEST(NearestName, FindsACloseNameAndListsFewChoices) {
    const std::vector<std::string> few = {"Both", "OnlyHorizontal", "OnlyVertical"};
    struct Case {
        const char* given;
        std::vector<std::string> choices;
        std::string hint;
    };
    const std::vector<std::string> keys = {"Grab",   "Throw", "Use",   "Escape", "Submit",
                                           "Cancel", "Fire1", "Fire2", "Fire3",  "Jump"};
    const Case cases[] = {
        {"Grabb", keys, "; did you mean 'Grab'?"},
        {"Escpe", keys, "; did you mean 'Escape'?"},
        {"escape", keys, "; did you mean 'Escape'?"}, // case alone differs
        {"Xylophone", keys, ""},                      // nothing near, too many to list
        {"Bothe", few, "; did you mean 'Both'? (one of: Both, OnlyHorizontal, OnlyVertical)"},
        {"Diagonal", few, " (one of: Both, OnlyHorizontal, OnlyVertical)"},
        {"U", keys, ""},  // one letter is one edit from many short names: none is offered
        {"Both", {}, ""}, // no choices
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestName::hint(c.given, c.choices), c.hint) << c.given;
}
