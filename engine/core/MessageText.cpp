#include "engine/core/MessageText.h"

#include <fmt/format.h>

namespace lantern {

std::string printable(std::string_view text) {
    std::string out;
    for (char c : text)
        out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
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
