/*
 * Paints in two passes that both end in drawElement(). The first walks the world for elements
 * outside every canvas and lets stack() give them boxes; the second sorts the live canvases and
 * descends each with drawTree(), where placeOf() turns a RectTransform into view pixels or falls
 * back to stack(). Both passes share columnY_, which only grows and is set only in the
 * constructor, so a second draw() on the same painter continues the column further down.
 */
#include "player/view/UiPainter.h"

#include "engine/app/Screen.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "player/view/TextPainter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace lantern {

namespace {

constexpr float kColumnMargin = 16.0f; // pixels around the column of unplaced elements
constexpr Color kSelectionColor{1.0f, 0.85f, 0.2f, 1.0f};
constexpr float kSelectionWidth = 3.0f; // pixels
constexpr float kDimmed = 0.5f;         // colour factor of a control that is not interactable
constexpr Color kTrackColor{0.15f, 0.15f, 0.15f, 0.9f};
constexpr Color kFillColor{0.75f, 0.75f, 0.8f, 1.0f};
constexpr Color kPanelColor{0.2f, 0.2f, 0.22f, 0.9f};

// A non-finite value counts as 1, so NaN gives 255. The clamp keeps the rounded result within a
// byte: 0.5 becomes 128, and 1.7 becomes 255.
Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(std::isfinite(v) ? v : 1.0f, 0.0f, 1.0f) * 255.0f));
}

// Boxes with no area are skipped, so callers may pass a width that a fill amount or slider value
// has cut to 0. Blend mode and colour are set on each call because they are state of the shared
// renderer.
void fill(SDL_Renderer* r, const SDL_FRect& box, const Color& c) {
    if (box.w <= 0.0f || box.h <= 0.0f)
        return;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, channel(c.x), channel(c.y), channel(c.z), channel(c.w));
    SDL_RenderFillRectF(r, &box);
}

// The four bars lie inside the box: with a height of 40 and a width of 3, the bottom one covers
// rows 37 to 40. They overlap at the corners, where a translucent colour is blended twice.
void outline(SDL_Renderer* r, const SDL_FRect& box, const Color& c, float width) {
    fill(r, {box.x, box.y, box.w, width}, c);
    fill(r, {box.x, box.y + box.h - width, box.w, width}, c);
    fill(r, {box.x, box.y, width, box.h}, c);
    fill(r, {box.x + box.w - width, box.y, width, box.h}, c);
}

// Alpha is kept, so a dimmed control gets darker but not more transparent.
Color dim(Color c, float factor) {
    return {Vec3(c) * factor, c.w};
}

// Rich text's inline tags (<b>, <color=#fff>) are markup, not letters.
std::string withoutTags(const std::string& text) {
    // "a<b>c</b>" gives "ac". A '>' outside a tag is kept as text, while a '<' that is never
    // closed drops everything after it.
    std::string out;
    bool inTag = false;
    for (char ch : text) {
        if (ch == '<')
            inTag = true;
        else if (ch == '>' && inTag)
            inTag = false;
        else if (!inTag)
            out += ch;
    }
    return out;
}

// Passes over components that are not live, so a later live one of the same type is still found;
// null when there is none.
template <class T> T* live(const GameObject& object) {
    for (T* t : object.getComponents<T>())
        if (t->live())
            return t;
    return nullptr;
}

} // namespace

// Keeps plain pointers to its arguments, which must outlive the painter. A view 1280 wide on a
// screen 640 wide gives toPixels_.x = 2.
UiPainter::UiPainter(Engine& engine, SDL_Renderer* renderer, TextPainter& text, ReportOnce& reported,
                     int width, int height)
    : engine_(&engine), renderer_(renderer), text_(&text), reported_(&reported),
      toPixels_(static_cast<float>(width) / static_cast<float>(engine.screen().width()),
                static_cast<float>(height) / static_cast<float>(engine.screen().height())),
      columnY_(kColumnMargin) {}

