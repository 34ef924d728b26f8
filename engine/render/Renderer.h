#pragma once

#include "engine/assets/MeshData.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"

#include <array>
#include <string_view>
#include <vector>

namespace lantern {

enum class MeshShape { Box, Sphere, Capsule };
template <> struct EnumNames<MeshShape> {
    static constexpr std::string_view typeName = "mesh shape";
    static constexpr std::array<std::string_view, 3> names{"Box", "Sphere", "Capsule"};
};

// Makes its object visible: a unit shape scaled by the transform, in one colour, with the
// project's materials (by name, shared with every renderer naming them). Whether it is drawn is
// the component's enabled flag (and its object's active flag): live renderers are the ones
// cameras reach (engine/render/Graphics.h).
class Renderer : public Component {
public:
    static constexpr bool runsInEditMode = true;

    MeshShape shape = MeshShape::Box;
    Color color = colors::white;
    std::vector<MaterialPtr> sharedMaterials;

    // The first shared material, or null.
    MaterialPtr sharedMaterial() const;
    // This renderer's own copy of its first material, made on first use (it then replaces the
    // shared one in slot 0, so other renderers are not affected; later calls return the same
    // copy). Null when there is no material.
    MaterialPtr material();

    // The box this renderer draws in, in its object's space: the mesh bounds of the object's mesh
    // filter when it has one with triangles, else the unit shape's (which holds the cube drawn for
    // a mesh asset that could not be read).
    Bounds localBounds() const;
    // That box through the object's transform: the world-space axis-aligned box holding it, for
    // culling and sorting.
    Bounds worldBounds() const;

    void onEnabled() override;
    void onDisabled() override;

    static void reflect(TypeBuilder<Renderer>& t) {
        t.describe("Makes its object visible: a shape or mesh scaled by the transform, in a colour and the "
                   "project's materials; drawn while live.");
        t.field("shape", &Renderer::shape, "the built-in shape drawn without a mesh")
            .field("color", &Renderer::color, "base colour, RGBA 0..1")
            .field("materials", &Renderer::sharedMaterials,
                   "project materials by name, shared with every renderer naming them");
    }

private:
    MaterialPtr instance_; // the copy material() made, while it sits in slot 0
};

} // namespace lantern
