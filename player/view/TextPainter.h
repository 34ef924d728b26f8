#pragma once

#include "engine/core/Math.h"
#include "engine/render/Overlay.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace lantern {

// Texts drawn with one TrueType font at any pixel size (each size opened once).
class TextPainter {
public:
    // An empty path: DejaVu Sans, where the system keeps it.
    explicit TextPainter(const std::filesystem::path& fontFile);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // Why texts cannot be drawn ("" when they can).
    const std::string& problem() const { return problem_; }

    // Draws `text` inside `box` (pixels from the top left), wrapped at the box's width when
    // `wrap`, placed by `anchor`; the colour's alpha is the text's opacity.
    void draw(SDL_Renderer* renderer, std::string_view text, const SDL_FRect& box, float pixelSize,
              const Color& color, TextAnchor anchor, bool wrap);

    // DejaVu Sans: the Debian path, else what fontconfig names; empty when neither has it.
    static std::filesystem::path findDefaultFont();

private:
    TTF_Font* font(int pixelSize);

    std::filesystem::path file_;
    std::string problem_;
    bool ttfReady_ = false;
    std::map<int, TTF_Font*> fonts_;
};

} // namespace lantern
