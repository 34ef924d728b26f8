/*
 * Opens fonts through SDL_ttf and hands out one glyph atlas for each file, pixel size and style,
 * made on first request and kept in atlases_. A request without an asset uses the system font
 * located at construction; one with an asset opens bytes cached in files_. Failures are cached
 * beside successes, so a broken font is tried once per key and its message stays available. The
 * fonts must close before the library stops, and the cached bytes must outlive the fonts reading
 * them.
 */
#include "player/render/ui/FontLibrary.h"

#include "engine/assets/AssetFile.h"
#include "engine/assets/FontFile.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace lantern {

namespace {

constexpr const char* kDebianFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The system font's own faces for the styles, beside its regular file.
constexpr std::array<const char*, 4> kSystemFaces{"DejaVuSans.ttf", "DejaVuSans-Bold.ttf",
                                                  "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"};

int ttfStyle(FontStyle style) {
    switch (style) {
    case FontStyle::Regular:
        return TTF_STYLE_NORMAL;
    case FontStyle::Bold:
        return TTF_STYLE_BOLD;
    case FontStyle::Italic:
        return TTF_STYLE_ITALIC;
    case FontStyle::BoldItalic:
        return TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
    }
    return TTF_STYLE_NORMAL;
}

} // namespace

// Tries the fixed path first and starts a process only when that file is absent. The error_code
// overloads make a failed lookup count as not found instead of throwing.
std::filesystem::path FontLibrary::findDefaultFont() {
    std::error_code ec;
    if (std::filesystem::exists(kDebianFont, ec))
        return kDebianFont;
    // The format prints the bare path with no line break, so the output is usable as it stands;
    // the pointer's deleter closes the pipe on each return.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen("fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null", "r"),
                                               pclose);
    if (!pipe)
        return {};
    std::string found;
    std::array<char, 256> chunk{};
    // A path longer than the 255 characters one read holds arrives in several pieces and is joined
    // here.
    while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe.get()))
        found += chunk.data();
    // fc-match answers with its nearest match, which may be a different font; openSystem compares
    // the file name before it relies on sibling faces.
    if (found.empty() || !std::filesystem::exists(found, ec))
        return {};
    return found;
}

FontLibrary::FontLibrary() : system_(findDefaultFont()) {
    if (TTF_Init() != 0) {
        problem_ = std::string("the font library did not start: ") + TTF_GetError();
        return;
    }
    ttfReady_ = true;
    // Opening one atlas now brings an unusable system font to light at startup, and that atlas
    // stays cached for later requests of size 14.
    const std::string* error = nullptr;
    if (system_.empty())
        problem_ = "no DejaVu Sans font was found (install fonts-dejavu-core)";
    else if (!atlas(nullptr, 14, FontStyle::Regular, &error))
        problem_ = *error;
}

FontLibrary::~FontLibrary() {
    atlases_.clear(); // the fonts close before the library stops
    if (ttfReady_)
        TTF_Quit();
}

GlyphAtlas* FontLibrary::atlas(const AssetInfo* font, int pixelSize, FontStyle style,
                               const std::string** error) {
    // Clamping before the lookup lets out-of-range sizes share an entry: 0 and -5 both become 1.
    pixelSize = std::clamp(pixelSize, 1, kLargestSize);
    const std::string_view file = font ? std::string_view(font->file) : std::string_view();
    // An empty file name stands for the system font in the key. Assets naming the same file share
    // atlases, because the key holds the path and not the asset.
    auto it = atlases_.find(KeyView{file, pixelSize, style});
    if (it == atlases_.end()) {
        Entry entry;
        TTF_Font* opened = nullptr;
        if (!ttfReady_)
            entry.error = problem_;
        else if (font)
            opened = openAsset(*font, pixelSize, entry.error);
        else
            opened = openSystem(pixelSize, style, entry.error);
        if (opened) {
            // The system font has faces of its own for the styles; others are styled by SDL_ttf.
            if (font)
                TTF_SetFontStyle(opened, ttfStyle(style));
            entry.atlas = std::make_unique<GlyphAtlas>(opened);
        }
        // Stored even when nothing opened: the entry then has a null atlas and the reason, and the
        // next request with this key returns both without touching the disk.
        it = atlases_.emplace(Key{std::string(file), pixelSize, style}, std::move(entry)).first;
    }
    // Points into the cached entry, not at a copy; after a success the text is empty.
    if (error)
        *error = &it->second.error;
    return it->second.atlas.get();
}

TTF_Font* FontLibrary::openSystem(int pixelSize, FontStyle style, std::string& error) const {
    if (system_.empty()) {
        error = problem_;
        return nullptr;
    }
    // The style's number is the index into kSystemFaces, so both must keep the same order. For
    // Bold, a system font DejaVuSans.ttf leads to DejaVuSans-Bold.ttf in the same directory.
    const std::filesystem::path face = system_.parent_path() / kSystemFaces[static_cast<int>(style)];
    std::error_code ec;
    const bool ownFace = system_.filename() == kSystemFaces[0] && std::filesystem::exists(face, ec);
    const std::filesystem::path path = ownFace ? face : system_;
    // At 72 dots per inch a point is a pixel, so the size is the em's height in pixels.
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        error = std::string("cannot open the font '") + path.string() + "': " + TTF_GetError();
        return nullptr;
    }
    // Only a fallback to the regular file needs a synthesised style; applying it to a real bold
    // face would embolden it twice.
    if (!ownFace)
        TTF_SetFontStyle(font, ttfStyle(style));
    return font;
}

TTF_Font* FontLibrary::openAsset(const AssetInfo& font, int pixelSize, std::string& error) {
    auto it = files_.find(font.file);
    // The file is read once for all sizes and styles, and a failed read is remembered too, so it
    // is not repeated for another size.
    if (it == files_.end()) {
        FontBytes read;
        if (std::optional<std::string> bytes =
                AssetFile::readBytes(font.root, font.file, kMaxFontFileBytes, read.error))
            read.bytes = std::move(*bytes);
        else
            read.error = "the file '" + font.file + "' " + read.error;
        it = files_.emplace(font.file, std::move(read)).first;
    }
    if (!it->second.error.empty()) {
        error = it->second.error;
        return nullptr;
    }
    const std::string& bytes = it->second.bytes;
    // SDL reads from this memory without copying it, and SDL_ttf loads glyphs on demand, so the
    // bytes in files_ must stay in place and unchanged while the font is open.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the source over to SDL_ttf, which closes it with the font or when opening fails.
    TTF_Font* opened = source ? TTF_OpenFontRW(source, 1, pixelSize) : nullptr;
    if (!opened)
        error = "the file '" + font.file + "' is not a font SDL_ttf can read (" + TTF_GetError() + ")";
    return opened;
}

} // namespace lantern
