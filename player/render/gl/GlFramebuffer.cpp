/*
 * Builds an offscreen target in one pass: check the size, create the colour texture, attach it and
 * an optional depth renderbuffer, then ask the driver whether the combination is complete. Each GL
 * name goes into an owning member as soon as it is made, so a refusal frees everything through the
 * local object's destructor.
 */
#include "player/render/gl/GlFramebuffer.h"

#include <fmt/format.h>

namespace lantern {

namespace {

// 32 bits means the floating-point format; a count other than 16 or 32 gets 24 bits.
GLenum depthFormat(int bits) {
    switch (bits) {
    case 16:
        return GL_DEPTH_COMPONENT16;
    case 32:
        return GL_DEPTH_COMPONENT32F;
    default:
        return GL_DEPTH_COMPONENT24;
    }
}

} // namespace

std::optional<GlFramebuffer> GlFramebuffer::make(int width, int height, int depthBits, std::string& error) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    // Tested before any GL object is made: 0 x 600 is turned away just like a side longer than the
    // limit.
    if (width < 1 || height < 1 || width > largest || height > largest) {
        error = fmt::format("a framebuffer of {} x {} pixels is beyond this GPU's {} x {}", width, height,
                            largest, largest);
        return std::nullopt;
    }
    GlFramebuffer out;
    out.color_ = GpuTexture::renderTarget(width, height);
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    out.framebuffer_ = gl::GlName<gl::deleteFramebuffer>(id);
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, out.color_.id(), 0);
    if (depthBits > 0) {
        GLuint depth = 0;
        glGenRenderbuffers(1, &depth);
        out.depth_ = gl::GlName<gl::deleteRenderbuffer>(depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, depthFormat(depthBits), width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        out.depthBits_ = depthBits;
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        // Nothing drawn yet reads as black.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        // Only an attached depth buffer is cleared with the colour.
        glClear(GL_COLOR_BUFFER_BIT | (depthBits > 0 ? GL_DEPTH_BUFFER_BIT : 0));
    }
    // Both outcomes leave framebuffer 0 bound, not the new one and not the one bound before the
    // call, so the caller binds what it draws into next.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = fmt::format(
            "the driver refuses a framebuffer of {} x {} pixels with {} depth bits (status 0x{:x})", width,
            height, depthBits, status);
        return std::nullopt;
    }
    return out;
}

} // namespace lantern
