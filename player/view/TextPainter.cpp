/*
 * Draws strings by rendering each one to a temporary SDL texture and copying that into place. The
 * constructor settles the font file, starts SDL_ttf and tries one size, leaving any reason for
 * failure in problem_. font() opens sizes on demand and keeps them in fonts_ until the destructor;
 * when it has none to give, draw() quietly does nothing.
 */
#include "player/view/TextPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

namespace lantern {

namespace {

constexpr const char* kDebianFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kLargestSize = 512; // pixels: larger texts are drawn at this size

Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(std::isfinite(v) ? v : 1.0f, 0.0f, 1.0f) * 255.0f));
}

} // namespace

std::filesystem::path TextPainter::findDefaultFont() {
    std::error_code ec;
    // With an error_code, a failed lookup counts as not found instead of throwing.
    if (std::filesystem::exists(kDebianFont, ec))
        return kDebianFont;
    // The format prints the bare path with no newline, so found needs no trimming. The loop joins
    // a path longer than one chunk, and pclose runs on each return once the pipe is open.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen("fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null", "r"),
                                               pclose);
    if (!pipe)
        return {};
    std::string found;
    std::array<char, 256> chunk{};
    while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe.get()))
        found += chunk.data();
    if (found.empty() || !std::filesystem::exists(found, ec))
        return {};
    return found;
}

TextPainter::TextPainter(const std::filesystem::path& fontFile)
    : file_(fontFile.empty() ? findDefaultFont() : fontFile) {
    if (TTF_Init() != 0) {
        problem_ = std::string("the font library did not start: ") + TTF_GetError();
        return;
    }
    ttfReady_ = true;
    // Opening size 14 is a trial of the file; on success that font stays cached for later texts.
    if (file_.empty())
        problem_ = "no DejaVu Sans font was found (install fonts-dejavu-core)";
    else if (!font(14))
        problem_ = "cannot open the font '" + file_.string() + "': " + TTF_GetError();
}

TextPainter::~TextPainter() {
    // Fonts have to be closed before TTF_Quit. A null entry is a size that failed to open.
    for (auto& [size, font] : fonts_)
        if (font)
            TTF_CloseFont(font);
    if (ttfReady_)
        TTF_Quit();
}

TTF_Font* TextPainter::font(int pixelSize) {
    if (!ttfReady_ || file_.empty())
        return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kLargestSize);
    // A failed open stays in the map as null, so that size is not tried again on every draw.
    auto [it, added] = fonts_.try_emplace(pixelSize, nullptr);
    if (added)
        it->second = TTF_OpenFont(file_.c_str(), pixelSize);
    return it->second;
}

void TextPainter::draw(SDL_Renderer* renderer, std::string_view text, const SDL_FRect& box, float pixelSize,
                       const Color& color, TextAnchor anchor, bool wrap) {
    // The negated comparisons also turn away a NaN size or alpha.
    if (text.empty() || !(pixelSize >= 1.0f) || !(color.w > 0.0f))
        return;
    TTF_Font* f = font(static_cast<int>(std::lround(std::min(pixelSize, static_cast<float>(kLargestSize)))));
    if (!f)
        return;
    const std::string owned(text);
    // The ink is opaque because the opacity is applied once, as the texture's alpha modulation
    // below.
    const SDL_Color ink{channel(color.x), channel(color.y), channel(color.z), 255};
    // A width of 0 makes SDL_ttf break lines only at newlines in the text.
    const Uint32 wrapWidth = wrap && box.w >= 1.0f ? static_cast<Uint32>(box.w) : 0;
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, owned.c_str(), ink, wrapWidth);
    if (!surface)
        return;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    const float w = static_cast<float>(surface->w);
    const float h = static_cast<float>(surface->h);
    SDL_FreeSurface(surface);
    if (!texture)
        return;
    // The anchor's value is read as row * 3 + column. Value 5 is row 1, column 2: x takes all the
    // spare width and y half the spare height, so a text 100 wide in a box 400 wide starts 300 in.
    // A text larger than its box has negative spare room and overhangs it.
    const int column = static_cast<int>(anchor) % 3; // left, centre, right
    const int row = static_cast<int>(anchor) / 3;    // upper, middle, lower
    const SDL_FRect where{box.x + (box.w - w) * 0.5f * static_cast<float>(column),
                          box.y + (box.h - h) * 0.5f * static_cast<float>(row), w, h};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(texture, channel(color.w));
    SDL_RenderCopyF(renderer, texture, nullptr, &where);
    SDL_DestroyTexture(texture);
}

} // namespace lantern
