#pragma once

// Text alignment as a scene-set field: data names one of the nine places ("LowerRight") or gives
// its number; dumps print the name.

#include "engine/render/Overlay.h"
#include "engine/scene/FieldCodec.h"

#include <array>
#include <string_view>

namespace lantern {

template <> struct EnumNames<TextAnchor> {
    static constexpr std::string_view typeName = "text alignment";
    static constexpr std::array<std::string_view, 9> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                           "LowerLeft",  "LowerCenter",  "LowerRight"};
};

} // namespace lantern
