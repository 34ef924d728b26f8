/*
 * Lays text out into placed glyphs and checks where their boxes fall. The fixture's lay() stores
 * the text, splits it into runs with parseRichText or plainText and hands both to one TextLayout;
 * ink() then reduces the glyphs to a single bounding box. That layout is reused, so each new call
 * replaces the glyphs of the last, and a value to be compared has to be read before it. Two tests
 * call the layout directly, to pass a font asset.
 */
#include "player/render/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

// Layout on the CPU: glyph metrics and atlases come from the system font, no GL context is made.

namespace lantern {
namespace {

// Starts inside out, so the first box added sets all four sides. With no glyphs it stays that way.
struct Ink {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    void add(const Rect& b) {
        left = std::min(left, b.x);
        top = std::min(top, b.y);
        right = std::max(right, b.x + b.width);
        bottom = std::max(bottom, b.y + b.height);
    }
};

class TextLayoutTest : public testing::Test {
protected:
    // A failed assertion here skips the test body, so no test measures glyphs without a usable
    // font.
    void SetUp() override { ASSERT_EQ(fonts.problem(), ""); }

    // The result refers to the layout's own list, so the next call changes what it shows.
    const std::vector<PlacedGlyph>& lay(const std::string& text, const Rect& box,
                                        TextAnchor alignment = TextAnchor::UpperLeft, bool wrap = true,
                                        bool rich = false, float size = 20.0f) {
        // Runs hold offsets into the text, not letters, so the text is kept in the fixture beside
        // them.
        source = text;
        const TextStyle style{FontStyle::Regular, colors::white, size};
        if (rich)
            parseRichText(source, style, runs);
        else
            plainText(source, style, runs);
        layout.layout(source, runs, nullptr, box, alignment, wrap);
        return layout.glyphs();
    }
    Ink ink() const {
        Ink i;
        for (const PlacedGlyph& g : layout.glyphs())
            i.add(g.box);
        return i;
    }

