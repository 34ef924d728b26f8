/*
 * Checks how a project folder is opened, applied and read. Project::open() parses project.json and
 * collects problems with their positions; a manifest that is missing, malformed or not an object
 * yields no project, while lesser faults leave one that still works. apply() hands tags, layers,
 * input, assets and scenes to an engine, which reads a scene's file at each load. Scenes, assets
 * and resources share one rule: a path may not lead out of its folder, neither by its text nor
 * through a link. checkScenes() examines the scene files without the caller loading them.
 */
#include "engine/files/Project.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

#include "engine/app/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TagsAndLayers.h"
#include "tests/engine/assets/AssetFixtures.h"
#include "tests/engine/files/FilesFixture.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace lantern {
namespace {

using test::TempFolder;
using test::texts;

// A scene is either a bare name, so that Main Menu is read from scenes/Main Menu.json, or an
// object with its own file path. The order of the list gives the build index: Main Menu is 0 and
// Level is 1. Kick is added to the default buttons and does not replace them.
const char* kManifest = R"({
  "name": "Lantern Demo",
  "scenes": ["Main Menu", {"name": "Level", "file": "scenes/levels/one.json"}],
  "tags": ["Interact", "Door"],
  "layers": {"8": "SettingsManager", "9": "Props"},
  "fixedTimestep": 0.01,
  "input": { "buttons": { "Kick": ["K"] } },
  "assets": { "textures": {"crosshair": {"width": 64, "height": 32}},
              "sprites": {"battery": {"width": 16, "height": 16}},
              "clips": {"pickup": {"length": 0.8}} },
  "settings": { "adUnit": "demo-unit", "volume": 0.5 }
})";

// The name, scene names and settings are read from the project object itself; everything else is
// checked on an engine after apply().
TEST(ProjectManifest, ReadsAndAppliesEveryMember) {
    TempFolder folder;
    folder.write("project.json", kManifest);
    // Door and Props are defined by the manifest alone, so the object gets its tag and layer 9
    // only if apply() ran before the load.
    folder.write("scenes/Main Menu.json",
                 R"({"objects": [{"name": "Menu", "tag": "Door", "layer": "Props"}]})");
    folder.write("scenes/levels/one.json", R"({"objects": [{"name": "Level root"}]})");
    std::vector<Problem> problems;
    auto project = Project::open(folder.path(), problems);
    ASSERT_TRUE(project);
    EXPECT_TRUE(problems.empty()) << problems.front().text;
    EXPECT_EQ(project->name(), "Lantern Demo");
    EXPECT_EQ(project->sceneNames(), (std::vector<std::string>{"Main Menu", "Level"}));
    EXPECT_EQ(project->setting("adUnit").asString(), "demo-unit");
    EXPECT_DOUBLE_EQ(project->setting("volume").asNumber(), 0.5);
    EXPECT_TRUE(project->setting("missing").isNull());

    test::TestEngine t;
    project->apply(t.engine);
    EXPECT_TRUE(t.engine.tags().tagId("Interact"));
    EXPECT_TRUE(t.engine.tags().tagId("Door"));
    EXPECT_EQ(t.engine.tags().layer("SettingsManager"), 8);
    EXPECT_EQ(t.engine.tags().layer("Props"), 9);
    EXPECT_FLOAT_EQ(t.engine.time().fixedDeltaTime(), 0.01f);
    t.engine.input().pressKey(Key::K);
    t.run(1); // input settings take effect with the next frame
    EXPECT_TRUE(t.engine.input().getButton("Kick"));
    EXPECT_TRUE(t.engine.input().hasButton("Jump")) << "the defaults stay";
    const AssetInfo* crosshair = t.engine.assets().find(AssetKind::Texture, "crosshair");
    ASSERT_TRUE(crosshair);
    EXPECT_EQ(crosshair->width, 64);
    EXPECT_EQ(crosshair->height, 32);
    ASSERT_TRUE(t.engine.assets().find(AssetKind::Sprite, "battery"));
    ASSERT_TRUE(t.engine.assets().find(AssetKind::Clip, "pickup"));
    EXPECT_FLOAT_EQ(t.engine.assets().find(AssetKind::Clip, "pickup")->length, 0.8f);

    ASSERT_EQ(t.engine.scenes().sceneCount(), 2);
    EXPECT_EQ(t.engine.scenes().sceneName(1), "Level");
    // loadNow() has built the world by the time it returns, whereas loadScene() below is given a
    // frame to run before its result is checked.
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    GameObject* menu = t.engine.world().find("Menu");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->tag(), "Door");
    EXPECT_EQ(menu->layer(), 9);
    ASSERT_TRUE(t.engine.scenes().loadScene("Level"));
    t.run(1);
    EXPECT_FALSE(t.engine.world().find("Menu"));
    EXPECT_TRUE(t.engine.world().find("Level root"));
    EXPECT_EQ(t.engine.scenes().activeBuildIndex(), 1);
    EXPECT_EQ(t.log.count(LogLevel::Error), 0u);
}

