/*
 * Keeps one framebuffer for each live render texture, made on first use and remade when the
 * texture's size or depth changes.
 */
#include "player/render/RenderTargets.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace lantern {

const GlFramebuffer* RenderTargets::target(const RenderTexture& texture) {
    if (texture.released())
        return nullptr;
    // The address alone is not enough, since a new texture can take a dead one's place; the token
    // must still be alive.
    auto it = std::find_if(targets_.begin(), targets_.end(),
                           [&](const Entry& e) { return e.key == &texture && !e.alive.expired(); });
    if (it != targets_.end()) {
        const GlFramebuffer* f = it->framebuffer.get();
        // A null framebuffer marks a failed attempt and is returned as it is, without trying
        // again.
        if (!f || (f->width() == texture.width() && f->height() == texture.height() &&
                   f->depthBits() == texture.depthBits()))
            return f;
    }
    std::string error;
    std::optional<GlFramebuffer> made =
        GlFramebuffer::make(texture.width(), texture.height(), texture.depthBits(), error);
    if (!made && refused_.first(std::to_string(texture.instanceId())))
        log_->warning("Render texture '{}': {}; nothing is drawn into it.", texture.name, error);
    auto framebuffer = made ? std::make_unique<GlFramebuffer>(std::move(*made)) : nullptr;
    if (it == targets_.end())
        it = targets_.insert(targets_.end(), Entry{&texture, texture.token(), nullptr});
    // Replacing frees the old framebuffer, so callers should not keep the pointer between calls.
    it->framebuffer = std::move(framebuffer);
    return it->framebuffer.get();
}

void RenderTargets::releaseUnused() {
    std::erase_if(targets_, [](const Entry& e) { return e.alive.expired(); });
}

} // namespace lantern
