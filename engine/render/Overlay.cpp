/*
 * Appends one entry per call to the frame's list; label text is copied into its entry, so the
 * caller's string need not outlive the call.
 */
#include "engine/render/Overlay.h"

namespace lantern {

void Overlay::drawTexture(const Rect& rect, const Texture& texture) {
    OverlayDraw draw;
    draw.kind = OverlayDraw::Kind::Texture;
    draw.rect = rect;
    draw.texture = texture;
    draws_.push_back(std::move(draw));
}

void Overlay::drawLabel(const Rect& rect, std::string_view text, const LabelStyle& style) {
    OverlayDraw draw;
    draw.kind = OverlayDraw::Kind::Label;
    draw.rect = rect;
    draw.text = std::string(text);
    draw.style = style;
    draws_.push_back(std::move(draw));
}

} // namespace lantern
