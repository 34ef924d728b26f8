#pragma once

#include "engine/app/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestEngine.h"

#include <string>

namespace lantern::test {

// UI trees built by code: screen-space canvases on a screen of a chosen size, and rectangles
// under them (each with an Image, so that pointers can hit it, unless asked otherwise).
struct UiScene : TestEngine {
    struct Layout {
        Vec2 anchorMin{0.5f};
        Vec2 anchorMax{0.5f};
        Vec2 sizeDelta{100.0f};
        Vec2 anchoredPosition{0.0f};
        Vec2 pivot{0.5f};
    };

    explicit UiScene(int width = 800, int height = 600) { engine.screen().setSize(width, height); }

    Canvas* canvas(const std::string& name, int sortingOrder = 0, float scaleFactor = 1.0f) {
        GameObject* o = world().createObject(name);
        o->setActive(false); // the fields are in place before it fits itself
        auto* c = o->addComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        c->scaleFactor = scaleFactor;
        o->setActive(true);
        return c;
    }

    RectTransform* element(GameObject& parent, const std::string& name, const Layout& layout,
                           bool image = true) {
        GameObject* o = world().createObject(name, nullptr, &parent);
        auto* rect = o->addComponent<RectTransform>();
        rect->anchorMin = layout.anchorMin;
        rect->anchorMax = layout.anchorMax;
        rect->sizeDelta = layout.sizeDelta;
        rect->pivot = layout.pivot;
        rect->setAnchoredPosition(layout.anchoredPosition);
        if (image)
            o->addComponent<Image>();
        return rect;
    }
    RectTransform* element(Component& parent, const std::string& name, const Layout& layout,
                           bool image = true) {
        return element(parent.gameObject(), name, layout, image);
    }

    // A finger put down at `at` and lifted there a frame later, then a frame to settle.
    void tap(Vec2 at) {
        engine.input().beginTouch(0, at);
        run(1);
        engine.input().endTouch(0);
        run(2);
    }

    static Layout stretched(Vec2 inset = Vec2(0.0f)) { return {{0.0f, 0.0f}, {1.0f, 1.0f}, -2.0f * inset}; }
};

} // namespace lantern::test
