#pragma once

#include "engine/core/ReportOnce.h"
#include "engine/render/RenderTexture.h"
#include "player/render/gl/GlFramebuffer.h"

#include <memory>
#include <vector>

namespace lantern {

class Log;

// The framebuffers behind the engine's render textures, made at the texture's size and depth
// bits when a camera first renders into it or a material first samples it, and freed when the
// texture is released or no longer held (releaseUnused).
class RenderTargets {
public:
    explicit RenderTargets(Log& log) : log_(&log) {}

    // Null for a released texture, or one the driver refused (reported once).
    const GlFramebuffer* target(const RenderTexture& texture);
    void releaseUnused();
    std::size_t size() const { return targets_.size(); }

private:
    struct Entry {
        const RenderTexture* key = nullptr;
        std::weak_ptr<void> alive; // the texture's token
        std::unique_ptr<GlFramebuffer> framebuffer;
    };

    Log* log_;
    std::vector<Entry> targets_; // a handful: a linear search is the quickest
    ReportOnce refused_;
};

} // namespace lantern
