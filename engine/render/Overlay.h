#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace lantern {

// A rectangle in overlay coordinates: pixels, origin at the top-left of the screen, y down.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct LabelStyle {
    int fontSize = 14; // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color color = colors::white;
};

// One entry of a frame's overlay draw list.
struct OverlayDraw {
    enum class Kind { Texture, Label };
    Kind kind = Kind::Texture;
    Rect rect;
    Texture texture;  // Kind::Texture
    std::string text; // Kind::Label
    LabelStyle style; // Kind::Label
};

// Immediate-mode drawing for the overlay passes. The list is cleared when a frame starts and
// filled by the overlay callbacks in call order (later entries draw over earlier ones); tests
// read it, and a window draws it.
class Overlay {
public:
    void drawTexture(const Rect& rect, const Texture& texture);
    void drawLabel(const Rect& rect, std::string_view text, const LabelStyle& style = {});

    const std::vector<OverlayDraw>& drawList() const { return draws_; }
    void beginFrame() { draws_.clear(); }

private:
    std::vector<OverlayDraw> draws_;
};

} // namespace lantern
