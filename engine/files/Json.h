#pragma once

#include "engine/core/Value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lantern {

// The most elements one list (or members one object) of a project's JSON may hold unless the
// command line says otherwise: far more than hand-made data holds, and it stops a file that is
// one huge list long before its parse takes the machine's memory.
inline constexpr std::size_t kDefaultMaxListLength = 1'000'000;

// Parses JSON text into a Value. On a syntax error, or a list or object longer than
// `maxListLength`, returns nullopt and sets `error` to "LINE:COLUMN: what went wrong" (both
// 1-based; a list too long names itself by its path, "objects[3].children: ..."), so callers can
// prefix the file name.
std::optional<Value> parseJson(std::string_view text, std::string& error,
                               std::size_t maxListLength = kDefaultMaxListLength);

} // namespace lantern
