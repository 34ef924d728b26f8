#pragma once

#include "engine/assets/Assets.h"
#include "player/render/ui/GlyphAtlas.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace lantern {

enum class FontStyle { Regular, Bold, Italic, BoldItalic };

// The fonts text is drawn in, opened through SDL_ttf once per file, pixel size and style, each
// with its glyph atlas. No asset is the system font, DejaVu Sans, whose bold and oblique faces are
// used where the system has them; a font asset's file is read once, as every asset file is
// (inside its project, within the size cap), and its styles are emboldened or slanted from it.
class FontLibrary {
public:
    static constexpr int kLargestSize = 256; // pixels: larger texts are this size scaled up

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Why the system font cannot be drawn ("" when it can).
    const std::string& problem() const { return problem_; }

    // The atlas of `font` (null: the system font) at `pixelSize` (clamped to 1..kLargestSize) in
    // `style`; null when its file cannot be opened, tried once (then `error`, when given, points at
    // why: "the file '...' is not found").
    GlyphAtlas* atlas(const AssetInfo* font, int pixelSize, FontStyle style,
                      const std::string** error = nullptr);

    // DejaVu Sans: the Debian path, else what fontconfig names; empty when neither has it.
    static std::filesystem::path findDefaultFont();

private:
    struct Key {
        std::string file;
        int size;
        FontStyle style;
    };
    struct KeyView {
        std::string_view file;
        int size;
        FontStyle style;
    };
    struct Less {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            if (a.size != b.size)
                return a.size < b.size;
            if (a.style != b.style)
                return a.style < b.style;
            return std::string_view(a.file) < std::string_view(b.file);
        }
    };
    struct Entry {
        std::unique_ptr<GlyphAtlas> atlas; // null: the file could not be opened
        std::string error;
    };

    struct FontBytes {
        std::string bytes; // what SDL_ttf reads the font from, as long as the font is open
        std::string error;
    };

    TTF_Font* openSystem(int pixelSize, FontStyle style, std::string& error) const;
    TTF_Font* openAsset(const AssetInfo& font, int pixelSize, std::string& error);

    bool ttfReady_ = false;
    std::filesystem::path system_;
    std::string problem_;
    std::map<std::string, FontBytes, std::less<>> files_; // by path; outlives the fonts read from it
    std::map<Key, Entry, Less> atlases_;
};

} // namespace lantern
