// The game font the demo ships (demo/assets/fonts): every character of every language's texts has
// a glyph of its own with ink, so no menu or label falls back to a missing-glyph box.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

const std::filesystem::path kDemo = std::filesystem::path(LANTERN_SOURCE_DIR) / "demo";

// The code points of `text`, read as UTF-8; a malformed byte is kept as U+FFFD so it fails.
std::set<char32_t> codePoints(const std::string& text) {
    std::set<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80       ? 0
                          : lead >> 5 == 6  ? 1
                          : lead >> 4 == 14 ? 2
                          : lead >> 3 == 30 ? 3
                                            : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.insert(0xFFFD);
            ++i;
            continue;
        }
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            c = c << 6 | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.insert(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// The texts of a language file: each `KEY=text` line's text (comments and blank lines aside).
std::string texts(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line, all;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back(); // a file saved with Windows line ends
        if (!line.empty() && line[0] != '#' && line.find('=') != std::string::npos)
            all += line.substr(line.find('=') + 1);
    }
    return all;
}

class DemoFont : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        font_ = TTF_OpenFont((kDemo / "assets/fonts/LanternPixel.ttf").c_str(), 20);
        ASSERT_NE(font_, nullptr) << TTF_GetError();
    }
    void TearDown() override {
        if (font_)
            TTF_CloseFont(font_);
        TTF_Quit();
    }
    TTF_Font* font_ = nullptr;
};

TEST_F(DemoFont, HasAGlyphWithInkForEveryCharacterOfEachLanguage) {
    int languages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kDemo / "resources/Languages")) {
        ++languages;
        for (char32_t c : codePoints(texts(entry.path()))) {
            SCOPED_TRACE(entry.path().filename().string() + ": U+" +
                         std::to_string(static_cast<unsigned>(c)));
            ASSERT_LE(c, 0xFFFFu);
            EXPECT_TRUE(TTF_GlyphIsProvided(font_, static_cast<Uint16>(c)));
            int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
            ASSERT_EQ(TTF_GlyphMetrics(font_, static_cast<Uint16>(c), &minX, &maxX, &minY, &maxY, &advance),
                      0);
            EXPECT_GT(advance, 0);
            if (c != U' ') {
                EXPECT_GT(maxX - minX, 0) << "no ink";
            }
        }
    }
    EXPECT_GE(languages, 2);
}

TEST_F(DemoFont, LettersStandOnTheBaselineAndDescendersHangBelowIt) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    // At 20 px a pixel of the design is 2 px: capitals 7 design pixels tall, on the baseline.
    ASSERT_EQ(TTF_GlyphMetrics(font_, 'H', &minX, &maxX, &minY, &maxY, &advance), 0);
    EXPECT_EQ(minY, 0);
    EXPECT_EQ(maxY, 14);
    EXPECT_EQ(advance, 12);
    ASSERT_EQ(TTF_GlyphMetrics(font_, 'g', &minX, &maxX, &minY, &maxY, &advance), 0);
    EXPECT_EQ(minY, -4);
    // A capital's accent rises above the capital height; a lowercase one stays under it.
    ASSERT_EQ(TTF_GlyphMetrics(font_, 0xC9, &minX, &maxX, &minY, &maxY, &advance), 0); // É
    EXPECT_EQ(maxY, 18);
    ASSERT_EQ(TTF_GlyphMetrics(font_, 0xE9, &minX, &maxX, &minY, &maxY, &advance), 0); // é
    EXPECT_EQ(maxY, 14);
    // A character the font lacks is not claimed.
    EXPECT_FALSE(TTF_GlyphIsProvided(font_, 0x4E2D));
}

} // namespace
