/*
 * Checks that activation events follow whether an object is really live in the scene, not just its
 * own flag. One trigger is watched through a listener that counts calls, the other through the
 * lines it writes to the log. Both tests end by expecting a problem count of zero.
 */
#include "game/events/ActiveEventTrigger.h"
#include "game/events/TriggerOnActive.h"

#include "tests/game/events/EventsFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lantern {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Both texts must match the logged ones to the letter, because eventLines compares whole lines.
constexpr const char* kTriggered = "Triggered event because GameObject is active.";
constexpr const char* kReverted = "Reverted event because GameObject is deactivated or destroyed.";

// Keeps the log order and drops other info lines, so the tests can compare the exact sequence.
std::vector<std::string> eventLines(const test::EventsFixture& f) {
    std::vector<std::string> out;
    for (const auto& text : f.log.texts(LogLevel::Info))
        if (text == kTriggered || text == kReverted)
            out.push_back(text);
    return out;
}

TEST(ActiveEventTrigger, FiresOnEveryActivationOfItsObjectOrItself) {
    test::EventsFixture f;
    GameObject* o = f.object("Door");
    o->setActive(false);
    auto* trigger = o->addComponent<ActiveEventTrigger>();
    int fired = 0;
    trigger->onActivate.addListener([&] { ++fired; });
    for (int i = 1; i <= 3; ++i) {
        o->setActive(true);
        f.steps(1);
        EXPECT_EQ(fired, i) << "activation " << i;
        o->setActive(false);
    }
    EXPECT_EQ(fired, 3) << "deactivating fires nothing";

    o->setActive(true);
    // The activation above made 4 and switching the behaviour back on makes 5; no frame runs in
    // between, so the event has to fire within the call.
    trigger->setEnabled(false);
    trigger->setEnabled(true);
    EXPECT_EQ(fired, 5) << "enabling the behaviour itself counts too";

    // An object under an inactive parent does not become live, so nothing fires.
    GameObject* parent = f.object("Closed");
    parent->setActive(false);
    o->transform().setParent(&parent->transform());
    // The object's own flag goes off and on again, yet the count stays at 5 because its parent is
    // still inactive.
    o->setActive(false);
    o->setActive(true);
    EXPECT_EQ(fired, 5);
    EXPECT_EQ(f.problems(), 0);
}

TEST(TriggerOnActive, LogsTriggerAndRevertInPairs) {
    test::EventsFixture f;
    GameObject* o = f.object("Lamp");
    o->setActive(false);
    o->addComponent<TriggerOnActive>();
    EXPECT_THAT(eventLines(f), IsEmpty()) << "nothing before the object is first active";

    o->setActive(true);
    o->setActive(false);
    o->setActive(true);
    EXPECT_THAT(eventLines(f), ElementsAre(kTriggered, kReverted, kTriggered));

    f.world().destroyNow(*o);
    EXPECT_THAT(eventLines(f), ElementsAre(kTriggered, kReverted, kTriggered, kReverted))
        << "destroying while active reverts once";

    // Destroyed while inactive: the revert came with the deactivation, none with the destruction.
    GameObject* other = f.object("Candle");
    // The object is already active here, so the trigger line comes without a setActive call.
    other->addComponent<TriggerOnActive>();
    other->setActive(false);
    f.world().destroy(*other);
    f.steps(1);
    EXPECT_THAT(eventLines(f),
                ElementsAre(kTriggered, kReverted, kTriggered, kReverted, kTriggered, kReverted));
    EXPECT_EQ(f.problems(), 0);
}

} // namespace
} // namespace lantern
