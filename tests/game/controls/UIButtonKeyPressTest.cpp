#include "game/controls/UIButtonKeyPress.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/FieldContextStub.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lantern {
namespace {

// Buttons that record their clicks by name, and one UIButtonKeyPress holding the bindings.
struct Panel {
    Button* add(const std::string& name) {
        auto* button = t.world().createObject(name)->addComponent<Button>();
        connections.push_back(button->onClick.addListener([this, name] {
            clicks.push_back(name);
            // The click comes before the selection moves to the button.
            selectedAtClick.push_back(t.engine.ui().selected());
        }));
        return button;
    }
    void bind(Button* button, Key keyboard, Key joystick = Key::None) {
        ButtonKeyBinding binding;
        binding.button = button;
        binding.keyboardKey = keyboard;
        binding.joystickKey = joystick;
        keys->buttonBindings.push_back(binding);
    }
    // Presses the keys together for one frame, then releases them.
    void press(std::initializer_list<Key> keys) {
        clicks.clear();
        for (Key k : keys)
            t.engine.input().pressKey(k);
        t.run(1);
        for (Key k : keys)
            t.engine.input().releaseKey(k);
        t.run(1);
    }

    test::TestEngine t;
    UIButtonKeyPress* keys = t.world().createObject("Keys")->addComponent<UIButtonKeyPress>();
    std::vector<std::string> clicks;
    std::vector<GameObject*> selectedAtClick;
    std::vector<ScopedConnection> connections;
};

using Clicks = std::vector<std::string>;

TEST(UIButtonKeyPress, KeyClicksItsButtonThenSelectsIt) {
    Panel p;
    Button* play = p.add("Play");
    p.add("Quit");
    p.bind(play, Key::Return, Key::Joystick1Button0);

    p.press({Key::Return});
    EXPECT_EQ(p.clicks, Clicks{"Play"});
    EXPECT_EQ(p.selectedAtClick, std::vector<GameObject*>{nullptr});
    EXPECT_EQ(p.t.engine.ui().selected(), &play->gameObject());

    p.press({Key::Joystick1Button0});
    EXPECT_EQ(p.clicks, Clicks{"Play"});
    // Both keys of the binding in one frame: one click.
    p.press({Key::Return, Key::Joystick1Button0});
    EXPECT_EQ(p.clicks, Clicks{"Play"});
    // Held keys fire only on the frame they went down.
    p.clicks.clear();
    p.t.engine.input().pressKey(Key::Return);
    p.t.run(5);
    EXPECT_EQ(p.clicks, Clicks{"Play"});
}

// One press fires the first eligible binding using that key; ineligible ones are passed over.
TEST(UIButtonKeyPress, SharedKeyFiresOnlyTheFirstEligibleBinding) {
    struct Case {
        const char* what;
        void (*spoil)(Button& first);
        Clicks expected;
    };
    const Case cases[] = {
        {"both eligible", [](Button&) {}, {"First"}},
        {"first not interactable", [](Button& b) { b.interactable = false; }, {"Second"}},
        {"first inactive", [](Button& b) { b.gameObject().setActive(false); }, {"Second"}},
        {"first's parent inactive",
         [](Button& b) {
             GameObject* parent = b.gameObject().world().createObject("Hidden");
             b.transform().setParent(&parent->transform());
             parent->setActive(false);
         },
         {"Second"}},
        {"first destroyed", [](Button& b) { b.gameObject().world().destroyNow(b.gameObject()); }, {"Second"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panel p;
        Button* first = p.add("First");
        Button* second = p.add("Second");
        p.bind(first, Key::F);
        p.bind(second, Key::F);
        c.spoil(*first);
        p.press({Key::F});
        EXPECT_EQ(p.clicks, c.expected);
    }
}

TEST(UIButtonKeyPress, GamepadKeyFiresWhenTheKeyboardKeyWasAlreadyUsed) {
    Panel p;
    p.bind(p.add("A"), Key::F);
    p.bind(p.add("B"), Key::F, Key::Joystick1Button0);
    p.press({Key::F, Key::Joystick1Button0});
    EXPECT_EQ(p.clicks, (Clicks{"A", "B"}));
}

// A binding fired by its keyboard key leaves its gamepad key unused, for a later binding.
TEST(UIButtonKeyPress, BindingFiredByKeyboardDoesNotTakeItsGamepadKey) {
    Panel p;
    p.bind(p.add("A"), Key::F, Key::Joystick1Button0);
    p.bind(p.add("B"), Key::G, Key::Joystick1Button0);
    p.press({Key::F, Key::Joystick1Button0});
    EXPECT_EQ(p.clicks, (Clicks{"A", "B"}));
}

// Scene data names the keys; a key left out stays at none, a bad one is reported with its place.
TEST(UIButtonKeyPress, BindingsAreReadFromSceneData) {
    Panel p;
    Button* play = p.add("Play");
    test::FieldContextStub ctx(p.t.engine.types());
    ctx.objects["Play"] = &play->gameObject();
    const Value data(Value::Array{
        Value(Value::Object{
            {"button", "Play"}, {"keyboardKey", "Return"}, {"joystickKey", "joystick 1 button 0"}}),
        Value(Value::Object{{"button", "Play"}}),
        Value(Value::Object{{"keyboardKey", "Enterr"}}),
    });
    const FieldInfo* field = p.t.engine.types().ensure<UIButtonKeyPress>().field("buttonBindings");
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->read(p.keys, data, ctx));
    EXPECT_EQ(ctx.errors, std::vector<std::string>{"[2].keyboardKey: unknown key 'Enterr'"});
    ASSERT_EQ(p.keys->buttonBindings.size(), 3u);
    EXPECT_EQ(p.keys->buttonBindings[0].button.get(), play);
    EXPECT_EQ(p.keys->buttonBindings[0].keyboardKey, Key::Return);
    EXPECT_EQ(p.keys->buttonBindings[0].joystickKey, Key::Joystick1Button0);
    EXPECT_EQ(p.keys->buttonBindings[1].keyboardKey, Key::None);
    EXPECT_EQ(p.keys->buttonBindings[1].joystickKey, Key::None);
}

} // namespace
} // namespace lantern
