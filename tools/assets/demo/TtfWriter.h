#pragma once

// Writes a TrueType font of straight-edged outlines: the tables a font renderer needs (cmap,
// glyf, head, hhea, hmtx, loca, maxp, name, OS/2, post), every date zero so the bytes depend on
// the glyphs only. Glyph 0 is .notdef; each contour is a closed polygon, clockwise with y up for
// filled areas (the TrueType rule), in font units.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lantern::tools {

struct TtfGlyph {
    char32_t code = 0; // 0: .notdef
    int advance = 0;   // font units
    std::vector<std::vector<std::array<int, 2>>> contours;
};

struct TtfMetrics {
    int unitsPerEm = 1000;
    int ascender = 1000; // above the baseline, font units
    int descender = 250; // below it, as a positive distance
    int capHeight = 700;
    int xHeight = 500;
};

class TtfWriter {
public:
    TtfWriter(std::string family, TtfMetrics metrics) : family_(std::move(family)), metrics_(metrics) {}

    // Glyphs in glyph order, .notdef first; codes must rise after it (the map is written in order).
    void add(TtfGlyph glyph) { glyphs_.push_back(std::move(glyph)); }

    std::string bytes() const;

private:
    struct Bounds {
        int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    };

    std::string glyf(std::vector<std::uint32_t>& offsets, Bounds& all, int& maxPoints,
                     int& maxContours) const;
    std::string cmap() const;
    std::string head(const Bounds& all) const;
    std::string hhea(const Bounds& all) const;
    std::string hmtx() const;
    std::string maxp(int maxPoints, int maxContours) const;
    std::string name() const;
    std::string os2() const;
    std::string post() const;
    int maxAdvance() const;

    std::string family_;
    TtfMetrics metrics_;
    std::vector<TtfGlyph> glyphs_;
};

} // namespace lantern::tools
