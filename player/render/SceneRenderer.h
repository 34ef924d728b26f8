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
struct LightCounts;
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
    // Why a lit program did not build (empty when every one did); its draws were left out.
    const std::string& buildError() const { return buildError_; }

private:
    SceneRenderer() = default;
    void clear(const CameraView& view);
    void drawSky(const CameraView& view);
    void sort(const CameraView& view, const SceneItems& items);
    void drawRuns(const std::vector<std::pair<std::uint64_t, std::uint32_t>>& order,
                  std::size_t firstInstance, bool instanced, const CameraView& view, const SceneItems& items,
                  const SceneLights& lights);
    // The slot of the material's program for these lights (built on first use), or
    // SceneShaders::kVariants when it does not build (buildError() says why).
    std::size_t variantOf(const MaterialState& material, const LightCounts& counts, bool fog);
    // Puts the variant's program in use, with this view's camera uniforms; true when it changed.
    bool useProgram(std::size_t variant, const CameraView& view, const SceneLights& lights);
    // Gives the variant's program the lights of `mask` unless it has them already in this draw.
    void useLights(std::size_t variant, const SceneLights& lights, std::uint32_t mask);
    void useMaterial(const MaterialState& material, const LitUniforms& uniforms, const CameraView& view);

    // What each program was given in which draw() (stamps of drawStamp_).
    struct VariantState {
        std::uint64_t viewStamp = 0;
        std::uint64_t lightStamp = 0;
        std::uint32_t lights = 0; // by SceneLights index
    };

    std::unique_ptr<SceneShaders> shaders_;
    GlBuffer instances_;
    std::size_t instanceCapacity_ = 0; // records the buffer holds
    GlVertexArray skyArray_;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> opaque_; // sort key, item
    std::vector<std::pair<std::uint64_t, std::uint32_t>> transparent_;
    std::vector<InstanceData> instanceData_;
    std::array<const LitProgram*, SceneShaders::kVariants> programs_{};
    std::array<VariantState, SceneShaders::kVariants> variants_{};
    const ShaderProgram* program_ = nullptr; // in use
    std::uint64_t drawStamp_ = 0;
    std::string buildError_;
    int drawCalls_ = 0;
};

} // namespace lantern
