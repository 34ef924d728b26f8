/*
 * Checks how Escape and the "Fire3" key toggle the pause panel, the time scale and the UI
 * selection, and how the options panel moves that selection. SetUp only registers the scene: its
 * objects are built when load() runs the callback, so a test changes canvasShown or wirePanels
 * before load() and uses the object pointers after it. Key presses take effect in frames run by
 * the test engine, while calls on the menu and on the panels' active flags are checked at once,
 * with no frame in between.
 */
#include "game/flow/Menu.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/flow/PauseOnActive.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

// A gameplay scene with a pause menu: "Canvas" holds the hidden pause and options panels and
// the buttons; "Dialog" is a hidden panel that pauses the game while it is shown.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameTypes(t.engine.types());
        t.engine.scenes().setSceneList(
            {{"Level", [this](World& w, Scene& s) {
                  GameObject* canvas = w.createObject("Canvas", &s, nullptr, false);
                  canvas->setActive(canvasShown);
                  // Each panel is hidden by its own flag as well as by its parent, so showing it
                  // takes both its own setActive(true) and a visible "Canvas".
                  auto panel = [&](const char* name) {
                      GameObject* o = w.createObject(name, &s, canvas, false);
                      o->setActive(false);
                      return o;
                  };
                  pause = panel("PauseMenu");
                  options = panel("OptionsMenu");
                  resume = w.createObject("ResumeButton", &s, canvas, false);
                  optionsFirst = w.createObject("VolumeSlider", &s, canvas, false);
                  optionsClosed = w.createObject("OptionsButton", &s, canvas, false);
                  dialog = w.createObject("Dialog", &s, nullptr, false);
                  dialog->setActive(false);
                  dialog->addComponent<PauseOnActive>();
                  // The menu sits on a root object of its own rather than under "Canvas", so it
                  // still answers keys when canvasShown is false.
                  menu = w.createObject("Menu", &s, nullptr, false)->addComponent<Menu>();
                  // With wirePanels false the panels exist but the menu does not know them; the
                  // three button fields are filled either way.
                  if (wirePanels) {
                      menu->pauseMenu = pause;
                      menu->optionsMenu = options;
                  }
                  menu->pauseFirstButton = resume;
                  menu->optionsFirstButton = optionsFirst;
                  menu->optionsClosedButton = optionsClosed;
                  return true;
              }}});
    }

    void load() { ASSERT_TRUE(t.engine.scenes().loadNow(0)); }
    // One press and release, a frame each.
    void tap(Key key) {
        t.engine.input().pressKey(key);
        t.run(1);
        // The release gets a frame of its own so that a following tap is seen as a new press.
        t.engine.input().releaseKey(key);
        t.run(1);
    }
    float timeScale() { return t.engine.time().timeScale(); }
    GameObject* selected() { return t.engine.ui().selected(); }

    bool canvasShown = true;
    bool wirePanels = true;
    test::TestEngine t;
    GameObject* pause = nullptr;
    GameObject* options = nullptr;
    GameObject* resume = nullptr;
    GameObject* optionsFirst = nullptr;
    GameObject* optionsClosed = nullptr;
    GameObject* dialog = nullptr;
    Menu* menu = nullptr;
};

// The second press comes while the game is paused at time scale 0: frame ticks still run.
TEST_F(MenuTest, EscapeTwicePausesThenResumesAndClosesBothPanels) {
    load();
    // Starting from 0.5 tells the two possible results apart: restoring the old scale would give
    // 0.5 at the end, while setting it gives 1.
    t.engine.time().setTimeScale(0.5f);
    tap(Key::Escape);
    EXPECT_TRUE(pause->activeInHierarchy());
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(selected(), resume);

    menu->OpenOptions();
    EXPECT_TRUE(options->activeSelf());
    EXPECT_EQ(selected(), optionsFirst);

    tap(Key::Escape);
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_FALSE(options->activeSelf()) << "resuming closes the options panel too";
    EXPECT_EQ(timeScale(), 1.0f) << "resuming sets exactly 1, not the scale before the pause";
    EXPECT_EQ(selected(), optionsFirst) << "resuming leaves the selection alone";
}

