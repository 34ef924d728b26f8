/*
 * Prepares quoted data for message lines: printable builds on clipped, while the shown overloads
 * format values and vectors on their own.
 */
#include "engine/core/MessageText.h"

#include <fmt/format.h>

namespace lantern {

namespace {
constexpr std::size_t kQuotedCharacters = 200;
}

std::string clipped(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        // The cut comes at the first byte of character 201, so exactly 200 whole characters stay.
        if (starts && ++characters > kQuotedCharacters)
            return fmt::format("{}... ({} bytes)", text.substr(0, i), text.size());
    }
    return std::string(text);
}

std::string printable(std::string_view text) {
    std::string out = clipped(text);
    // The cast keeps UTF-8 bytes, negative where char is signed, from passing as control
    // characters.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20)
            c = '?';
    return out;
}

std::string shown(const Value& v) {
    if (v.isArray() || v.isObject())
        return std::string(v.kindName());
    std::string text = v.toText();
    return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

std::string shown(const Vec3& v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

} // namespace lantern
