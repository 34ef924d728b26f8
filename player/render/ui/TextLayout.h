#pragma once

#include "engine/render/Overlay.h"
#include "player/render/ui/FontLibrary.h"
#include "player/render/ui/RichText.h"

#include <span>
#include <string_view>
#include <vector>

namespace lantern {

// A glyph placed on the view: where its ink goes (pixels from the view's top left, y down), and in
// what colour.
struct PlacedGlyph {
    GlyphAtlas* atlas = nullptr;
    const Glyph* glyph = nullptr;
    Rect box;
    Color color;
};

// Lays text out in a box: lines broken at "\n" and, when wrapping, between words where the next
// word would pass the box's right edge (inside a word longer than the box's width, between
// letters); the block of lines placed by the alignment, each line across by its column, and
// every glyph on a whole pixel so that it shows crisp. Lines of runs of several sizes are as tall
// as their tallest run and share one baseline. The vectors it fills keep their capacity, so laying
// out the same texts frame after frame allocates nothing.
class TextLayout {
public:
    explicit TextLayout(FontLibrary& fonts) : fonts_(&fonts) {}

    // `font` null is the system font; a font whose file cannot be opened falls back to it, and
    // fontProblem() says why until the next layout (null while the font opens).
    void layout(std::string_view text, std::span<const TextRun> runs, const AssetInfo* font, const Rect& box,
                TextAnchor alignment, bool wrap);

    const std::vector<PlacedGlyph>& glyphs() const { return placed_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    const std::string* fontProblem() const { return fontProblem_; }

private:
    struct Item {
        char32_t c = 0; // '\n' ends a line
        GlyphAtlas* atlas = nullptr;
        const Glyph* glyph = nullptr;
        float scale = 1.0f; // view pixels per atlas pixel
        Color color;
        float x = 0.0f; // the pen before the glyph, from the start of the text's first line
    };
    struct Line {
        std::size_t begin = 0; // items [begin, end)
        std::size_t end = 0;
        float lead = 0.0f;  // ink left of the first pen position, pixels
        float width = 0.0f; // from the ink's left to the last advance or ink, pixels
        float ascent = 0.0f;
        float height = 0.0f;
    };

    static float rightOf(const Item& item);
    static float leadOf(const Item& item);
    GlyphAtlas* atlasFor(const TextStyle& style, const AssetInfo* font, float& scale);
    void gather(std::string_view text, std::span<const TextRun> runs, const AssetInfo* font);
    void breakLines(float width, bool wrap);
    void endLine(std::size_t begin, std::size_t end);
    void place(const Rect& box, TextAnchor alignment);

    FontLibrary* fonts_;
    std::vector<Item> items_;
    std::vector<Line> lines_;
    std::vector<PlacedGlyph> placed_;
    const std::string* fontProblem_ = nullptr;
};

} // namespace lantern
