/*
 * Turns one frame's UI into quads of a sprite batch, in three passes whose order is the paint
 * order: elements under no canvas, the trees of the live canvases, then the overlay's list. draw
 * first sets the state the passes share: toPixels_, which maps the screen onto the view, and
 * columnY_, which moves down with each call of stack. An element's rectangle is turned into view
 * pixels by placeOf or stack, and drawElement and the helpers it calls work in those pixels alone.
 */
#include "player/render/ui/UiRenderer.h"

#include "engine/app/Screen.h"
#include "engine/core/Log.h"
#include "engine/render/Overlay.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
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
#include "player/render/ui/NineSlice.h"

#include <algorithm>
#include <cmath>

namespace lantern {

namespace {

// Counted in screen pixels: stack scales it by toPixels_, and leaves half of it between two
// entries.
constexpr float kColumnMargin = 16.0f; // pixels around the column of unplaced elements
constexpr Color kSelectionColor{1.0f, 0.85f, 0.2f, 1.0f};
// Handed to outline as it is, so these are view pixels whatever the canvas's scale.
constexpr float kSelectionWidth = 3.0f; // pixels
constexpr float kDimmed = 0.5f;         // colour factor of a control that is not interactable
constexpr Color kTrackColor{0.15f, 0.15f, 0.15f, 0.9f};
constexpr Color kFillColor{0.75f, 0.75f, 0.8f, 1.0f};
constexpr Color kPanelColor{0.2f, 0.2f, 0.22f, 0.9f};
constexpr int kArrowWidth = 32; // texels of the dropdown's pointer, twice as wide as high

// Alpha is kept, so a dimmed control gets darker but no more transparent.
Color dim(Color c, float factor) {
    return {Vec3(c) * factor, c.w};
}

// Needed before std::clamp, which lets a NaN through because every comparison with it is false.
float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

// Finds the first enabled component that is a T or derives from it, stepping over disabled ones;
// null when there is none.
template <class T> T* live(const GameObject& object) {
    for (const auto& c : object.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->live())
            return t;
    return nullptr;
}

// A Button does not count as an element, because it draws nothing itself: it only takes part in
// dimming.
bool isElement(const GameObject& object) {
    return live<Image>(object) || live<Text>(object) || live<RichLabel>(object) || live<Slider>(object) ||
           live<Toggle>(object) || live<Dropdown>(object);
}

// One control that is off is enough to dim the object, whatever its other controls say.
float dimming(const GameObject& object) {
    const Button* button = live<Button>(object);
    const Slider* slider = live<Slider>(object);
    const Toggle* toggle = live<Toggle>(object);
    const Dropdown* dropdown = live<Dropdown>(object);
    const bool off = (button && !button->interactable) || (slider && !slider->interactable) ||
                     (toggle && !toggle->interactable) || (dropdown && !dropdown->interactable);
    return off ? kDimmed : 1.0f;
}

// A triangle pointing down, white, its edges smoothed by 4 x 4 samples per texel.
GpuTexture makeArrow() {
    constexpr int w = kArrowWidth, h = kArrowWidth / 2;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples sit at the centres of a 4 x 4 grid in the texel. In the top left
                    // texel the test comes down to py <= px, which 10 of the 16 samples pass,
                    // giving an alpha of 10 * 255 / 16 = 159.
                    const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f;
                    const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f;
                    inside += std::abs(px - w * 0.5f) <= (h - py) ? 1 : 0;
                }
            // Only alpha is written. The colour bytes stay 255 outside the triangle too, so linear
            // filtering at the edges blends white with white.
            rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] =
                static_cast<std::uint8_t>(inside * 255 / 16);
        }
    // Linear filtering without mip-maps: it is never drawn much smaller, and llvmpipe takes a tenth
    // of a second to build its first mip-map chain.
    GpuTexture arrow = GpuTexture::fromPixels(w, h, rgba.data(), false);
    // glTexParameteri acts on the bound texture, so the arrow is bound first; it stays bound
    // afterwards.
    glBindTexture(GL_TEXTURE_2D, arrow.id());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return arrow;
}

} // namespace

