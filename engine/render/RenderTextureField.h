#pragma once

// A render texture a behaviour made, as run-time state: dumps show its name, size (pixels),
// depth bits and colour format, or null when there is none or it was released.

#include "engine/render/RenderTexture.h"
#include "engine/scene/FieldCodec.h"

#include <fmt/format.h>

namespace lantern {

template <> struct FieldCodec<RenderTexturePtr> {
    static std::string_view name() { return "render texture"; }
    static std::string format(const RenderTexturePtr& texture) {
        if (!texture || texture->released())
            return "null";
        return fmt::format("{{name: {}, width: {}, height: {}, depthBits: {}, format: {}}}",
                           Value(texture->name).toText(), texture->width(), texture->height(),
                           texture->depthBits(), Value(std::string(texture->format())).toText());
    }
};

} // namespace lantern
