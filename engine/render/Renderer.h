#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"

#include <array>
#include <string_view>

namespace lantern {

enum class MeshShape { Box, Sphere, Capsule };
template <> struct EnumNames<MeshShape> {
    static constexpr std::string_view typeName = "mesh shape";
    static constexpr std::array<std::string_view, 3> names{"Box", "Sphere", "Capsule"};
};

// Makes its object visible: a unit shape scaled by the transform, in one colour. Whether it is
// drawn is the component's enabled flag (and its object's active flag).
class Renderer : public Component {
public:
    MeshShape shape = MeshShape::Box;
    Color color = colors::white;

    static void reflect(TypeBuilder<Renderer>& t) {
        t.field("shape", &Renderer::shape).field("color", &Renderer::color);
    }
};

} // namespace lantern
