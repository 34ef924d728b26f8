/*
 * Runs input scripts against small engines and checks what they print, log or do to the scene.
 * Most tests go through play(), which parses a script, steps the engine frame by frame with the
 * player's work before and after each step, and returns the printed lines prefixed with the
 * engine's frame number. Each test builds its scene first and uses a fresh engine, so that frame
 * numbers in the script match those in the output. One test goes through runHeadless instead, to
 * check the full line stamps of a real run.
 */
#include "player/ScriptPlayer.h"

#include "engine/app/Screen.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/Overlay.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/controls/SwipeToMouseInput.h"
#include "player/HeadlessRun.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace lantern;

namespace {

// Draws a known overlay every frame: a named texture, an empty one and a label. The message holds
// double quotes so that the dump has to escape them, and the rectangles mix whole and fractional
// sizes to show how numbers print.
struct Hud : Component {
    Texture crosshair;
    std::string message = "Press \"E\"";
    void onOverlay() override {
        engine().overlay().drawTexture({944.0f, 524.0f, 32.0f, 32.0f}, crosshair);
        engine().overlay().drawTexture({0.0f, 0.0f, 1.0f, 1.0f}, Texture());
        engine().overlay().drawLabel({10.0f, 10.0f, 200.5f, 20.0f}, message,
                                     {20, TextAnchor::UpperLeft, {1.0f, 0.5f, 0.0f, 1.0f}});
    }
};

// Plays `frames` frames of `dt` seconds under the script and returns what it printed, one entry a
// line.
std::vector<std::string> play(test::TestEngine& t, const std::string& text, int frames,
                              double dt = 1.0 / 60.0) {
    std::vector<std::string> errors;
    auto script = InputScript::parse(text, "s.txt", errors);
    EXPECT_TRUE(script) << (errors.empty() ? "" : errors[0]);
    ScriptPlayer player(std::move(*script));
    std::vector<std::string> printed;
    // The prefix is the engine's own frame count when the line is printed, not the loop's counter.
    // The line's moment, which a real run uses for its stamp, is ignored here.
    auto print = [&](const std::string& line, std::optional<LineMoment>) {
        printed.push_back(fmt::format("{}: {}", t.engine.time().frameCount(), line));
    };
    // Frames count from 1, as `at` lines do. Actions take effect before the engine steps and dumps
    // are read after it, so both must surround the step for a dump to see what an action of its
    // own frame did.
    for (int frame = 1; frame <= frames; ++frame) {
        player.beforeFrame(t.engine, frame, print);
        t.engine.frame(dt);
        player.afterFrame(t.engine, frame, print);
    }
    return printed;
}

TEST(ScriptPlayerDumps, AudioShowsTheSoundsSinceTheLastAudioDump) {
    test::TestEngine t;
    t.engine.assets().addSized(AssetKind::Clip, "door creak", 0, 0, 1.0f);
    const AudioClip creak = t.engine.assets().get<AssetKind::Clip>("door creak");
    GameObject* door = t.world().createObject("Front Door");
    door->transform().setPosition({1.0f, 0.5f, 2.0f});
    auto* source = door->addComponent<AudioSource>();
    source->clip = creak;
    source->volume = 0.75f;
    // Both sounds start before the first frame, one from a source and one at a point; the dump at
    // frame 1 still has to show them.
    source->play();
    t.engine.audio().playClipAtPoint(creak, {0.0f, 0.0f, -3.0f}, 0.5f);

    const auto printed = play(t,
                              "at 1 dump-audio\n"
                              "at 2 dump-audio\n"
                              "at 3 call \"Front Door\" AudioSource.Play\n"
                              "at 3 dump-audio\n",
                              3);
    // Nothing carries the prefix 2, since no sound started between the first two dumps. At frame 3
    // the call starts the sound before the dump reads it, so it appears in that same frame. A
    // sound played at a point has no source object and prints null.
    EXPECT_EQ(printed, (std::vector<std::string>{
                           "1: audio \"door creak\" at (1.0, 0.5, 2.0) volume 0.75 source \"Front Door\"",
                           "1: audio \"door creak\" at (0.0, 0.0, -3.0) volume 0.5 source null",
                           "3: audio \"door creak\" at (1.0, 0.5, 2.0) volume 0.75 source \"Front Door\"",
                       }));
}

TEST(ScriptPlayerDumps, AudioTellsOfSoundsThatLeftTheHistory) {
    test::TestEngine t;
    // Two sounds more than the history holds are recorded, so the oldest two drop out. The dump
    // then has one line for the loss, put first, and historyLimit lines for the sounds kept.
    for (std::size_t i = 0; i < Audio::historyLimit + 2; ++i)
        t.engine.audio().record(
            PlayedSound{PlayedSound::Kind::AtPoint, "tick", "", Vec3(0.0f), 1.0f, 0, 0.0, {}});
    const auto printed = play(t, "at 1 dump-audio\n", 1);
    ASSERT_EQ(printed.size(), Audio::historyLimit + 1);
    EXPECT_EQ(printed[0], "1: audio (2 older not kept)");
}

TEST(ScriptPlayerDumps, OverlayShowsThisFramesDrawList) {
    test::TestEngine t;
    t.engine.assets().addSized(AssetKind::Texture, "crosshair", 32, 32);
    // The script's `enable Hud Hud false` names the object first and then the component, by the
    // name registered here.
    t.engine.types().add<Hud>("Hud");
    auto* hud = t.world().createObject("Hud")->addComponent<Hud>();
    hud->crosshair = t.engine.assets().get<AssetKind::Texture>("crosshair");

    // The component is disabled before frame 3 is drawn, so the second dump prints nothing: a
    // frame's draw list does not keep entries from the frame before.
    const auto printed = play(t, "at 2 dump-overlay\nat 3 enable Hud Hud false\nat 3 dump-overlay\n", 3);
    EXPECT_EQ(printed, (std::vector<std::string>{
                           "2: overlay texture crosshair rect (944.0, 524.0, 32.0, 32.0)",
                           "2: overlay texture null rect (0.0, 0.0, 1.0, 1.0)",
                           "2: overlay label \"Press \\\"E\\\"\" rect (10.0, 10.0, 200.5, 20.0) fontSize 20 "
                           "color (1.0, 0.5, 0.0, 1.0)",
                       }));
}

// An operation taking a text gets the quoted argument whole: the swipe's axis by name, after a
// 30 x -20 pixel move with frames of 0.25 s at sensitivity 4 (so n pixels publish n).
TEST(ScriptPlayerCalls, AnOperationTakesAQuotedText) {
    test::TestEngine t;
    registerGameTypes(t.engine.types());
    t.engine.screen().setSize(800, 600);
    GameObject* area = t.world().createObject("Area");
    area->addComponent<RectTransform>()->setSizeDelta({800.0f, 600.0f});
    auto* swipe = t.world().createObject("Look Pad")->addComponent<SwipeToMouseInput>();
    swipe->swipeArea = Ref<Image>(area->addComponent<Image>());
    swipe->sensitivity = 4.0f;

    const auto printed = play(t,
                              "at 2 touch begin 0 100 100\n"
                              "at 3 touch move 0 130 80\n"
                              "at 4 call \"Look Pad\" SwipeToMouseInput.GetAxis \"Mouse X\"\n"
                              "at 4 call \"Look Pad\" SwipeToMouseInput.GetAxis \"Mouse Y\"\n"
                              "at 4 call \"Look Pad\" SwipeToMouseInput.GetAxis Mouse\n",
                              4, 0.25);
    // A call whose operation returns a value prints it as a dump line, unlike AudioSource.Play
    // above. The move at frame 3 is read at frame 4: 130 - 100 = 30 across and 80 - 100 = -20 down
    // the y axis. Mouse is not the name of either axis, so it reads 0.0 without an error.
    EXPECT_EQ(printed, (std::vector<std::string>{
                           "4: dump \"Look Pad\" SwipeToMouseInput.GetAxis() = 30.0",
                           "4: dump \"Look Pad\" SwipeToMouseInput.GetAxis() = -20.0",
                           "4: dump \"Look Pad\" SwipeToMouseInput.GetAxis() = 0.0",
                       }));
}

// A line the player cannot carry out names the script and the line; the lines after it still run.
TEST(ScriptPlayerErrors, EachCommandNamesWhatItCannotDo) {
    test::TestEngine t;
    // Box has none of the components the lines ask for, so they find the object and fail at the
    // next lookup. Menu has a Dropdown, so its lines get as far as the value and fail on its type.
    t.world().createObject("Box");
    t.world().createObject("Menu")->addComponent<Dropdown>();
    const char* lines[][2] = {
        {"at 1 click Nowhere", "no object 'Nowhere'"},
        {"at 1 click Box", "'Box' has no Button"},
        {"at 1 press key:Nope", "unknown key 'Nope'"},
        {"at 1 call Box Nope.Op", "'Box' has no operation 'Nope.Op'"},
        {"at 1 call Menu Dropdown.SetValue x", "Dropdown.SetValue takes an int, got 'x'"},
        {"at 1 enable Box Nope false", "'Box' has no component 'Nope'"},
        {"at 1 set Box Nope.x 1", "'Box' has no field 'Nope.x'"},
        {R"(at 1 set Menu Dropdown.value "one")", "Dropdown.value: expected int, got string"},
        {"at 1 screen 0 600", "screen size must be two positive integers"},
        {"at 1 pick Box 1", "'Box' has no Dropdown"},
        {"at 1 dump Box nonsense", "'Box' has no component 'nonsense'"},
    };
    std::string text;
    std::vector<std::string> expected;
    // The size of `expected` before the push is the number of rows already added, so size + 1 is
    // the row's line in the script: 1 for the first row, 11 for the last. A new row needs no
    // number, but each must be a single line giving exactly one error.
    for (const auto& [line, error] : lines) {
        text += std::string(line) + "\n";
        expected.push_back(fmt::format("s.txt:{}: {}", expected.size() + 1, error));
    }
    play(t, text + "at 1 log done\n", 1);
    EXPECT_EQ(t.log.texts(LogLevel::Error), expected);
    EXPECT_TRUE(t.log.contains("done"));
}

// Through a real run: an audio line carries the frame its sound started in and that frame's game
// time (here the scene's load, before the first frame), whichever frame dumps it.
TEST(ScriptPlayerDumps, AudioLinesAreStampedInARun) {
    test::TempFolder dir;
    dir.write("project.json",
              R"({"name": "T", "scenes": ["S"], "assets": {"clips": {"beep": {"length": 1}}}})");
    dir.write("scenes/S.json", R"({"objects": [{"name": "Speaker", "position": [1, 2, 3], "components": [
        {"type": "AudioSource", "fields": {"clip": "beep", "volume": 0.5, "playOnAwake": true}}]}]})");
    const auto script = dir.write("s.txt", "at 2 dump-audio\nat 2 dump Speaker AudioSource.clip\n"
                                           "at 3 call Speaker AudioSource.Play\nat 5 dump-audio\n");
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(runHeadless({dir.path(), script, {}, 1.0 / 60.0, 0, dir.path() / "s.db"}, out, err), 0)
        << err.str();
    // The sound from the load is dumped at frame 2 but stamped frame 0, and the one called at
    // frame 3 is dumped at frame 5 but stamped 3 / 60 = 0.050. The plain dump between them carries
    // its own frame, 2 / 60 = 0.033.
    EXPECT_EQ(out.str(), "frame 0 t=0.000 info Scene 'S' loaded (build index 0).\n"
                         "frame 0 t=0.000 audio beep at (1.0, 2.0, 3.0) volume 0.5 source Speaker\n"
                         "frame 2 t=0.033 dump Speaker AudioSource.clip = \"beep\"\n"
                         "frame 3 t=0.050 audio beep at (1.0, 2.0, 3.0) volume 0.5 source Speaker\n");
}

} // namespace

