#pragma once

#include "engine/core/FilePaths.h"
#include "engine/files/Json.h"

#include <cstddef>
#include <cstdint>

namespace lantern {

// Caps on what a project's files may hold, so that a broken or hostile file is refused with an
// error naming it before it takes the machine's memory (a parsed scene takes some 27 times its
// size). The defaults are far above any hand-made project; the command line can raise them.
struct FileLimits {
    std::uintmax_t maxFileBytes = kDefaultMaxFileBytes; // any one file: manifest, scene, resource
    std::size_t maxListLength = kDefaultMaxListLength;  // any one JSON list, or object's members
};

} // namespace lantern
