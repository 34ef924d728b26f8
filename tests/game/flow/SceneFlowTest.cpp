/*
 * Checks how the menu actions move between scenes and what they leave in the settings store for a
 * later continue. An action only requests a load; the end of the next frame carries it out and
 * replaces the scene's objects, so tests look at loadPending() before running a frame and at the
 * active build index after it. Two store keys link the actions: "SavedScene" holds the build index
 * of the scene that was left, and "LoadSaved" tells the main menu's continue that it may use it. A
 * scene has to be loaded before an action can be looked up.
 */
#include "engine/app/Application.h"
#include "engine/core/Scheduler.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "game/GameTypes.h"
#include "game/flow/ButtonManager.h"
#include "game/flow/ContinueButton.h"
#include "game/flow/MainMenu.h"
#include "game/flow/SaveButton.h"
#include "game/flow/SceneSwitchButtons.h"
#include "game/flow/ToMenu.h"
#include "game/flow/UrlOpener.h"
#include "tests/game/flow/FlowTestSupport.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lantern {
namespace {

// Every scene carries every menu action on one object "Flow", and a hidden "Spinner" for the
// background load, so that any action can be pressed in any scene.
bool buildFlowScene(World& w, Scene& s) {
    // Both objects are roots, so tests find them by bare name, and both belong to the scene, so a
    // load destroys them.
    GameObject* flow = w.createObject("Flow", &s, nullptr, false);
    GameObject* spinner = w.createObject("Spinner", &s, nullptr, false);
    spinner->setActive(false);
    flow->addComponent<MainMenu>();
    flow->addComponent<ContinueButton>();
    flow->addComponent<SaveButton>();
    flow->addComponent<ToMenu>();
    flow->addComponent<SceneSwitchButtons>();
    flow->addComponent<ButtonManager>()->loadingSpinner = spinner;
    return true;
}

// "Main Menu" at build index 0, then "Scene 1" to "Scene 8" at build indices 1 to 8.
void useFlowScenes(Engine& engine) {
    std::vector<SceneEntry> list{{"Main Menu", buildFlowScene}};
    for (int i = 1; i <= 8; ++i)
        list.push_back({"Scene " + std::to_string(i), buildFlowScene});
    // Nothing is built yet: buildFlowScene runs each time one of these scenes is loaded.
    engine.scenes().setSceneList(std::move(list));
}

// Looks the component up anew on each call, because a load destroys the previous scene's objects
// and a kept reference would dangle. The result is dereferenced unchecked, so a loaded scene must
// hold a T.
template <class T> T& action(Engine& engine) {
    return *engine.world().findObjectOfType<T>(true);
}

// Presses an action between frames, then runs the frame whose end carries out a requested load.
template <class T> void press(Engine& engine, void (T::*op)(), int frames = 1) {
    (action<T>(engine).*op)();
    for (int i = 0; i < frames; ++i)
        engine.frame(1.0 / 60.0);
}

class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameTypes(t.engine.types());
        useFlowScenes(t.engine);
    }

    Engine& engine() { return t.engine; }
    SettingsStore& store() { return t.store; }
    int activeScene() { return t.engine.scenes().activeBuildIndex(); }
    GameObject* flowObject() { return t.world().findByPath("Flow"); }

    test::TestEngine t;
};

