#include "player/render/ui/GlyphAtlas.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace lantern {

namespace {

constexpr int kPadding = 1;        // pixels kept clear around a glyph, so no sampling reaches the next
constexpr int kLargestSide = 2048; // pixels: every OpenGL ES 3 device takes textures this large

int side(int pixels) {
    return std::clamp(static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(pixels, 1)))), 64,
                      kLargestSide);
}

} // namespace

GlyphAtlas::GlyphAtlas(TTF_Font* font)
    : font_(font), ascent_(TTF_FontAscent(font)), lineSkip_(std::max(TTF_FontLineSkip(font), 1)) {
    // About a hundred glyphs of this size, in rows as wide as twelve of them.
    image_.width = side(lineSkip_ * 12);
    image_.height = side(lineSkip_ * 4);
    image_.rgba.assign(static_cast<std::size_t>(image_.width) * image_.height * 4, 0);
}

GlyphAtlas::~GlyphAtlas() {
    TTF_CloseFont(font_);
}

const Glyph& GlyphAtlas::glyph(char32_t c) {
    if (auto it = glyphs_.find(c); it != glyphs_.end())
        return it->second;
    return glyphs_.emplace(c, rasterise(c)).first->second;
}

int GlyphAtlas::kerning(char32_t previous, char32_t c) const {
    return TTF_GetFontKerningSizeGlyphs32(font_, previous, c);
}

Glyph GlyphAtlas::rasterise(char32_t c) {
    Glyph g;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (TTF_GlyphMetrics32(font_, c, &minX, &maxX, &minY, &maxY, &g.advance) != 0)
        return g;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font_, c, SDL_Color{255, 255, 255, 255});
    if (!rendered)
        return g;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface)
        return g;
    // The surface puts the pen at its left edge, moved right by an ink that starts left of the
    // pen, and the line's top at its top, moved down by an ink that rises above the ascent.
    const int originX = std::max(0, -minX);
    const int originY = std::max(0, maxY - ascent_);
    auto alpha = [&](int x, int y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, row + x * 4, 4);
        return static_cast<std::uint8_t>(pixel >> 24);
    };
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            if (alpha(x, y) > 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 >= 0 && reserve(x1 - x0 + 1, y1 - y0 + 1, g.x, g.y)) {
        g.width = x1 - x0 + 1;
        g.height = y1 - y0 + 1;
        g.offsetX = x0 - originX;
        g.offsetY = y0 - originY;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                std::uint8_t* texel =
                    image_.rgba.data() + (static_cast<std::size_t>(g.y + y) * image_.width + g.x + x) * 4;
                texel[0] = texel[1] = texel[2] = 255;
                texel[3] = alpha(x0 + x, y0 + y);
            }
        ++version_;
    }
    SDL_FreeSurface(surface);
    return g;
}

bool GlyphAtlas::reserve(int width, int height, int& x, int& y) {
    const int w = width + 2 * kPadding;
    const int h = height + 2 * kPadding;
    if (w > image_.width)
        return false;
    if (shelfX_ + w > image_.width) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    while (shelfY_ + h > image_.height) {
        if (image_.height >= kLargestSide)
            return false; // full: the glyph keeps its advance and shows no ink
        // Rows keep their places when the image grows downward.
        image_.height *= 2;
        image_.rgba.resize(static_cast<std::size_t>(image_.width) * image_.height * 4, 0);
    }
    x = shelfX_ + kPadding;
    y = shelfY_ + kPadding;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

} // namespace lantern
