#pragma once

#include "engine/core/Math.h"

#include <SDL.h>

namespace lantern {

class Engine;
class TextPainter;

// Draws the frame's overlay draw list, in order, over everything else: labels as text in their
// rectangles, and textures, which have no pixels here: the game's overlay textures are reticles,
// so each is drawn as a cross filling its rectangle, light with a dark edge to show on any ground.
class OverlayPainter {
public:
    static void draw(Engine& engine, SDL_Renderer* renderer, TextPainter& text, int width, int height);
    static void drawCross(SDL_Renderer* renderer, const SDL_FRect& box);
};

} // namespace lantern
