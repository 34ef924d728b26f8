#include "engine/app/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSettings.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/controls/JoystickPointerOldInput.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lantern {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Records the simulated pointer events its object receives, as "Name:down" and so on.
struct Receiver : Component {
    std::vector<std::string>* trace = nullptr;
    std::vector<int> buttons; // the event's mouse button, per event
    void record(const char* what, const PointerEventData& e) {
        trace->push_back(gameObject().name() + ":" + what);
        buttons.push_back(e.button);
    }
    void onPointerDown(PointerEventData& e) override { record("down", e); }
    void onPointerClick(PointerEventData& e) override { record("click", e); }
    void onPointerUp(PointerEventData& e) override { record("up", e); }
};

// An 800 x 600 overlay canvas with the pointer (20 x 20, no image of its own, so the ray casts
// never meet it) and the behaviour on the pointer's object, both fields left to their fallbacks.
// Positions are canvas units from the centre.
struct PointerMenu {
    PointerMenu() {
        t.engine.screen().setSize(800, 600);
        t.engine.input().setSettings(InputSettings::defaults());
        canvasObject = t.world().createObject("Canvas");
        canvasObject->addComponent<Canvas>();
        GameObject* p = t.world().createObject("Pointer", nullptr, canvasObject, false);
        rect = p->addComponent<RectTransform>();
        rect->setSizeDelta({20.0f, 20.0f});
        pointer = p->addComponent<JoystickPointerOldInput>();
        t.world().bringUp(*p);
    }
    // A UI element with an image that takes ray casts and a receiver; a button too unless
    // `button` is false. Later elements are above earlier ones.
    GameObject* element(const std::string& name, Vec2 at, bool button = true, GameObject* parent = nullptr,
                        Vec2 size = {40.0f, 40.0f}) {
        GameObject* o = t.world().createObject(name, nullptr, parent ? parent : canvasObject);
        auto* r = o->addComponent<RectTransform>();
        r->setSizeDelta(size);
        r->setAnchoredPosition(at);
        o->addComponent<Image>();
        o->addComponent<Receiver>()->trace = &trace;
        if (button) {
            auto* b = o->addComponent<Button>();
            connections.push_back(b->onClick.addListener([this, name] { clicks.push_back(name); }));
        }
        return o;
    }
    Vec2 position() const { return rect->anchoredPosition(); }
    void submit() {
        t.engine.input().pressButton("Submit");
        t.run(1, kFrame);
        t.engine.input().releaseButton("Submit");
        t.run(1, kFrame);
    }

    std::vector<std::string> trace; // outlives the engine
    std::vector<std::string> clicks;
    test::TestEngine t;
    GameObject* canvasObject = nullptr;
    RectTransform* rect = nullptr;
    JoystickPointerOldInput* pointer = nullptr;
    std::vector<ScopedConnection> connections;
};

using Names = std::vector<std::string>;

// At the defaults and 60 frames a second the pull covers a sixth of the way per frame.
TEST(JoystickPointer, MagnetDrawsFromTheRangeAndNotBeyond) {
    struct Case {
        float x;
        bool drawn;
    };
    for (const Case& c : {Case{50.0f, true}, Case{50.01f, false}, Case{-49.0f, true}}) {
        SCOPED_TRACE(c.x);
        PointerMenu m;
        m.element("Button", {c.x, 0.0f});
        m.t.run(1, kFrame);
        EXPECT_NEAR(m.position().x, c.drawn ? c.x / 6.0f : 0.0f, 1e-3f);
        EXPECT_EQ(m.position().y, 0.0f);
    }
}

TEST(JoystickPointer, TieGoesToTheButtonListedFirst) {
    for (const bool upFirst : {true, false}) {
        SCOPED_TRACE(upFirst ? "upper first" : "lower first");
        PointerMenu m;
        m.element(upFirst ? "Up" : "Down", {0.0f, upFirst ? 30.0f : -30.0f});
        m.element(upFirst ? "Down" : "Up", {0.0f, upFirst ? -30.0f : 30.0f});
        m.t.run(1, kFrame);
        EXPECT_NEAR(m.position().y, upFirst ? 5.0f : -5.0f, 1e-4f);
    }
}

TEST(JoystickPointer, LongFrameLandsExactlyOnTheButton) {
    PointerMenu m;
    m.element("Button", {37.5f, -12.25f});
    m.t.run(1, 0.2); // 10 per second x 0.2 s = 2, clamped to 1
    EXPECT_EQ(m.position(), Vec2(37.5f, -12.25f));
}

TEST(JoystickPointer, ButtonsOnInactiveObjectsDoNotDraw) {
    PointerMenu m;
    GameObject* hidden = m.t.world().createObject("Hidden", nullptr, m.canvasObject);
    m.element("Button", {20.0f, 0.0f}, true, hidden);
    hidden->setActive(false);
    m.t.run(1, kFrame);
    EXPECT_EQ(m.position(), Vec2(0.0f));
}

