#include "player/window/RenderSurface.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <string>

namespace lantern {

RenderSurface::Viewport RenderSurface::fit(int renderWidth, int renderHeight, int windowWidth,
                                           int windowHeight) {
    renderWidth = std::max(renderWidth, 1);
    renderHeight = std::max(renderHeight, 1);
    windowWidth = std::max(windowWidth, 1);
    windowHeight = std::max(windowHeight, 1);
    // Compared in 64 bits: render sizes come from the game and may be large.
    const long long wide = static_cast<long long>(windowWidth) * renderHeight;
    const long long tall = static_cast<long long>(windowHeight) * renderWidth;
    Viewport v;
    if (wide > tall) { // the window is wider: bars left and right
        v.height = windowHeight;
        v.width = std::max(1, static_cast<int>(tall / renderHeight));
    } else {
        v.width = windowWidth;
        v.height = std::max(1, static_cast<int>(wide / renderWidth));
    }
    v.x = (windowWidth - v.width) / 2;
    v.y = (windowHeight - v.height) / 2;
    return v;
}

GLuint RenderSurface::target(int renderWidth, int renderHeight, int windowWidth, int windowHeight, Log& log) {
    active_ = false;
    if (renderWidth == windowWidth && renderHeight == windowHeight)
        return 0;
    if (!framebuffer_ || framebuffer_->width() != renderWidth || framebuffer_->height() != renderHeight) {
        framebuffer_.reset();
        std::string error;
        framebuffer_ = GlFramebuffer::make(renderWidth, renderHeight, 24, error);
        if (!framebuffer_) {
            if (!refused_)
                log.warning("The window cannot render at {}x{} ({}); it renders at its own size.",
                            renderWidth, renderHeight, error);
            refused_ = true;
            return 0;
        }
        refused_ = false;
    }
    active_ = true;
    return framebuffer_->id();
}

void RenderSurface::present(int windowWidth, int windowHeight) const {
    if (!offscreen())
        return;
    const Viewport v = fit(framebuffer_->width(), framebuffer_->height(), windowWidth, windowHeight);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_SCISSOR_TEST);
    if (v.x == 0 && v.y == 0 && v.width == windowWidth && v.height == windowHeight) {
        // The blit covers every pixel: the old contents need neither a clear (a full pass over the
        // window in a software driver) nor, on a tiled GPU, a load.
        const GLenum colour = GL_COLOR;
        glInvalidateFramebuffer(GL_DRAW_FRAMEBUFFER, 1, &colour);
    } else {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f); // the bars
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_->id());
    glBlitFramebuffer(0, 0, framebuffer_->width(), framebuffer_->height(), v.x, v.y, v.x + v.width,
                      v.y + v.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace lantern
