#pragma once

#include "engine/assets/ImageFile.h"

#include <SDL_ttf.h>

#include <unordered_map>

namespace lantern {

// A glyph's place in its atlas and how it sits on a line, pixels.
struct Glyph {
    int x = 0; // ink rectangle in the atlas image; 0 wide for a glyph with no ink (a space)
    int y = 0;
    int width = 0;
    int height = 0;
    int offsetX = 0; // the ink's top-left corner from the pen, at the top of the line (the ascent)
    int offsetY = 0;
    int advance = 0; // how far the pen moves on
};

// The glyphs of one opened font at one size and style, each rasterised once, on first use, into
// one image: white, with the glyph's coverage as alpha. Rows of glyphs are packed top-down; the
// image grows in height when full, so glyphs never move. After the first frames of a text nothing
// is rasterised and nothing allocated.
class GlyphAtlas {
public:
    // Takes `font` (opened at its size, its style set) and closes it.
    explicit GlyphAtlas(TTF_Font* font);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    const Glyph& glyph(char32_t c);
    // The pen's extra move between two glyphs (negative: closer), pixels.
    int kerning(char32_t previous, char32_t c) const;
    int ascent() const { return ascent_; }     // from the line's top to its baseline, pixels
    int lineSkip() const { return lineSkip_; } // from one line's top to the next, pixels

    const ImageData& image() const { return image_; }
    // Goes up whenever the image changes, so its copy on the GPU knows when to follow.
    int version() const { return version_; }

private:
    Glyph rasterise(char32_t c);
    bool reserve(int width, int height, int& x, int& y);

    TTF_Font* font_;
    int ascent_;
    int lineSkip_;
    ImageData image_;
    int version_ = 0;
    int shelfX_ = 0; // next free place on the current row of glyphs
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_; // nodes stay put, so references last
};

} // namespace lantern
