#pragma once

#include "player/render/gl/GlFramebuffer.h"

#include <GLES3/gl3.h>

#include <optional>

namespace lantern {

class Log;

// Where a frame is drawn when the game's render size is not the window's: a framebuffer at the
// render size, shown scaled into the window with its aspect kept (bars where they differ). At the
// window's own size the frame goes straight to the window.
class RenderSurface {
public:
    // The part of the window (pixels from its bottom left) that shows the frame.
    struct Viewport {
        int x = 0;
        int y = 0;
        int width = 1;
        int height = 1;
    };

    // The largest rectangle of the render size's aspect centred in the window.
    static Viewport fit(int renderWidth, int renderHeight, int windowWidth, int windowHeight);

    // The framebuffer to draw a frame of renderWidth x renderHeight into: 0 (the window's) at the
    // window's size or when the driver refuses one (said once in the log: drawn at the window's
    // size then).
    GLuint target(int renderWidth, int renderHeight, int windowWidth, int windowHeight, Log& log);
    // Shows the frame drawn into target() in the window; nothing to do when it was the window.
    void present(int windowWidth, int windowHeight) const;
    // Whether the last target() was a framebuffer of our own.
    bool offscreen() const { return framebuffer_.has_value() && active_; }
    GLuint readFramebuffer() const { return offscreen() ? framebuffer_->id() : 0; }

private:
    std::optional<GlFramebuffer> framebuffer_;
    bool active_ = false;
    bool refused_ = false;
};

} // namespace lantern
