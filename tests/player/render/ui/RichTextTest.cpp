/*
 * Checks how marked-up text is split into styled runs. parseRichText takes a base style and fills
 * a list of runs, each a range of the source with the style in force there, so a tag disappears by
 * lying between two ranges. plainText fills the same kind of list but leaves the tags inside the
 * range. The list is reused from case to case, so each parse has to replace what the last one
 * left.
 */
#include "player/render/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lantern {
namespace {

struct Expected {
    std::string text;
    FontStyle font;
    Color color;
    float size;
};

constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
// The alpha of #00ff0080: hexadecimal 80 is 128 of 255.
constexpr Color kHalfGreen{0.0f, 1.0f, 0.0f, 128.0f / 255.0f};

TEST(RichText, TagsSplitTheTextIntoStyledRunsAndShowNoLetters) {
    // The base size is what a percentage is taken from in the cases below: 50% of 20 gives 10,
    // while a plain 40 replaces it.
    const TextStyle base{FontStyle::Regular, colors::white, 20.0f};
    struct Case {
        const char* source;
        std::vector<Expected> runs;
    };
    const Case cases[] = {
        {"<b>Keep the light</b>\nand",
         {{"Keep the light", FontStyle::Bold, colors::white, 20},
          {"\nand", FontStyle::Regular, colors::white, 20}}},
        {"<color=#FF0000>red</color> <color=#00ff0080>half</color>",
         {{"red", FontStyle::Regular, kRed, 20},
          {" ", FontStyle::Regular, colors::white, 20},
          {"half", FontStyle::Regular, kHalfGreen, 20}}},
        {"<color=red>a<color=#00ff0080>b</color>c</color>",
         {{"a", FontStyle::Regular, kRed, 20},
          {"b", FontStyle::Regular, kHalfGreen, 20},
          {"c", FontStyle::Regular, kRed, 20}}},
        {"<size=40>big</size><size=50%>small</size>",
         {{"big", FontStyle::Regular, colors::white, 40}, {"small", FontStyle::Regular, colors::white, 10}}},
        {"<B><i>both</i></B>", {{"both", FontStyle::BoldItalic, colors::white, 20}}},
        // Unknown and unreadable tags are left out and change nothing; a stray closing tag too.
        {"<u>x</u><color=nope>y</b><size=-3>z",
         {{"x", FontStyle::Regular, colors::white, 20},
          {"y", FontStyle::Regular, colors::white, 20},
          {"z", FontStyle::Regular, colors::white, 20}}},
        // A '<' that opens no tag is a letter.
        {"1 < 2", {{"1 < 2", FontStyle::Regular, colors::white, 20}}},
        {"", {}},
    };
    std::vector<TextRun> runs;
    for (const Case& c : cases) {
        const std::string source = c.source;
        parseRichText(source, base, runs);
        // Runs of equal style are not merged across a tag: x, y and z below stay three runs. The
        // count must match before the loop indexes the expected list.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.source;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            // Offsets count from the start of the source, tags included: "Keep the light" is 3 to
            // 17, and the run after its closing tag begins at 21.
            EXPECT_EQ(source.substr(runs[i].begin, runs[i].end - runs[i].begin), c.runs[i].text) << c.source;
            EXPECT_EQ(runs[i].style.font, c.runs[i].font) << c.source << " run " << i;
            EXPECT_EQ(runs[i].style.color, c.runs[i].color) << c.source << " run " << i;
            EXPECT_FLOAT_EQ(runs[i].style.size, c.runs[i].size) << c.source << " run " << i;
        }
    }
}

TEST(RichText, PlainTextKeepsItsTagsAsLetters) {
    std::vector<TextRun> runs;
    plainText("<b>x</b>", {}, runs);
    ASSERT_EQ(runs.size(), 1u);
    // Three characters of opening tag, one letter and four of closing tag.
    EXPECT_EQ(runs[0].end, 8u);
}

} // namespace
} // namespace lantern
