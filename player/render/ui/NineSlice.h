#pragma once

#include "engine/assets/Assets.h"
#include "player/render/SpriteBatch.h"
#include "player/render/ui/TextLayout.h"

#include <vector>

namespace lantern {

// The part of a texture a sprite shows, and its nine-slice border, in the texture's pixels.
struct SpriteFrame {
    const GpuTexture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    PixelRect rect; // 0 wide or high: the whole texture
    SpriteBorder border;
};

// The quads that draw `sprite` in `box`: one when it has no border, else nine, so that the
// corners keep their size (`borderScale` view pixels per sprite pixel), the edges stretch along
// one axis only and the centre along both; borders wider than the box shrink to fit it. `fill`
// (0..1) keeps the left part of the picture, cut, not squeezed. A part drawn larger than its
// texels samples from half a texel inside them, so that smooth sampling blends in nothing beyond
// it: neither the next part (the seams stay sharp) nor the rest of an atlas. Appends to `out`.
void spriteQuads(const Rect& box, const SpriteFrame& sprite, float borderScale, const Color& color,
                 float fill, std::vector<SpriteQuad>& out);

} // namespace lantern