// Two toggles in one frame would cancel out, leaving the panel hidden and the scale at 1, so a
// shown panel and a scale of 0 prove a single toggle.
TEST_F(MenuTest, EscapeAndFire3InOneFrameToggleOnce) {
    load();
    t.engine.input().pressKey(Key::Escape);
    t.engine.input().pressKey(Key::LeftShift); // bound to "Fire3"
    t.run(1);
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_EQ(timeScale(), 0.0f);
    t.engine.input().releaseKey(Key::Escape);
    t.engine.input().releaseKey(Key::LeftShift);
    t.run(1);

    // "Fire3" alone also resumes, so either key can undo a pause that the other one took part in.
    tap(Key::LeftShift);
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_EQ(timeScale(), 1.0f);
}

// The paused state is whether the panel is visible, so under a hidden parent every toggle
// pauses again and nothing ever shows.
TEST_F(MenuTest, PauseMenuUnderAHiddenParentCountsAsRunning) {
    canvasShown = false;
    load();
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        // Back to 1 before each press, so that the 0 checked below comes from this press and is
        // not left over from the previous round.
        t.engine.time().setTimeScale(1.0f);
        tap(Key::Escape);
        EXPECT_TRUE(pause->activeSelf());
        EXPECT_FALSE(pause->activeInHierarchy());
        EXPECT_EQ(timeScale(), 0.0f);
    }
}

TEST_F(MenuTest, PauseOnActiveResumesWhenHiddenEvenWithThePauseMenuOpen) {
    load();
    tap(Key::Escape);
    dialog->setActive(true);
    EXPECT_EQ(timeScale(), 0.0f);
    // Escape had already stopped the game, yet hiding the dialog sets the scale to 1 without
    // looking at who else wanted the pause.
    dialog->setActive(false);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(pause->activeInHierarchy()) << "the two behaviours do not coordinate";

    dialog->setActive(true);
    t.world().destroyNow(*dialog);
    EXPECT_EQ(timeScale(), 1.0f) << "destroying a shown panel resumes as well";
}

TEST_F(MenuTest, OptionsPanelMovesTheSelectionToItsButtons) {
    load();
    // The options panel opens and closes here without a pause first: neither call depends on the
    // pause panel being shown.
    menu->OpenOptions();
    EXPECT_TRUE(options->activeSelf());
    EXPECT_EQ(selected(), optionsFirst);
    menu->CloseOptions();
    EXPECT_FALSE(options->activeSelf());
    EXPECT_EQ(selected(), optionsClosed);

    // An empty button field leaves nothing selected rather than the previous button.
    menu->optionsFirstButton = nullptr;
    menu->OpenOptions();
    EXPECT_EQ(selected(), nullptr);
}

// Two taps need the pause panel and two calls need the options panel, yet the full error list
// holds one line for each panel, in the order they were first needed. Time scale and selection
// still change without the panels.
TEST_F(MenuTest, EmptyPanelsAreReportedOnceAndSkipped) {
    wirePanels = false;
    load();
    tap(Key::Escape);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(selected(), resume);
    tap(Key::Escape); // nothing shows, so the game still counts as running
    EXPECT_EQ(timeScale(), 0.0f);
    menu->OpenOptions();
    menu->CloseOptions();
    EXPECT_EQ(selected(), optionsClosed);

    EXPECT_EQ(t.log.texts(LogLevel::Error),
              (std::vector<std::string>{
                  "Menu on 'Menu': pauseMenu is empty or destroyed; that panel is not shown.",
                  "Menu on 'Menu': optionsMenu is empty or destroyed; that panel is not shown."}));
}

} // namespace
} // namespace lantern