// Scripted fingers and mouse buttons reach the UI through the event system, as on a device;
// `click` still calls the button itself.
TEST(ScriptPlayerUi, TouchesAndPointersPressUiElements) {
    test::UiScene ui;
    // The 160 x 40 button is centred at (400, 300), so it covers x from 320 to 480 and y from 280
    // to 320, as the rect dump confirms.
    RectTransform* rect = ui.element(*ui.canvas("Canvas"), "Play", {{0.5f, 0.5f}, {0.5f, 0.5f}, {160, 40}});
    auto* button = rect->gameObject().addComponent<Button>();
    int clicks = 0;
    Connection connection = button->onClick.addListener([&] { ++clicks; });
    const auto printed = play(ui,
                              "at 1 touch begin 0 400 300\n"
                              "at 2 touch end 0\n"
                              "at 4 pointer down 410 310\n"
                              "at 5 pointer up 410 310\n"
                              "at 6 pointer down 10 10\n"
                              "at 7 pointer up 400 300\n"
                              "at 8 click Canvas/Play\n"
                              "at 8 dump Canvas/Play rect\n"
                              "at 8 dump selection\n",
                              8);
    // The touch, the pointer press at (410, 310) and the `click` make three. The press at (10, 10)
    // begins off the button, so its release over the button does not count.
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(printed, (std::vector<std::string>{"8: dump Canvas/Play rect = (320.0, 280.0, 160.0, 40.0)",
                                                 "8: dump selection = Canvas/Play"}));
}