// Needs a current OpenGL context, because makeArrow creates its texture here. The engine, batch
// and texture cache are kept as pointers and must outlive the renderer.
UiRenderer::UiRenderer(Engine& engine, SpriteBatch& batch, TextureCache& textures)
    : engine_(&engine), batch_(&batch), textures_(&textures), text_(engine.log()), arrow_(makeArrow()) {}

void UiRenderer::draw(int width, int height) {
    if (width < 1 || height < 1)
        return;
    if (!text_.problem().empty() && reported_.first("font"))
        engine_->log().warning("The view draws no text: {}.", text_.problem());
    // The axes scale separately: a 1920 x 1080 screen in a 960 x 1080 view gives (0.5, 1),
    // squeezing rectangles across only.
    toPixels_ = Vec2(static_cast<float>(width) / static_cast<float>(engine_->screen().width()),
                     static_cast<float>(height) / static_cast<float>(engine_->screen().height()));
    // The column starts again at the top each frame; without this its entries would creep down the
    // view.
    columnY_ = kColumnMargin;
    batch_->begin(width, height);
    // Elements outside every canvas first, so that the canvases draw over them.
    engine_->world().forEachObject([this](GameObject& object) {
        // The cheap type lookup goes before isElement's chain of casts, as this walk meets every
        // object of the world. With no canvas to give a scale, sizes use 1.
        if (object.activeInHierarchy() && mayBeElement(object) && isElement(object) && !Canvas::of(object))
            drawElement(object, stack(object), 1.0f);
    });
    canvases_.clear();
    for (Canvas* canvas : engine_->events().canvases())
        if (canvas->live())
            canvases_.push_back(canvas);
    // A stable insertion sort: a handful of canvases, and unlike std::stable_sort no buffer.
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder > canvases_[j]->sortingOrder; --j)
            std::swap(canvases_[j - 1], canvases_[j]);
    for (Canvas* canvas : canvases_) {
        // Zero, negative, NaN and infinite factors become 1, so they cannot spoil the text and
        // border sizes derived from the scale.
        const float scale =
            canvas->scaleFactor > 0.0f && std::isfinite(canvas->scaleFactor) ? canvas->scaleFactor : 1.0f;
        drawTree(canvas->gameObject(), scale);
    }
    // Still inside the batch's begin and end, and last, so the overlay covers every canvas.
    for (const OverlayDraw& item : engine_->overlay().drawList())
        drawOverlay(item);
    batch_->end();
}

// Draws the object before its children, so children cover it. An inactive object ends the walk for
// its whole subtree, while one that is no element, or whose rectangle is unusable, is passed over
// and its children still drawn.
void UiRenderer::drawTree(GameObject& object, float scale) {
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

// True only says that the type fits: the component may be disabled, which is why draw asks
// isElement next. The answer is remembered by the address of the TypeInfo, since a cast's result
// depends on the class and not on the object.
bool UiRenderer::mayBeElement(const GameObject& object) {
    for (const auto& c : object.components()) {
        const TypeInfo* type = &c->type();
        auto known = std::find_if(elementTypes_.begin(), elementTypes_.end(),
                                  [type](const auto& entry) { return entry.first == type; });
        if (known == elementTypes_.end()) {
            // A type met for the first time is tried once by its classes.
            const Component* one = c.get();
            const bool element = dynamic_cast<const Image*>(one) || dynamic_cast<const Text*>(one) ||
                                 dynamic_cast<const RichLabel*>(one) || dynamic_cast<const Slider*>(one) ||
                                 dynamic_cast<const Toggle*>(one) || dynamic_cast<const Dropdown*>(one);
            // insert returns the new entry's iterator, so known stays valid even when the vector
            // has moved its storage.
            known = elementTypes_.insert(elementTypes_.end(), {type, element});
        }
        if (known->second)
            return true;
    }
    return false;
}

std::optional<Rect> UiRenderer::placeOf(GameObject& object) {
    const RectTransform* rect = object.getComponent<RectTransform>();
    if (!rect)
        return stack(object);
    const UiRect r = rect->screenRect();
    // No place means the element is skipped for this frame, rather than sent on as quads with NaN
    // or infinite corners.
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height))
        return std::nullopt;
    // The flip needs the rectangle's top edge: on a screen 600 high, y 50 and height 100 give 600
    // - 50 - 100 = 450 from the top, then scaled to the view.
    const float screenHeight = static_cast<float>(engine_->screen().height());
    // UI rectangles grow upward from the bottom left; the view's pixels go down from the top left.
    return Rect{r.x * toPixels_.x, (screenHeight - r.y - r.height) * toPixels_.y, r.width * toPixels_.x,
                r.height * toPixels_.y};
}

