/*
 * Checks that a scene can be opened in edit mode, have fields overridden, run for some frames and
 * be described as text or drawn to an image. Most tests write a small project into a temporary
 * folder, pass it to runStill with a list of overrides, and compare the exit status and the two
 * captured streams. One test builds its world in memory and calls describeStill directly, another
 * starts the built program through a shell to cover argument parsing, and the last renders the
 * demo project and measures the picture.
 */
#include "engine/assets/ImageFile.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "player/Still.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace lantern {
namespace {

// A room: a camera that draws layers 0..7, a sun, two renderers it sees and one on a layer it
// does not, and an animator (which does not run in edit mode).
void writeRoom(const test::TempFolder& dir) {
    // Layer 8 is bit 256, which the camera's mask of 255 (bits 0 to 7) leaves out, so "Secret"
    // must be missing from the described renderers.
    dir.write("project.json", R"({"name": "Still", "scenes": ["Room"], "layers": {"8": "Hidden"}})");
    dir.write("scenes/Room.json", R"({
      "lighting": {"ambientColor": [0.1, 0.2, 0.3], "fog": true, "fogColor": [0.4, 0.4, 0.5], "sun": "Sun"},
      "objects": [
        {"name": "Main Camera", "position": [0, 1, -5],
         "components": [{"type": "Camera", "fields": {"cullingMask": 255}}]},
        {"name": "Sun", "components": [{"type": "Light", "fields": {"type": "Directional"}}]},
        {"name": "Floor", "components": [{"type": "Renderer", "fields": {}}]},
        {"name": "Crate", "components": [{"type": "Renderer", "fields": {}},
                                         {"type": "Animator", "fields": {"triggers": ["Open"]}}]},
        {"name": "Secret", "layer": "Hidden", "components": [{"type": "Renderer", "fields": {}}]}
      ]})");
}

struct Output {
    int status;
    std::string out;
    std::string err;
};

// The last, empty option is the screenshot path, so these runs only produce text.
Output still(const test::TempFolder& dir, std::vector<std::string> sets, std::int64_t frames = 1) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = runStill({dir.path(), "Room", std::move(sets), frames, {}}, out, err);
    return {status, out.str(), err.str()};
}

TEST(StillCommand, DescribesTheRendersTheLightingAndTheSetFields) {
    test::TempFolder dir;
    writeRoom(dir);
    Output r = still(
        dir, {"Sun:Light.intensity=0.5", "Sun:Light.color=[1, 0.5, 0, 1]", "Crate:Animator.triggers=[]"}, 3);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The whole output is compared, so an extra log line fails the test too. Colours given with
    // three components come out with alpha 1.0, and the overrides are echoed in argument order.
    EXPECT_EQ(r.out,
              "log info Scene 'Room' loaded (build index 0).\n"
              "still \"Room\" after 3 edit frames\n"
              "render \"Main Camera\" to screen: 2 renderers (Floor, Crate)\n"
              "lighting ambient (0.1, 0.2, 0.3, 1.0)\n"
              "lighting fog on (0.4, 0.4, 0.5, 1.0)\n"
              "lighting sun \"Sun\" color (1.0, 0.5, 0.0, 1.0) intensity 0.5 rotation (0.0, 0.0, 0.0)\n"
              "set Sun:Light.intensity = 0.5\n"
              "set Sun:Light.color = (1.0, 0.5, 0.0, 1.0)\n"
              "set Crate:Animator.triggers = []\n");
}

