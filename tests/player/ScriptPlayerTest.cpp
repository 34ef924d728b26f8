#include "player/ScriptPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/Overlay.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "player/HeadlessRun.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace lantern;

namespace {

struct Hud : Component {
    Texture crosshair;
    std::string message = "Press \"E\"";
    void onOverlay() override {
        engine().overlay().drawTexture({944.0f, 524.0f, 32.0f, 32.0f}, crosshair);
        engine().overlay().drawTexture({0.0f, 0.0f, 1.0f, 1.0f}, Texture());
        engine().overlay().drawLabel({10.0f, 10.0f, 200.5f, 20.0f}, message);
    }
};

// Plays `frames` frames under the script and returns what it printed, one entry a line.
std::vector<std::string> play(test::TestEngine& t, const std::string& text, int frames) {
    std::vector<std::string> errors;
    auto script = InputScript::parse(text, "s.txt", errors);
    EXPECT_TRUE(script) << (errors.empty() ? "" : errors[0]);
    ScriptPlayer player(std::move(*script));
    std::vector<std::string> printed;
    auto print = [&](const std::string& line) {
        printed.push_back(fmt::format("{}: {}", t.engine.time().frameCount(), line));
    };
    for (int frame = 1; frame <= frames; ++frame) {
        player.beforeFrame(t.engine, frame, print);
        t.engine.frame(1.0 / 60.0);
        player.afterFrame(t.engine, frame, print);
    }
    return printed;
}

TEST(ScriptPlayerDumps, AudioShowsTheSoundsSinceTheLastAudioDump) {
    test::TestEngine t;
    t.engine.assets().add({AssetKind::Clip, "door creak", 0, 0, 1.0f});
    const AudioClip creak = t.engine.assets().get<AssetKind::Clip>("door creak");
    GameObject* door = t.world().createObject("Front Door");
    door->transform().setPosition({1.0f, 0.5f, 2.0f});
    auto* source = door->addComponent<AudioSource>();
    source->clip = creak;
    source->volume = 0.75f;
    source->play();
    t.engine.audio().playClipAtPoint(creak, {0.0f, 0.0f, -3.0f}, 0.5f);

    const auto printed = play(t,
                              "at 1 dump-audio\n"
                              "at 2 dump-audio\n"
                              "at 3 call \"Front Door\" AudioSource.Play\n"
                              "at 3 dump-audio\n",
                              3);
    EXPECT_EQ(printed, (std::vector<std::string>{
                           "1: audio \"door creak\" at (1.0, 0.5, 2.0) volume 0.75 source \"Front Door\"",
                           "1: audio \"door creak\" at (0.0, 0.0, -3.0) volume 0.5 source null",
                           "3: audio \"door creak\" at (1.0, 0.5, 2.0) volume 0.75 source \"Front Door\"",
                       }));
}

TEST(ScriptPlayerDumps, AudioTellsOfSoundsThatLeftTheHistory) {
    test::TestEngine t;
    for (std::size_t i = 0; i < Audio::historyLimit + 2; ++i)
        t.engine.audio().record(PlayedSound{PlayedSound::Kind::AtPoint, "tick", "", Vec3(0.0f), 1.0f, 0});
    const auto printed = play(t, "at 1 dump-audio\n", 1);
    ASSERT_EQ(printed.size(), Audio::historyLimit + 1);
    EXPECT_EQ(printed[0], "1: audio (2 older not kept)");
}

TEST(ScriptPlayerDumps, OverlayShowsThisFramesDrawList) {
    test::TestEngine t;
    t.engine.assets().add({AssetKind::Texture, "crosshair", 32, 32, 0.0f});
    t.engine.types().add<Hud>("Hud");
    auto* hud = t.world().createObject("Hud")->addComponent<Hud>();
    hud->crosshair = t.engine.assets().get<AssetKind::Texture>("crosshair");

    const auto printed = play(t, "at 2 dump-overlay\nat 3 enable Hud Hud false\nat 3 dump-overlay\n", 3);
    EXPECT_EQ(printed, (std::vector<std::string>{
                           "2: overlay texture crosshair rect (944.0, 524.0, 32.0, 32.0)",
                           "2: overlay texture null rect (0.0, 0.0, 1.0, 1.0)",
                           "2: overlay label \"Press \\\"E\\\"\" rect (10.0, 10.0, 200.5, 20.0)",
                       }));
}

// Through a real run: audio lines carry the same stamp as the other dump lines.
TEST(ScriptPlayerDumps, AudioLinesAreStampedInARun) {
    test::TempFolder dir;
    dir.write("project.json",
              R"({"name": "T", "scenes": ["S"], "assets": {"clips": {"beep": {"length": 1}}}})");
    dir.write("scenes/S.json", R"({"objects": [{"name": "Speaker", "position": [1, 2, 3], "components": [
        {"type": "AudioSource", "fields": {"clip": "beep", "volume": 0.5, "playOnAwake": true}}]}]})");
    const auto script = dir.write("s.txt", "at 2 dump-audio\nat 2 dump Speaker AudioSource.clip\n");
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(runHeadless({dir.path(), script, {}, 1.0 / 60.0, 0, dir.path() / "s.db"}, out, err), 0)
        << err.str();
    EXPECT_EQ(out.str(), "frame 0 t=0.000 info Scene 'S' loaded (build index 0).\n"
                         "frame 2 t=0.033 audio beep at (1.0, 2.0, 3.0) volume 0.5 source Speaker\n"
                         "frame 2 t=0.033 dump Speaker AudioSource.clip = \"beep\"\n");
}

} // namespace

// Scripted fingers and mouse buttons reach the UI through the event system, as on a device;
// `click` still calls the button itself.
TEST(ScriptPlayerUi, TouchesAndPointersPressUiElements) {
    test::UiScene ui;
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
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(printed, (std::vector<std::string>{"8: dump Canvas/Play rect = (320.0, 280.0, 160.0, 40.0)",
                                                 "8: dump selection = Canvas/Play"}));
}
