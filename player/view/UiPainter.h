#pragma once

#include "engine/core/Math.h"
#include "engine/core/ReportOnce.h"

#include <SDL.h>

#include <optional>

namespace lantern {

class Canvas;
class Engine;
class GameObject;
class TextPainter;

// Draws the UI over the scene: the live canvases from the lowest sortingOrder up, each tree in
// order (parents under children, earlier siblings under later ones). An element shows while its
// object is active and its component enabled: images as their colour (a sprite has no pixels
// here, so it is outlined) cut to their fill amount, sliders, toggles and dropdown captions drawn
// from their values, texts and rich labels in their rectangles with their alpha fade, and a
// frame around the selected element. Disabled controls are dimmed.
//
// Elements with no RectTransform, or under no canvas, have no place on screen: each is reported
// once and stacked in a column at the top left, so that what they show is still seen.
class UiPainter {
public:
    // `reported` remembers, across frames, the elements already reported as unplaced.
    UiPainter(Engine& engine, SDL_Renderer* renderer, TextPainter& text, ReportOnce& reported, int width,
              int height);
    void draw();

private:
    void drawTree(GameObject& object, float scale);
    void drawElement(GameObject& object, const SDL_FRect& box, float scale);
    std::optional<SDL_FRect> placeOf(GameObject& object);
    SDL_FRect stack(GameObject& object);
    bool isElement(const GameObject& object) const;
    float dimming(const GameObject& object) const;

    Engine* engine_;
    SDL_Renderer* renderer_;
    TextPainter* text_;
    ReportOnce* reported_;
    Vec2 toPixels_; // screen pixels to view pixels
    float columnY_; // next free place of the column of unplaced elements
};

} // namespace lantern