TEST(ProjectManifest, ProblemsNameTheMember) {
    struct Case {
        std::string manifest;
        std::vector<std::string> problems;
    };
    const std::string scenes = R"("scenes": ["A"])";
    // Problems are listed in report order, which is not always file order: for texture b the
    // unknown depth in column 109 comes before the missing width, marked at b's object in column
    // 95. Layer names must differ from the built-in ones too, so 10 cannot take UI, which layer 5
    // holds, while layer 8 is accepted and not mentioned. Scene paths are judged as text first:
    // the name ../../x becomes scenes/../../x.json and is refused for its '..', not reported as
    // missing.
    const std::vector<Case> cases = {
        {R"({"name": "X", "scenes": ["A"], "layers": {"40": "Far", "x": "Bad", "9": 3, "5": "Mine", "10": "UI", "8": "Ok"}})",
         {"project.json:1:43: layers.40: layer index out of range 0..31",
          "project.json:1:56: layers.x: expected a layer index 0..31 as the key",
          "project.json:1:73: layers.9: expected a non-empty layer name, got integer",
          "project.json:1:81: layers.5: layer 5 is built in as 'UI' and cannot be renamed",
          "project.json:1:95: layers.10: layer name 'UI' is already layer 5"}},
        {R"({"name": "X", "scenes": ["A", "Scene 9", "A"]})",
         {"project.json:1:31: scenes[1]: scene file 'scenes/Scene 9.json' not found",
          "project.json:1:42: scenes[2]: scene name 'A' is listed twice; loading it by name reaches the "
          "first"}},
        {R"({"name": "X", "scenes": ["A", {"name": "B", "file": "../outside.json"}, {"name": "C", "file": "/etc/passwd"},
                                     {"name": "../../x"}, {"name": "D", "file": "scenes\\d.json"}, 5, {"file": "a.json"}]})",
         {"project.json:1:53: scenes[1]: scene file '../outside.json' is refused: the path must not hold a "
          "'..' "
          "component",
          "project.json:1:95: scenes[2]: scene file '/etc/passwd' is refused: the path must be relative to "
          "the "
          "project folder",
          "project.json:2:38: scenes[3]: scene file 'scenes/../../x.json' is refused: the path must not hold "
          "a "
          "'..' component",
          "project.json:2:81: scenes[4]: scene file 'scenes\\d.json' is refused: the path holds a '\\'; use "
          "'/' "
          "between folders",
          "project.json:2:100: scenes[5]: expected a scene name or {\"name\": ..., \"file\": ...}, got "
          "integer; "
          "the scene starts empty",
          "project.json:2:103: scenes[6]: expected a scene name or {\"name\": ..., \"file\": ...}, got no "
          "\"name\"; the scene "
          "starts empty"}},
        {R"({"name": "X", "scenes": []})",
         {"project.json:1:25: scenes: the list is empty; the project needs at least one scene"}},
        {R"({"name": "X"})", {"project.json:1:1: scenes: missing; the project needs at least one scene"}},
        {R"({"scenes": ["A"], "name": 3})",
         {"project.json:1:27: name: expected a non-empty string, got integer; using the folder name '" +
          std::string("F") + "'"}},
        {R"({"name": "X", "scenes": ["A"], "tags": ["Door", 4, "Door", ""], "fixedTimestep": 0})",
         {"project.json:1:49: tags[1]: expected a non-empty string, got integer",
          "project.json:1:52: tags[2]: tag 'Door' is listed twice",
          "project.json:1:60: tags[3]: expected a non-empty string, got string",
          "project.json:1:82: fixedTimestep: expected seconds in 0.001..1, got 0"}},
        {R"({"name": "X", "scenes": ["A"], "input": {"buttons": {"Fire3": ["LeftShfit"]}}, "settings": [], "colour": 1})",
         {"project.json:1:64: input.buttons.Fire3: unknown key 'LeftShfit'; did you mean 'LeftShift'?",
          "project.json:1:92: settings: expected an object, got array",
          "project.json:1:96: colour: unknown member"}},
        {R"({"name": "X", "scenes": ["A"], "assets": {"textures": {"a": {"width": 0, "height": 2.5}, "b": {"height": 4, "depth": 1}},
             "clips": {"c": {"length": -1}}, "models": {}}})",
         {"project.json:1:71: assets.textures.a.width: expected a size in pixels 1..65536, got 0",
          "project.json:1:84: assets.textures.a.height: expected a size in pixels 1..65536, got 2.5",
          "project.json:1:109: assets.textures.b.depth: unknown member (the members are file, width and "
          "height)",
          "project.json:1:95: assets.textures.b.width: missing",
          "project.json:2:40: assets.clips.c.length: expected seconds >= 0, got -1",
          "project.json:2:46: assets.models: unknown member (the kinds are textures, sprites, meshes, clips "
          "and "
          "fonts)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.manifest);
        TempFolder parent;
        // The project sits in a subfolder named F so that the fallback project name in the
        // expected message is known in advance.
        const auto root = parent.path() / "F";
        parent.write("F/project.json", c.manifest);
        // Scene A exists in every case; without it, each manifest that names A would add a
        // not-found problem to its list.
        parent.write("F/scenes/A.json", R"({"objects": []})");
        std::vector<Problem> problems;
        auto project = Project::open(root, problems);
        ASSERT_TRUE(project);
        EXPECT_EQ(texts(problems), c.problems);
    }
}

