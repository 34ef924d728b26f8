/*
 * Serialises the added glyphs and metrics into one in-memory TrueType file, big-endian throughout.
 * Each table has its own builder returning raw bytes, and `bytes` gathers them, writes the
 * directory and joins the padded bodies. The glyph outlines go first, because that pass also
 * yields the offsets, overall bounds and maxima that the loca, head, hhea and maxp tables are
 * built from. The whole-file checksum goes in last, since it covers everything before it. The
 * builders leave the writer unchanged, but glyph 0 must already have been added, as the OS/2 step
 * reads the last glyph.
 */
#include "tools/assets/demo/TtfWriter.h"

#include <algorithm>
#include <map>
#include <utility>

namespace lantern::tools {

namespace {

// Appends the low 16 bits, high byte first. Negative values come out in two's complement, so -250
// is written as FF 06; anything outside 16 bits is cut without notice.
void u16(std::string& out, int value) {
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

void u32(std::string& out, std::uint32_t value) {
    u16(out, static_cast<int>(value >> 16));
    u16(out, static_cast<int>(value & 0xFFFF));
}

// Sum of the table's big-endian 32-bit words, wrapping modulo 2^32. Zero padding on a copy
// completes the last word, so 5 bytes are summed as 8 while the caller's table keeps its length.
std::uint32_t checksum(const std::string& table) {
    std::string padded = table;
    padded.resize((padded.size() + 3) / 4 * 4, '\0');
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < padded.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = word << 8 | static_cast<unsigned char>(padded[i + k]);
        sum += word;
    }
    return sum;
}

// The binary-search fields of a table of `count` items of `size` bytes: search range, selector, shift.
std::array<int, 3> searchFields(int count, int size) {
    // `power` ends as the largest power of two not above `count`. Ten tables of 16 bytes give
    // power 8 and log 3, hence {128, 3, 32}.
    int power = 1, log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    return {power * size, log, (count - power) * size};
}

} // namespace

std::string TtfWriter::glyf(std::vector<std::uint32_t>& offsets, Bounds& all, int& maxPoints,
                            int& maxContours) const {
    std::string out;
    bool first = true;
    for (const TtfGlyph& g : glyphs_) {
        // Recorded before the empty check, so a glyph without contours shares its offset with the
        // next one, which is how loca expresses zero length.
        offsets.push_back(static_cast<std::uint32_t>(out.size()));
        if (g.contours.empty())
            continue; // no outline: a zero-length entry
        // Starts inverted, far beyond 16-bit font units, so the first point replaces all four
        // limits.
        Bounds b{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
        int points = 0;
        for (const auto& contour : g.contours)
            for (const auto& [x, y] : contour) {
                b = {std::min(b.xMin, x), std::min(b.yMin, y), std::max(b.xMax, x), std::max(b.yMax, y)};
                ++points;
            }
        // The first outlined glyph replaces the zeroed bounds instead of merging with them;
        // otherwise the origin would always count as part of the font's box.
        all = first ? b
                    : Bounds{std::min(all.xMin, b.xMin), std::min(all.yMin, b.yMin),
                             std::max(all.xMax, b.xMax), std::max(all.yMax, b.yMax)};
        first = false;
        maxPoints = std::max(maxPoints, points);
        maxContours = std::max(maxContours, static_cast<int>(g.contours.size()));
        u16(out, static_cast<int>(g.contours.size()));
        for (int v : {b.xMin, b.yMin, b.xMax, b.yMax})
            u16(out, v);
        int end = -1;
        // Each contour is stored as the index of its last point, counted across the glyph.
        // Starting from -1, contours of 4 and 3 points give 3 and 6.
        for (const auto& contour : g.contours)
            u16(out, end += static_cast<int>(contour.size()));
        u16(out, 0);                                          // no instructions
        out.append(static_cast<std::size_t>(points), '\x01'); // every point on the curve, long coordinates
        // All x values come before all y values, each as the difference from the previous point.
        // `last` restarts per axis but carries over from one contour to the next, as the format
        // expects.
        for (int axis = 0; axis < 2; ++axis) {
            int last = 0;
            for (const auto& contour : g.contours)
                for (const auto& p : contour) {
                    u16(out, p[axis] - last);
                    last = p[axis];
                }
        }
        out.resize((out.size() + 3) / 4 * 4, '\0');
    }
    // One offset more than there are glyphs: a reader takes a glyph's length from the following
    // entry, so the last glyph needs this end mark.
    offsets.push_back(static_cast<std::uint32_t>(out.size()));
    return out;
}

std::string TtfWriter::cmap() const {
    // Format 4, a segment per run of consecutive codes with consecutive glyphs, then 0xFFFF.
    std::vector<std::array<int, 3>> segments; // first code, last code, first glyph
    // Starts at 1 because glyph 0 is what unmapped codes fall back to. Codes 65, 66, 67 at glyphs
    // 1, 2, 3 merge into the single segment {65, 67, 1}.
    for (std::size_t i = 1; i < glyphs_.size(); ++i) {
        const int code = static_cast<int>(glyphs_[i].code), glyph = static_cast<int>(i);
        if (!segments.empty() && segments.back()[1] + 1 == code &&
            segments.back()[2] + (code - segments.back()[0]) == glyph)
            segments.back()[1] = code;
        else
            segments.push_back({code, code, glyph});
    }
    segments.push_back({0xFFFF, 0xFFFF, 1});
    const int count = static_cast<int>(segments.size());
    std::string table;
    u16(table, 4);
    // Length in bytes: seven 16-bit header fields and one padding word make 16, and each segment
    // adds four 16-bit values.
    u16(table, 16 + 8 * count);
    u16(table, 0);
    u16(table, 2 * count);
    for (int v : searchFields(count, 2))
        u16(table, v);
    for (const auto& s : segments)
        u16(table, s[1]);
    u16(table, 0);
    for (const auto& s : segments)
        u16(table, s[0]);
    // For the segment {65, 67, 1} the delta is -64, stored as 0xFFC0; code 66 plus that wraps to
    // glyph 2.
    for (const auto& s : segments)
        u16(table, (s[2] - s[0]) & 0xFFFF); // glyph = code + delta, modulo 65536
    // A zero range offset tells the reader to use the delta alone, so no glyph index array
    // follows.
    for (std::size_t i = 0; i < segments.size(); ++i)
        u16(table, 0);
    std::string out;
    u16(out, 0);
    u16(out, 1);
    u16(out, 3); // Windows
    u16(out, 1); // Unicode BMP
    // The subtable starts right after this 4-byte header and its single 8-byte record.
    u32(out, 12);
    return out + table;
}

std::string TtfWriter::head(const Bounds& all) const {
    std::string out;
    u32(out, 0x00010000);
    u32(out, 0x00010000);
    u32(out, 0); // the whole-font adjustment, set once the file is put together
    u32(out, 0x5F0F3CF5);
    u16(out, 0x000B); // baseline at y = 0, left bearing at x = 0, integer scaling
    u16(out, metrics_.unitsPerEm);
    out.append(16, '\0'); // created and modified: zero, so the bytes do not depend on the date
    for (int v : {all.xMin, all.yMin, all.xMax, all.yMax})
        u16(out, v);
    u16(out, 0); // regular style
    u16(out, 8);
    u16(out, 2);
    u16(out, 1); // long loca offsets
    u16(out, 0);
    return out;
}

int TtfWriter::maxAdvance() const {
    int most = 0;
    for (const TtfGlyph& g : glyphs_)
        most = std::max(most, g.advance);
    return most;
}

std::string TtfWriter::hhea(const Bounds& all) const {
    std::string out;
    u32(out, 0x00010000);
    u16(out, metrics_.ascender);
    // Signed here, so the positive `descender` is negated; the OS/2 table needs it both ways.
    u16(out, -metrics_.descender);
    u16(out, 0);
    u16(out, maxAdvance());
    u16(out, 0);
    u16(out, 0);
    u16(out, all.xMax);
    u16(out, 1);
    out.append(2 + 2 + 8 + 2, '\0'); // caret run and offset, reserved, metric data format
    // Equal to the glyph count, so `hmtx` must write a full advance and bearing pair for every
    // glyph.
    u16(out, static_cast<int>(glyphs_.size()));
    return out;
}

std::string TtfWriter::hmtx() const {
    std::string out;
    for (const TtfGlyph& g : glyphs_) {
        int left = 0;
        bool any = false;
        for (const auto& contour : g.contours)
            for (const auto& p : contour) {
                // The smallest x of the outline, the same value `glyf` stores as xMin. The `any`
                // flag lets a glyph lying wholly right of zero keep its positive bearing; without
                // points it stays 0.
                left = any ? std::min(left, p[0]) : p[0];
                any = true;
            }
        u16(out, g.advance);
        u16(out, left);
    }
    return out;
}

std::string TtfWriter::maxp(int maxPoints, int maxContours) const {
    std::string out;
    u32(out, 0x00010000);
    u16(out, static_cast<int>(glyphs_.size()));
    u16(out, maxPoints);
    u16(out, maxContours);
    u16(out, 0);
    u16(out, 0);
    u16(out, 2);
    out.append(18, '\0'); // no hinting: twilight points, storage, functions, stack, components
    return out;
}

std::string TtfWriter::name() const {
    // The family name without spaces, because the PostScript name (id 6) may not contain any.
    const std::string compact = [&] {
        std::string s;
        for (char c : family_)
            if (c != ' ')
                s += c;
        return s;
    }();
    // Kept in rising id order, since the records are written in this order and must be sorted.
    const std::vector<std::pair<int, std::string>> names = {{1, family_},
                                                            {2, "Regular"},
                                                            {3, compact + "-Regular-1.0"},
                                                            {4, family_ + " Regular"},
                                                            {5, "Version 1.0"},
                                                            {6, compact + "-Regular"}};
    std::string records, strings;
    for (const auto& [id, text] : names) {
        std::string utf16;
        // Each byte becomes one UTF-16 unit of the same value, so the text is read as Latin-1.
        for (char c : text)
            u16(utf16, static_cast<unsigned char>(c));
        u16(records, 3);
        u16(records, 1);
        u16(records, 0x409);
        u16(records, id);
        u16(records, static_cast<int>(utf16.size()));
        // The offset is taken before the text is appended, so it points at this string's own start
        // within the string area.
        u16(records, static_cast<int>(strings.size()));
        strings += utf16;
    }
    std::string out;
    u16(out, 0);
    u16(out, static_cast<int>(names.size()));
    u16(out, 6 + static_cast<int>(records.size()));
    return out + records + strings;
}

std::string TtfWriter::os2() const {
    // The average leaves out zero-width glyphs: advances 500, 0 and 700 give 600. With none
    // counted it is 0, avoiding a division by zero.
    int total = 0, counted = 0;
    for (const TtfGlyph& g : glyphs_)
        if (g.advance > 0) {
            total += g.advance;
            ++counted;
        }
    const int em = metrics_.unitsPerEm;
    std::string out;
    u16(out, 4);
    u16(out, counted ? total / counted : 0);
    u16(out, 400); // regular weight
    u16(out, 5);   // normal width
    u16(out, 0);   // installable: no restriction on embedding
    for (int v : {em * 6 / 10, em * 6 / 10, 0, em / 7, em * 6 / 10, em * 6 / 10, 0, em * 4 / 10})
        u16(out, v); // sub- and superscript sizes and offsets
    u16(out, em / 10);
    u16(out, metrics_.xHeight / 2);
    u16(out, 0);
    out.append(10, '\0'); // no PANOSE classification
    u32(out, 0x00000003); // Basic Latin and Latin-1 Supplement
    u32(out, 0);
    u32(out, 0);
    u32(out, 0);
    out += "LNTN";
    u16(out, 0x0040 | 0x0080); // regular; the typographic metrics are the ones to use
    // First and last mapped codes, read from the ends of the list, which relies on glyphs being
    // added in rising code order. The field is 16 bits wide, hence the cap.
    u16(out, static_cast<int>(glyphs_.size() > 1 ? glyphs_[1].code : 0));
    u16(out, static_cast<int>(std::min<char32_t>(glyphs_.back().code, 0xFFFF)));
    u16(out, metrics_.ascender);
    u16(out, -metrics_.descender);
    u16(out, 0);
    u16(out, metrics_.ascender);
    // Positive, unlike the typographic descender above: this field measures distance below the
    // baseline.
    u16(out, metrics_.descender);
    u32(out, 0x00000001); // Latin 1 code page
    u32(out, 0);
    u16(out, metrics_.xHeight);
    u16(out, metrics_.capHeight);
    u16(out, 0);
    u16(out, ' ');
    u16(out, 1);
    return out;
}

std::string TtfWriter::post() const {
    std::string out;
    u32(out, 0x00030000); // no glyph names
    u32(out, 0);
    u16(out, -metrics_.unitsPerEm / 10);
    u16(out, metrics_.unitsPerEm / 20);
    out.append(20, '\0');
    return out;
}

std::string TtfWriter::bytes() const {
    std::vector<std::uint32_t> offsets;
    Bounds all;
    int maxPoints = 0, maxContours = 0;
    std::map<std::string, std::string> tables; // by tag, the order the directory needs
    // Must run before the other builders that take `offsets`, `all` or the maxima, because it
    // fills them.
    tables["glyf"] = glyf(offsets, all, maxPoints, maxContours);
    std::string loca;
    for (std::uint32_t offset : offsets)
        u32(loca, offset);
    tables["loca"] = loca;
    tables["cmap"] = cmap();
    tables["head"] = head(all);
    tables["hhea"] = hhea(all);
    tables["hmtx"] = hmtx();
    tables["maxp"] = maxp(maxPoints, maxContours);
    tables["name"] = name();
    tables["OS/2"] = os2();
    tables["post"] = post();

    const int count = static_cast<int>(tables.size());
    std::string out;
    u32(out, 0x00010000);
    u16(out, count);
    for (int v : searchFields(count, 16))
        u16(out, v);
    // Table data begins after the 12-byte header and 16 bytes per directory record: 172 for ten
    // tables.
    std::uint32_t offset = static_cast<std::uint32_t>(12 + 16 * count);
    std::string body;
    std::size_t headAt = 0;
    for (const auto& [tag, table] : tables) {
        out += tag;
        // Checksum and length describe the unpadded table; padding is added only to `body`, so
        // that the next table starts on a multiple of four.
        u32(out, checksum(table));
        u32(out, offset + static_cast<std::uint32_t>(body.size()));
        u32(out, static_cast<std::uint32_t>(table.size()));
        if (tag == "head")
            headAt = offset + body.size();
        body += table;
        body.resize((body.size() + 3) / 4 * 4, '\0');
    }
    out += body;
    // Computed while the field in head is still zero, as is head's own directory checksum. Filling
    // it in makes the file's words sum to the constant, so any later change to `out` would break
    // that.
    const std::uint32_t adjustment = 0xB1B0AFBAu - checksum(out);
    // The field sits 8 bytes into head, after two 4-byte version numbers, and is overwritten in
    // place, highest byte first.
    for (int i = 0; i < 4; ++i)
        out[headAt + 8 + static_cast<std::size_t>(i)] =
            static_cast<char>((adjustment >> (24 - 8 * i)) & 0xFF);
    return out;
}

} // namespace lantern::tools