TEST(StillCommand, BadSetArgumentsAreRefusedWithExitStatusTwo) {
    test::TempFolder dir;
    writeRoom(dir);
    // Keep the size equal to the number of rows: a larger one would still compile and leave null
    // pointers at the end. The expected texts are prefixes, which lets the "{" row stop before the
    // parser's own wording; its 1:2 is the position just after the lone brace.
    const std::array<std::pair<const char*, const char*>, 7> cases{{
        {"Sun:Light.intensity", "error: --set 'Sun:Light.intensity': expected OBJECTPATH:Type.field=JSON\n"},
        {"Sun.intensity=1", "error: --set 'Sun.intensity=1': expected OBJECTPATH:Type.field=JSON\n"},
        {"Sun:Light.intensity={", "error: --set 'Sun:Light.intensity={': the value is not JSON (1:2: "},
        {"Moon:Light.intensity=1", "error: --set 'Moon:Light.intensity=1': no object 'Moon' in the scene\n"},
        {"Sun:Camera.depth=1", "error: --set 'Sun:Camera.depth=1': 'Sun' has no Camera\n"},
        {"Sun:Light.power=1",
         "error: --set 'Sun:Light.power=1': Light has no field 'power' (its fields: type, "
         "color, intensity, range, spotAngle)\n"},
        {"Sun:Light.intensity=\"bright\"",
         "error: --set: 'Sun': Light.intensity: expected float, got string\n"},
    }};
    for (const auto& [argument, error] : cases) {
        SCOPED_TRACE(argument);
        // A valid override goes first, so a bad one must fail the command even when it is not the
        // first.
        Output r = still(dir, {"Floor:Renderer.color=[1, 1, 1, 1]", argument});
        EXPECT_EQ(r.status, 2);
        // rfind with position 0 can only match at the start, which makes this a "starts with"
        // test.
        EXPECT_EQ(r.err.rfind(error, 0), 0u) << r.err;
        // Log lines may already have been written by then, but the description must not have
        // begun.
        EXPECT_EQ(r.out.find("still "), std::string::npos) << r.out;
    }
    // Calls runStill itself because the helper always asks for "Room".
    Output unknownScene = [&] {
        std::ostringstream out;
        std::ostringstream err;
        const int status = runStill({dir.path(), "Hall", {}, 1, {}}, out, err);
        return Output{status, out.str(), err.str()};
    }();
    EXPECT_EQ(unknownScene.status, 2);
    EXPECT_EQ(unknownScene.err, "error: no scene \"Hall\" in the project (its scenes: \"Room\")\n");
}

// A deeply nested value is quoted by its first 200 characters and its length.
TEST(StillCommand, AHugeSetIsQuotedByABoundedPrefix) {
    test::TempFolder dir;
    writeRoom(dir);
    // The part up to "=" is 20 characters, so the total is 20 + 200000 = 200020 bytes, and the
    // quoted 200 hold that part and 180 brackets.
    const std::string argument = "Sun:Light.intensity=" + std::string(100000, '[') + std::string(100000, ']');
    Output r = still(dir, {argument});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("error: --set '" + argument.substr(0, 200) + "... (200020 bytes)': ", 0), 0u)
        << r.err.substr(0, 300);
    // The expected prefix takes 235 characters, leaving at most 164 for the reason; the parser's
    // message must not repeat the value either.
    EXPECT_LT(r.err.size(), 400u);
}

// Renders a hidden camera whenever the main one reaches its renderer, as a mirror does.
class MirrorProbe : public Component {
public:
    static constexpr bool runsInEditMode = true;
    // Not owned, and must be set before the first frame: while it is null the check below passes
    // and the call would go through a null pointer.
    Camera* hidden = nullptr;
    // The hidden camera sees this same object, so its render arrives here again; the comparison
    // with the current camera ends the recursion after one level.
    void onWillRenderObject() override {
        if (engine().graphics().currentCamera() != hidden)
            hidden->render();
    }
};

TEST(StillDescription, ManualRendersNestUnderTheCameraThatMadeThem) {
    test::TestEngine t;
    t.engine.setPlaying(false);
    World& world = t.world();
    world.createObject("Main Camera")->addComponent<Camera>();
    GameObject* mirror = world.createObject("Mirror");
    mirror->addComponent<Renderer>();
    GameObject* hiddenObject = world.createObject("Mirror Camera");
    auto* hidden = hiddenObject->addComponent<Camera>();
    // Disabled, so that its only render is the one the probe asks for, listed as nested and
    // manual.
    hidden->setEnabled(false);
    hidden->targetTexture = t.engine.graphics().createRenderTexture(64, 64, 16, "mirror");
    mirror->addComponent<MirrorProbe>()->hidden = hidden;
    t.run(1);

    std::ostringstream out;
    describeStill(t.engine, out);
    EXPECT_EQ(out.str(), "render \"Main Camera\" to screen: 1 renderer (Mirror)\n"
                         "  render \"Mirror Camera\" to \"mirror\" (manual): 1 renderer (Mirror)\n"
                         "lighting ambient (0.2, 0.2, 0.2, 1.0)\n"
                         "lighting fog off (0.5, 0.5, 0.5, 1.0)\n"
                         "lighting sun none\n");
}

