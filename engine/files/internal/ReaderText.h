#pragma once

#include "engine/core/Value.h"

#include <string>

namespace lantern {

// What a manifest reader's message shows of a value it refused: a number as its text ("got -1"),
// anything else by its kind ("got string").
inline std::string numberOrKind(const Value& v) {
    return v.isNumber() ? v.toText() : std::string(v.kindName());
}

} // namespace lantern
