/*
 * Paints a frame through an SDL renderer in layers: black, the scene, the UI, then the overlay,
 * each over the one before.
 */
#include "player/view/FrameView.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "player/view/OverlayPainter.h"
#include "player/view/UiPainter.h"

namespace lantern {

FrameView::FrameView(SDL_Renderer* renderer, const std::filesystem::path& fontFile)
    : renderer_(renderer), text_(fontFile) {}

void FrameView::draw(Engine& engine, int width, int height) {
    // Without a renderer or a size nothing happens, and the font warning is not used up.
    if (!renderer_ || width < 1 || height < 1)
        return;
    if (!text_.problem().empty() && reported_.first("font"))
        engine.log().warning("The view draws no text: {}.", text_.problem());
    // What no camera clears stays black.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    scene_.draw(engine, renderer_, width, height);
    // The painter lasts one frame; text_ and reported_ outlive it, so warnings are not repeated.
    UiPainter(engine, renderer_, text_, reported_, width, height).draw();
    OverlayPainter::draw(engine, renderer_, text_, width, height);
}

} // namespace lantern