// Takes the next place in the column for an object without one. The size is the largest its image
// and texts ask for, in screen pixels, and each call moves the column on, so it must run once for
// each element drawn.
Rect UiRenderer::stack(GameObject& object) {
    Component* element = nullptr;
    Vec2 size(0.0f);
    if (Image* image = live<Image>(object)) {
        element = image;
        size = glm::max(size,
                        image->sprite ? Vec2(image->sprite.width(), image->sprite.height()) : Vec2(100.0f));
    }
    if (Text* text = live<Text>(object)) {
        element = element ? element : text;
        // A line is taken as one and a half times the font size: size 20 reserves a height of 30.
        // Sizes below 1 count as 1.
        size = glm::max(size, Vec2(400.0f, static_cast<float>(std::max(text->fontSize, 1)) * 1.5f));
    }
    if (RichLabel* label = live<RichLabel>(object)) {
        element = element ? element : label;
        size = glm::max(size, Vec2(400.0f, std::clamp(label->fontSize, 1.0f, 512.0f) * 1.5f));
    }
    // Reached by an object with only controls, and by an image whose sprite has no size.
    if (!element || size == Vec2(0.0f))
        size = Vec2(160.0f, 30.0f); // a control
    if (element && reported_.first(object.path()))
        engine_->log().warning(
            "UI element '{}' has no place on screen (no RectTransform under a Canvas); drawn at "
            "the top left.",
            object.path());
    const Rect box{kColumnMargin * toPixels_.x, columnY_ * toPixels_.y, size.x * toPixels_.x,
                   size.y * toPixels_.y};
    // An entry 30 high placed at 16 puts the next one at 16 + 30 + 8 = 54.
    columnY_ += size.y + kColumnMargin * 0.5f;
    return box;
}

// Paints from back to front: image, controls, texts, then the selection frame.
void UiRenderer::drawElement(GameObject& object, const Rect& box, float scale) {
    const float factor = dimming(object);
    // Only the vertical ratio is used, so letters and sprite borders keep their proportions when
    // the view's shape differs from the screen's.
    const float pixels = scale * toPixels_.y; // canvas units to view pixels, for sizes
    if (const Image* image = live<Image>(object))
        drawImage(*image, box, pixels, factor);
    drawControls(object, box, pixels, factor);
    // Texts get no dimming factor, so a label on a disabled control keeps its full colour.
    drawTexts(object, box, pixels);
    if (engine_->ui().selected() == &object)
        drawSelection(object, box, pixels);
}

void UiRenderer::drawSelection(GameObject& object, const Rect& box, float pixels) {
    const Canvas* canvas = Canvas::of(object);
    const AssetInfo* frame = canvas ? canvas->selectionSprite.info() : nullptr;
    // A selection sprite without a file has no pixels to show, so it gets the outline, as does an
    // object under no canvas.
    if (frame && !frame->file.empty())
        drawSprite(*frame, box, pixels, kSelectionColor, 1.0f);
    else
        outline(box, kSelectionColor, kSelectionWidth);
}