    // Declared before the layout that is built on it: members are made in this order and destroyed
    // in reverse.
    FontLibrary fonts;
    TextLayout layout{fonts};
    std::string source;
    std::vector<TextRun> runs;
};

TEST_F(TextLayoutTest, EachAlignmentPutsTheInkAtItsPlaceInTheBox) {
    const Rect box{10, 20, 300, 120};
    // The nine modes are numbered row by row, so a % 3 is the column and a / 3 the row: 5 is right
    // column, middle row.
    for (int a = 0; a < 9; ++a) {
        const auto alignment = static_cast<TextAnchor>(a);
        lay("Lantern", box, alignment);
        ASSERT_EQ(layout.glyphs().size(), 7u);
        const Ink i = ink();
        const float centreX = (i.left + i.right) / 2, centreY = (i.top + i.bottom) / 2;
        switch (a % 3) {
        case 0:
            EXPECT_NEAR(i.left, box.x, 3) << a;
            break;
        case 1:
            EXPECT_NEAR(centreX, box.x + box.width / 2, 2) << a;
            break;
        case 2:
            EXPECT_NEAR(i.right, box.x + box.width, 3) << a;
            break;
        }
        // The line's ascent is above the capitals and its descent below the baseline: a few
        // pixels at 20 pixels.
        switch (a / 3) {
        case 0:
            EXPECT_TRUE(i.top >= box.y && i.top <= box.y + 8) << a << ": " << i.top;
            break;
        case 1:
            EXPECT_NEAR(centreY, box.y + box.height / 2, 4) << a;
            break;
        case 2:
            EXPECT_TRUE(i.bottom <= box.y + box.height && i.bottom >= box.y + box.height - 8) << a;
            break;
        }
    }
}

TEST_F(TextLayoutTest, GlyphsSitOnWholePixels) {
    // The box has fractional edges and centring halves the space left over, so positions come out
    // whole only if the layout rounds them.
    lay("Wavy text, kerned: AVAWAY", {0.4f, 0.3f, 333.3f, 50.7f}, TextAnchor::MiddleCenter);
    for (const PlacedGlyph& g : layout.glyphs()) {
        EXPECT_EQ(g.box.x, std::round(g.box.x));
        EXPECT_EQ(g.box.y, std::round(g.box.y));
    }
}

TEST_F(TextLayoutTest, WrappingBreaksBetweenWordsAndKeepsTheLinesInsideTheWidth) {
    const Rect box{0, 0, 120, 400};
    lay("The light of the lantern fades as the night grows", box);
    EXPECT_GE(layout.lineCount(), 4);
    const Ink i = ink();
    EXPECT_GE(i.left, 0);
    EXPECT_LE(i.right, 120);
    // No word is cut: each line holds whole words. Lines are 23 pixels apart at 20 pixels, the
    // tops of one line's letters within 8.
    std::vector<int> perLine;
    // Far enough above the box that the first glyph opens a line, so perLine is not empty when
    // back() is called.
    float lineTop = -100;
    for (const PlacedGlyph& glyph : layout.glyphs()) {
        // 12 separates the two distances: tops within a line differ by up to 8, and the next
        // line's are at least 23 - 8 = 15 further down.
        if (glyph.box.y > lineTop + 12) {
            perLine.push_back(0);
            lineTop = glyph.box.y;
        }
        ++perLine.back();
    }
    EXPECT_EQ(static_cast<int>(perLine.size()), layout.lineCount());
    const std::vector<int> wordEnds{3, 8, 10, 13, 20, 25, 27, 30, 35, 40}; // letters so far, word by word
    int letters = 0;
    for (int count : perLine) {
        letters += count;
        // The running total at a line's end must be a total at a word's end. Breaking after "The
        // light" gives 8, which is listed; breaking after "lan" in "lantern" would give 16, which
        // is not.
        EXPECT_NE(std::find(wordEnds.begin(), wordEnds.end(), letters), wordEnds.end()) << letters;
    }
    EXPECT_EQ(letters, 40);

    // A word longer than the width breaks between its letters, still inside.
    lay("Incomprehensibilities", {0, 0, 60, 400});
    EXPECT_GE(layout.lineCount(), 3);
    EXPECT_LE(ink().right, 60);
    EXPECT_EQ(layout.glyphs().size(), 21u) << "no letter lost";
}

TEST_F(TextLayoutTest, WithoutWrappingOnlyLineBreaksStartLines) {
    lay("The light of the lantern fades", {0, 0, 60, 100}, TextAnchor::UpperLeft, false);
    EXPECT_EQ(layout.lineCount(), 1);
    // The ink runs far past the 60-pixel box: without wrapping the width neither breaks nor cuts
    // the line.
    EXPECT_GT(ink().right, 200);
    lay("one\ntwo\n\nfour", {0, 0, 300, 100}, TextAnchor::UpperLeft, false);
    EXPECT_EQ(layout.lineCount(), 4) << "an empty line counts";
    // 3 + 3 + 4 letters; line breaks place no glyph.
    EXPECT_EQ(layout.glyphs().size(), 10u);
}

TEST_F(TextLayoutTest, RunsOfTwoSizesShareOneBaseline) {
    lay("<size=40>H</size>x", {0, 0, 300, 100}, TextAnchor::UpperLeft, true, true);
    ASSERT_EQ(layout.glyphs().size(), 2u);
    // Neither H nor x reaches below the baseline, so the bottom edge of each box is the baseline
    // itself.
    const Rect& big = layout.glyphs()[0].box;
    const Rect& small = layout.glyphs()[1].box;
    EXPECT_GT(big.height, small.height * 1.5f);
    EXPECT_NEAR(big.y + big.height, small.y + small.height, 1.0f) << "both stand on the baseline";
}

TEST_F(TextLayoutTest, AccentedLettersOfFrenchHaveInkAboveTheirBase) {
    lay("E\xC3\x89\xC3\xA7\xC5\x93", {0, 0, 300, 100}); // E, É, ç, œ
    // The text is seven bytes of UTF-8, one for E and two for each other letter, and must give
    // four glyphs, not seven.
    ASSERT_EQ(layout.glyphs().size(), 4u);
    const Rect& e = layout.glyphs()[0].box;
    const Rect& acute = layout.glyphs()[1].box;
    EXPECT_LT(acute.y, e.y - 2) << "the accent rises above the capital";
    EXPECT_NEAR(acute.y + acute.height, e.y + e.height, 1.0f);
    EXPECT_GT(layout.glyphs()[2].box.y + layout.glyphs()[2].box.height, e.y + e.height)
        << "the cedilla hangs";
}

TEST_F(TextLayoutTest, LayingOutTheSameTextAgainRasterisesNothing) {
    lay("Garde la lumi\xC3\xA8re", {0, 0, 300, 100});
    GlyphAtlas* atlas = layout.glyphs().front().atlas;
    // The version stands for the atlas's contents: if the second pass added a glyph, it would no
    // longer match.
    const int version = atlas->version();
    // This pointer is only compared, not read through, since a list that had grown into new
    // storage would leave it dangling.
    const PlacedGlyph* storage = layout.glyphs().data();
    lay("Garde la lumi\xC3\xA8re", {0, 0, 300, 100});
    EXPECT_EQ(atlas->version(), version);
    EXPECT_EQ(layout.glyphs().data(), storage) << "the glyph list kept its storage";
}

TEST_F(TextLayoutTest, AFontFileSetsTheTextInItsOwnGlyphs) {
    // A font of the system's set that is not the default: its letters are all as wide.
    const std::filesystem::path mono = FontLibrary::findDefaultFont().parent_path() / "DejaVuSansMono.ttf";
    ASSERT_TRUE(std::filesystem::exists(mono)) << mono;
    // The letter i is narrow in a proportional font and as wide as any other in a monospaced one,
    // so four of them make the change of font plain.
    source = "iiii";
    plainText(source, {FontStyle::Regular, colors::white, 20.0f}, runs);
    layout.layout(source, runs, nullptr, {0, 0, 300, 50}, TextAnchor::UpperLeft, true);
    // Measured before the second layout call, which replaces these glyphs. A null font asset gives
    // the system font.
    const float proportional = ink().right - ink().left;
    AssetInfo font;
    font.kind = AssetKind::Font;
    font.file = mono.string();
    // The root must contain the file, or the font is refused, as the next test shows.
    font.root = mono.parent_path().string();
    layout.layout(source, runs, &font, {0, 0, 300, 50}, TextAnchor::UpperLeft, true);
    EXPECT_EQ(layout.fontProblem(), nullptr);
    EXPECT_GT(ink().right - ink().left, proportional * 1.5f);
}

TEST_F(TextLayoutTest, AFontThatCannotBeOpenedFallsBackToTheSystemFont) {
    source = "Hi";
    plainText(source, {}, runs);
    struct Case {
        const char* file;
        const char* root;
        const char* problem;
    };
    // Kept in a variable because the cases below hold a bare pointer to its characters.
    const std::string system = FontLibrary::findDefaultFont().string();
    // The first file lies under its root but does not exist; the second exists but lies outside
    // its root. Each has its own message.
    const Case cases[] = {
        {"/nonexistent/title.ttf", "/nonexistent", "the file '/nonexistent/title.ttf' is not found"},
        {system.c_str(), "/nonexistent", "resolves outside the project folder"},
    };
    for (const Case& c : cases) {
        AssetInfo font;
        font.kind = AssetKind::Font;
        font.file = c.file;
        font.root = c.root;
        layout.layout(source, runs, &font, {0, 0, 100, 50}, TextAnchor::UpperLeft, true);
        // Both letters are still placed: a refused font changes the glyphs' source, not their
        // number.
        EXPECT_EQ(layout.glyphs().size(), 2u) << c.file;
        ASSERT_NE(layout.fontProblem(), nullptr) << c.file;
        EXPECT_NE(layout.fontProblem()->find(c.problem), std::string::npos) << *layout.fontProblem();
    }
}

} // namespace
} // namespace lantern
