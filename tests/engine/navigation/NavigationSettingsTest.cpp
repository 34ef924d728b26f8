/*
 * Writes small projects into a temporary folder and follows navigation settings from the JSON to
 * the baked mesh. The settings come from the project manifest or from a scene's own "navigation"
 * member, and the tests check both how they are read and when the bake happens. A project is
 * opened, applied to a TestEngine and only then are its scenes loaded. The agent radius of a bake,
 * and whether a wall was still there when it ran, are read from the corners of a path round that
 * wall. Problem positions count columns in the written text, so changing the JSON here shifts the
 * expected numbers.
 */
#include "engine/files/Project.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"

#include "engine/scene/SceneManager.h"
#include "tests/engine/files/FilesFixture.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

using test::TempFolder;
using test::texts;

// A floor with a wall ending at x = 6 (as in NavigationFixture.h), and an agent, as scene objects.
std::string level(const std::string& navigation, float x = 0.0f, bool walker = true) {
    // std::to_string writes a float as plain decimals, such as 100.000000, which is a valid JSON
    // number.
    const std::string at = std::to_string(x);
    // The navigation text goes in right before "objects", so it must be empty or end with a comma.
    // The last choice closes the Wall object in both branches: with a walker another object
    // follows, without one the list ends there.
    return R"({)" + navigation + R"("objects": [
        {"name": "Floor", "position": [)" +
           at + R"(, -0.5, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
        {"name": "Wall", "position": [)" +
           std::to_string(x - 2) + R"(, 1.5, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [16, 3, 1]}}])" +
           (walker ? R"(},
        {"name": "Walker", "position": [)" +
                         at + R"(, 0, 5], "components": [{"type": "NavMeshAgent"}]}]})"
                   : "}]}");
}

std::unique_ptr<Project> open(TempFolder& folder, const std::string& navigation,
                              std::vector<Problem>& problems) {
    folder.write("project.json", R"({"name": "X", "scenes": ["A"])" + navigation + "}");
    folder.write("scenes/A.json", R"({"objects": []})");
    return Project::open(folder.path(), problems);
}

TEST(NavigationSettings, TheManifestSetsTheProjectsSettings) {
    TempFolder folder;
    std::vector<Problem> problems;
    auto project = open(folder, R"(, "navigation": {"agentRadius": 0.3, "agentHeight": 1.8, "maxClimb": 0,
                                                   "maxSlope": 30})",
                        problems);
    ASSERT_TRUE(project);
    EXPECT_TRUE(problems.empty()) << problems.front().text;
    test::TestEngine t;
    project->apply(t.engine);
    const NavigationSettings& s = t.engine.navigation().settings();
    // Exact comparison works because the parsed value is rounded to the same float as the literal.
    EXPECT_EQ(s.agentRadius, 0.3f);
    EXPECT_EQ(s.agentHeight, 1.8f);
    // Zero is the lowest climb allowed and must be kept, not taken as unset; for agentRadius zero
    // is refused.
    EXPECT_EQ(s.maxClimb, 0.0f);
    EXPECT_EQ(s.maxSlope, 30.0f);
}

TEST(NavigationSettings, ProblemsNameTheMemberAndTheRestApplies) {
    struct Case {
        std::string navigation;
        std::vector<std::string> problems;
    };
    // A bad value is reported at the value, an unknown member at its name: stepHeight is given at
    // column 122, where its opening quote stands. 1e300 is a valid JSON number but far beyond what
    // a float can hold, so it is refused like a wrong type.
    const std::vector<Case> cases = {
        {R"([1])", {"project.json:1:46: navigation: expected an object, got array"}},
        {R"({"agentRadius": 0, "agentHeight": "tall", "maxClimb": -0.1, "maxSlope": 91, "stepHeight": 1})",
         {"project.json:1:62: navigation.agentRadius: expected a positive number, got 0",
          "project.json:1:80: navigation.agentHeight: expected a positive number, got string",
          "project.json:1:100: navigation.maxClimb: expected a number 0 or more, got -0.1",
          "project.json:1:118: navigation.maxSlope: expected a number of degrees from 0 to 90, got 91",
          "project.json:1:122: navigation.stepHeight: unknown member"}},
        {R"({"agentRadius": 1e300, "maxClimb": null})",
         {"project.json:1:62: navigation.agentRadius: expected a positive number, got 1e+300",
          "project.json:1:81: navigation.maxClimb: expected a number 0 or more, got null"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.navigation);
        TempFolder folder;
        std::vector<Problem> problems;
        auto project = open(folder, R"(, "navigation": )" + c.navigation, problems);
        // Problems in the navigation member do not stop the project from opening.
        ASSERT_TRUE(project);
        EXPECT_EQ(texts(problems), c.problems);
    }

    // What is good applies: here agentHeight; the bad members keep their defaults.
    TempFolder folder;
    std::vector<Problem> problems;
    auto project = open(folder, R"(, "navigation": {"agentRadius": -2, "agentHeight": 1.5})", problems);
    ASSERT_TRUE(project);
    test::TestEngine t;
    project->apply(t.engine);
    EXPECT_EQ(t.engine.navigation().settings().agentRadius, 0.5f);
    EXPECT_EQ(t.engine.navigation().settings().agentHeight, 1.5f);
}

TEST(NavigationSettings, EachLoadedSceneIsBakedWithItsOwnSettingsOrTheProjects) {
    TempFolder folder;
    folder.write("project.json", R"({"name": "X", "scenes": ["Wide", "Plain", "Bad"],
                                     "navigation": {"agentRadius": 0.5}})");
    folder.write("scenes/Wide.json", level(R"("navigation": {"agentRadius": 1.2},)"));
    folder.write("scenes/Plain.json", level("", 100.0f)); // elsewhere: the old mesh does not reach it
    folder.write("scenes/Bad.json", level(R"("navigation": {"agentRadius": "wide"},)"));
    auto project = test::openCleanly(folder.path());
    ASSERT_TRUE(project);
    test::TestEngine t;
    project->apply(t.engine);
    Navigation& nav = t.engine.navigation();
    bool bakedForListeners = false;
    // Notes whether the mesh was there when the listeners were called: a scene must be baked
    // before they are told of it, so that they can ask for paths.
    t.engine.scenes().sceneLoaded().addListener([&](Scene&) { bakedForListeners = nav.hasMesh(); });

    // How far past the wall's end the way round it goes tells the agent radius of the bake.
    auto meshStartPastTheWall = [&](float x) {
        // Returns how far the outermost corner lies past the wall's end, which is at x + 6. A
        // corner at 106.6 in the level moved to 100 gives 0.6. Without a path the result stays -1,
        // which fails each check made on it.
        float most = -1.0f;
        for (const Vec3& c : nav.findPath(Vec3(x, 0, -5), Vec3(x, 0, 5)).corners)
            most = std::max(most, c.x - (x + 6.0f));
        return most;
    };
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    EXPECT_TRUE(bakedForListeners);
    EXPECT_GT(meshStartPastTheWall(0.0f), 1.1f); // 1.2, rounded out to whole cells

    // Reset so that the next load has to set it again by itself.
    bakedForListeners = false;
    t.engine.scenes().loadScene("Plain");
    // Unlike loadNow(), loadScene() needs frames to run before the new scene is there.
    t.run(2);
    EXPECT_TRUE(bakedForListeners);
    EXPECT_NEAR(meshStartPastTheWall(100.0f), 0.6f, 0.2f);
    GameObject* walker = t.engine.world().find("Walker");
    ASSERT_TRUE(walker);
    // The walker stands where the scene put it and nothing was warned, so it was placed on the new
    // mesh and not looked for on the one before.
    EXPECT_NEAR(walker->transform().position().x, 100.0f, 0.01f);
    EXPECT_TRUE(t.log.texts(LogLevel::Warning).empty()) << t.log.texts(LogLevel::Warning).front();

    t.engine.scenes().loadScene("Bad");
    t.run(1);
    EXPECT_EQ(t.log.texts(LogLevel::Error),
              std::vector<std::string>{"scenes/Bad.json:1:32: navigation.agentRadius: "
                                       "expected a positive number, got string"});
    // A radius of 0.5 puts the corner about 0.6 past the end after rounding to cells, well below
    // the 1.2 and more of the wide scene.
    EXPECT_NEAR(meshStartPastTheWall(0.0f), 0.6f, 0.2f); // the defaults stand in
}

TEST(NavigationSettings, ASceneWhereNothingWalksIsBakedWhenTheMeshIsFirstNeeded) {
    TempFolder folder;
    folder.write("project.json", R"({"name": "X", "scenes": ["Open", "Declared", "Posts"]})");
    folder.write("scenes/Open.json", level("", 0.0f, false));
    folder.write("scenes/Declared.json", level(R"("navigation": {"agentRadius": 0.5},)", 0.0f, false));
    // Posts too thin for an agent to stand on: no ground.
    folder.write("scenes/Posts.json", R"({"objects": [{"name": "Post", "position": [0, 1, 0],
        "components": [{"type": "BoxCollider", "fields": {"size": [0.2, 2, 0.2]}}]}]})");
    auto project = test::openCleanly(folder.path());
    ASSERT_TRUE(project);
    test::TestEngine t;
    project->apply(t.engine);
    Navigation& nav = t.engine.navigation();
    // Two corners are just the start and the end, a straight way; more mean that the path bends
    // round the wall.
    auto pathCorners = [&] { return nav.findPath(Vec3(0, 0, -5), Vec3(0, 0, 5)).corners.size(); };
    // Taking the wall away after loading shows when the bake ran: a mesh baked earlier still goes
    // round it, one baked later does not.
    auto dropWall = [&] { t.engine.world().find("Wall")->getComponent<BoxCollider>()->setEnabled(false); };

    // Baked at the first query, after the wall went: the way is straight.
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    dropWall();
    EXPECT_EQ(pathCorners(), 2u);

    // A scene that declares its navigation is baked as it loads: the way goes round the wall.
    t.engine.scenes().loadScene("Declared");
    t.run(1);
    dropWall();
    // The wall has gone by now, yet the path still bends: the mesh dates from the load, and
    // disabling a collider does not bake it again.
    EXPECT_GT(pathCorners(), 2u);

    // Nothing walks here, so nothing is said of its ground, until an agent comes.
    t.engine.scenes().loadScene("Posts");
    t.run(2);
    EXPECT_TRUE(t.log.texts(LogLevel::Warning).empty()) << t.log.texts(LogLevel::Warning).front();
    GameObject* walker = t.engine.world().createObject("Walker");
    // Placed before the component is added, so the agent starts at (3, 0, 0) and its warning names
    // that point.
    walker->transform().setPosition(Vec3(3, 0, 0));
    walker->addComponent<NavMeshAgent>();
    t.run(1);
    const std::vector<std::string> warnings = t.log.texts(LogLevel::Warning);
    // Fatal, because the lines below index the list. The agent's arrival sets off the bake, whose
    // failure is reported first; only then is the agent found to be off the mesh.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0],
              "Navigation: the static geometry has no ground for agents of radius 0.5 and height 2 "
              "(steps up to 0.4, slopes up to 45 degrees); there is no navigation mesh.");
    EXPECT_EQ(warnings[1], "NavMeshAgent on 'Walker': position (3, 0, 0) is not on the navigation mesh; it "
                           "stays where it is.");
}

} // namespace
} // namespace lantern
