#pragma once

#include "engine/core/Math.h"
#include "engine/render/Light.h"

#include <vector>

namespace lantern {

class Engine;
struct RenderSettings;

// The light falling on a point of the scene, as the view shades its vertices: the ambient colour,
// then each shining light times its colour and intensity (directional lights by the angle to the
// surface; point and spot lights also fading to nothing at their range; spot lights only inside
// their cone, softened at its rim), then fog toward the fog colour with the distance from the eye.
class SceneLighting {
public:
    struct Source {
        LightType type = LightType::Point;
        Vec3 position{0.0f};
        Vec3 direction{0.0f, 0.0f, 1.0f}; // where it shines (unit)
        Vec3 color{1.0f};                 // colour x intensity
        float range = 10.0f;              // world units
        float cosOuter = 0.0f;            // cosine of half the spot angle
        float cosInner = 0.0f;            // full strength inside this
    };

    SceneLighting(const RenderSettings& settings, const Vec3& eye);
    // The live lights of the engine's world, with their bad fields skipped.
    static std::vector<Source> gather(Engine& engine);
    void setSources(std::vector<Source> sources) { sources_ = std::move(sources); }
    void addSource(const Source& source) { sources_.push_back(source); }
    static Source spot(const Vec3& position, const Vec3& direction, const Vec3& color, float range,
                       float spotAngle);

    // The colour of a surface of colour `base` at `position` facing `normal` (unit); alpha kept.
    Color shade(const Color& base, const Vec3& position, const Vec3& normal) const;

private:
    Vec3 lightFrom(const Source& source, const Vec3& position, const Vec3& normal) const;

    Vec3 ambient_;
    bool fog_;
    Vec3 fogColor_;
    Vec3 eye_;
    std::vector<Source> sources_;
};

} // namespace lantern
