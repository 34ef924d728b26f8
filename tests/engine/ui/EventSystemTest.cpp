/*
 * Checks how touches and mouse buttons become pointer events on UI objects. Input is fed to the
 * engine and frames are run; the event system picks the topmost element under a pointer, and the
 * press goes to the nearest object from there upwards that has a handler. That object also gets
 * the later drag, release and click, wherever the pointer has moved. Probes write what they hear
 * into one list shared by the scene, so the tests compare order across objects as well as content.
 * Input must be followed by a frame before its events can be seen.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "tests/support/Probe.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace lantern;

namespace {

// Records the pointer events it gets as "label.down", "label.drag(dx,dy)", "label.up",
// "label.click"; can act inside a press.
class PointerProbe : public Component {
public:
    std::string label;
    // May stay null, in which case events are kept in last but not listed.
    std::vector<std::string>* trace = nullptr;
    // Runs inside the press, which lets a test destroy the probe or its object while the event is
    // still being delivered.
    std::function<void(PointerProbe&)> onPress;
    // A copy of the latest event, so its fields can be checked after the frame that delivered it.
    PointerEventData last;

    void onPointerDown(PointerEventData& e) override {
        // Recorded before onPress runs, so the press is in the trace even when onPress destroys
        // this probe.
        record("down", e);
        if (onPress)
            onPress(*this);
    }
    void onPointerUp(PointerEventData& e) override { record("up", e); }
    void onPointerClick(PointerEventData& e) override { record("click", e); }
    void onDrag(PointerEventData& e) override {
        // The casts drop fractions, so the tests move pointers by whole pixels to keep the text
        // exact.
        record("drag(" + std::to_string(int(e.delta.x)) + "," + std::to_string(int(e.delta.y)) + ")", e);
    }

private:
    void record(const std::string& what, PointerEventData& e) {
        last = e;
        if (trace)
            trace->push_back(label + "." + what);
    }
};

// A probe on the physics steps, to see where the pointer events fall in the frame.
class StepProbe : public Component {
public:
    // Must be set before the first physics step, because the step writes to it without a null
    // check.
    std::vector<std::string>* trace = nullptr;
    void onPhysicsStep(float) override { trace->push_back("physicsStep"); }
};

// 800 x 600 screen. Pad: 200 x 200 in the middle (300..500, 200..400) with a Knob (50 x 50) on it;
// Corner: 0..100 x 0..100. Pad and Corner handle pointers, the Knob only shows.
struct RoutingScene : test::UiScene {
    std::vector<std::string> trace;
    Canvas* root = nullptr;
    RectTransform* pad = nullptr;
    RectTransform* knob = nullptr;
    RectTransform* corner = nullptr;

    // Puts probes on Pad and Corner but not on Knob, so a press on the knob has to find its
    // handler further up. The closing frame settles the scene before a test feeds any input.
    RoutingScene() {
        root = canvas("Canvas");
        pad = element(*root, "Pad", {{0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}});
        knob = element(*pad, "Knob", {{0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50}});
        corner = element(*root, "Corner", {{0, 0}, {0, 0}, {100, 100}, {0, 0}, {0, 0}});
        probe(*pad, "Pad");
        probe(*corner, "Corner");
        run(1);
    }
    // Can be called more than once for the same object; the tests do so to see how several
    // handlers share an event.
    PointerProbe* probe(Component& on, const std::string& label) {
        auto* p = on.gameObject().addComponent<PointerProbe>();
        p->label = label;
        p->trace = &trace;
        return p;
    }
    Input& input() { return engine.input(); }
};

enum class Device { Touch, Mouse };
// Cancel exists for touches alone. Played with the mouse it just sets the position and leaves the
// button as it was.
enum class Act { Down, Move, Up, Cancel };
// For a finger, the position counts on Down and Move only; Up and Cancel happen where the finger
// last was. The mouse takes the position on each step.
struct Step {
    Act act;
    Vec2 at{0.0f};
};

// One step per frame, so each reaches the event system in a frame of its own.
void play(RoutingScene& s, Device device, const std::vector<Step>& steps) {
    // The finger number is also the pointer id, which is why a later test asks about pointer 3
    // after calling play().
    constexpr int finger = 3;
    for (const Step& step : steps) {
        Input& in = s.input();
        if (device == Device::Touch) {
            switch (step.act) {
            case Act::Down:
                in.beginTouch(finger, step.at);
                break;
            case Act::Move:
                in.moveTouch(finger, step.at);
                break;
            case Act::Up:
                in.endTouch(finger);
                break;
            case Act::Cancel:
                in.cancelTouch(finger);
                break;
            }
        } else {
            // Set before the button changes, so a press or release takes place at the step's own
            // position.
            in.setMousePosition(step.at);
            if (step.act == Act::Down)
                in.pressKey(Key::Mouse0);
            if (step.act == Act::Up)
                in.releaseKey(Key::Mouse0);
        }
        s.run(1);
    }
    s.run(1); // an ended touch is listed one frame more
}

} // namespace

TEST(EventSystem, RaycastFindsTheTopmostElementsFirst) {
    test::UiScene ui;
    Canvas* high = ui.canvas("High", 5); // made first: the sorting order decides, not the order made
    Canvas* low = ui.canvas("Low", 0);
    // With default placement this element covers the middle of the screen but does not reach (10,
    // 10), which the second query relies on.
    ui.element(*high, "Top", {});
    RectTransform* back = ui.element(*low, "Back", test::UiScene::stretched());
    ui.element(*back, "Child", {});
    // This and the next two are left out for three separate reasons: an inactive object,
    // raycastTarget off, and a disabled Image. Plain has no graphic to take a ray at all.
    ui.element(*low, "Hidden", {})->gameObject().setActive(false);
    ui.element(*low, "NoRay", {})->gameObject().getComponent<Image>()->raycastTarget = false;
    ui.element(*low, "Disabled", {})->gameObject().getComponent<Image>()->setEnabled(false);
    ui.element(*low, "Plain", {}, false);
    ui.element(*low, "Label", {}, false)->gameObject().addComponent<Text>();
    ui.element(*low, "Unread", {}, false)->gameObject().addComponent<Text>()->raycastTarget = false;
    // Has the highest sorting order and fills the screen, so it would head each list if a disabled
    // canvas still counted.
    Canvas* off = ui.canvas("Off", 9);
    ui.element(*off, "Over", test::UiScene::stretched());
    off->setEnabled(false);

    const auto names = [&](Vec2 at) {
        std::vector<std::string> out;
        for (GameObject* o : ui.engine.events().raycastAll(at))
            out.push_back(o->path());
        return out;
    };
    // Canvases go by sorting order. Within Low, the later sibling Label comes before Back, and a
    // child comes before its parent.
    EXPECT_EQ(names({400, 300}),
              (std::vector<std::string>{"High/Top", "Low/Label", "Low/Back/Child", "Low/Back"}));
    EXPECT_EQ(names({10, 10}), (std::vector<std::string>{"Low/Back"}));
    EXPECT_EQ(names({900, 10}), (std::vector<std::string>{})); // off the screen
    // Later siblings above earlier ones.
    ui.element(*back, "Later", {});
    // Places 0 and 1 stay with High/Top and Low/Label, so the new sibling takes place 2 and pushes
    // Child down.
    EXPECT_EQ(names({400, 300})[2], "Low/Back/Later");
}

// Press, drag, release and click, with a finger and with the left mouse button alike.
TEST(EventSystem, RoutesPressDragReleaseAndClick) {
    using V = std::vector<std::string>;
    // An empty mouse list means the mouse must give the same events as the finger.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        V touch;
        V mouse; // where the mouse differs
    };
    const Vec2 mid{400, 300};
    // Drag distances count from the frame before, not from the press: going from (400, 300) to
    // (410, 300) and on to (410, 320) gives (10,0) and then (0,20). A drag does not rule out a
    // click, as long as the release is still over the pressed element.
    const std::vector<Case> cases = {
        {"tap", {{Act::Down, mid}, {Act::Up, mid}}, {"Pad.down", "Pad.up", "Pad.click"}, {}},
        {"drag and release inside",
         {{Act::Down, mid}, {Act::Move, {410, 300}}, {Act::Move, {410, 320}}, {Act::Up, {410, 320}}},
         {"Pad.down", "Pad.drag(10,0)", "Pad.drag(0,20)", "Pad.up", "Pad.click"},
         {}},
        {"release outside: no click",
         {{Act::Down, mid}, {Act::Move, {700, 500}}, {Act::Up, {700, 500}}},
         {"Pad.down", "Pad.drag(300,200)", "Pad.up"},
         {}},
        {"release over another element: no click for either",
         {{Act::Down, {50, 50}}, {Act::Move, mid}, {Act::Up, mid}},
         {"Corner.down", "Corner.drag(350,250)", "Corner.up"},
         {}},
        {"press on nothing: nothing, wherever it goes",
         {{Act::Down, {700, 100}}, {Act::Move, mid}, {Act::Up, mid}},
         {},
         {}},
        {"the knob's handler is the pad",
         {{Act::Down, {410, 310}}, {Act::Up, {410, 310}}},
         {"Pad.down", "Pad.up", "Pad.click"},
         {}},
        {"cancelled: released, never clicked",
         {{Act::Down, mid}, {Act::Cancel, mid}},
         {"Pad.down", "Pad.up"},
         {"Pad.down"}}, // the mouse has no cancel: still held
    };
    for (Device device : {Device::Touch, Device::Mouse}) {
        for (const Case& c : cases) {
            // A new scene for each case, because the trace must start empty and the cancel case
            // leaves the mouse button held down.
            RoutingScene s;
            play(s, device, c.steps);
            const V& expected = device == Device::Mouse && !c.mouse.empty() ? c.mouse : c.touch;
            EXPECT_EQ(s.trace, expected) << c.name << (device == Device::Touch ? " (touch)" : " (mouse)");
        }
    }
}

TEST(EventSystem, TheEventTellsWhoWhereAndWhich) {
    RoutingScene s;
    auto* padProbe = s.pad->gameObject().getComponent<PointerProbe>();
    // This point is on the knob, yet pointerPress names the pad: it holds the object that handled
    // the press, not the one that was hit.
    s.input().setMousePosition({390, 300});
    s.input().pressKey(Key::Mouse1);
    s.run(1);
    EXPECT_EQ(padProbe->last.pointerId, PointerEventData::kMouseRight);
    EXPECT_EQ(padProbe->last.button, 1);
    EXPECT_EQ(padProbe->last.pointerPress.get(), &s.pad->gameObject());
    EXPECT_TRUE(s.engine.events().isPointerOverUi(PointerEventData::kMouseRight));
    s.input().setMousePosition({395, 305});
    s.run(1);
    EXPECT_TRUE(padProbe->last.dragging);
    // The press position stays at the start of the drag while position follows the cursor.
    EXPECT_EQ(padProbe->last.pressPosition, Vec2(390, 300));
    EXPECT_EQ(padProbe->last.position, Vec2(395, 305));
    s.input().releaseKey(Key::Mouse1);
    s.run(1);
    // The cursor is still above the pad, but with the button up this pointer no longer counts as
    // over the UI.
    EXPECT_FALSE(s.engine.events().isPointerOverUi(PointerEventData::kMouseRight));
    EXPECT_EQ(s.trace, (std::vector<std::string>{"Pad.down", "Pad.drag(5,5)", "Pad.up", "Pad.click"}));
}

// Each finger is its own pointer; while one is down the mouse does not stand in.
TEST(EventSystem, FingersArePointersOfTheirOwnAndTheMouseWaits) {
    RoutingScene s;
    s.input().beginTouch(1, {400, 300});
    s.input().beginTouch(2, {50, 50});
    s.run(1);
    // The mouse is pressed over Corner while two fingers are down. If it stood in as a pointer,
    // Corner would get a second press in the trace.
    s.input().setMousePosition({60, 60});
    s.input().pressKey(Key::Mouse0);
    s.input().moveTouch(1, {420, 300});
    s.input().moveTouch(2, {50, 70});
    s.run(1);
    EXPECT_TRUE(s.engine.events().isPointerOverUi(1));
    EXPECT_TRUE(s.engine.events().isPointerOverUi(2));
    EXPECT_FALSE(s.engine.events().isPointerOverUi(PointerEventData::kMouseLeft));
    s.input().endTouch(1);
    s.input().endTouch(2);
    // Covers the release and the extra frame in which ended touches are still listed. The mouse
    // button is held throughout, and still no press comes from it.
    s.run(2);
    EXPECT_EQ(s.trace,
              (std::vector<std::string>{"Pad.down", "Corner.down", "Pad.drag(20,0)", "Corner.drag(0,20)",
                                        "Pad.up", "Pad.click", "Corner.up", "Corner.click"}));
}

// An element that takes rays but has no handler above it hides what is under it.
TEST(EventSystem, AnElementWithoutHandlerBlocksThoseBelow) {
    RoutingScene s;
    // Added to the canvas after Pad, so it lies on top of it. Neither Cover nor the canvas above
    // it has a handler, and the search does not go on to the pad beneath.
    s.element(*s.root, "Cover", {{0.5f, 0.5f}, {0.5f, 0.5f}, {40, 40}});
    s.input().beginTouch(0, {400, 300});
    s.run(1);
    EXPECT_TRUE(s.engine.events().isPointerOverUi(0)) << "the pointer is the UI's all the same";
    s.input().endTouch(0);
    s.run(2);
    EXPECT_TRUE(s.trace.empty());
}

TEST(EventSystem, AReceiverMayDestroyItselfOrItsObjectDuringAPress) {
    {
        RoutingScene s; // the first handler goes; the second still gets the press, and the rest
        // Destroys just the probe. The object lives on, so it remains the pressed object for the
        // drag, release and click.
        s.pad->gameObject().getComponent<PointerProbe>()->onPress = [&](PointerProbe& p) {
            s.world().destroyNow(p);
        };
        s.probe(*s.pad, "Second");
        play(s, Device::Touch, {{Act::Down, {400, 300}}, {Act::Move, {400, 310}}, {Act::Up, {400, 310}}});
        EXPECT_EQ(s.trace, (std::vector<std::string>{"Pad.down", "Second.down", "Second.drag(0,10)",
                                                     "Second.up", "Second.click"}));
    }
    {
        RoutingScene s; // the whole object goes: nobody on it hears more
        s.pad->gameObject().getComponent<PointerProbe>()->onPress = [&](PointerProbe& p) {
            // Destroys the pressed object itself, so even the second probe, which had not yet
            // heard the press, gets nothing.
            s.world().destroyNow(p.gameObject());
        };
        s.probe(*s.pad, "Second");
        play(s, Device::Touch, {{Act::Down, {400, 300}}, {Act::Move, {400, 310}}, {Act::Up, {400, 310}}});
        EXPECT_EQ(s.trace, (std::vector<std::string>{"Pad.down"}));
        EXPECT_FALSE(s.engine.events().isPointerOverUi(3));
    }
}

TEST(EventSystem, SendGoesToTheLiveHandlersOfOneObjectOnly) {
    RoutingScene s;
    // The knob's parent has a probe too, but it stays out of the trace: a direct send does not
    // climb to the parent as a routed press does.
    s.probe(*s.knob, "Knob");
    s.probe(*s.knob, "Off")->setEnabled(false);
    // Left at its defaults, which is why the drag is recorded as (0,0).
    PointerEventData e;
    GameObject& knob = s.knob->gameObject();
    EventSystem::sendPointerDown(knob, e);
    EventSystem::sendDrag(knob, e);
    EventSystem::sendPointerUp(knob, e);
    EventSystem::sendPointerClick(knob, e);
    EXPECT_EQ(s.trace, (std::vector<std::string>{"Knob.down", "Knob.drag(0,0)", "Knob.up", "Knob.click"}));
    knob.setActive(false);
    EventSystem::sendPointerClick(knob, e);
    // Still the four events from before, so the click sent to the inactive object reached no
    // probe.
    EXPECT_EQ(s.trace.size(), 4u);
}

// Pointer events come after the first-frame callbacks and before the physics steps.
TEST(EventSystem, PointersAreRoutedBeforeThePhysicsSteps) {
    RoutingScene s;
    // Added after the scene's first frame, so the trace holds no physics step from before the
    // press.
    s.world().createObject("Stepper")->addComponent<StepProbe>()->trace = &s.trace;
    s.input().beginTouch(0, {400, 300});
    // The frame has to be long enough for at least one physics step; the check below also accepts
    // more than one.
    s.run(1, 0.02);
    ASSERT_GE(s.trace.size(), 2u);
    EXPECT_EQ(s.trace[0], "Pad.down");
    EXPECT_EQ(s.trace[1], "physicsStep");
}
