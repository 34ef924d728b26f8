#pragma once

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "player/render/SceneShaders.h"
#include "player/render/gl/GlBuffer.h"
#include "player/render/gl/GlVertexArray.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lantern {

class SceneItems;
class SceneLights;
struct InstanceData;
struct MaterialState;

// One camera's render as the frame replays it: the matrices in use when the engine rendered it.
struct CameraView {
    Mat4 worldToCamera{1.0f};
    Mat4 projection{1.0f};
    std::uint32_t cullingMask = 0xffffffffu;
    bool invertCulling = false; // a mirrored view: triangles wind the other way round
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color background{0.0f, 0.0f, 0.0f, 1.0f};
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    bool fog = false;
    const void* target = nullptr; // the render texture drawn into (its own image is not sampled)
};

// Draws the scene's items as one camera sees them into the bound target, with a depth buffer:
// the clear (a colour, depth only or nothing), then the opaque items ordered by program,
// material and mesh (so that state changes are few and each run of one mesh and material is one
// instanced call) and front to back within a run, then the sky where they left the background
// (a sky camera's), then the transparent ones back to front,
// blended, each on its own. Allocates nothing once its lists have grown.
class SceneRenderer {
public:
    // Null with `error` naming the shader that does not build.
    static std::unique_ptr<SceneRenderer> create(std::string& error);

    void draw(const CameraView& view, const SceneItems& items, const SceneLights& lights);

    // Draw calls of the last draw() (for tests and measurements).
    int drawCalls() const { return drawCalls_; }

private:
    SceneRenderer() = default;
    void clear(const CameraView& view);
    void drawSky(const CameraView& view);
    void sort(const CameraView& view, const SceneItems& items);
    void drawRuns(const std::vector<std::pair<std::uint64_t, std::uint32_t>>& order,
                  std::size_t firstInstance, bool instanced, const CameraView& view, const SceneItems& items,
                  const SceneLights& lights);
    void useMaterial(const MaterialState& material, const CameraView& view, const SceneLights& lights);
    // Gives the material's program the lights of `mask` unless it has them already.
    void useLights(const MaterialState& material, const SceneLights& lights, std::uint32_t mask);
    static std::size_t programOf(const MaterialState& material);
    const LitUniforms& uniformsOf(std::size_t program) const;

    static constexpr std::size_t kLit = 0;
    static constexpr std::size_t kPlain = 1;
    static constexpr std::size_t kMirror = 2;
    static constexpr std::uint32_t kNoMask = 0xffffffffu; // no lights set yet

    std::unique_ptr<SceneShaders> shaders_;
    GlBuffer instances_;
    std::size_t instanceCapacity_ = 0; // records the buffer holds
    GlVertexArray skyArray_;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> opaque_; // sort key, item
    std::vector<std::pair<std::uint64_t, std::uint32_t>> transparent_;
    std::vector<InstanceData> instanceData_;
    // Per draw(): which programs have their camera uniforms and which lights, which is in use.
    const ShaderProgram* program_ = nullptr;
    std::array<bool, 3> ready_{};
    std::array<std::uint32_t, 3> lightMask_{}; // the lights each program has, by SceneLights index
    int drawCalls_ = 0;
};

} // namespace lantern