// The command line: --set may be given more than once; a bad one ends with status 2.
TEST(StillCommandLine, RepeatedSetsAndABadOne) {
    test::TempFolder dir;
    writeRoom(dir);
    const auto run = [&](const std::string& sets) {
        // The overrides are pasted in as they are, so callers quote them for the shell. Standard
        // error is merged into the pipe so that error texts can be checked as well.
        const std::string command = std::string("'") + LANTERN_BINARY + "' still '" + dir.path().string() +
                                    "' --scene Room " + sets + " 2>&1";
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        std::array<char, 512> buffer{};
        while (pipe && fgets(buffer.data(), buffer.size(), pipe))
            output += buffer.data();
        // A pipe that could not be opened gives -1, which does not count as a normal exit, so the
        // result is -1 and matches neither expected status.
        const int status = pipe ? pclose(pipe) : -1;
        return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, output);
    };
    const auto [good, goodOut] =
        run("--set 'Sun:Light.intensity=2' --set 'Floor:Renderer.color=[0, 0, 1, 1]'");
    EXPECT_EQ(good, 0) << goodOut;
    EXPECT_NE(
        goodOut.find("set Sun:Light.intensity = 2.0\nset Floor:Renderer.color = (0.0, 0.0, 1.0, 1.0)\n"),
        std::string::npos)
        << goodOut;
    const auto [bad, badOut] = run("--set 'Sun:Light.intensity=2' --set 'Sun:Light'");
    EXPECT_EQ(bad, 2) << badOut;
    EXPECT_NE(badOut.find("error: --set 'Sun:Light': expected OBJECTPATH:Type.field=JSON"),
              std::string::npos);
}

// The day cycle in edit mode, drawn: the demo's yard at noon is brighter than at midnight.
TEST(StillCommand, AScreenshotShowsTheStillWithItsFieldsSet) {
    // Has to precede the first run, since SDL reads the variable when it starts video.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    test::TempFolder dir;
    const std::filesystem::path demo = std::filesystem::path(LANTERN_SOURCE_DIR) / "demo";
    // Returns the mean colour value, 0 to 255, of the yard at the given hour. The hour is part of
    // the file name, so the two pictures stay apart.
    const auto brightness = [&](const std::string& hour) {
        std::ostringstream out;
        std::ostringstream err;
        const std::filesystem::path file = dir.path() / ("still-" + hour + ".png");
        StillOptions options{demo, "Scene 4", {"Level/Day Cycle:LightingManager.TimeOfDay=" + hour}, 1, file};
        EXPECT_EQ(runStill(options, out, err), 0) << err.str();
        std::string error;
        const std::optional<ImageData> image = readImage(file, error);
        EXPECT_TRUE(image) << hour << ": " << error;
        // A fatal assertion cannot be used in a lambda that returns a value, so a failed read is
        // reported above and counts as black.
        if (!image)
            return 0.0;
        double sum = 0.0;
        // Alpha is every fourth byte; counting it would add the same amount to both pictures and
        // hide their ratio. A pixel of 10, 20, 30, 255 gives 60 / 3 = 20.
        for (std::size_t i = 0; i < image->rgba.size(); ++i)
            if (i % 4 != 3) // colour channels only
                sum += image->rgba[i];
        return sum / (static_cast<double>(image->width) * image->height * 3);
    };
    // The comparison is strict, so two black pictures fail as well.
    EXPECT_GT(brightness("12"), 2.0 * brightness("0"));
}

} // namespace
} // namespace lantern
