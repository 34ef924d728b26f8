#pragma once

// The pictures of the game font's letters: rows of '#' (ink) and '.' from the capital height
// down. Row 6 sits on the baseline; rows 7 and 8 hang below it (descenders); capitals' accents
// sit in two rows above row 0. Widths vary by letter (a proportional font).

#include <string>
#include <vector>

namespace lantern::tools {

struct PixelGlyph {
    char32_t code;
    std::vector<std::string> rows;
    int top = 0; // the row of rows[0]: 0 the capital height, -2 two rows above it
};

// Printable ASCII, the Latin-1 and French letters with their accents, and a few typographic marks.
std::vector<PixelGlyph> pixelGlyphs();

} // namespace lantern::tools