// Pushed past an edge, the pointer's own edge rests on the canvas's: 400 - 10 and 300 - 10.
TEST(JoystickPointer, StickMovesThePointerUntilItsEdgeMeetsTheCanvasEdge) {
    for (const float sign : {1.0f, -1.0f}) {
        SCOPED_TRACE(sign);
        PointerMenu m;
        m.t.engine.input().setAxis("Horizontal", sign);
        m.t.engine.input().setAxis("Vertical", 0.5f * sign);
        m.t.run(1, kFrame);
        EXPECT_NEAR(m.position().x, sign * 1000.0f / 60.0f, 1e-3f);
        EXPECT_NEAR(m.position().y, sign * 500.0f / 60.0f, 1e-3f);
        m.t.run(60, kFrame);
        EXPECT_EQ(m.position(), Vec2(390.0f, 290.0f) * sign);
    }
}

// While paused the pointer stays put though the stick is held and a button is in range;
// Submit still presses the button under it.
TEST(JoystickPointer, PausedPointerNeitherMovesNorSnapsButSubmitStillPresses) {
    PointerMenu m;
    m.element("Button", {10.0f, 10.0f});
    m.t.engine.time().setTimeScale(0.0f);
    m.t.engine.input().setAxis("Horizontal", 1.0f);
    m.t.run(10, kFrame);
    EXPECT_EQ(m.position(), Vec2(0.0f));
    m.submit();
    EXPECT_EQ(m.clicks, (Names{"Button", "Button"}));
}

// The click hook is invoked directly, so a button that is not interactable still fires; the
// simulated left-mouse press, click and release follow, to that object alone, and an
// interactable button answers that click too (and the press selects it).
TEST(JoystickPointer, SubmitClicksTheButtonUnderThePointerThenSimulatesTheMouse) {
    for (const bool interactable : {true, false}) {
        SCOPED_TRACE(interactable ? "interactable" : "not interactable");
        PointerMenu m;
        GameObject* button = m.element("Play", {0.0f, 0.0f});
        button->getComponent<Button>()->interactable = interactable;
        m.submit();
        EXPECT_EQ(m.clicks, (interactable ? Names{"Play", "Play"} : Names{"Play"}));
        EXPECT_EQ(m.t.engine.ui().selected(), interactable ? button : nullptr);
        EXPECT_EQ(m.trace, (Names{"Play:down", "Play:click", "Play:up"}));
        EXPECT_EQ(button->getComponent<Receiver>()->buttons, (std::vector<int>{0, 0, 0}));
    }
}

// Hits in ray-cast order, topmost first. A caption over a button is passed over by the direct
// click but gets its own simulated events (its button parent gets them only from its own hit);
// a button beneath the first one is clicked only by the simulated click; an element without a
// button gets only the simulated events.
TEST(JoystickPointer, SubmitWalksTheHitsTopmostFirst) {
    PointerMenu m;
    m.element("Panel", {0.0f, 0.0f}, /*button=*/false, nullptr, {200.0f, 200.0f});
    m.element("Back", {0.0f, 0.0f});
    GameObject* front = m.element("Front", {0.0f, 0.0f});
    m.element("Caption", {0.0f, 0.0f}, /*button=*/false, front);
    m.submit();
    EXPECT_EQ(m.clicks, (Names{"Front", "Front", "Back"}));
    EXPECT_EQ(m.trace,
              (Names{"Caption:down", "Caption:click", "Caption:up", "Front:down", "Front:click", "Front:up",
                     "Back:down", "Back:click", "Back:up", "Panel:down", "Panel:click", "Panel:up"}));
}

TEST(JoystickPointer, SubmitOverEmptySpaceDoesNothing) {
    PointerMenu m;
    m.element("Far", {300.0f, 200.0f});
    m.submit();
    EXPECT_TRUE(m.clicks.empty());
    EXPECT_TRUE(m.trace.empty());
    EXPECT_TRUE(m.t.log.lines().empty());
}

TEST(JoystickPointer, MissingPointerAndCanvasAreReportedOnce) {
    test::TestEngine t;
    registerGameTypes(t.engine.types());
    t.world().createObject("Lonely")->addComponent<JoystickPointerOldInput>();
    t.engine.input().pressButton("Submit");
    t.run(5, kFrame);
    EXPECT_EQ(t.log.count(LogLevel::Error), 2u);
    EXPECT_TRUE(
        t.log.contains("JoystickPointerOldInput on 'Lonely': field 'pointerRectTransform' is empty and "
                       "the object has no RectTransform; the pointer does nothing."));
    EXPECT_TRUE(
        t.log.contains("JoystickPointerOldInput on 'Lonely': field 'canvas' is empty and no canvas is on "
                       "the object or above it; the pointer does nothing."));
}

} // namespace
} // namespace lantern
