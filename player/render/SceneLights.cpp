#include "player/render/SceneLights.h"

#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace lantern {

namespace {

// Fog thickens as exp(-density x distance): half the colour is fog at about 35 world units.
constexpr float kFogDensity = 0.02f; // per world unit
// The rim of a spot light's cone softens over this outer part of its half angle.
constexpr float kSpotRim = 0.35f;

bool finite(const Color& c) {
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z);
}

} // namespace

void SceneLights::gather(Engine& engine, const Vec3& viewer) {
    const RenderSettings& settings = engine.graphics().renderSettings();
    ambient_ = finite(settings.ambientColor) ? Vec3(settings.ambientColor) : Vec3(0.0f);
    fog_ = settings.fog ? Vec4(finite(settings.fogColor) ? Vec3(settings.fogColor) : Vec3(0.5f), kFogDensity)
                        : Vec4(0.0f);
    // Ranked: directional lights first, then by distance from the viewer; the first kMax shine.
    struct Ranked {
        float rank;
        const Light* light;
    };
    std::array<Ranked, kMax> kept{};
    int keptCount = 0;
    for (const Light* light : engine.graphics().lights()) {
        const Transform& t = light->transform();
        const Vec3 color = Vec3(light->color) * light->intensity;
        if (!std::isfinite(color.x + color.y + color.z) || !isFinite(t.position()) || !isFinite(t.forward()))
            continue;
        const bool directional = light->lightType == LightType::Directional;
        if (!directional && !(light->range > 0.0f && std::isfinite(light->range)))
            continue;
        const Ranked r{directional ? -1.0f : glm::distance(t.position(), viewer), light};
        if (keptCount < kMax) {
            kept[static_cast<std::size_t>(keptCount++)] = r;
            continue;
        }
        auto worst = std::max_element(kept.begin(), kept.end(),
                                      [](const Ranked& a, const Ranked& b) { return a.rank < b.rank; });
        if (r.rank < worst->rank)
            *worst = r;
    }
    // Directional lights first: a handful, sorted in place.
    for (int i = 1; i < keptCount; ++i)
        for (int j = i;
             j > 0 && kept[static_cast<std::size_t>(j)].rank < kept[static_cast<std::size_t>(j - 1)].rank;
             --j)
            std::swap(kept[static_cast<std::size_t>(j)], kept[static_cast<std::size_t>(j - 1)]);
    count_ = keptCount;
    directionalCount_ = 0;
    for (int i = 0; i < keptCount; ++i) {
        const Light& light = *kept[static_cast<std::size_t>(i)].light;
        const Transform& t = light.transform();
        const auto at = static_cast<std::size_t>(i);
        const bool directional = light.lightType == LightType::Directional;
        directionalCount_ += directional ? 1 : 0;
        position_[at] = Vec4(t.position(), directional ? 0.0f : 1.0f / (light.range * light.range));
        direction_[at] = Vec4(t.forward(), 0.0f);
        color_[at] = Vec3(light.color) * light.intensity;
        const float half = glm::radians(std::clamp(light.spotAngle, 0.0f, 179.0f) * 0.5f);
        // A point light's cone lets every direction through (cosines never reach below -1).
        cone_[at] = light.lightType == LightType::Spot
                        ? Vec2(std::cos(half), std::cos(half * (1.0f - kSpotRim)))
                        : Vec2(-3.0f, -2.0f);
    }
}

void SceneLights::apply(const LitUniforms& u, const Vec3& eye) const {
    glUniform3fv(u.eye, 1, glm::value_ptr(eye));
    glUniform3fv(u.ambient, 1, glm::value_ptr(ambient_));
    glUniform4fv(u.fog, 1, glm::value_ptr(fog_));
    glUniform1i(u.directionalCount, directionalCount_);
    glUniform1i(u.lightCount, count_);
    if (count_ == 0)
        return;
    glUniform4fv(u.lightPosition, count_, glm::value_ptr(position_[0]));
    glUniform4fv(u.lightDirection, count_, glm::value_ptr(direction_[0]));
    glUniform3fv(u.lightColor, count_, glm::value_ptr(color_[0]));
    glUniform2fv(u.lightCone, count_, glm::value_ptr(cone_[0]));
}

} // namespace lantern
