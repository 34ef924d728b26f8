#include "player/render/gl/GpuTexture.h"

namespace lantern {

namespace {

gl::GlName<gl::deleteTexture> makeTexture(GLint minFilter, GLint magFilter, GLint wrap = GL_CLAMP_TO_EDGE) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return gl::GlName<gl::deleteTexture>(id);
}

} // namespace

GpuTexture GpuTexture::fromPixels(int width, int height, const std::uint8_t* rgba, bool smooth, bool repeat) {
    // One mip level per sample, not two: half of llvmpipe's texel reads, the seams between levels
    // hardly seen on a phone's screen.
    auto name = makeTexture(smooth ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST, smooth ? GL_LINEAR : GL_NEAREST,
                            repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    // Rows of any width are packed tightly.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (smooth)
        glGenerateMipmap(GL_TEXTURE_2D);
    return GpuTexture(std::move(name), width, height);
}

GpuTexture GpuTexture::renderTarget(int width, int height) {
    auto name = makeTexture(GL_LINEAR, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    return GpuTexture(std::move(name), width, height);
}

} // namespace lantern
