#pragma once

#include "player/render/gl/GlName.h"

#include <GLES3/gl3.h>

#include <cstdint>

namespace lantern {

// A 2D texture on the GPU, owned (move-only; deleted with its owner while the context is current).
// Rows are given from the top of the image, so texture coordinate (0, 0) is its top left, as in
// the engine's meshes and sprites.
class GpuTexture {
public:
    GpuTexture() = default;

    // 8-bit RGBA pixels, width * height * 4 bytes, sampled with linear filtering (and mip-maps)
    // when smooth, else the nearest texel; clamped at the edges, or repeated (a surface's texture
    // that tiles past its 0..1 coordinates).
    static GpuTexture fromPixels(int width, int height, const std::uint8_t* rgba, bool smooth,
                                 bool repeat = false);
    // An image to render into: RGBA8 with no mip-maps, linear filtering, clamped; its contents
    // are undefined until drawn.
    static GpuTexture renderTarget(int width, int height);

    GLuint id() const { return name_.id(); }
    int width() const { return width_; }
    int height() const { return height_; }
    explicit operator bool() const { return static_cast<bool>(name_); }

private:
    GpuTexture(gl::GlName<gl::deleteTexture> name, int width, int height)
        : name_(std::move(name)), width_(width), height_(height) {}

    gl::GlName<gl::deleteTexture> name_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace lantern
