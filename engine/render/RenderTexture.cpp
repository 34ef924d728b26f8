#include "engine/render/RenderTexture.h"

namespace lantern {

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(width), height_(height), depthBits_(depthBits) {}

bool RenderTexture::sizeIsPowerOfTwo() const {
    const auto pow2 = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
    return pow2(width_) && pow2(height_);
}

void RenderTexture::release() {
    if (released_)
        return;
    released_ = true;
    dropToken(); // Refs to it read as empty from now on
}

} // namespace lantern
