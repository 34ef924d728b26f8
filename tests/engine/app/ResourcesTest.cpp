/*
 * Checks the lookup order of Resources: texts given to add() come first, then the loader, and a
 * path neither knows yields an empty optional.
 */
#include "engine/app/Resources.h"

#include <gtest/gtest.h>

#include <vector>

namespace lantern {
namespace {

TEST(ResourcesTest, AddedTextsWinOverTheLoaderAndMissingIsNullopt) {
    Resources resources;
    EXPECT_FALSE(resources.load("Languages/en")) << "no loader, nothing added";

    std::vector<std::string> asked;
    resources.setLoader([&](std::string_view path) -> std::optional<std::string> {
        // Recording each request shows when the loader is consulted; "Languages/en" must not
        // appear, although the loader could answer it.
        asked.emplace_back(path);
        if (path == "Languages/en" || path == "Languages/de")
            return "from disk";
        return std::nullopt;
    });
    resources.add("Languages/en", "added");
    EXPECT_EQ(resources.load("Languages/en"), "added");
    EXPECT_EQ(resources.load("Languages/de"), "from disk");
    EXPECT_FALSE(resources.load("Languages/fr"));
    EXPECT_EQ(asked, (std::vector<std::string>{"Languages/de", "Languages/fr"}));
}

} // namespace
} // namespace lantern
