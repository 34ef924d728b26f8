/*
 * Follows the "physics" member of a project manifest from JSON text to the running engine. Each
 * test writes a manifest into a temporary folder, opens it as a project, which collects problems
 * with file, line and column, and in most cases applies the project to a test engine and reads the
 * settings back. A faulty physics member is reported but does not keep the project from opening.
 */
#include "engine/files/Project.h"
#include "engine/physics/PhysicsWorld.h"

#include "tests/engine/files/FilesFixture.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

using test::TempFolder;
using test::texts;

// Also writes an empty scene A, because the manifests in these tests all list that scene. Problems
// found while opening end up in the caller's list.
std::unique_ptr<Project> openManifest(TempFolder& folder, const std::string& manifest,
                                      std::vector<Problem>& problems) {
    folder.write("F/project.json", manifest);
    folder.write("F/scenes/A.json", R"({"objects": []})");
    return Project::open(folder.path() / "F", problems);
}

TEST(PhysicsManifest, ReadsAndAppliesTheSettings) {
    TempFolder folder;
    std::vector<Problem> problems;
    // The pairs use names from "layers", which comes later in the text, so the lookup must not
    // depend on the order of members. "Water" and "Default" are not defined here and still
    // resolve, to layers 4 and 0.
    auto project = openManifest(folder, R"({"name": "X", "scenes": ["A"],
        "physics": {"gravity": [0, -20, 1.5], "queriesHitTriggers": false,
                    "ignoreLayerCollisions": [["Player", "Props"], ["Props", "Props"], ["Water", "Default"]]},
        "layers": {"8": "Player", "9": "Props"}})",
                                problems);
    ASSERT_TRUE(project);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front().text;

    test::TestEngine t;
    project->apply(t.engine);
    const PhysicsSettings& s = t.engine.physics().settings();
    EXPECT_EQ(s.gravity, Vec3(0, -20, 1.5f));
    EXPECT_FALSE(s.queriesHitTriggers);
    EXPECT_FALSE(s.layersCollide(8, 9));
    EXPECT_FALSE(s.layersCollide(9, 8));
    EXPECT_FALSE(s.layersCollide(9, 9));
    EXPECT_FALSE(s.layersCollide(4, 0));
    // Pairs that were not listed keep colliding, even when one of their layers appears in the
    // list.
    EXPECT_TRUE(s.layersCollide(8, 8));
    EXPECT_TRUE(s.layersCollide(0, 9));
}

TEST(PhysicsManifest, WithoutTheMemberTheDefaultsStay) {
    TempFolder folder;
    std::vector<Problem> problems;
    auto project = openManifest(folder, R"({"name": "X", "scenes": ["A"]})", problems);
    ASSERT_TRUE(project);
    test::TestEngine t;
    project->apply(t.engine);
    EXPECT_EQ(t.engine.physics().settings().gravity, Vec3(0, -9.81f, 0));
    EXPECT_TRUE(t.engine.physics().settings().queriesHitTriggers);
    EXPECT_TRUE(t.engine.physics().settings().layersCollide(3, 7));
}

TEST(PhysicsManifest, ProblemsNameTheMemberAndTheRestApplies) {
    // Pairs the JSON text put in as the member's value with the complete problem list expected for
    // it, in order.
    struct Case {
        std::string physics;
        std::vector<std::string> problems;
    };
    // A bad value is reported at its own position, an unknown member at its name: the value 1 of
    // queriesHitTriggers is at column 98, the name "drag" at 101. The number 1e300 is valid JSON
    // but beyond the range of a float, so it counts as not finite.
    const std::vector<Case> cases = {
        {R"([1])", {"project.json:2:52: physics: expected an object, got array"}},
        {R"({"gravity": [0, -9.81], "queriesHitTriggers": 1, "drag": 2})",
         {"project.json:2:64: physics.gravity: expected a list of 3 numbers [x, y, z], got a list of 2",
          "project.json:2:98: physics.queriesHitTriggers: expected true or false, got integer",
          "project.json:2:101: physics.drag: unknown member"}},
        {R"({"gravity": [0, "down", 1e300]})",
         {"project.json:2:68: physics.gravity[1]: expected a finite number, got string",
          "project.json:2:76: physics.gravity[2]: expected a finite number, got 1e+300"}},
        {R"({"gravity": {"y": -9.81}})",
         {"project.json:2:64: physics.gravity: expected a list of 3 numbers [x, y, z], got object"}},
        {R"({"ignoreLayerCollisions": {"Player": "Props"}})",
         {"project.json:2:78: physics.ignoreLayerCollisions: expected a list of [layer, layer] pairs, got "
          "object"}},
        {R"({"ignoreLayerCollisions": [["Player"], "Props", [3, ""], ["Nope", "Player"], ["Props", "Player"]]})",
         {"project.json:2:79: physics.ignoreLayerCollisions[0]: expected a pair of layer names, got a list "
          "of 1",
          "project.json:2:91: physics.ignoreLayerCollisions[1]: expected a pair of layer names, got string",
          "project.json:2:101: physics.ignoreLayerCollisions[2][0]: expected a layer name, got integer",
          "project.json:2:104: physics.ignoreLayerCollisions[2][1]: expected a layer name, got an empty "
          "string",
          "project.json:2:110: physics.ignoreLayerCollisions[3][0]: layer 'Nope' is not defined by the "
          "project"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.physics);
        TempFolder folder;
        std::vector<Problem> problems;
        // The line break and indentation inside this raw string are part of the expected
        // positions. On its second line, 40 spaces and 11 characters of "physics": with its space
        // put the value at column 52. Reindenting the string shifts the columns in all the cases
        // above.
        auto project = openManifest(folder,
                                    R"({"name": "X", "scenes": ["A"], "layers": {"8": "Player", "9": "Props"},
                                        "physics": )" +
                                        c.physics + "}",
                                    problems);
        ASSERT_TRUE(project);
        EXPECT_EQ(texts(problems), c.problems);
        // These are errors, not warnings, although the project opened.
        for (const auto& p : problems)
            EXPECT_EQ(p.severity, Problem::Severity::Error);
    }

    // What is good applies: here the one pair of known layers, and the default gravity.
    TempFolder folder;
    std::vector<Problem> problems;
    auto project = openManifest(folder,
                                R"({"name": "X", "scenes": ["A"], "layers": {"8": "Player", "9": "Props"},
        "physics": {"gravity": [0, "down", 0], "ignoreLayerCollisions": [["Nope", "Player"], ["Props", "Player"]]}})",
                                problems);
    ASSERT_TRUE(project);
    test::TestEngine t;
    project->apply(t.engine);
    // One bad component rejects the whole vector: the two good zeros are not taken over, and
    // gravity stays at its default. The layer list is judged pair by pair instead, so the unknown
    // "Nope" costs only its own pair.
    EXPECT_EQ(t.engine.physics().settings().gravity, Vec3(0, -9.81f, 0));
    EXPECT_FALSE(t.engine.physics().settings().layersCollide(8, 9));
    EXPECT_TRUE(t.engine.physics().settings().layersCollide(8, 0));
}

} // namespace
} // namespace lantern
