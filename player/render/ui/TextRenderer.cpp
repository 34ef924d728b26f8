#include "player/render/ui/TextRenderer.h"

#include "engine/core/Log.h"

namespace lantern {

// The font to lay a text out in: null for the system font, which also stands in for a font asset
// with no file.
const AssetInfo* TextRenderer::fontOf(const FontAsset* font) {
    if (!font || !*font)
        return nullptr;
    const AssetInfo& info = *font->info();
    if (!info.file.empty())
        return &info;
    if (reported_.first(info.name))
        log_->warning("Font '{}' has no file; its texts are drawn in the system font.", info.name);
    return nullptr;
}

const GpuTexture& TextRenderer::textureOf(SpriteBatch& batch, GlyphAtlas& atlas) {
    AtlasTexture& entry = textures_[&atlas];
    if (entry.version != atlas.version()) {
        // Quads already given may use this texture with the atlas's old size: they go first.
        batch.end();
        const ImageData& image = atlas.image();
        // Glyphs are drawn texel for pixel on whole pixels, so the nearest texel is exact (and needs
        // no mip-maps, which llvmpipe takes a tenth of a second to build the first time).
        entry.texture = GpuTexture::fromPixels(image.width, image.height, image.rgba.data(), false);
        entry.version = atlas.version();
    }
    return entry.texture;
}

void TextRenderer::draw(SpriteBatch& batch, std::string_view text, const TextSettings& settings,
                        const Rect& box) {
    if (text.empty() || !(settings.style.color.w > 0.0f) || !(settings.style.size >= 1.0f))
        return;
    if (settings.rich)
        parseRichText(text, settings.style, runs_);
    else
        plainText(text, settings.style, runs_);
    layout_.layout(text, runs_, fontOf(settings.font), box, settings.alignment, settings.wrap);
    if (const std::string* problem = layout_.fontProblem(); problem && reported_.first(settings.font->name()))
        log_->warning("Font '{}': {}; its texts are drawn in the system font.", settings.font->name(),
                      *problem);

    // Every atlas is brought up to date before any of its glyphs is drawn.
    const GlyphAtlas* last = nullptr;
    for (const PlacedGlyph& placed : layout_.glyphs())
        if (placed.atlas != last) {
            textureOf(batch, *placed.atlas);
            last = placed.atlas;
        }
    last = nullptr;
    const GpuTexture* texture = nullptr;
    float toU = 0.0f, toV = 0.0f;
    for (const PlacedGlyph& placed : layout_.glyphs()) {
        if (placed.atlas != last) {
            texture = &textureOf(batch, *placed.atlas);
            toU = 1.0f / static_cast<float>(texture->width());
            toV = 1.0f / static_cast<float>(texture->height());
            last = placed.atlas;
        }
        const Glyph& g = *placed.glyph;
        batch.draw({placed.box.x, placed.box.y, placed.box.width, placed.box.height,
                    static_cast<float>(g.x) * toU, static_cast<float>(g.y) * toV,
                    static_cast<float>(g.x + g.width) * toU, static_cast<float>(g.y + g.height) * toV,
                    placed.color, texture});
    }
}

} // namespace lantern
