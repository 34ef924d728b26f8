#pragma once

// A display mode as run-time state (a behaviour's list of the screen's modes), in the record form
// of dumps.

#include "engine/app/Screen.h"
#include "engine/scene/FieldCodec.h"

#include <fmt/format.h>

namespace lantern {

template <> struct FieldCodec<ScreenMode> {
    static std::string_view name() { return "display mode"; }
    static std::string format(const ScreenMode& mode) {
        return fmt::format("{{width: {}, height: {}, refreshRate: {}}}", mode.width, mode.height,
                           mode.refreshRate);
    }
};

} // namespace lantern
