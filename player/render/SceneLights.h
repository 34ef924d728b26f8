#pragma once

#include "engine/core/Math.h"
#include "player/render/SceneShaders.h"

#include <array>
#include <cstdint>

namespace lantern {

class Engine;
class FrameFingerprint;
struct LitUniforms;

// How many of a draw's lights are directional and how many point or spot lights.
struct LightCounts {
    int directional = 0;
    int local = 0;
};

// The scene's light for one frame as the lit programs take it: the ambient colour, the fog and up
// to SceneShaders::kMaxLights live lights (directional ones first, then the others nearest the
// main viewer; lights that give no light, and those with a broken field, are left out, as they would darken
// or blow out the whole view).
class SceneLights {
public:
    void gather(Engine& engine, const Vec3& viewer);
    // Sets the lit program's ambient light, fog and eye (the program in use).
    void applyScene(const LitUniforms& uniforms, const Vec3& eye) const;
    // Sets the lights of `mask` (bit i: the i-th light kept) as the program's lights, directional
    // ones first; the program is the variant built for counts(mask).
    void applyLights(const LitUniforms& uniforms, std::uint32_t mask) const;
    // The lights that can reach a sphere (world units): every directional light, and the point and
    // spot lights whose range meets it. A CPU rasteriser runs the light loop for every pixel of
    // an object, so lights that add nothing there are left out of its draw.
    std::uint32_t reaching(const Vec3& center, float radius) const;

    LightCounts counts(std::uint32_t mask) const;
    bool fog() const { return fog_.w > 0.0f; }
    int count() const { return count_; }
    void addTo(FrameFingerprint& fingerprint) const;

private:
    static constexpr int kMax = SceneShaders::kMaxLights;
    Vec3 ambient_{0.0f};
    Vec4 fog_{0.0f};
    int count_ = 0;
    int directionalCount_ = 0; // the first ones
    std::array<Vec4, kMax> position_{};
    std::array<Vec4, kMax> direction_{};
    std::array<Vec3, kMax> color_{};
    std::array<Vec2, kMax> cone_{};
};

} // namespace lantern
