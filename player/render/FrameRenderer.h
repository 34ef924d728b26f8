#pragma once

#include "player/render/MeshCache.h"
#include "player/render/RenderTargets.h"
#include "player/render/SceneItems.h"
#include "player/render/SceneLights.h"
#include "player/render/SceneRenderer.h"
#include "player/render/SpriteBatch.h"
#include "player/render/TextureCache.h"
#include "player/render/gl/GpuTexture.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace lantern {

class Engine;
class RenderTexture;
class UiRenderer;
struct RenderRecord;

// Draws the engine's last frame with OpenGL ES 3 (in the window, screenshots and tests alike): the
// frame's camera renders as the render pass made them (engine/render/Graphics.h records each, with
// its matrices), those into render textures first, then those to the screen in their order, then
// the UI and the overlay on top. What no camera clears stays black. Needs a current context for
// its whole life.
class FrameRenderer {
public:
    // Null with `error` naming what could not be built (a shader).
    static std::unique_ptr<FrameRenderer> create(Engine& engine, std::string& error);
    ~FrameRenderer();

    // Into `framebuffer` (0: the window's), of width x height pixels.
    void draw(GLuint framebuffer, int width, int height);
    // The same, unless the frame would show exactly what the last one drawn here showed (the
    // same renders, items, lights, UI quads and target): then nothing is drawn and the target
    // keeps its pixels. Returns whether it drew. Costs a second walk over the UI when the scene
    // is unchanged, so that an idle menu is neither drawn nor presented again.
    bool drawIfChanged(GLuint framebuffer, int width, int height);

    TextureCache& textures() { return textures_; }
    SpriteBatch& sprites() { return *sprites_; }
    const SceneRenderer& scene() const { return *scene_; }

private:
    explicit FrameRenderer(Engine& engine);
    // Frees what went since the last frame and gathers this one's lights and items.
    void prepare();
    std::uint64_t sceneFingerprint(GLuint framebuffer, int width, int height) const;
    std::uint64_t uiFingerprint(std::uint64_t scene, int width, int height);
    void submit(GLuint framebuffer, int width, int height);
    void drawRecord(const RenderRecord& record, bool toScreen, GLuint framebuffer, int width, int height);
    // A reflection's render is limited to the part of its texture the mirrors sample (the rest of
    // its pixels would be shaded for nothing); a scissor left on for the render.
    void limitToFootprint(const RenderTexture& texture, int width, int height);

    Engine* engine_;
    GpuTexture white_;
    GpuTexture black_;
    TextureCache textures_;
    MeshCache meshes_;
    RenderTargets targets_;
    SceneItems items_;
    SceneLights lights_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<SpriteBatch> sprites_;
    std::unique_ptr<UiRenderer> ui_;
    // The last frame drawn through drawIfChanged: its scene's part and the whole.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> drawn_;
    bool buildErrorLogged_ = false; // a shader that does not build is said once
};

} // namespace lantern