// Each row starts in one scene, presses one action and checks both keys and the landing scene. For
// "LoadScene4 in 2" the store ends with SavedScene 2, the scene left and not the target 4, and
// LoadSaved 1. SaveTheGame and LoadMainMenu write only SavedScene: LoadSaved stays absent, or
// keeps the 1 it had before.
TEST_F(SceneFlowTest, SavedSceneIsTheSceneBeingLeft) {
    struct Case {
        const char* what;
        int from;
        std::optional<int> loadSavedBefore;
        // Wrapping the press in a function hides the action's class, so that actions of different
        // classes fit in one table.
        std::function<void(Engine&)> press;
        int savedScene;
        std::optional<int> loadSaved; // nullopt: still absent
        int landsIn;
    };
    const std::vector<Case> cases{
        {"SaveTheGame in 3", 3, std::nullopt, [](Engine& e) { press(e, &SaveButton::SaveTheGame); }, 3,
         std::nullopt, 3},
        {"LoadMainMenu in 5", 5, std::nullopt, [](Engine& e) { press(e, &ToMenu::LoadMainMenu); }, 5,
         std::nullopt, 0},
        {"LoadMainMenu keeps LoadSaved", 5, 1, [](Engine& e) { press(e, &ToMenu::LoadMainMenu); }, 5, 1, 0},
        {"LoadScene4 in 2", 2, std::nullopt, [](Engine& e) { press(e, &SceneSwitchButtons::LoadScene4); }, 2,
         1, 4},
        {"LoadScene2 in 1", 1, std::nullopt, [](Engine& e) { press(e, &SceneSwitchButtons::LoadScene2); }, 1,
         1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one store, so without this the LoadSaved of one row would still be there
        // in the next.
        store().deleteAll();
        if (c.loadSavedBefore)
            store().setInt("LoadSaved", *c.loadSavedBefore);
        ASSERT_TRUE(engine().scenes().loadNow(c.from));
        c.press(engine());
        // The default -100 is no build index, so a key that was never written fails the
        // comparison; 0 would pass for the main menu.
        EXPECT_EQ(store().getInt("SavedScene", -100), c.savedScene);
        EXPECT_EQ(store().hasKey("LoadSaved") ? std::optional<int>(store().getInt("LoadSaved"))
                                              : std::nullopt,
                  c.loadSaved);
        EXPECT_EQ(activeScene(), c.landsIn);
    }
}

TEST_F(SceneFlowTest, EachSceneSwitchLoadsItsNumberedScene) {
    using Op = void (SceneSwitchButtons::*)();
    const Op ops[] = {&SceneSwitchButtons::LoadScene1, &SceneSwitchButtons::LoadScene2,
                      &SceneSwitchButtons::LoadScene3, &SceneSwitchButtons::LoadScene4,
                      &SceneSwitchButtons::LoadScene5, &SceneSwitchButtons::LoadScene6,
                      &SceneSwitchButtons::LoadScene7, &SceneSwitchButtons::LoadScene8};
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        // Every round starts from index 0, which is none of the targets, so landing in n proves
        // that a load took place. For n = 3 the operation is ops[2], LoadScene3.
        ASSERT_TRUE(engine().scenes().loadNow(0));
        press(engine(), ops[n - 1]);
        EXPECT_EQ(activeScene(), n);
        EXPECT_EQ(store().getInt("SavedScene", -100), 0);
    }
}

TEST_F(SceneFlowTest, ContinueActionsDoNothingOnAnEmptyStore) {
    ASSERT_TRUE(engine().scenes().loadNow(0));
    // A Ref reads as empty once its object is destroyed. The active index would be 0 with or
    // without a reload of the menu, so only this reference can tell the two apart.
    const Ref<GameObject> menu = flowObject();
    action<ContinueButton>(engine()).ContinueGame();
    action<MainMenu>(engine()).LoadGame();
    EXPECT_FALSE(engine().scenes().loadPending());
    t.run(2);
    EXPECT_EQ(activeScene(), 0);
    EXPECT_TRUE(menu) << "the menu scene was reloaded";
    EXPECT_TRUE(store().keys().empty());
}

TEST_F(SceneFlowTest, QuitGameInTheMenuSavesTheMenuItself) {
    ASSERT_TRUE(engine().scenes().loadNow(0));
    // Quitting only raises a request, so the engine stays usable for the rest of the test. It
    // stores SavedScene 0 and LoadSaved 1, which the two continue actions below treat differently.
    action<SceneSwitchButtons>(engine()).QuitGame();
    EXPECT_TRUE(engine().app().quitRequested());
    EXPECT_EQ(store().getInt("SavedScene", -100), 0);
    EXPECT_EQ(store().getInt("LoadSaved"), 1);
    EXPECT_FALSE(engine().scenes().loadPending());

    // Continue refuses build index 0, while the main menu's own continue reloads the menu.
    action<ContinueButton>(engine()).ContinueGame();
    EXPECT_FALSE(engine().scenes().loadPending());
    const Ref<GameObject> oldMenu = flowObject();
    press(engine(), &MainMenu::LoadGame);
    EXPECT_EQ(activeScene(), 0);
    EXPECT_FALSE(oldMenu) << "the menu scene should have been loaded again";
}

// A new game started by either action leaves both keys as they were: after landing in 1 and then
// in 2, the store still says 3 and 1, and ContinueGame goes to 3.
TEST_F(SceneFlowTest, NewGameActionsLeaveTheSavedSceneForALaterContinue) {
    store().setInt("SavedScene", 3);
    store().setInt("LoadSaved", 1);

    ASSERT_TRUE(engine().scenes().loadNow(0));
    press(engine(), &MainMenu::NewGame);
    EXPECT_EQ(activeScene(), 1);

    ASSERT_TRUE(engine().scenes().loadNow(0));
    action<ButtonManager>(engine()).NewGameBtn("Scene 2");
    t.run(1);
    EXPECT_EQ(activeScene(), 2);

    EXPECT_EQ(store().getInt("SavedScene"), 3);
    EXPECT_EQ(store().getInt("LoadSaved"), 1);
    ASSERT_TRUE(engine().scenes().loadNow(0));
    press(engine(), &ContinueButton::ContinueGame);
    EXPECT_EQ(activeScene(), 3);
}

