#pragma once

#include "engine/core/Math.h"
#include "engine/core/ReportOnce.h"
#include "player/render/SpriteBatch.h"
#include "player/render/TextureCache.h"
#include "player/render/ui/TextRenderer.h"

#include <optional>
#include <utility>
#include <vector>

namespace lantern {

struct AssetInfo;
class Canvas;
class Engine;
class GameObject;
class Image;
struct OverlayDraw;
struct TypeInfo;

// Draws the UI and the overlay over the frame, through a sprite batch. The live canvases go from
// the lowest sortingOrder up, each tree in order (parents under children, earlier siblings under
// later ones). An element shows while its object is active and its component enabled: images as
// their sprite (its rectangle of its texture, nine-sliced when it has a border) times their
// colour, cut to their fill amount; sliders, toggles and dropdown captions drawn from their
// values; texts and rich labels in their rectangles with their alignment, wrapping, font and
// alpha fade; and a frame around the selected element (its canvas's selection sprite, or a
// square outline). Disabled controls are dimmed. Then the
// overlay's draw list: textures in their rectangles and labels. A sprite or texture known by its
// size only (no file) has no pixels: an image shows its colour, outlined; an overlay texture (the
// game's are reticles) a light cross with a dark edge.
//
// Elements with no RectTransform, or under no canvas, have no place on screen: each is reported
// once and stacked in a column at the top left, so that what they show is still seen.
class UiRenderer {
public:
    UiRenderer(Engine& engine, SpriteBatch& batch, TextureCache& textures);
    // Draws into the bound target, of this size in pixels (the caller binds it and its viewport),
    // between a begin and an end of the batch; the engine's screen size maps onto it.
    void draw(int width, int height);

private:
    void drawTree(GameObject& object, float scale);
    void drawElement(GameObject& object, const Rect& box, float scale);
    void drawImage(const Image& image, const Rect& box, float pixels, float dimming);
    // A sprite with a file, nine-sliced to the box when it has a border, cut to `amount` of it.
    void drawSprite(const AssetInfo& sprite, const Rect& box, float pixels, const Color& color, float amount);
    // The selected element's frame: its canvas's selection sprite, or a square outline.
    void drawSelection(GameObject& object, const Rect& box, float pixels);
    void drawControls(GameObject& object, const Rect& box, float pixels, float dimming);
    void drawTexts(GameObject& object, const Rect& box, float pixels);
    void drawOverlay(const OverlayDraw& item);
    void fill(const Rect& box, const Color& color);
    void outline(const Rect& box, const Color& color, float width);
    void cross(const Rect& box);
    std::optional<Rect> placeOf(GameObject& object);
    // Whether a component of the object is of an element's type (live or not), by the types met
    // so far: the frame's walk over every object then costs a few pointer compares for each.
    bool mayBeElement(const GameObject& object);
    Rect stack(GameObject& object);

    Engine* engine_;
    SpriteBatch* batch_;
    TextureCache* textures_;
    TextRenderer text_;
    GpuTexture arrow_;     // the dropdown's pointer, drawn smooth at any size
    ReportOnce reported_;  // unplaced elements by path; the missing system font
    Vec2 toPixels_{1.0f};  // screen pixels to view pixels
    float columnY_ = 0.0f; // next free place of the column of unplaced elements
    std::vector<Canvas*> canvases_;
    std::vector<SpriteQuad> quads_;
    std::vector<std::pair<const TypeInfo*, bool>> elementTypes_; // component type, whether an element
};

} // namespace lantern
