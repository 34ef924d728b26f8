#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"

#include <array>
#include <string_view>

namespace lantern {

enum class LightType { Spot, Directional, Point };
template <> struct EnumNames<LightType> {
    static constexpr std::string_view typeName = "light type";
    static constexpr std::array<std::string_view, 3> names{"Spot", "Directional", "Point"};
};

// A light. Whether it shines is the component's enabled flag (and its object's active flag): live
// lights are in the render state (engine/render/Graphics.h), also in edit mode.
class Light : public Component {
public:
    static constexpr bool runsInEditMode = true;
    LightType lightType = LightType::Point;
    Color color = colors::white;
    float intensity = 1.0f;
    float range = 10.0f;     // world units (spot and point)
    float spotAngle = 30.0f; // full cone angle in degrees (spot)

    void onEnabled() override;
    void onDisabled() override;

    static void reflect(TypeBuilder<Light>& t) {
        t.describe("A light: directional (the sun), point or spot; it shines while live.");
        t.field("type", &Light::lightType, "directional, point or spot")
            .field("color", &Light::color, "colour, RGBA 0..1")
            .field("intensity", &Light::intensity, "brightness factor")
            .field("range", &Light::range, "reach of point and spot lights, world units")
            .field("spotAngle", &Light::spotAngle, "full cone angle of a spot light, degrees");
    }
};

} // namespace lantern