TEST_F(SceneFlowTest, BackgroundLoadShowsTheSpinnerAndLoadsAfterTheFrame) {
    ASSERT_TRUE(engine().scenes().loadNow(0));
    // Held as a Ref because the load destroys the spinner; a plain pointer could not be tested
    // afterwards.
    const Ref<GameObject> spinner = t.world().findByPath("Spinner");
    ASSERT_TRUE(spinner);
    ASSERT_FALSE(spinner->activeSelf());

    action<ButtonManager>(engine()).NewGameBtn("Scene 2");
    EXPECT_TRUE(spinner->activeSelf()) << "the spinner shows in the same step";
    EXPECT_EQ(activeScene(), 0);
    EXPECT_TRUE(engine().scenes().loadPending());

    t.run(1);
    EXPECT_EQ(activeScene(), 2);
    EXPECT_FALSE(spinner) << "the old spinner goes with its scene";
}

TEST_F(SceneFlowTest, BackgroundLoadRoutineEndsOnceTheLoadIsDone) {
    ASSERT_TRUE(engine().scenes().loadNow(0));
    // A manager that survives the load sees it complete; it has no spinner.
    GameObject* keeper = t.world().createObject("Keeper");
    // The manager must outlive the scene it starts the load from, otherwise its routine could not
    // be seen ending by itself.
    t.world().keepAcrossLoads(*keeper);
    auto* manager = keeper->addComponent<ButtonManager>();

    manager->NewGameBtn("Scene 3");
    EXPECT_EQ(engine().scheduler().pendingCount(), 1u);
    t.run(1);
    EXPECT_EQ(activeScene(), 3);
    // The first frame ends with the load itself; this second one lets the waiting routine notice
    // that it is done and finish.
    t.run(1);
    EXPECT_EQ(engine().scheduler().pendingCount(), 0u) << "the routine waits only until the load is done";

    // An unknown scene starts no load; the routine must not wait for it forever.
    manager->NewGameBtn("Scene 9");
    EXPECT_TRUE(t.log.contains("Cannot load scene 'Scene 9': it is not in the scene list."));
    EXPECT_EQ(engine().scheduler().pendingCount(), 0u);
    EXPECT_FALSE(engine().scenes().loadPending());
}

TEST_F(SceneFlowTest, ExitAndWebLinkGoThroughTheApplication) {
    ASSERT_TRUE(engine().scenes().loadNow(0));
    std::vector<std::string> opened;
    // The launcher stands in for the system's own and records what reaches it. The web address
    // arrives, while the file address is stopped earlier with one logged error.
    engine().app().setUrlLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    GameObject* link = t.world().createObject("Link");
    auto* opener = link->addComponent<UrlOpener>();
    opener->Url = "https://example.com/game";
    opener->Open();
    opener->Url = "file:///etc/passwd";
    opener->Open();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/game"});
    EXPECT_EQ(t.log.count(LogLevel::Error), 1u);

    action<ButtonManager>(engine()).ExitGameBtn();
    EXPECT_TRUE(engine().app().quitRequested());
    // Unlike QuitGame, this exit writes neither SavedScene nor LoadSaved.
    EXPECT_TRUE(store().keys().empty());
}

// The saved scene outlives the application: a second store opened on the same file is the next
// start. No action flushes the store, so plain sets must be enough.
TEST(SceneFlowRestartTest, ContinueAfterARestartReturnsToTheSavedScene) {
    // Declared before the sessions, so that it is destroyed after them and the settings file
    // outlasts each store that uses it.
    test::TempFolder folder;
    const auto file = folder.path() / "settings.db";
    {
        // The inner block ends this session, and with it its store, before the next one opens the
        // same file.
        test::FileSession first(file);
        useFlowScenes(first.engine);
        ASSERT_TRUE(first.engine.scenes().loadNow(3));
        press(first.engine, &SaveButton::SaveTheGame);
    }
    {
        test::FileSession second(file);
        useFlowScenes(second.engine);
        ASSERT_TRUE(second.engine.scenes().loadNow(0));
        // Saving alone does not mark the save for the main menu's continue.
        action<MainMenu>(second.engine).LoadGame();
        EXPECT_FALSE(second.engine.scenes().loadPending());
        press(second.engine, &ContinueButton::ContinueGame);
        EXPECT_EQ(second.engine.scenes().activeBuildIndex(), 3);
        // Leaving 3 for 5 stores SavedScene 3 again, and this time LoadSaved 1 as well, which the
        // plain save did not set.
        press(second.engine, &SceneSwitchButtons::LoadScene5);
        EXPECT_EQ(second.engine.scenes().activeBuildIndex(), 5);
    }
    test::FileSession third(file);
    useFlowScenes(third.engine);
    ASSERT_TRUE(third.engine.scenes().loadNow(0));
    // The main menu's continue now accepts the save and goes to 3, the scene that was left, not to
    // 5, where the last session ended.
    press(third.engine, &MainMenu::LoadGame);
    EXPECT_EQ(third.engine.scenes().activeBuildIndex(), 3);
}

} // namespace
} // namespace lantern
