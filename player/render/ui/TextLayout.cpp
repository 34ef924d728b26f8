/*
 * Turns styled runs of UTF-8 text into glyph rectangles placed in a box. Gathering lays every
 * glyph on one endless line with a running pen; breaking cuts that line into index ranges and
 * measures them; placing aligns the lines in the box and keeps the glyphs that have ink. The steps
 * share the item and line lists and must run in this order, since lines are ranges of items and
 * their heights decide where the first one starts. Items point into the font library's atlases,
 * which must outlive the result.
 */
#include "player/render/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace lantern {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The next code point of UTF-8 text at `i`, which it moves past; a broken sequence gives one
// replacement character per byte.
char32_t decode(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t c = 0;
    if (lead < 0x80)
        c = lead;
    else if ((lead & 0xE0) == 0xC0)
        extra = 1, c = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
        extra = 2, c = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
        extra = 3, c = lead & 0x07;
    else {
        // A continuation byte or a lead of 0xF8 and up cannot start a sequence.
        ++i;
        return kReplacement;
    }
    // The sequence would run past the end of the text, so its bytes must not be read.
    if (i + extra >= s.size() && extra > 0) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) {
            // Only the lead is skipped, so a good character after it survives: C3 41 gives a
            // replacement, then 'A'.
            ++i;
            return kReplacement;
        }
    // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29, which
    // is 0xE9.
    for (int k = 1; k <= extra; ++k)
        c = (c << 6) | (byte(i + k) & 0x3F);
    i += extra + 1;
    return c;
}

bool isSpace(char32_t c) {
    return c == ' ' || c == '\t';
}

} // namespace

// Where a glyph's advance or its ink ends, whichever is further, from the text's start.
float TextLayout::rightOf(const Item& item) {
    // The item must have a glyph, so never pass a line break. With an advance of 8, ink 9 wide at
    // offset 1 ends at 10, and 10 counts.
    const Glyph& g = *item.glyph;
    return item.x +
           static_cast<float>(std::max(g.advance, g.width > 0 ? g.offsetX + g.width : 0)) * item.scale;
}

// How far a line moves right so that ink left of its first pen position stays in the box.
float TextLayout::leadOf(const Item& item) {
    return item.glyph && item.glyph->width > 0
               ? std::max(0.0f, -static_cast<float>(item.glyph->offsetX) * item.scale)
               : 0.0f;
}

namespace {} // namespace

void TextLayout::layout(std::string_view text, std::span<const TextRun> runs, const AssetInfo* font,
                        const Rect& box, TextAnchor alignment, bool wrap) {
    items_.clear();
    lines_.clear();
    placed_.clear();
    fontProblem_ = nullptr;
    gather(text, runs, font);
    breakLines(box.width, wrap);
    place(box, alignment);
}

GlyphAtlas* TextLayout::atlasFor(const TextStyle& style, const AssetInfo* font, float& scale) {
    // The size is made finite and at least 1 before rounding, as lround has no defined result for
    // NaN or infinity. A size of 512 opens the font at 256 with a scale of 2; 14.4 opens it at 14
    // with a scale of 1.
    const float size = std::isfinite(style.size) ? std::max(style.size, 1.0f) : 1.0f;
    const int pixels =
        static_cast<int>(std::lround(std::min(size, static_cast<float>(FontLibrary::kLargestSize))));
    scale = size > static_cast<float>(FontLibrary::kLargestSize) ? size / static_cast<float>(pixels) : 1.0f;
    const std::string* error = nullptr;
    if (GlyphAtlas* atlas = fonts_->atlas(font, pixels, style.font, &error))
        return atlas;
    if (!font)
        return nullptr;
    // The reason is kept for the caller while the text is still drawn, in the system font.
    fontProblem_ = error;
    return fonts_->atlas(nullptr, pixels, style.font);
}

void TextLayout::gather(std::string_view text, std::span<const TextRun> runs, const AssetInfo* font) {
    // The pen is not set back at line breaks, so an item's x means something only relative to the
    // first item of its line.
    float pen = 0.0f;
    for (const TextRun& run : runs) {
        float scale = 1.0f;
        GlyphAtlas* atlas = atlasFor(run.style, font, scale);
        // Without any font the run is left out whole, its line breaks included.
        if (!atlas)
            continue;
        char32_t previous = 0;
        for (std::size_t i = run.begin; i < std::min(run.end, text.size());) {
            const char32_t c = decode(text, i);
            // Dropping '\r' makes "\r\n" a single break.
            if (c == '\r')
                continue;
            if (c == '\n') {
                // A break has no glyph but keeps its atlas, which gives an empty line its height.
                items_.push_back({c, atlas, nullptr, scale, run.style.color, pen});
                previous = 0;
                continue;
            }
            // Kerning needs two glyphs of one font, so it starts afresh with each run and after
            // each break.
            if (previous)
                pen += static_cast<float>(atlas->kerning(previous, c)) * scale;
            const Glyph& glyph = atlas->glyph(c);
            items_.push_back({c, atlas, &glyph, scale, run.style.color, pen});
            pen += static_cast<float>(glyph.advance) * scale;
            previous = c;
        }
    }
}

