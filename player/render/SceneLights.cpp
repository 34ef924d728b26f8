#include "player/render/SceneLights.h"

#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "player/render/FrameFingerprint.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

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
        // A light turned down to nothing (an empty flashlight) would cost every pixel for no light.
        if (std::max({color.x, color.y, color.z}) <= 0.0f)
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

std::uint32_t SceneLights::reaching(const Vec3& center, float radius) const {
    std::uint32_t mask = 0;
    for (int i = 0; i < count_; ++i) {
        const Vec4& p = position_[static_cast<std::size_t>(i)];
        // Directional lights hold 0 as 1 / range^2; the others' range is 1 / sqrt of it.
        const float reach = p.w > 0.0f ? 1.0f / std::sqrt(p.w) + radius : 0.0f;
        if (p.w == 0.0f || glm::distance(Vec3(p), center) < reach)
            mask |= 1u << i;
    }
    return mask;
}

LightCounts SceneLights::counts(std::uint32_t mask) const {
    const std::uint32_t kept = (1u << count_) - 1; // count_ <= kMax
    const std::uint32_t directional = (1u << directionalCount_) - 1;
    return {std::popcount(mask & kept & directional), std::popcount(mask & kept & ~directional)};
}

void SceneLights::addTo(FrameFingerprint& f) const {
    f.add(ambient_);
    f.add(fog_);
    f.add(std::array{count_, directionalCount_});
    f.add(position_);
    f.add(direction_);
    f.add(color_);
    f.add(cone_);
}

void SceneLights::applyScene(const LitUniforms& u, const Vec3& eye) const {
    glUniform3fv(u.eye, 1, glm::value_ptr(eye));
    glUniform3fv(u.ambient, 1, glm::value_ptr(ambient_));
    // exp(-density x distance) as exp2: the program multiplies by the distance alone.
    const Vec4 fog(Vec3(fog_), -fog_.w / std::numbers::ln2_v<float>);
    glUniform4fv(u.fog, 1, glm::value_ptr(fog));
}

void SceneLights::applyLights(const LitUniforms& u, std::uint32_t mask) const {
    std::array<Vec4, kMax> position{};
    std::array<Vec4, kMax> direction{};
    std::array<Vec3, kMax> color{};
    std::array<Vec2, kMax> cone{};
    int count = 0;
    for (int i = 0; i < count_; ++i) {
        if (!(mask & (1u << i)))
            continue;
        const auto from = static_cast<std::size_t>(i);
        const auto to = static_cast<std::size_t>(count++);
        position[to] = position_[from];
        direction[to] = direction_[from];
        color[to] = color_[from];
        cone[to] = cone_[from];
    }
    if (count == 0)
        return;
    glUniform4fv(u.lightPosition, count, glm::value_ptr(position[0]));
    glUniform4fv(u.lightDirection, count, glm::value_ptr(direction[0]));
    glUniform3fv(u.lightColor, count, glm::value_ptr(color[0]));
    glUniform2fv(u.lightCone, count, glm::value_ptr(cone[0]));
}

} // namespace lantern
