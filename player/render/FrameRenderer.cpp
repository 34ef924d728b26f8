#include "player/render/FrameRenderer.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "player/render/ui/UiRenderer.h"

#include <array>
#include <cmath>

namespace lantern {

namespace {

GpuTexture plain(std::uint8_t value) {
    const std::array<std::uint8_t, 4> texel{value, value, value, 255};
    return GpuTexture::fromPixels(1, 1, texel.data(), false);
}

bool finite(const Color& c) {
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z);
}

} // namespace

FrameRenderer::FrameRenderer(Engine& engine)
    : engine_(&engine), white_(plain(255)), black_(plain(0)), textures_(engine.log(), engine.assets()),
      targets_(engine.log()), items_(meshes_, textures_, targets_, white_, black_) {}

FrameRenderer::~FrameRenderer() = default;

std::unique_ptr<FrameRenderer> FrameRenderer::create(Engine& engine, std::string& error) {
    std::unique_ptr<FrameRenderer> out(new FrameRenderer(engine));
    out->scene_ = SceneRenderer::create(error);
    out->sprites_ = SpriteBatch::create(error);
    if (!out->scene_ || !out->sprites_)
        return nullptr;
    out->ui_ = std::make_unique<UiRenderer>(engine, *out->sprites_, out->textures_);
    return out;
}

void FrameRenderer::draw(GLuint framebuffer, int width, int height) {
    if (width < 1 || height < 1)
        return;
    // What went since the last frame (a scene's meshes, a mirror's texture) is freed first.
    textures_.releaseUnused();
    meshes_.releaseUnused();
    targets_.releaseUnused();

    Engine& engine = *engine_;
    const Graphics& graphics = engine.graphics();
    const std::int64_t frame = engine.time().frameCount();
    const Camera* main = Camera::main(engine.world());
    lights_.gather(engine, main ? main->transform().position() : Vec3(0.0f));
    items_.gather(engine);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Renders into textures first, so that the screen's renders sample what they hold this frame.
    for (bool toScreen : {false, true})
        for (const RenderRecord& record : graphics.renders())
            if (record.frame == frame)
                drawRecord(record, toScreen, framebuffer, width, height);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    sprites_->begin(width, height);
    ui_->draw(width, height);
    sprites_->end();
}

void FrameRenderer::drawRecord(const RenderRecord& record, bool toScreen, GLuint framebuffer, int width,
                               int height) {
    const Camera* camera = record.source.get();
    if (!camera)
        return;
    const RenderTexture* texture = camera->targetTexture.get();
    if (toScreen != !texture)
        return;
    if (texture) {
        const GlFramebuffer* target = targets_.target(*texture);
        if (!target)
            return;
        target->bind();
        glViewport(0, 0, target->width(), target->height());
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
    }
    const RenderSettings& settings = engine_->graphics().renderSettings();
    CameraView view;
    view.worldToCamera = record.worldToCamera;
    view.projection = record.projection;
    view.cullingMask = record.cullingMask;
    view.invertCulling = record.invertCulling;
    view.clearFlags = camera->clearFlags;
    view.background = finite(camera->backgroundColor) ? camera->backgroundColor : colors::black;
    view.fog = settings.fog;
    view.fogColor = finite(settings.fogColor) ? settings.fogColor : Color(0.5f, 0.5f, 0.5f, 1.0f);
    view.target = texture;
    scene_->draw(view, items_, lights_);
}

} // namespace lantern