void TextLayout::breakLines(float width, bool wrap) {
    wrap = wrap && std::isfinite(width);
    std::size_t begin = 0;
    std::size_t lastSpace = SIZE_MAX; // in the current line
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (item.c == '\n') {
            endLine(begin, i);
            begin = i + 1;
            lastSpace = SIZE_MAX;
            continue;
        }
        if (isSpace(item.c)) {
            lastSpace = i;
            continue;
        }
        // The line's width if it ended with this item. With glyphs 10 wide and a box of 35, "aa
        // bb" reaches 40 at the first b, so the line ends at the space and the next starts at that
        // b, whose width is then 10.
        const float right = leadOf(items_[begin]) + rightOf(item) - items_[begin].x;
        // The first item of a line stays even when it is too wide; otherwise the loop would never
        // move on. The 0.01 keeps rounding errors from breaking a line that just fits.
        if (!wrap || right <= width + 0.01f || i == begin)
            continue;
        // The space broken at belongs to neither line. One at the very start of the line is no
        // use, as it would leave an empty line.
        if (lastSpace != SIZE_MAX && lastSpace > begin) {
            endLine(begin, lastSpace);
            begin = lastSpace + 1;
        } else {
            endLine(begin, i); // a word wider than the box breaks between letters
            begin = i;
        }
        lastSpace = SIZE_MAX;
        // The line started may already be too long (one word past the last space): break again.
        i = begin - 1;
    }
    // The last line has no break after it; a text without items still gets one line, of zero
    // height.
    endLine(begin, items_.size());
}

void TextLayout::endLine(std::size_t begin, std::size_t end) {
    Line line{begin, end, 0.0f, 0.0f, 0.0f, 0.0f};
    std::size_t last = end;
    while (last > begin && isSpace(items_[last - 1].c))
        --last; // spaces at the end of a line take no room
    if (last > begin) {
        line.lead = leadOf(items_[begin]);
        line.width = line.lead + rightOf(items_[last - 1]) - items_[begin].x;
    }
    // A line is as tall as its tallest run; an empty one takes the size of the break that ends it.
    const auto measure = [&](const Item& item) {
        line.ascent = std::max(line.ascent, static_cast<float>(item.atlas->ascent()) * item.scale);
        line.height = std::max(line.height, static_cast<float>(item.atlas->lineSkip()) * item.scale);
    };
    for (std::size_t i = begin; i < end; ++i)
        measure(items_[i]);
    // Here the item at the end is always a '\n', as wrapping never makes an empty line.
    if (begin == end && end < items_.size())
        measure(items_[end]);
    lines_.push_back(line);
}

void TextLayout::place(const Rect& box, TextAnchor alignment) {
    const int column = static_cast<int>(alignment) % 3; // left, centre, right
    const int row = static_cast<int>(alignment) / 3;    // upper, middle, lower
    float total = 0.0f;
    for (const Line& line : lines_)
        total += line.height;
    // Row 0, 1 or 2 takes none, half or all of the spare height: 40 pixels of text in a box of 100
    // start 0, 30 or 60 down. Text taller than the box makes this negative and sticks out above it
    // in the middle and lower rows.
    float top = std::round(box.y + (box.height - total) * 0.5f * static_cast<float>(row));
    for (const Line& line : lines_) {
        const float left =
            std::round(box.x + (box.width - line.width) * 0.5f * static_cast<float>(column) + line.lead);
        // An empty last line begins past the last item, which must not be read.
        const float start = line.begin < items_.size() ? items_[line.begin].x : 0.0f;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Item& item = items_[i];
            if (!item.glyph || item.glyph->width == 0)
                continue;
            // Sizes mixed on a line share one baseline: with a line ascent of 20, a glyph whose
            // font has an ascent of 12 starts 8 lower.
            const float baseline = top + line.ascent - static_cast<float>(item.atlas->ascent()) * item.scale;
            const Rect ink{
                std::round(left + item.x - start + static_cast<float>(item.glyph->offsetX) * item.scale),
                std::round(baseline + static_cast<float>(item.glyph->offsetY) * item.scale),
                static_cast<float>(item.glyph->width) * item.scale,
                static_cast<float>(item.glyph->height) * item.scale};
            placed_.push_back({item.atlas, item.glyph, ink, item.color});
        }
        top += line.height;
    }
}

} // namespace lantern
