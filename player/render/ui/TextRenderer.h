#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/ReportOnce.h"
#include "player/render/SpriteBatch.h"
#include "player/render/ui/FontLibrary.h"
#include "player/render/ui/RichText.h"
#include "player/render/ui/TextLayout.h"

#include <string_view>
#include <unordered_map>
#include <vector>

namespace lantern {

class Log;

// How a text is set: its base style, font, alignment and wrapping, and whether its tags are
// markup (rich text) or letters.
struct TextSettings {
    TextStyle style;
    const FontAsset* font = nullptr; // null or empty: the system font
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool rich = false;
};

// Draws texts through a sprite batch: laid out (TextLayout), each glyph a quad of its font's
// atlas, whose texture follows the atlas when new glyphs were added. A font asset with no file, or
// one that cannot be opened, is reported once by name and its texts drawn in the system font.
class TextRenderer {
public:
    explicit TextRenderer(Log& log) : log_(&log), layout_(fonts_) {}

    void draw(SpriteBatch& batch, std::string_view text, const TextSettings& settings, const Rect& box);

    // Why no text can be drawn ("" when it can).
    const std::string& problem() const { return fonts_.problem(); }

private:
    struct AtlasTexture {
        GpuTexture texture;
        int version = -1;
    };

    const AssetInfo* fontOf(const FontAsset* font);
    const GpuTexture& textureOf(SpriteBatch& batch, GlyphAtlas& atlas);

    Log* log_;
    FontLibrary fonts_;
    TextLayout layout_;
    std::vector<TextRun> runs_;
    std::unordered_map<const GlyphAtlas*, AtlasTexture> textures_;
    ReportOnce reported_; // font assets, by name
};

} // namespace lantern
