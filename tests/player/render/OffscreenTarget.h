#pragma once

#include "player/render/gl/EglContext.h"
#include "player/render/gl/GlFramebuffer.h"
#include "player/render/gl/ReadPixels.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lantern::test {

// A surfaceless GL context and a framebuffer of its own to draw into and read back, for the
// renderer's tests. Pixels are read with rows from the top.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height) : width_(width), height_(height) {
        std::string error;
        context_ = EglContext::create(error);
        EXPECT_TRUE(context_) << "no offscreen OpenGL ES 3 context: " << error;
        if (!context_)
            return;
        std::optional<GlFramebuffer> made = GlFramebuffer::make(width, height, 24, error);
        EXPECT_TRUE(made) << error;
        if (made)
            framebuffer_ = std::move(*made);
    }
    ~OffscreenTarget() { framebuffer_ = GlFramebuffer(); } // while the context is current

    bool ready() const { return context_ && framebuffer_.id() != 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    GLuint id() const { return framebuffer_.id(); }
    // Binds it with a viewport over all of it.
    void bind() const {
        framebuffer_.bind();
        glViewport(0, 0, width_, height_);
    }
    void read() {
        bind();
        pixels_ = readPixels(width_, height_);
    }
    std::array<int, 3> at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    // Whether the pixel is within `tolerance` of the colour in every channel (0..255).
    bool near(int x, int y, std::array<int, 3> rgb, int tolerance = 8) const {
        const std::array<int, 3> p = at(x, y);
        for (int c = 0; c < 3; ++c)
            if (std::abs(p[c] - rgb[c]) > tolerance)
                return false;
        return true;
    }
    int luminance(int x, int y) const {
        const std::array<int, 3> p = at(x, y);
        return (p[0] + p[1] + p[2]) / 3;
    }

private:
    int width_;
    int height_;
    std::unique_ptr<EglContext> context_;
    GlFramebuffer framebuffer_;
    std::vector<std::uint8_t> pixels_;
};

} // namespace lantern::test
