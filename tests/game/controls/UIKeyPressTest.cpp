/*
 * Checks which panels are hidden or shown when E, F or Tab goes down. Each test presses keys for
 * one frame through the engine's input, then reads the panels' own active flags or the list of
 * names that a probe on each panel fills when it is disabled. That list shows the order of hiding,
 * which the flags alone could not.
 */
#include "game/controls/UIKeyPress.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lantern {
namespace {

// Writes its object's name to a shared list when the object is hidden.
struct HideProbe : Component {
    std::vector<std::string>* hidden = nullptr;
    void onDisabled() override { hidden->push_back(gameObject().name()); }
};

struct Panels {
    Panels() {
        keys = t.world().createObject("Keys")->addComponent<UIKeyPress>();
        keys->objectToActivateAndDeactivate = make("Prompt");
        keys->BackpackInventoryActive = make("BackpackOpen");
        keys->BackpackInventoryDeactive = make("BackpackClose");
        keys->DoorUnlockActiveAndDeactive = make("DoorUnlock");
    }
    GameObject* make(const char* name) {
        GameObject* o = t.world().createObject(name);
        o->addComponent<HideProbe>()->hidden = &hidden;
        return o;
    }
    // The keys go down before the same frame, so they are handled together; the second frame lets
    // the release take effect, so a later press counts as new.
    void press(std::initializer_list<Key> pressed) {
        for (Key k : pressed)
            t.engine.input().pressKey(k);
        t.run(1);
        for (Key k : pressed)
            t.engine.input().releaseKey(k);
        t.run(1);
    }

    std::vector<std::string> hidden; // outlives the engine, whose teardown hides every panel
    test::TestEngine t;
    UIKeyPress* keys = nullptr;
};

using Names = std::vector<std::string>;

TEST(UIKeyPress, EHidesThreePanelsInOrder) {
    Panels p;
    p.press({Key::E});
    EXPECT_EQ(p.hidden, (Names{"Prompt", "DoorUnlock", "BackpackClose"}));
    EXPECT_TRUE(p.keys->BackpackInventoryActive->activeSelf());
}

TEST(UIKeyPress, EAndFInOneFrameLeaveThePromptShown) {
    Panels p;
    // E hides the prompt and F shows it, so it ends up shown only if F is handled after E. F does
    // not bring the door panel back.
    p.press({Key::E, Key::F});
    EXPECT_TRUE(p.keys->objectToActivateAndDeactivate->activeSelf());
    EXPECT_FALSE(p.keys->DoorUnlockActiveAndDeactive->activeSelf());
}

TEST(UIKeyPress, FAndTabShowTheirPanels) {
    Panels p;
    // Panels start active, so these two are hidden first; otherwise the checks would pass without
    // any key working.
    p.keys->objectToActivateAndDeactivate->setActive(false);
    p.keys->BackpackInventoryActive->setActive(false);
    p.press({Key::F});
    EXPECT_TRUE(p.keys->objectToActivateAndDeactivate->activeSelf());
    EXPECT_FALSE(p.keys->BackpackInventoryActive->activeSelf());
    p.press({Key::Tab});
    EXPECT_TRUE(p.keys->BackpackInventoryActive->activeSelf());
}

TEST(UIKeyPress, MissingPanelsAreSkipped) {
    Panels p;
    p.t.world().destroyNow(*p.keys->objectToActivateAndDeactivate);
    p.keys->DoorUnlockActiveAndDeactive = nullptr;
    // Drops what the destruction may have recorded, so that the list holds only what the keys
    // hide.
    p.hidden.clear();
    p.press({Key::E, Key::F, Key::Tab});
    // The last of E's three panels is still hidden, so a destroyed or null panel before it does
    // not end the sequence.
    EXPECT_EQ(p.hidden, Names{"BackpackClose"});
    EXPECT_TRUE(p.t.log.lines().empty());
}

} // namespace
} // namespace lantern
