#pragma once

#include "engine/core/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace lantern {

// Parses JSON text into a Value. On a syntax error returns nullopt and sets `error` to
// "LINE:COLUMN: what went wrong" (both 1-based), so callers can prefix the file name.
std::optional<Value> parseJson(std::string_view text, std::string& error);

} // namespace lantern
