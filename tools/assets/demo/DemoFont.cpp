// The game's font, "Lantern Pixel": each letter a picture of square pixels (PixelGlyphs) turned
// into TrueType outlines, a rectangle per run of ink in a row. A pixel is 100 font units in an em
// of 1000, so the capitals stand 7 pixels (700 units) tall and text of 20 px draws 2-px squares.

#include "tools/assets/demo/DemoAssets.h"
#include "tools/assets/demo/PixelGlyphs.h"
#include "tools/assets/demo/TtfWriter.h"

#include <algorithm>

namespace lantern::tools {

namespace {

constexpr int kPixel = 100;  // font units
constexpr int kBodyRows = 7; // capital height in pixels; row 6 rests on the baseline
constexpr int kSpaceAdvance = 4 * kPixel;

// A filled rectangle, clockwise with y up.
std::vector<std::array<int, 2>> rectangle(int x0, int y0, int x1, int y1) {
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

TtfGlyph outline(const PixelGlyph& g) {
    TtfGlyph out;
    out.code = g.code;
    std::size_t width = 0;
    for (std::size_t r = 0; r < g.rows.size(); ++r) {
        const std::string& row = g.rows[r];
        width = std::max(width, row.size());
        const int top = (kBodyRows - (static_cast<int>(r) + g.top)) * kPixel;
        for (std::size_t x = 0; x < row.size();) {
            if (row[x] != '#') {
                ++x;
                continue;
            }
            std::size_t end = x;
            while (end < row.size() && row[end] == '#')
                ++end;
            out.contours.push_back(
                rectangle(static_cast<int>(x) * kPixel, top - kPixel, static_cast<int>(end) * kPixel, top));
            x = end;
        }
    }
    out.advance = static_cast<int>(width + 1) * kPixel; // a pixel of space after each letter
    return out;
}

TtfGlyph notdef() { // a hollow box: the inner contour runs the other way, cutting the hole
    TtfGlyph g;
    g.advance = 6 * kPixel;
    g.contours.push_back(rectangle(0, 0, 5 * kPixel, 7 * kPixel));
    g.contours.push_back(
        {{kPixel, kPixel}, {4 * kPixel, kPixel}, {4 * kPixel, 6 * kPixel}, {kPixel, 6 * kPixel}});
    return g;
}

} // namespace

void addFont(Files& files) {
    TtfWriter font("Lantern Pixel", TtfMetrics{1000, 1000, 250, 700, 500});
    font.add(notdef());
    std::vector<TtfGlyph> glyphs;
    for (char32_t space : {U' ', U'\u00A0', U'\u202F'}) // and the no-break spaces French puts before : ; ! ?
        glyphs.push_back(TtfGlyph{space, space == U'\u202F' ? kSpaceAdvance / 2 : kSpaceAdvance, {}});
    for (const PixelGlyph& g : pixelGlyphs())
        glyphs.push_back(outline(g));
    std::sort(glyphs.begin(), glyphs.end(),
              [](const TtfGlyph& a, const TtfGlyph& b) { return a.code < b.code; });
    for (TtfGlyph& g : glyphs)
        font.add(std::move(g));
    files["fonts/LanternPixel.ttf"] = font.bytes();
}

} // namespace lantern::tools
