/*
 * Checks how buttons and dropdowns fire their events, both through hook entries that name an
 * operation on a target object and through listeners added in code. A small counting component is
 * registered as a type, and hook entries built from its operations are put straight into the
 * widget's event. The tests then click or set values and read the counters. The pointer test goes
 * through the UI system instead, to cover selection as well as the click.
 */
#include "engine/ui/Button.h"
#include "engine/input/Input.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestEngine.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

using namespace lantern;

namespace {

// lastValue starts at -1, which is no valid option index, so a test can tell that no event
// arrived.
struct Counter : Component {
    int clicks = 0;
    int lastValue = -1;
    void count() { ++clicks; }
    void value(int v) { lastValue = v; }
    // The names given here are the ones that entry() looks up, so both have to change together.
    static void reflect(TypeBuilder<Counter>& t) {
        t.operation("Count", &Counter::count).operation("Value", &Counter::value);
    }
};

// Builds a hook by hand. The entry keeps a pointer to the type, so the type has to outlive it.
// With dynamic set, as in the dropdown test, the operation receives the value that the event
// carries.
HookEntry entry(GameObject& target, const TypeInfo& type, std::string_view operation, bool dynamic = false) {
    HookEntry e;
    e.target = Ref<GameObject>(&target);
    e.type = &type;
    e.operation = type.operation(operation);
    e.dynamic = dynamic;
    return e;
}

} // namespace

TEST(Button, ClickReachesTheHookOnlyWhileLiveAndInteractable) {
    test::TestEngine t;
    const TypeInfo& counterType = t.engine.types().add<Counter>("Counter");
    GameObject* o = t.world().createObject("Button");
    auto* counter = o->addComponent<Counter>();
    auto* button = o->addComponent<Button>();
    button->onClick.entries().push_back(entry(*o, counterType, "Count"));

    EXPECT_TRUE(button->click());
    button->interactable = false;
    EXPECT_FALSE(button->click());
    button->interactable = true;
    // The button is interactable again, so the inactive object is the sole reason for the refusal
    // that follows.
    o->setActive(false);
    EXPECT_FALSE(button->click());
    EXPECT_EQ(counter->clicks, 1);
}

TEST(Button, CodeAddedListenersRunOnClickOnlyWhileInteractable) {
    test::TestEngine t;
    auto* button = t.world().createObject("Button")->addComponent<Button>();
    int heard = 0;
    Connection connection = button->onClick.addListener([&] { ++heard; });

    EXPECT_TRUE(button->click());
    button->interactable = false;
    EXPECT_FALSE(button->click());
    button->interactable = true;
    // The button can be clicked at this point, so the silence after it is due to the disconnect.
    connection.disconnect();
    button->click();
    EXPECT_EQ(heard, 1);
}

TEST(Button, AHookThatClicksItselfStopsWithAnError) {
    test::TestEngine t;
    GameObject* o = t.world().createObject("Loop");
    auto* button = o->addComponent<Button>();
    const TypeInfo& buttonType = *t.engine.types().find("Button");
    // The hook calls Click on the very button that fires it, so each click starts another one
    // inside itself.
    button->onClick.entries().push_back(entry(*o, buttonType, "Click"));

    button->click(); // would recurse until the stack runs out
    EXPECT_EQ(t.log.texts(LogLevel::Error),
              std::vector<std::string>{"An event hook calling Button.Click on 'Loop' invoked itself 8 times "
                                       "over; the nested call is dropped."});
    // A second error, and not silence, shows that the nesting count went back to zero after the
    // first run.
    button->click(); // the hook is usable again afterwards
    EXPECT_EQ(t.log.count(LogLevel::Error), 2u);
}

// A finger on the button selects it; lifted over it again, it clicks. Not interactable, neither.
TEST(Button, APointerSelectsAndClicksIt) {
    test::UiScene ui;
    RectTransform* rect = ui.element(*ui.canvas("Canvas"), "Play", {{0.5f, 0.5f}, {0.5f, 0.5f}, {160, 40}});
    auto* button = rect->gameObject().addComponent<Button>();
    int heard = 0;
    Connection connection = button->onClick.addListener([&] { ++heard; });
    const auto tap = [&] { ui.tap({400, 300}); };
    // The refused tap comes first, while nothing is selected yet, so a wrong selection would show.
    button->interactable = false;
    tap();
    EXPECT_EQ(ui.engine.ui().selected(), nullptr);
    EXPECT_EQ(heard, 0);
    button->interactable = true;
    tap();
    EXPECT_EQ(ui.engine.ui().selected(), &rect->gameObject());
    EXPECT_EQ(heard, 1);
}

TEST(Dropdown, SetValueClampsAndFiresOnChangeOnly) {
    test::TestEngine t;
    const TypeInfo& counterType = t.engine.types().add<Counter>("Counter");
    GameObject* o = t.world().createObject("Language");
    auto* counter = o->addComponent<Counter>();
    auto* dropdown = o->addComponent<Dropdown>();
    dropdown->options = {"English", "Deutsch", "Français"};
    dropdown->onValueChanged.entries().push_back(entry(*o, counterType, "Value", true));

    // Three options have the indexes 0 to 2, so 5 is clamped to 2, and the event carries the
    // clamped value.
    dropdown->setValue(5);
    EXPECT_EQ(dropdown->value, 2);
    EXPECT_EQ(counter->lastValue, 2);
    EXPECT_EQ(dropdown->caption(), "Français");
    counter->lastValue = -1;
    dropdown->setValue(2);
    EXPECT_EQ(counter->lastValue, -1) << "no change, no event";
    // The value and the caption change, but the counter stays at the -1 it was reset to.
    dropdown->setValueWithoutNotify(0);
    EXPECT_EQ(counter->lastValue, -1);
    EXPECT_EQ(dropdown->caption(), "English");
}
