#pragma once

#include "engine/core/Math.h"
#include "player/render/SceneShaders.h"

#include <array>

namespace lantern {

class Engine;
struct LitUniforms;

// The scene's light for one frame as the lit programs take it: the ambient colour, the fog and up
// to SceneShaders::kMaxLights live lights (directional ones first, then the others nearest the
// main viewer; lights with a broken field are left out, as they would darken or blow out the
// whole view).
class SceneLights {
public:
    void gather(Engine& engine, const Vec3& viewer);
    // Sets the lit program's uniforms (the program in use).
    void apply(const LitUniforms& uniforms, const Vec3& eye) const;

    int count() const { return count_; }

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
