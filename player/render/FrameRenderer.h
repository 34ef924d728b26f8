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

#include <memory>
#include <string>

namespace lantern {

class Engine;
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

    TextureCache& textures() { return textures_; }
    SpriteBatch& sprites() { return *sprites_; }
    const SceneRenderer& scene() const { return *scene_; }

private:
    explicit FrameRenderer(Engine& engine);
    void drawRecord(const RenderRecord& record, bool toScreen, GLuint framebuffer, int width, int height);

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
};

} // namespace lantern
