#pragma once

#include "engine/core/Math.h"
#include "player/render/ui/FontLibrary.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace lantern {

// How a stretch of text is drawn.
struct TextStyle {
    FontStyle font = FontStyle::Regular;
    Color color = colors::white;
    float size = 14.0f; // pixels
};

// A stretch of the source text drawn in one style: bytes [begin, end) of it.
struct TextRun {
    std::size_t begin = 0;
    std::size_t end = 0;
    TextStyle style;
};

// Splits rich text into runs by its tags: <b>, <i>, <color=#rrggbb>, <color=#rrggbbaa> or a
// colour name, <size=N> (pixels, or N% of the base size), each closed by its </b>, </i>,
// </color>, </size>. A tag of another name, or one that cannot be read, is left out and changes
// nothing; a '<' that opens no tag (no '>' follows) is a letter. `runs` is refilled (its capacity
// kept, so a frame that lays the same text again allocates nothing).
void parseRichText(std::string_view text, const TextStyle& base, std::vector<TextRun>& runs);

// One run of the whole text in the base style.
void plainText(std::string_view text, const TextStyle& base, std::vector<TextRun>& runs);

} // namespace lantern
