#pragma once

#include "player/render/gl/GlName.h"
#include "player/render/gl/GpuTexture.h"

#include <GLES3/gl3.h>

#include <optional>
#include <string>

namespace lantern {

// A framebuffer of our own, owned (move-only): an RGBA8 colour texture (which materials can
// sample) and, unless depthBits is 0, a depth buffer of 16, 24 or 32 bits.
class GlFramebuffer {
public:
    GlFramebuffer() = default;

    // Nullopt with `error` set when the driver cannot make it (a size beyond its limits).
    static std::optional<GlFramebuffer> make(int width, int height, int depthBits, std::string& error);

    GLuint id() const { return framebuffer_.id(); }
    void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id()); }
    const GpuTexture& color() const { return color_; }
    int width() const { return color_.width(); }
    int height() const { return color_.height(); }
    int depthBits() const { return depthBits_; }

private:
    gl::GlName<gl::deleteFramebuffer> framebuffer_;
    GpuTexture color_;
    gl::GlName<gl::deleteRenderbuffer> depth_;
    int depthBits_ = 0;
};

} // namespace lantern
