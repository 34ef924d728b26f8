/*
 * Draws the overlay items over the frame, scaling each rectangle from screen pixels to the view's
 * pixels. Labels go to the caller's TextPainter, and texture items become crosses. The functions
 * keep no state, so the order of the draw list alone decides what covers what.
 */
#include "player/view/OverlayPainter.h"

#include "engine/app/Screen.h"
#include "engine/render/Overlay.h"
#include "engine/runtime/Engine.h"
#include "player/view/TextPainter.h"

#include <algorithm>
#include <cmath>

namespace lantern {

namespace {

bool finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

} // namespace

void OverlayPainter::drawCross(SDL_Renderer* renderer, const SDL_FRect& box) {
    if (box.w <= 0.0f || box.h <= 0.0f)
        return;
    // An eighth of the shorter side, but at least 2 pixels: a 32 x 32 box gets bars 4 thick, and
    // an 8 x 8 box gets 2 instead of 1.
    const float bar = std::max(2.0f, std::round(std::min(box.w, box.h) / 8.0f)); // pixels
    const float cx = box.x + box.w * 0.5f;
    const float cy = box.y + box.h * 0.5f;
    const SDL_FRect bars[2] = {{box.x, cy - bar * 0.5f, box.w, bar}, {cx - bar * 0.5f, box.y, bar, box.h}};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 160);
    // Both dark edges go down before either light bar, or the second edge would cut a dark line
    // across the first bar.
    for (const SDL_FRect& b : bars) {
        const SDL_FRect edge{b.x - 1.0f, b.y - 1.0f, b.w + 2.0f, b.h + 2.0f};
        SDL_RenderFillRectF(renderer, &edge);
    }
    SDL_SetRenderDrawColor(renderer, 240, 240, 240, 255);
    SDL_RenderFillRectsF(renderer, bars, 2);
}

void OverlayPainter::draw(Engine& engine, SDL_Renderer* renderer, TextPainter& text, int width, int height) {
    // Overlay rectangles are in screen pixels; the view may be another size.
    const float sx = static_cast<float>(width) / static_cast<float>(engine.screen().width());
    const float sy = static_cast<float>(height) / static_cast<float>(engine.screen().height());
    for (const OverlayDraw& item : engine.overlay().drawList()) {
        if (!finite(item.rect))
            continue;
        const SDL_FRect box{item.rect.x * sx, item.rect.y * sy, item.rect.width * sx, item.rect.height * sy};
        if (item.kind == OverlayDraw::Kind::Texture) {
            if (item.texture)
                drawCross(renderer, box);
        } else {
            // The font follows the vertical scale alone: size 20 on a 1080-high screen becomes 10
            // in a 540-high view.
            text.draw(renderer, item.text, box, static_cast<float>(item.style.fontSize) * sy,
                      item.style.color, item.style.alignment, true);
        }
    }
}

} // namespace lantern