void UiRenderer::drawImage(const Image& image, const Rect& box, float pixels, float dimming) {
    // A fill amount that is NaN or infinite counts as a full image.
    const float amount = std::clamp(finiteOr(image.fillAmount, 1.0f), 0.0f, 1.0f);
    const Color color = dim(image.color, dimming);
    const AssetInfo* sprite = image.sprite.info();
    if (!sprite || sprite->file.empty()) {
        // The cut leaves the left part: an amount of 0.25 in a box 200 wide fills 50 pixels. The
        // outline below still goes round the whole box.
        fill({box.x, box.y, box.width * amount, box.height}, color);
        if (sprite)
            outline(box, dim(color, 0.6f), 1.0f);
        return;
    }
    drawSprite(*sprite, box, pixels, color, amount);
}

void UiRenderer::drawSprite(const AssetInfo& sprite, const Rect& box, float pixels, const Color& color,
                            float amount) {
    const GpuTexture& texture = textures_->texture(sprite);
    // A texture the cache could not read is its checker: shown whole, unsliced.
    const bool own = &texture != &textures_->checker();
    // The sprite's rectangle and border are measured on its own texture and would pick arbitrary
    // parts of the checker, so that one gets empty ones.
    const SpriteFrame frame{&texture, texture.width(), texture.height(), own ? sprite.rect : PixelRect{},
                            own ? sprite.border : SpriteBorder{}};
    // A member rather than a local, so that its capacity serves the next sprite.
    quads_.clear();
    spriteQuads(box, frame, pixels, color, amount, quads_);
    for (const SpriteQuad& quad : quads_)
        batch_->draw(quad);
}

void UiRenderer::drawControls(GameObject& object, const Rect& box, float pixels, float factor) {
    if (const Slider* slider = live<Slider>(object)) {
        const float value = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
        // In a box 20 high the track starts 7 down and is 6 high, and the knob is 16 square,
        // starting 2 down. The knob is centred on the value, so at 0 and 1 half of it reaches past
        // the box.
        const Rect track{box.x, box.y + box.height * 0.35f, box.width, box.height * 0.3f};
        fill(track, dim(kTrackColor, factor));
        fill({track.x, track.y, track.width * value, track.height}, dim(kFillColor, factor));
        const float knob = box.height * 0.8f;
        fill({box.x + box.width * value - knob * 0.5f, box.y + box.height * 0.1f, knob, knob},
             dim(colors::white, factor));
    }
    if (const Toggle* toggle = live<Toggle>(object)) {
        // At most 20 canvas units, or the box's height when that is less; the inset of 4 and the
        // outline of 2 are view pixels.
        const float side = std::min(box.height, 20.0f * pixels);
        const Rect check{box.x + 4.0f, box.y + (box.height - side) * 0.5f, side, side};
        fill(check, dim(kTrackColor, factor));
        outline(check, dim(colors::white, factor), 2.0f);
        if (toggle->isOn)
            fill({check.x + side * 0.25f, check.y + side * 0.25f, side * 0.5f, side * 0.5f},
                 dim(colors::white, factor));
    }
    if (const Dropdown* dropdown = live<Dropdown>(object)) {
        // drawElement has already drawn a live image as the background, which the panel would
        // cover.
        if (!live<Image>(object))
            fill(box, kPanelColor);
        // Leaves 8 pixels on the left and a square as wide as the box is high for the pointer. In
        // a 160 x 30 box the caption runs from 8 to 130, and the pointer from 136 to 154.
        const Rect caption{box.x + 8.0f, box.y, box.width - box.height - 8.0f, box.height};
        TextSettings settings;
        settings.style.size = box.height * 0.5f;
        settings.alignment = TextAnchor::MiddleLeft;
        settings.wrap = false;
        text_.draw(*batch_, dropdown->caption(), settings, caption);
        const float arrow = box.height * 0.3f; // half the pointer's width
        batch_->draw({box.x + box.width - box.height * 0.5f - arrow, box.y + box.height * 0.5f - arrow * 0.5f,
                      arrow * 2.0f, arrow, 0.0f, 0.0f, 1.0f, 1.0f, colors::white, &arrow_});
    }
}

