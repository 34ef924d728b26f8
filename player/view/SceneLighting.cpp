/*
 * Works out the lit colour of a surface point from plain copies of the world's lights. gather
 * turns live lights into Source records, setSources or addSource stores them, and shade sums
 * lightFrom over them before blending in fog. The sources must be set before shade is called;
 * without them only ambient light and fog apply.
 */
#include "player/view/SceneLighting.h"

#include "engine/render/Graphics.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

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

// A non-finite ambient colour counts as black and a non-finite fog colour as mid grey, so that a
// bad setting doesn't spread NaN into the shaded colours.
SceneLighting::SceneLighting(const RenderSettings& settings, const Vec3& eye)
    : ambient_(finite(settings.ambientColor) ? Vec3(settings.ambientColor) : Vec3(0.0f)), fog_(settings.fog),
      fogColor_(finite(settings.fogColor) ? Vec3(settings.fogColor) : Vec3(0.5f)), eye_(eye) {}

SceneLighting::Source SceneLighting::spot(const Vec3& position, const Vec3& direction, const Vec3& color,
                                          float range, float spotAngle) {
    Source s;
    s.type = LightType::Spot;
    s.position = position;
    s.direction = direction;
    s.color = color;
    s.range = range;
    // Cosines are stored so that lightFrom can compare them with a dot product. A 60 degree spot
    // has a half angle of 30, so its light ends at cosine 0.866 and is full within 19.5 degrees,
    // cosine 0.943.
    const float half = glm::radians(std::clamp(spotAngle, 0.0f, 179.0f) * 0.5f);
    s.cosOuter = std::cos(half);
    s.cosInner = std::cos(half * (1.0f - kSpotRim));
    return s;
}

std::vector<SceneLighting::Source> SceneLighting::gather(Engine& engine) {
    std::vector<Source> sources;
    for (Light* light : engine.world().findObjectsOfType<Light>()) {
        if (!light->live())
            continue;
        const Transform& t = light->transform();
        const Vec3 color = Vec3(light->color) * light->intensity;
        const Vec3 position = t.position();
        const Vec3 direction = t.forward();
        // A light with a broken field (NaN colour, position or range) would darken or blow out
        // the whole view: it is left out.
        if (!std::isfinite(color.x + color.y + color.z) || !isFinite(position) || !isFinite(direction))
            continue;
        // Written as a negated test so that a NaN range fails it too; directional lights don't use
        // their range.
        if (light->lightType != LightType::Directional &&
            !(light->range > 0.0f && std::isfinite(light->range)))
            continue;
        Source s = light->lightType == LightType::Spot
                       ? spot(position, direction, color, light->range, light->spotAngle)
                       : Source{light->lightType, position, direction, color, light->range, 0.0f, 0.0f};
        sources.push_back(s);
    }
    return sources;
}

Vec3 SceneLighting::lightFrom(const Source& source, const Vec3& position, const Vec3& normal) const {
    // The direction runs from the light to the surface, so a lit face has a negative dot product;
    // max drops faces turned away.
    if (source.type == LightType::Directional)
        return source.color * std::max(0.0f, -glm::dot(normal, source.direction));
    const Vec3 toPoint = position - source.position;
    const float distance = glm::length(toPoint);
    if (distance >= source.range)
        return Vec3(0.0f);
    // A point on top of the light has no direction from it, and dividing by a zero distance would
    // give NaN.
    const Vec3 ray = distance > 1e-6f ? toPoint / distance : source.direction;
    float strength = std::max(0.0f, -glm::dot(normal, ray));
    // Fades smoothly to nothing at the range.
    const float fraction = distance / source.range;
    // At half the range this is 0.75, squared 0.5625; at the range both the value and its slope
    // reach zero.
    const float fade = 1.0f - fraction * fraction;
    strength *= fade * fade;
    if (source.type == LightType::Spot) {
        const float c = glm::dot(ray, source.direction);
        // The cosine shrinks as the angle grows, so a value at or below cosOuter lies outside the
        // cone.
        if (c <= source.cosOuter)
            return Vec3(0.0f);
        if (c < source.cosInner)
            strength *= glm::smoothstep(source.cosOuter, source.cosInner, c);
    }
    return source.color * strength;
}

Color SceneLighting::shade(const Color& base, const Vec3& position, const Vec3& normal) const {
    Vec3 light = ambient_;
    for (const Source& source : sources_)
        light += lightFrom(source, position, normal);
    Vec3 rgb = glm::clamp(Vec3(base) * light, 0.0f, 1.0f);
    if (fog_) {
        const float clear = std::exp(-kFogDensity * glm::length(position - eye_));
        rgb = glm::mix(fogColor_, rgb, clear);
    }
    return {rgb, base.w};
}

} // namespace lantern
