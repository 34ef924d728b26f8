/*
 * Turns the engine's recorded camera renders and its UI into pixels in a framebuffer. Both ways in
 * first run prepare, which refreshes the caches and gathers lights and items, and then submit,
 * which draws the records and the UI. drawIfChanged puts two digests between these steps, one of
 * the scene and one of scene plus UI, and skips submit when both equal those of the last frame.
 * The digests read what prepare gathered, so the order matters.
 */
#include "player/render/FrameRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "player/render/FrameFingerprint.h"
#include "player/render/ui/UiRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lantern {

namespace {

// A single opaque texel with equal red, green and blue: 255 gives white, 0 black.
GpuTexture plain(std::uint8_t value) {
    const std::array<std::uint8_t, 4> texel{value, value, value, 255};
    return GpuTexture::fromPixels(1, 1, texel.data(), false);
}

bool finite(const Color& c) {
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z);
}

} // namespace

// Creating the plain textures already needs the GL context. items_ is given the caches and both
// textures, so the class must go on declaring them before it.
FrameRenderer::FrameRenderer(Engine& engine)
    : engine_(&engine), white_(plain(255)), black_(plain(0)), textures_(engine.log(), engine.assets()),
      targets_(engine.log()), items_(meshes_, textures_, targets_, white_, black_) {}

// Defined here, where UiRenderer is a complete type, because the header only declares it and
// unique_ptr needs the full type to delete it.
FrameRenderer::~FrameRenderer() = default;

// The constructor is private, so make_unique cannot be used. The UI renderer comes last because it
// takes a reference to the sprite batch, which must exist by then.
std::unique_ptr<FrameRenderer> FrameRenderer::create(Engine& engine, std::string& error) {
    std::unique_ptr<FrameRenderer> out(new FrameRenderer(engine));
    out->scene_ = SceneRenderer::create(error);
    out->sprites_ = SpriteBatch::create(error);
    if (!out->scene_ || !out->sprites_)
        return nullptr;
    out->ui_ = std::make_unique<UiRenderer>(engine, *out->sprites_, out->textures_);
    return out;
}

// Always draws, and forgets the stored digests, so the next drawIfChanged draws too.
void FrameRenderer::draw(GLuint framebuffer, int width, int height) {
    if (width < 1 || height < 1)
        return;
    prepare();
    submit(framebuffer, width, height);
    drawn_.reset();
}

// An empty size returns false and leaves the stored digests as they were.
bool FrameRenderer::drawIfChanged(GLuint framebuffer, int width, int height) {
    if (width < 1 || height < 1)
        return false;
    prepare();
    const std::uint64_t scene = sceneFingerprint(framebuffer, width, height);
    // A scene that moved is drawn without asking the UI (a running game's usual case).
    if (drawn_ && drawn_->first == scene) {
        const std::uint64_t whole = uiFingerprint(scene, width, height);
        if (drawn_->second == whole)
            return false;
        drawn_ = {scene, whole};
    } else {
        // The whole digest is taken here too, so that the next call has both parts to compare
        // with.
        drawn_ = {scene, uiFingerprint(scene, width, height)};
    }
    submit(framebuffer, width, height);
    return true;
}

void FrameRenderer::prepare() {
    // What went since the last frame (a scene's meshes, a mirror's texture) is freed first.
    textures_.releaseUnused();
    meshes_.releaseUnused();
    targets_.releaseUnused();
    Engine& engine = *engine_;
    // Without a main camera the lights are gathered around the origin.
    const Camera* main = Camera::main(engine.world());
    lights_.gather(engine, main ? main->transform().position() : Vec3(0.0f));
    items_.gather(engine);
}