void UiRenderer::drawTexts(GameObject& object, const Rect& box, float pixels) {
    if (const Text* text = live<Text>(object)) {
        TextSettings settings;
        settings.style.color = text->color();
        // The text's alpha comes from alpha() and replaces the one in its colour, so a fade shows.
        settings.style.color.w = text->alpha();
        settings.style.size = static_cast<float>(text->fontSize) * pixels;
        settings.font = &text->font;
        settings.alignment = text->alignment;
        settings.wrap = text->wrap;
        text_.draw(*batch_, text->text, settings, box);
    }
    if (const RichLabel* label = live<RichLabel>(object)) {
        TextSettings settings;
        settings.style.color = label->color;
        // TextRenderer::draw returns without drawing when this comes out below one pixel, or when
        // the colour's alpha is not above zero.
        settings.style.size = label->fontSize * pixels;
        settings.font = &label->font;
        settings.alignment = label->alignment;
        settings.wrap = label->wrap;
        settings.rich = true;
        text_.draw(*batch_, label->text, settings, box);
    }
}

// Overlay rectangles already run down from the top left, so unlike placeOf this only scales them.
void UiRenderer::drawOverlay(const OverlayDraw& item) {
    const Rect& r = item.rect;
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height))
        return;
    // Overlay rectangles are in screen pixels; the view may be another size.
    const Rect box{r.x * toPixels_.x, r.y * toPixels_.y, r.width * toPixels_.x, r.height * toPixels_.y};
    if (item.kind == OverlayDraw::Kind::Label) {
        TextSettings settings;
        settings.style.color = item.style.color;
        settings.style.size = static_cast<float>(item.style.fontSize) * toPixels_.y;
        settings.alignment = item.style.alignment;
        text_.draw(*batch_, item.text, settings, box);
        return;
    }
    const AssetInfo* texture = item.texture.info();
    if (!texture)
        return;
    if (texture->file.empty()) {
        cross(box);
        return;
    }
    const GpuTexture& gpu = textures_->texture(*texture);
    batch_->draw({box.x, box.y, box.width, box.height, 0.0f, 0.0f, 1.0f, 1.0f, colors::white, &gpu});
}

// Empty and negative boxes are dropped here, as are NaN sizes, so callers may pass a fill of zero
// width. No texture means plain colour.
void UiRenderer::fill(const Rect& box, const Color& color) {
    if (box.width > 0.0f && box.height > 0.0f)
        batch_->draw({box.x, box.y, box.width, box.height, 0.0f, 0.0f, 1.0f, 1.0f, color, nullptr});
}

// The four strips lie inside the box, so the frame never grows past it.
void UiRenderer::outline(const Rect& box, const Color& color, float width) {
    fill({box.x, box.y, box.width, width}, color);
    fill({box.x, box.y + box.height - width, box.width, width}, color);
    fill({box.x, box.y, width, box.height}, color);
    fill({box.x + box.width - width, box.y, width, box.height}, color);
}

void UiRenderer::cross(const Rect& box) {
    if (box.width <= 0.0f || box.height <= 0.0f)
        return;
    // An eighth of the shorter side, but at least 2: a 64 x 48 box gets bars 6 thick.
    const float bar = std::max(2.0f, std::round(std::min(box.width, box.height) / 8.0f)); // pixels
    const float cx = box.x + box.width * 0.5f;
    const float cy = box.y + box.height * 0.5f;
    const Rect bars[2] = {{box.x, cy - bar * 0.5f, box.width, bar},
                          {cx - bar * 0.5f, box.y, bar, box.height}};
    // Both dark edges go down before either light bar; drawn bar by bar, the second edge would cut
    // across the first bar.
    for (const Rect& b : bars)
        fill({b.x - 1.0f, b.y - 1.0f, b.width + 2.0f, b.height + 2.0f}, {0.0f, 0.0f, 0.0f, 160.0f / 255.0f});
    for (const Rect& b : bars)
        fill(b, {240.0f / 255.0f, 240.0f / 255.0f, 240.0f / 255.0f, 1.0f});
}

} // namespace lantern
