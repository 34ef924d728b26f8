#pragma once

// Overlay rectangles as run-time state: "(x, y, width, height)" in pixels, as the dump's own
// rectangle reading prints them. Nothing reads one from data.

#include "engine/render/Overlay.h"
#include "engine/scene/FieldCodec.h"

#include <fmt/format.h>

namespace lantern {

template <> struct FieldCodec<Rect> {
    static std::string_view name() { return "rectangle"; }
    static std::string format(const Rect& r) {
        return fmt::format("({}, {}, {}, {})", formatFloat(r.x), formatFloat(r.y), formatFloat(r.width),
                           formatFloat(r.height));
    }
};

} // namespace lantern
