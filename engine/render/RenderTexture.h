#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace lantern {

// An image that cameras render into, made by code. Headless nothing is drawn into it; the window
// (later) fills it. Destroying it (release) at once frees it: materials and cameras that still
// hold it see a released texture, and the Graphics list of live textures drops it.
class RenderTexture : public Object {
public:
    RenderTexture(int width, int height, int depthBits);

    int width() const { return width_; }
    int height() const { return height_; }
    int depthBits() const { return depthBits_; }
    // Its colour format, the one every render texture has: 8 bits each of red, green, blue, alpha.
    static constexpr std::string_view format() { return "RGBA8"; }

    std::string name;
    // Asked for by the maker (a mirror's texture): samplers may then wrap and mip-map it.
    // sizeIsPowerOfTwo() tells whether its size really is.
    bool isPowerOfTwo = false;
    bool sizeIsPowerOfTwo() const;
    std::uint8_t hideFlags = 0; // GameObject::HideFlags

    bool released() const { return released_; }
    void release();

private:
    int width_;
    int height_;
    int depthBits_;
    bool released_ = false;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

} // namespace lantern