void UiPainter::draw() {
    // Elements outside every canvas first, so that the canvases draw over them.
    engine_->world().forEachObject([&](GameObject& object) {
        if (object.activeInHierarchy() && !Canvas::of(object) && isElement(object))
            drawElement(object, stack(object), 1.0f);
    });
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : engine_->events().canvases())
        if (canvas->live())
            canvases.push_back(canvas);
    // Stable, so canvases with equal sortingOrder keep the order in which events() lists them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : canvases) {
        // The scale multiplies font sizes further down, so a zero, negative or non-finite factor
        // is replaced by 1.
        const float scale =
            canvas->scaleFactor > 0.0f && std::isfinite(canvas->scaleFactor) ? canvas->scaleFactor : 1.0f;
        drawTree(canvas->gameObject(), scale);
    }
}

// An inactive object hides its whole subtree. One that is no element, or has no usable rectangle,
// is only skipped itself: its children are still visited.
void UiPainter::drawTree(GameObject& object, float scale) {
    if (!object.activeInHierarchy())
        return;
    // A nested canvas is drawn in its own turn, by its own sortingOrder.
    if (isElement(object))
        if (const auto box = placeOf(object))
            drawElement(object, *box, scale);
    Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject& child = t.child(i)->gameObject();
        if (!child.getComponent<Canvas>())
            drawTree(child, scale);
    }
}

bool UiPainter::isElement(const GameObject& object) const {
    return live<Image>(object) || live<Text>(object) || live<RichLabel>(object) || live<Slider>(object) ||
           live<Toggle>(object) || live<Dropdown>(object);
}

std::optional<SDL_FRect> UiPainter::placeOf(GameObject& object) {
    const RectTransform* rect = object.getComponent<RectTransform>();
    if (!rect)
        return stack(object);
    const UiRect r = rect->screenRect();
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height))
        return std::nullopt;
    // With a screen height of 1080, a rectangle at y = 100 and 50 high has its top at 1080 - 100 -
    // 50 = 930, which is 465 in a view of half the size.
    const float screenHeight = static_cast<float>(engine_->screen().height());
    // UI rectangles grow upward from the bottom left; the view's pixels go down from the top left.
    return SDL_FRect{r.x * toPixels_.x, (screenHeight - r.y - r.height) * toPixels_.y, r.width * toPixels_.x,
                     r.height * toPixels_.y};
}

// Sizes are in screen units, and an object with several elements gets the largest width and height
// among them. A lone Text of font size 20 takes 400 x 30, and the next box starts 30 + 8 = 38
// units lower.
SDL_FRect UiPainter::stack(GameObject& object) {
    const std::string path = object.path();
    Component* element = nullptr;
    Vec2 size(0.0f);
    if (Image* image = live<Image>(object)) {
        element = image;
        size = glm::max(size,
                        image->sprite ? Vec2(image->sprite.width(), image->sprite.height()) : Vec2(100.0f));
    }
    if (Text* text = live<Text>(object)) {
        element = element ? element : text;
        size = glm::max(size, Vec2(400.0f, static_cast<float>(std::max(text->fontSize, 1)) * 1.5f));
    }
    if (RichLabel* label = live<RichLabel>(object)) {
        element = element ? element : label;
        size = glm::max(size, Vec2(400.0f, std::clamp(label->fontSize, 1.0f, 512.0f) * 1.5f));
    }
    if (!element || size == Vec2(0.0f))
        size = Vec2(160.0f, 30.0f); // a control
    if (element && reported_->first(path))
        engine_->log().warning(
            "UI element '{}' has no place on screen (no RectTransform under a Canvas); drawn at "
            "the top left.",
            path);
    const SDL_FRect box{kColumnMargin * toPixels_.x, columnY_ * toPixels_.y, size.x * toPixels_.x,
                        size.y * toPixels_.y};
    columnY_ += size.y + kColumnMargin * 0.5f;
    return box;
}

// One live control that is not interactable is enough to dim everything drawElement() passes the
// factor to. A Button paints nothing itself, so it shows only through this effect on the object's
// other components.
float UiPainter::dimming(const GameObject& object) const {
    const Button* button = live<Button>(object);
    const Slider* slider = live<Slider>(object);
    const Toggle* toggle = live<Toggle>(object);
    const bool off = (button && !button->interactable) || (slider && !slider->interactable) ||
                     (toggle && !toggle->interactable);
    return off ? kDimmed : 1.0f;
}

