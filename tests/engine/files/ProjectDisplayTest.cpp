/*
 * Opens small projects written to temporary folders and checks what they leave in an engine's
 * screen, quality settings, resources and components. A helper writes the manifest and an empty
 * scene before opening, so tests built on it need to supply little more than the manifest text.
 * Where values are checked, the project is opened, applied to a test engine and then read back;
 * components also need their scene loaded after the apply. The test of malformed members stops
 * after opening, because that is when those problems are collected.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/files/Project.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/Toggle.h"

#include "engine/app/QualitySettings.h"
#include "engine/app/Resources.h"
#include "engine/app/Screen.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/files/FilesFixture.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lantern {
namespace {

using test::TempFolder;
using test::texts;
using testing::ElementsAre;

// Manifests passed here list a scene called "A" to match the file written below. The caller keeps
// the folder alive, since scenes and resources are read from it after the project has opened. Any
// scenes/A.json already in the folder is overwritten.
std::unique_ptr<Project> openProject(TempFolder& folder, const std::string& manifest,
                                     std::vector<Problem>& problems) {
    folder.write("project.json", manifest);
    folder.write("scenes/A.json", R"({"objects": []})");
    return Project::open(folder.path(), problems);
}

TEST(ProjectDisplayAndQuality, AppliedToTheScreenAndTheQualitySettings) {
    TempFolder folder;
    std::vector<Problem> problems;
    // Both "current" and "default" are indices counted from 0, so 1 selects the 1920 x 1080 mode
    // and the level "Medium".
    auto project = openProject(folder, R"({"name": "X", "scenes": ["A"],
        "display": {"modes": [[1280, 720, 60], [1920, 1080, 144]], "current": 1},
        "quality": {"levels": ["Low", "Medium", "High"], "default": 1}})",
                               problems);
    ASSERT_TRUE(project);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front().text;

    test::TestEngine t;
    project->apply(t.engine);
    EXPECT_EQ(t.engine.screen().currentMode(), (ScreenMode{1920, 1080, 144}));
    EXPECT_EQ(t.engine.screen().supportedModes(),
              (std::vector<ScreenMode>{{1280, 720, 60}, {1920, 1080, 144}}));
    EXPECT_EQ(t.engine.screen().width(), 1920);
    EXPECT_THAT(t.engine.quality().names(), ElementsAre("Low", "Medium", "High"));
    // The highest of the three levels would be 2, so a 1 here shows that the written default was
    // used.
    EXPECT_EQ(t.engine.quality().level(), 1);

    // Without "current" the first mode is in use; without "default", the highest level.
    TempFolder other;
    auto plain = openProject(
        other, R"({"name": "X", "scenes": ["A"], "display": {"modes": [[800, 600, 60]]}, "quality": {}})",
        problems);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(problems.empty()) << problems.front().text;
    // A second engine starts without the modes and levels applied above, so these results come
    // from the second manifest alone.
    test::TestEngine u;
    plain->apply(u.engine);
    EXPECT_EQ(u.engine.screen().currentMode(), (ScreenMode{800, 600, 60}));
    // The empty quality object lists no levels, so the engine's own names remain and the expected
    // index is worked out from their number: three names would give 2.
    EXPECT_EQ(u.engine.quality().level(), static_cast<int>(u.engine.quality().names().size()) - 1);
}

// A phone held upright is in a mode none of its listed (landscape) modes match; turning it swaps
// the screen's and the current mode's width and height, and turning it back restores them.
TEST(ProjectDisplayAndQuality, CurrentModeOfAnySizeAndRotation) {
    TempFolder folder;
    std::vector<Problem> problems;
    // Here "current" is a whole mode instead of an index, and it is accepted without a problem
    // although it is not in the list.
    auto project = openProject(folder, R"({"name": "X", "scenes": ["A"],
        "display": {"modes": [[2400, 1080, 120]], "current": [1080, 2400, 120]}})",
                               problems);
    ASSERT_TRUE(project);
    EXPECT_TRUE(problems.empty()) << problems.front().text;
    test::TestEngine t;
    project->apply(t.engine);
    Screen& screen = t.engine.screen();
    EXPECT_EQ(screen.currentMode(), (ScreenMode{1080, 2400, 120}));
    // The mode in use is not added to the supported ones.
    EXPECT_EQ(screen.supportedModes(), (std::vector<ScreenMode>{{2400, 1080, 120}}));
    EXPECT_EQ(std::pair(screen.width(), screen.height()), std::pair(1080, 2400));
    // Taken before the turn so that the two can be compared; the test asks only that the version
    // changes, not by how much.
    const unsigned version = screen.version();
    screen.rotate();
    EXPECT_EQ(std::pair(screen.width(), screen.height()), std::pair(2400, 1080));
    // Only width and height trade places; the refresh rate of 120 stays.
    EXPECT_EQ(screen.currentMode(), (ScreenMode{2400, 1080, 120}));
    EXPECT_NE(screen.version(), version); // canvases lay out again
    screen.rotate();
    EXPECT_EQ(std::pair(screen.width(), screen.height()), std::pair(1080, 2400));
}

TEST(ProjectDisplayAndQuality, ProblemsNameTheMember) {
    struct Case {
        // These are pasted after a fixed 31-character start of the manifest, which sets the
        // expected columns: `"display": ` takes 11 more, so its value begins at column 43.
        std::string members;
        std::vector<std::string> problems;
    };
    // Unknown members come first even when they stand last in the text: display.hz at column 131
    // precedes display.modes[1] at column 71. Malformed entries still count towards the index
    // range, so five written modes give 0..4 although only one of them is valid, and three written
    // level names give 0..2.
    const std::vector<Case> cases = {
        {R"("display": [], "quality": 3)",
         {"project.json:1:43: display: expected an object, got array",
          "project.json:1:58: quality: expected an object, got integer"}},
        {R"("display": {"modes": [[1280, 720, 60], [0, 720, 60], [1280, 720], "x", [1.5, 2, 3]], "current": 9, "hz": 1})",
         {"project.json:1:131: display.hz: unknown member",
          "project.json:1:71: display.modes[1]: expected [width, height, refresh rate] with positive "
          "integers",
          "project.json:1:85: display.modes[2]: expected [width, height, refresh rate] with positive "
          "integers",
          "project.json:1:98: display.modes[3]: expected [width, height, refresh rate] with positive "
          "integers",
          "project.json:1:103: display.modes[4]: expected [width, height, refresh rate] with positive "
          "integers",
          "project.json:1:128: display.current: expected an index 0..4 into display.modes or a mode [width, "
          "height, refresh rate], got 9; using the first mode"}},
        {R"("display": {"modes": [[1280, 720, 60]], "current": [1080, 0, 60]})",
         {"project.json:1:83: display.current: expected [width, height, refresh rate] with positive "
          "integers; "
          "using the first mode"}},
        {R"("display": {"modes": []})",
         {"project.json:1:53: display.modes: expected a non-empty list of [width, height, refresh rate], got "
          "an "
          "empty "
          "list"}},
        {R"("display": {"current": 0})",
         {"project.json:1:43: display.modes: missing; the display keeps its own modes"}},
        {R"("quality": {"levels": ["Low", 2, ""], "default": 3, "vsync": true})",
         {"project.json:1:84: quality.vsync: unknown member",
          "project.json:1:62: quality.levels[1]: expected a non-empty level name, got integer",
          "project.json:1:65: quality.levels[2]: expected a non-empty level name, got an empty string",
          "project.json:1:81: quality.default: expected a level index 0..2, got 3; using the highest level"}},
        {R"("quality": {"levels": "High"})",
         {"project.json:1:54: quality.levels: expected a non-empty list of level names, got string"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.members);
        // A new folder and problem list for each case keep one case's problems out of the next
        // comparison.
        TempFolder folder;
        std::vector<Problem> problems;
        // Malformed display or quality members are reported but do not stop the project from
        // opening.
        ASSERT_TRUE(openProject(folder, R"({"name": "X", "scenes": ["A"], )" + c.members + "}", problems));
        // Whole lists are compared, so an extra problem or a different order fails as well.
        EXPECT_EQ(texts(problems), c.problems);
    }
}

// The project's loader reads resources/, refusing what would leave it; added texts still win.
TEST(ProjectResources, TheEnginesResourcesReadThroughTheProject) {
    TempFolder folder;
    folder.write("resources/Languages/en.txt", "title=Lantern");
    // This file exists beside resources/, exactly where "../secret" would lead once the extension
    // is added. The failed load below therefore shows a refusal and not just a missing file.
    folder.write("secret.txt", "outside");
    std::vector<Problem> problems;
    auto project = openProject(folder, R"({"name": "X", "scenes": ["A"]})", problems);
    ASSERT_TRUE(project);
    test::TestEngine t;
    project->apply(t.engine);
    project.reset(); // the loader does not depend on the Project object

    // Names are given without the resources/ folder and the .txt extension; the loader adds both.
    EXPECT_EQ(t.engine.resources().load("Languages/en"), "title=Lantern");
    EXPECT_FALSE(t.engine.resources().load("../secret"));
    EXPECT_FALSE(t.engine.resources().load("Languages/fr"));
    // The added text has the same name as the file on disk and is returned in its place.
    t.engine.resources().add("Languages/en", "title=Test");
    EXPECT_EQ(t.engine.resources().load("Languages/en"), "title=Test");
}

// Scene files reach the fields of the audio mixer, toggle and rich-label types.
TEST(ProjectEngineTypes, MixerToggleAndRichLabelsLoadFromSceneFiles) {
    TempFolder folder;
    // The helper above is not used here, because it would replace this scene with its empty one.
    folder.write("project.json", R"({"name": "X", "scenes": ["A"]})");
    folder.write("scenes/A.json", R"({"objects": [
        {"name": "Mixer", "components": [{"type": "AudioMixer", "fields": {"exposedParameters": ["volume"]}}]},
        {"name": "Music", "components": [{"type": "Toggle", "fields": {"isOn": true, "interactable": false}}]},
        {"name": "Title", "components": [{"type": "RichLabel", "fields": {"text": "<b>Lantern</b>", "fontSize": 48}}]},
        {"name": "Language", "components": [{"type": "RichLabelDropdown", "fields": {"options": ["en", "de"], "value": 1}}]}
    ]})");
    std::vector<Problem> problems;
    auto project = Project::open(folder.path(), problems);
    ASSERT_TRUE(project);
    test::TestEngine t;
    project->apply(t.engine);
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    // A component type or field the loader did not accept would show up here as a logged error.
    EXPECT_TRUE(t.log.texts(LogLevel::Error).empty()) << t.log.texts(LogLevel::Error).front();

    auto* mixer = t.world().find("Mixer")->getComponent<AudioMixer>();
    ASSERT_TRUE(mixer);
    // The mixer accepts the name because the scene lists "volume" among its exposed parameters.
    EXPECT_TRUE(mixer->setFloat("volume", -3.0f));
    auto* toggle = t.world().find("Music")->getComponent<Toggle>();
    ASSERT_TRUE(toggle);
    // The scene's value is set even though the same toggle is not interactable.
    EXPECT_TRUE(toggle->isOn);
    EXPECT_FALSE(toggle->interactable);
    auto* title = t.world().find("Title")->getComponent<RichLabel>();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text, "<b>Lantern</b>");
    EXPECT_FLOAT_EQ(title->fontSize, 48.0f);
    auto* language = t.world().find("Language")->getComponent<RichLabelDropdown>();
    ASSERT_TRUE(language);
    // The value is an index from 0 into the options, so 1 shows the second one, "de".
    EXPECT_EQ(language->caption(), "de");
}

} // namespace
} // namespace lantern