// Names are checked against a set of those seen: a list of 200,000 entries opens at once (a scan
// of every earlier entry took over a minute). The files are refused, so nothing is looked up.
TEST(ProjectManifest, EveryRepeatInALongSceneListIsReported) {
    constexpr int kEntries = 200'000;
    std::string list;
    // The modulus makes exactly one repeat: i ends at 199,999, and 199,999 % 199,999 is 0, so the
    // last entry is named S0 like the first. The leading slash in the file path gets every entry
    // refused.
    for (int i = 0; i < kEntries; ++i)
        list += fmt::format(R"({}{{"name": "S{}", "file": "/s.json"}})", i ? ", " : "", i % 199'999);
    TempFolder folder;
    folder.write("project.json", R"({"name": "X", "scenes": [)" + list + "]}");
    std::vector<Problem> problems;
    ASSERT_TRUE(Project::open(folder.path(), problems));
    std::vector<std::string> repeats;
    for (const std::string& text : texts(problems))
        if (text.find("listed twice") != std::string::npos)
            repeats.push_back(text);
    // The column is that of the repeated name. Before the last entry stand 25 characters of
    // opening text, 199,999 entries of 32 characters plus their digits (6,399,968 + 1,088,884) and
    // 399,998 characters of separators. The entry therefore starts in column 7,888,876, and its
    // name 9 further on.
    EXPECT_EQ(repeats, std::vector<std::string>{
                           "project.json:1:7888885: scenes[199999]: scene name 'S0' is listed twice; "
                           "loading it by name reaches the first"});
    EXPECT_EQ(problems.size(), kEntries + 1u) << "and each refused file";
}

// Three ways to get no project: text that is not valid JSON, JSON whose top level is not an
// object, and a folder without project.json. Each time a single problem explains the null result.
TEST(ProjectManifest, UnusableManifestGivesNoProject) {
    struct Case {
        const char* text; // nullptr: no manifest at all
        std::string problem;
    };
    const Case cases[] = {
        {"{\n  \"name\": \"X\",\n  \"scenes\" [\"A\"]\n}",
         "project.json:3:12: syntax error while parsing object separator - unexpected '['; expected ':'"},
        {"[1]", "project.json:1:1: expected an object, got array"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        folder.write("project.json", c.text);
        std::vector<Problem> problems;
        EXPECT_FALSE(Project::open(folder.path(), problems));
        EXPECT_EQ(texts(problems), std::vector<std::string>{c.problem});
    }
    TempFolder empty;
    std::vector<Problem> problems;
    EXPECT_FALSE(Project::open(empty.path(), problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems[0].text.starts_with("project.json: cannot read '")) << problems[0].text;
}

// Out and Later cannot be read but hold their places in the list; if they were dropped, Ok would
// move from build index 2 to 0.
TEST(ProjectManifest, ScenesThatCannotBeReadStartEmptyAndKeepTheirIndex) {
    TempFolder folder;
    folder.write("project.json",
                 R"({"name": "X", "scenes": [{"name": "Out", "file": "../x.json"}, "Later", "Ok"]})");
    folder.write("scenes/Ok.json", R"({"objects": [{"name": "Here"}]})");
    std::vector<Problem> problems;
    auto project = Project::open(folder.path(), problems);
    ASSERT_TRUE(project);
    EXPECT_EQ(problems.size(), 2u);

    test::TestEngine t;
    project->apply(t.engine);
    EXPECT_EQ(t.engine.scenes().buildIndexOf("Ok"), 2);
    // loadNow() succeeds even for a refused file: the scene starts empty, and the log gives the
    // problem with its place in the manifest, then a line naming the scene.
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    EXPECT_EQ(
        t.log.texts(LogLevel::Error),
        (std::vector<std::string>{"project.json:1:50: scenes[0]: scene file '../x.json' is refused: the "
                                  "path must not hold a '..' component",
                                  "Scene 'Out' could not be read; it starts empty."}));
    // Cleared so that the next comparison sees the lines of the next load alone.
    t.log.clear();
    ASSERT_TRUE(t.engine.scenes().loadNow(1));
    EXPECT_EQ(
        t.log.texts(LogLevel::Error),
        (std::vector<std::string>{"project.json:1:64: scenes[1]: scene file 'scenes/Later.json' not found",
                                  "Scene 'Later' could not be read; it starts empty."}));
    // A file written after the project was opened is found at the next load.
    folder.write("scenes/Later.json", R"({"objects": [{"name": "Late"}]})");
    t.log.clear();
    // The same index failed a moment ago. The file is looked for anew at each load, so the earlier
    // result does not stick.
    ASSERT_TRUE(t.engine.scenes().loadNow(1));
    EXPECT_TRUE(t.engine.world().find("Late"));
    EXPECT_EQ(t.log.count(LogLevel::Error), 0u);
}

// As text, scenes/A.json breaks no rule, so this refusal depends on resolving the link. The target
// holds a valid scene, which rules out its content as the cause.
TEST(ProjectManifest, SceneFileLinkedOutsideTheFolderIsRefused) {
    TempFolder folder;
    folder.write("project/project.json", R"({"name": "X", "scenes": ["A"]})");
    folder.write("elsewhere.json", R"({"objects": []})");
    // create_symlink() does not make parent folders, and no file written above has made scenes/.
    std::filesystem::create_directories(folder.path() / "project" / "scenes");
    std::filesystem::create_symlink(folder.path() / "elsewhere.json",
                                    folder.path() / "project" / "scenes" / "A.json");
    std::vector<Problem> problems;
    ASSERT_TRUE(Project::open(folder.path() / "project", problems));
    EXPECT_EQ(texts(problems), std::vector<std::string>{
                                   "project.json:1:26: scenes[0]: scene file 'scenes/A.json' is refused: it "
                                   "resolves outside the project folder"});
}

// The file is checked as it is opened at every load, not only when the project opens: a scene
// swapped for a link out of the project during a run is refused at its next load.
TEST(ProjectManifest, SceneFileLinkedOutsideDuringTheRunIsRefusedAtItsNextLoad) {
    TempFolder folder;
    folder.write("project/project.json", R"({"name": "X", "scenes": ["A"]})");
    const auto scene = folder.write("project/scenes/A.json", R"({"objects": [{"name": "Inside"}]})");
    folder.write("elsewhere.json", R"({"objects": [{"name": "Outside"}]})");
    auto project = test::openCleanly(folder.path() / "project");
    ASSERT_TRUE(project);
    test::TestEngine t;
    project->apply(t.engine);
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    EXPECT_TRUE(t.engine.world().find("Inside"));

    // The file has to go first: create_symlink() fails if something already exists at that path.
    std::filesystem::remove(scene);
    std::filesystem::create_symlink(folder.path() / "elsewhere.json", scene);
    // The load itself succeeds, as for other unreadable scenes, but the world gets none of the
    // linked file's objects.
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    EXPECT_FALSE(t.engine.world().find("Outside"));
    EXPECT_EQ(
        t.log.texts(LogLevel::Error),
        (std::vector<std::string>{"project.json:1:26: scenes[0]: scene file 'scenes/A.json' is refused: it "
                                  "resolves outside the project folder",
                                  "Scene 'A' could not be read; it starts empty."}));
}

// A resources/ folder that is itself a link out of the project is refused as a scene file would
// be: said when the project opens, and nothing is read through it.
TEST(ProjectResources, AFolderLinkedOutOfTheProjectIsRefused) {
    TempFolder folder;
    folder.write("project/project.json", R"({"name": "X", "scenes": ["A"]})");
    folder.write("project/scenes/A.json", R"({"objects": []})");
    // The file behind the link exists, so the empty results below come from the refusal and not
    // from a missing file.
    folder.write("away/Languages/en.txt", "title=Elsewhere");
    std::filesystem::create_symlink(folder.path() / "away", folder.path() / "project" / "resources");
    std::vector<Problem> problems;
    auto project = Project::open(folder.path() / "project", problems);
    ASSERT_TRUE(project);
    EXPECT_EQ(texts(problems),
              std::vector<std::string>{"resources: the folder is refused: it resolves outside the project "
                                       "folder; no resource is read from it"});
    EXPECT_FALSE(project->readResource("Languages/en"));

    test::TestEngine t;
    project->apply(t.engine);
    // The engine's resources refuse it as well, and log an error that spells out the file, with
    // resources/ in front of the name and .txt behind it.
    EXPECT_FALSE(t.engine.resources().load("Languages/en"));
    EXPECT_EQ(t.log.texts(LogLevel::Error),
              std::vector<std::string>{"resources/Languages/en.txt: the file is refused: it resolves outside "
                                       "the project folder"});
}

// The same rule for the assets/ folder: linked out of the project, each asset of it is refused
// (with its stand-in), and the project still opens.
TEST(ProjectAssets, AFolderLinkedOutOfTheProjectIsRefused) {
    TempFolder folder;
    // The plain string is the short form of a texture entry: it is taken as the file, relative to
    // assets/, which is why the problem names the member stone.file.
    folder.write(
        "project/project.json",
        R"({"name": "X", "scenes": ["A"], "assets": {"textures": {"stone": "textures/corners.png"}}})");
    folder.write("project/scenes/A.json", R"({"objects": []})");
    test::copyFixtures(folder.path() / "away", {"textures/corners.png"});
    std::filesystem::create_symlink(folder.path() / "away" / "assets", folder.path() / "project" / "assets");
    std::vector<Problem> problems;
    ASSERT_TRUE(Project::open(folder.path() / "project", problems));
    EXPECT_EQ(texts(problems), std::vector<std::string>{"project.json:1:65: assets.textures.stone.file: file "
                                                        "'assets/textures/corners.png' is refused: it "
                                                        "resolves outside the project folder"});
}

TEST(ProjectResources, ReadsBytesAndRefusesPathsLeavingTheFolder) {
    TempFolder folder;
    folder.write("project.json", R"({"name": "X", "scenes": ["A"]})");
    folder.write("scenes/A.json", R"({})");
    // A carriage return, a zero byte and 0xff: content that would be changed or cut short if it
    // were handled as a C string or had its line ends converted. The zero is added as a char,
    // since appending a string literal stops at the first zero.
    std::string bytes = "title=Lantern\r\nquit=Quit";
    bytes += '\0';
    bytes += "x\xff";
    folder.write("resources/Languages/en.txt", bytes);
    // These two files give the refused paths something to reach: ../x would find x.txt, and
    // Languages/../../secret would find secret.txt, if the paths were followed.
    folder.write("secret.txt", "outside");
    folder.write("x.txt", "outside");
    // This link leads back to the project folder, so up/secret stays inside the project and is
    // refused all the same: resources are confined to resources/ itself.
    std::filesystem::create_symlink(folder.path(), folder.path() / "resources" / "up");
    std::filesystem::create_symlink(folder.path() / "secret.txt", folder.path() / "resources" / "link.txt");
    std::vector<Problem> problems;
    auto project = Project::open(folder.path(), problems);
    ASSERT_TRUE(project);

    EXPECT_EQ(project->readResource("Languages/en"), bytes);
    EXPECT_EQ(project->readResource("Languages/./en"), project->readResource("Languages/en"));
    // The length 13 keeps the zero byte behind the 12 characters of Languages/en; without it the
    // string would end before the zero and name a readable file. Languages is a folder and
    // Languages/fr does not exist, and both give the same empty result as a path that leaves the
    // folder.
    const std::string refused[] = {"../x",
                                   "/etc/passwd",
                                   "a/../../x",
                                   "Languages/../../secret",
                                   "..",
                                   "",
                                   "Languages\\en",
                                   std::string("Languages/en\0", 13),
                                   "up/secret",
                                   "link",
                                   "Languages/fr",
                                   "Languages"};
    for (const auto& path : refused)
        EXPECT_FALSE(project->readResource(path)) << path;
}

// Opening reports the absent file but none of the faults inside the others. Those wait for
// checkScenes(), which in turn does not repeat the absent one.
TEST(ProjectCheck, ReportsEveryProblemOfEveryScene) {
    TempFolder folder;
    folder.write("project.json", R"({"name": "X", "scenes": ["Broken", "Typed", "Fine", "Missing"]})");
    folder.write("scenes/Broken.json", "{\"objects\": [\n  {\"name\": \"A\"\n]}");
    folder.write("scenes/Typed.json",
                 R"({"objects": [{"name": "B", "tag": "Nope", "components": [{"type": "Custom"}]}],
        "templates": [{"name": "T", "components": [{"type": "Button", "fields": {"onClick": [
            {"target": {"ref": "Lid"}, "component": "Button", "operation": "Click"}]}}]}]})");
    folder.write("scenes/Fine.json", R"({"objects": [{"name": "C", "components": [{"type": "Button"}]}]})");
    std::vector<Problem> problems;
    auto project = Project::open(folder.path(), problems);
    ASSERT_TRUE(project);
    EXPECT_EQ(
        texts(problems),
        std::vector<std::string>{"project.json:1:53: scenes[3]: scene file 'scenes/Missing.json' not found"});

    // These problems do not depend on which component types are registered, so both runs below
    // share them. They follow the scene order of the manifest.
    const std::vector<std::string> common = {
        "scenes/Broken.json:3:1: syntax error while parsing object - unexpected ']'; expected '}'",
        "scenes/Typed.json:1:35: B: tag: tag 'Nope' is not defined by the project (one of: Untagged, "
        "MainCamera, "
        "Player); the object keeps 'Untagged'",
    };
    auto expected = common;
    // Added in the order of the report: the scene's objects come before its templates.
    expected.push_back("scenes/Typed.json:1:67: B: components[0]: unknown component type 'Custom'");
    expected.push_back("scenes/Typed.json:3:24: template T: Button.onClick[0]: dangling reference 'Lid'");
    EXPECT_EQ(texts(project->checkScenes()), expected);

    // With the game's types registered, the custom component is known.
    struct Custom : Component {};
    expected = common;
    expected.push_back("scenes/Typed.json:3:24: template T: Button.onClick[0]: dangling reference 'Lid'");
    // The callback registers types for the check. Only the line about Custom goes away; the
    // dangling reference stays, as Button is known either way.
    EXPECT_EQ(texts(project->checkScenes([](TypeRegistry& types) { types.add<Custom>("Custom"); })),
              expected);
    // No callback is passed here, so the unknown type is reported again and its severity is
    // covered too.
    for (const auto& p : project->checkScenes())
        EXPECT_EQ(p.severity, Problem::Severity::Error);
}

} // namespace
} // namespace lantern
