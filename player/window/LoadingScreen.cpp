/*
 * Uploads the project's pictures after a scene has loaded and draws a progress bar if that runs
 * long. The scene-loaded listener only sets a flag; the next load() call does the reading and
 * reports progress through the `show` callback. draw() is static and separate, keeping no state
 * between calls.
 */
#include "player/window/LoadingScreen.h"

#include "engine/assets/Assets.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "player/render/FrameRenderer.h"
#include "player/render/ui/NineSlice.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace lantern {

namespace {

constexpr double kShowInterval = 1.0 / 30.0; // seconds between drawn bars
const Color kTrack{0.12f, 0.13f, 0.16f, 1.0f};
const Color kFill{0.95f, 0.75f, 0.3f, 1.0f};

// Assets without a file have nothing to read.
bool isPicture(const AssetInfo& asset) {
    return (asset.kind == AssetKind::Texture || asset.kind == AssetKind::Sprite) && !asset.file.empty();
}

// One sprite stretched (nine-sliced by its border) over `box`, `fill` of it from the left; a
// plain colour when the project has no such sprite.
void bar(FrameRenderer& view, const Assets& assets, const char* name, const Rect& box, float fill,
         const Color& plain, float borderScale) {
    std::vector<SpriteQuad> quads;
    const AssetInfo* sprite = assets.find(AssetKind::Sprite, name);
    if (!sprite || sprite->file.empty()) {
        view.sprites().draw(
            {box.x, box.y, box.width * fill, box.height, 0.0f, 0.0f, 1.0f, 1.0f, plain, nullptr});
        return;
    }
    const GpuTexture& texture = view.textures().texture(*sprite);
    const SpriteFrame frame{&texture, texture.width(), texture.height(), sprite->rect, sprite->border};
    spriteQuads(box, frame, borderScale, colors::white, fill, quads);
    for (const SpriteQuad& quad : quads)
        view.sprites().draw(quad);
}

} // namespace

LoadingScreen::LoadingScreen(Engine& engine, double delay, Clock clock)
    : engine_(&engine), delay_(delay), clock_(std::move(clock)) {
    loaded_ = engine.scenes().sceneLoaded().addListener([this](Scene&) { pending_ = true; });
}

bool LoadingScreen::load(FrameRenderer& view, const Show& show) {
    if (!pending_)
        return false;
    // Several scenes loaded between two calls share this one flag and so cost a single pass.
    pending_ = false;
    std::vector<const AssetInfo*> toRead;
    for (const AssetInfo* asset : engine_->assets().all())
        if (isPicture(*asset) && !read_.contains(asset))
            toRead.push_back(asset);
    const double start = clock_();
    // Negative means no bar has been drawn yet, which the check after the loop relies on.
    double shown = -1.0;
    for (std::size_t i = 0; i < toRead.size(); ++i) {
        const double now = clock_();
        // Checked before each read, so one slow file can hold the bar still; at i = 3 of 12 it
        // shows 0.25.
        if (now - start >= delay_ && now - shown >= kShowInterval) {
            shown = now;
            show(static_cast<float>(i) / static_cast<float>(toRead.size()));
        }
        view.textures().texture(*toRead[i]);
        read_.insert(toRead[i]);
    }
    // Finishes a bar that was started; quick loads skip it.
    if (shown >= 0.0)
        show(1.0f);
    return true;
}

void LoadingScreen::draw(Engine& engine, FrameRenderer& view, int width, int height, float progress) {
    // A scissor left on would confine the clear to its rectangle.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Half the width, 1/24 of the height, a little below the middle.
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // At 1280x720 the box is 640x30 at (320, 432) and the border scale 1.5; below a height of 288
    // the 12-pixel minimum applies.
    const Rect box{w * 0.25f, h * 0.6f, w * 0.5f, std::max(12.0f, h / 24.0f)};
    const float scale = box.height / 20.0f; // the bar's sprites are 20 pixels high
    view.sprites().begin(width, height);
    // The track goes first so that the fill lies over it.
    bar(view, engine.assets(), "loadingBar", box, 1.0f, kTrack, scale);
    bar(view, engine.assets(), "loadingBarFill", box, std::clamp(progress, 0.0f, 1.0f), kFill, scale);
    view.sprites().end();
}

} // namespace lantern
