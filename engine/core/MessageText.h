#pragma once

#include "engine/core/Math.h"
#include "engine/core/Value.h"

#include <string>
#include <string_view>

namespace lantern {

// Data quoted inside a problem or log line, as the readers of project data show it.

// At most the first 200 characters of a text quoted from data, and when it is longer its whole
// length: "aaaa... (10485760 bytes)", so that a huge input cannot make a huge line. The cut
// falls between characters, never inside a UTF-8 sequence.
std::string clipped(std::string_view text);

// Control characters become '?', so that a quoted name cannot garble the line; clipped.
std::string printable(std::string_view text);

// Lists and records by their kind (a mistyped value may hold a whole subtree), other values as
// their text, cut to 60 characters.
std::string shown(const Value& v);

// A vector as "(x, y, z)", each number as short as it reads back exactly.
std::string shown(const Vec3& v);

} // namespace lantern