// A `click` at frame N and a pointer released over the button at frame N click in the same frame
// at the same game time, so whatever is timed from the click runs alike.
TEST(ScriptPlayerUi, AClickAndAPointerClickAtOneFrameAreAtOneGameTime) {
    // Each script gets a scene of its own, so both clicks are timed from the same start. The
    // result stays at -1 if the button is never clicked.
    auto clickedAt = [](const std::string& script) {
        test::UiScene ui;
        RectTransform* rect =
            ui.element(*ui.canvas("Canvas"), "Play", {{0.5f, 0.5f}, {0.5f, 0.5f}, {160, 40}});
        auto* button = rect->gameObject().addComponent<Button>();
        std::pair<std::int64_t, double> at{-1, -1.0};
        Connection connection = button->onClick.addListener([&] {
            at = {ui.engine.time().frameCount(), ui.engine.time().gameTime()};
        });
        play(ui, script, 6);
        return at;
    };
    const auto byPointer = clickedAt("at 4 pointer down 400 300\nat 5 pointer up 400 300\n");
    EXPECT_EQ(byPointer.first, 5);
    EXPECT_NEAR(byPointer.second, 5.0 / 60.0, 1e-6);
    // The pairs are compared exactly, time included; only the check against 5 / 60 allows for
    // rounding.
    EXPECT_EQ(clickedAt("at 5 click Canvas/Play\n"), byPointer);
}