// Covers the target, the renders of this frame whose camera still exists, the fog, the lights, the
// items and their materials. Anything new that changes the scene's pixels must be added here, or
// drawIfChanged would keep a stale picture.
std::uint64_t FrameRenderer::sceneFingerprint(GLuint framebuffer, int width, int height) const {
    FrameFingerprint f;
    f.add(std::array{static_cast<int>(framebuffer), width, height});
    const Graphics& graphics = engine_->graphics();
    const std::int64_t frame = engine_->time().frameCount();
    for (const RenderRecord& record : graphics.renders()) {
        const Camera* camera = record.source.get();
        if (record.frame != frame || !camera)
            continue;
        f.add(camera);
        f.add(record.worldToCamera);
        f.add(record.projection);
        // Values of different types are widened into an array of one type, which has no padding;
        // padding bytes could differ between equal values and change the digest.
        f.add(std::array{record.cullingMask, static_cast<std::uint32_t>(record.invertCulling),
                         static_cast<std::uint32_t>(camera->clearFlags)});
        f.add(camera->backgroundColor);
        f.add(camera->targetTexture.get());
    }
    const RenderSettings& settings = graphics.renderSettings();
    f.add(settings.fog);
    f.add(settings.fogColor);
    lights_.addTo(f);
    for (const DrawItem& item : items_.items()) {
        // The mesh's id is used, not its address: MeshCache counts ids upwards, while a freed
        // address can come back for another mesh.
        f.add(std::array{static_cast<std::int64_t>(item.mesh->id()),
                         static_cast<std::int64_t>(item.firstIndex),
                         static_cast<std::int64_t>(item.indexCount), static_cast<std::int64_t>(item.material),
                         static_cast<std::int64_t>(item.layer)});
        f.add(item.instance);
    }
    // Items add their material only as a number, so what the materials hold is added here.
    for (const MaterialState& m : items_.materials()) {
        f.add(
            std::array{m.texture, m.reflection, static_cast<GLuint>(m.mirror), static_cast<GLuint>(m.flipV)});
        f.add(m.renderTexture);
        f.add(m.projMatrix);
        f.add(m.reflectionTint);
    }
    return f.value();
}

// Runs the same UI walk as submit, but with the sprite batch pointed at a fingerprint. That
// fingerprint is a local, so the pointer must be cleared before returning. Starting from the
// scene's digest makes the result cover both.
std::uint64_t FrameRenderer::uiFingerprint(std::uint64_t scene, int width, int height) {
    FrameFingerprint f;
    f.add(scene);
    sprites_->setFingerprint(&f);
    ui_->draw(width, height);
    sprites_->setFingerprint(nullptr);
    return f.value();
}

void FrameRenderer::submit(GLuint framebuffer, int width, int height) {
    Engine& engine = *engine_;
    const Graphics& graphics = engine.graphics();
    const std::int64_t frame = engine.time().frameCount();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // glClear leaves depth alone while the depth mask is off, so the mask is turned on first.
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Renders into textures first, so that the screen's renders sample what they hold this frame.
    for (bool toScreen : {false, true})
        for (const RenderRecord& record : graphics.renders())
            if (record.frame == frame)
                drawRecord(record, toScreen, framebuffer, width, height);

    // The last record may have left a render texture's framebuffer and viewport bound.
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
    // Each record is offered in both passes and drawn in one. With a texture, !texture is false,
    // so it goes on only when toScreen is false; without one, only when it is true.
    if (toScreen != !texture)
        return;
    if (texture) {
        const GlFramebuffer* target = targets_.target(*texture);
        if (!target)
            return;
        target->bind();
        glViewport(0, 0, target->width(), target->height());
        limitToFootprint(*texture, target->width(), target->height());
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
    // A background that is not finite becomes black, and such a fog colour a mid grey, so no NaN
    // or infinity from these reaches the shaders.
    view.background = finite(camera->backgroundColor) ? camera->backgroundColor : colors::black;
    view.fog = settings.fog;
    view.fogColor = finite(settings.fogColor) ? settings.fogColor : Color(0.5f, 0.5f, 0.5f, 1.0f);
    view.target = texture;
    scene_->draw(view, items_, lights_);
    // The scissor is global GL state; left on, it would clip the next render and the UI.
    glDisable(GL_SCISSOR_TEST);
    if (!scene_->buildError().empty() && !buildErrorLogged_) {
        engine_->log().error("The renderer left out surfaces whose shader does not build: {}",
                             scene_->buildError());
        buildErrorLogged_ = true;
    }
}

void FrameRenderer::limitToFootprint(const RenderTexture& texture, int width, int height) {
    const std::optional<Vec4> part = items_.reflectionFootprint(&texture);
    // With no footprint known, the whole texture is rendered.
    if (!part)
        return;
    // Two texels more on each side for the linear filter's neighbours (texels).
    constexpr int kMargin = 2;
    const int x0 = std::max(0, static_cast<int>(std::floor(part->x * static_cast<float>(width))) - kMargin);
    const int y0 = std::max(0, static_cast<int>(std::floor(part->y * static_cast<float>(height))) - kMargin);
    // The footprint is in fractions of the texture: x and y its low corner, z and w its high one.
    // At a width of 512, x = 0.25 and z = 0.5 give 126 to 258, so 132 pixels are drawn.
    const int x1 =
        std::min(width, static_cast<int>(std::ceil(part->z * static_cast<float>(width))) + kMargin);
    const int y1 =
        std::min(height, static_cast<int>(std::ceil(part->w * static_cast<float>(height))) + kMargin);
    glEnable(GL_SCISSOR_TEST);
    // glScissor refuses negative sizes, so a footprint wholly outside the texture becomes an empty
    // one.
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

} // namespace lantern