// The blocks are independent, since one object may hold several components. Their order is the
// layering: image at the back, then controls, then text, then the selection frame.
void UiPainter::drawElement(GameObject& object, const SDL_FRect& box, float scale) {
    const float factor = dimming(object);
    const float pixels = scale * toPixels_.y; // canvas units to view pixels, for font sizes
    if (const Image* image = live<Image>(object)) {
        const float amount =
            std::clamp(std::isfinite(image->fillAmount) ? image->fillAmount : 1.0f, 0.0f, 1.0f);
        const Color color = dim(image->color, factor);
        // The fill is cut from the right, while the sprite's outline below still shows the full
        // box.
        fill(renderer_, {box.x, box.y, box.w * amount, box.h}, color);
        if (image->sprite)
            outline(renderer_, box, dim(color, 0.6f), 1.0f);
    }
    if (const Slider* slider = live<Slider>(object)) {
        const float value = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
        // In a box 40 high the track starts 14 down and is 12 high; the knob is 32 square and
        // starts 4 down. The knob is centred on the value, so at 0 or 1 half of it hangs outside
        // the box.
        const SDL_FRect track{box.x, box.y + box.h * 0.35f, box.w, box.h * 0.3f};
        fill(renderer_, track, dim(kTrackColor, factor));
        fill(renderer_, {track.x, track.y, track.w * value, track.h}, dim(kFillColor, factor));
        const float knob = box.h * 0.8f;
        fill(renderer_, {box.x + box.w * value - knob * 0.5f, box.y + box.h * 0.1f, knob, knob},
             dim(colors::white, factor));
    }
    if (const Toggle* toggle = live<Toggle>(object)) {
        // At most 20 canvas units, and never taller than the box, in which it is centred
        // vertically.
        const float side = std::min(box.h, 20.0f * pixels);
        const SDL_FRect check{box.x + 4.0f, box.y + (box.h - side) * 0.5f, side, side};
        fill(renderer_, check, dim(kTrackColor, factor));
        outline(renderer_, check, dim(colors::white, factor), 2.0f);
        if (toggle->isOn)
            fill(renderer_, {check.x + side * 0.25f, check.y + side * 0.25f, side * 0.5f, side * 0.5f},
                 dim(colors::white, factor));
    }
    if (const Dropdown* dropdown = live<Dropdown>(object)) {
        if (!live<Image>(object))
            fill(renderer_, box, kPanelColor);
        // Leaves a square as wide as the box is high for the arrow: in a box of 160 x 30 the
        // caption is 122 wide and the arrow is centred at 145.
        const SDL_FRect caption{box.x + 8.0f, box.y, box.w - box.h - 8.0f, box.h};
        text_->draw(renderer_, dropdown->caption(), caption, box.h * 0.5f, colors::white,
                    TextAnchor::MiddleLeft, false);
        const float arrow = box.h * 0.3f;
        const SDL_Color white{255, 255, 255, 255};
        const float cx = box.x + box.w - box.h * 0.5f;
        const float cy = box.y + box.h * 0.5f;
        const SDL_Vertex down[3] = {{{cx - arrow, cy - arrow * 0.5f}, white, {0, 0}},
                                    {{cx + arrow, cy - arrow * 0.5f}, white, {0, 0}},
                                    {{cx, cy + arrow * 0.5f}, white, {0, 0}}};
        SDL_RenderGeometry(renderer_, nullptr, down, 3, nullptr, 0);
    }
    if (const Text* text = live<Text>(object)) {
        Color color = text->color();
        // The fade multiplies the colour's own alpha: 0.8 at a fade of 0.5 is drawn at 0.4.
        color.w *= std::clamp(text->fadeAlpha(), 0.0f, 1.0f);
        text_->draw(renderer_, text->text, box, static_cast<float>(text->fontSize) * pixels, color,
                    TextAnchor::UpperLeft, true);
    }
    if (const RichLabel* label = live<RichLabel>(object))
        text_->draw(renderer_, withoutTags(label->text), box, label->fontSize * pixels, label->color,
                    TextAnchor::UpperLeft, true);
    if (engine_->ui().selected() == &object)
        outline(renderer_, box, kSelectionColor, kSelectionWidth);
}

} // namespace lantern
