/*
 * Runs whole demo and throwaway projects through runHeadless and checkProject in-process and
 * compares the exit status and the text they print. Each test builds a RunOptions, usually with a
 * script and a store file inside its own TempFolder, and reads the outcome as status, out and err.
 * The timed lines of a run go to out; script problems found before the start and the closing
 * summary go to err. Status 0 is a finished run, 2 one that could not start, and 3 a strict run
 * that logged an error. Frames last 1/60 s, so the expected times follow from the frame numbers.
 */
#include "player/HeadlessRun.h"
#include "tests/engine/assets/AssetFixtures.h"
#include "tests/player/RunOutput.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace lantern;

namespace {

using test::kDemo;
using Output = test::RunOutput;

// Lends runHeadless two streams through test::capture, so that its return value and both texts
// come back in one object and nothing has to be read from the real standard output.
Output run(const RunOptions& options) {
    return test::capture(
        [&](std::ostream& out, std::ostream& err) { return runHeadless(options, out, err); });
}

} // namespace

// Game time can fall behind the frame count, so both are pinned. Frame 12 is at 12/60 = 0.200, but
// frame 30 is at 0.333 = 20/60: ten frames' worth of game time is missing by then, and frame 31
// still shows 0.333. By frame 130 the gap is 29 frames, since 101/60 = 1.683. A change in how
// frames are counted or how time stops shows up here first.
TEST(HeadlessRun, DemoContinuesAcrossTwoRunsOnOneStore) {
    test::TempFolder dir;
    RunOptions first{kDemo, kDemo / "scripts/walkthrough.txt", {}, 1.0 / 60.0, 0, dir.path() / "store.db"};
    Output a = run(first);
    // Stops the test at once when the first run fails, because the second run is meaningless
    // without the store that this one leaves behind.
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_TRUE(a.has("frame 2 t=0.033 dump scene = 0 \"Main Menu\""));
    EXPECT_TRUE(a.has("frame 12 t=0.200 dump scene = 1 \"Scene 1\""));
    EXPECT_TRUE(a.has("frame 30 t=0.333 info Scene 1: game saved"));
    EXPECT_TRUE(a.has("frame 31 t=0.333 dump store SavedScene = int 1"));
    EXPECT_TRUE(a.has("frame 80 t=1.083 dump store GameObjectActive_Gate = int 0"));
    EXPECT_TRUE(a.has("frame 114 t=1.450 dump store SavedScene = int 1")) << a.out;
    EXPECT_TRUE(a.has("frame 114 t=1.450 dump store LoadSaved = int 1"));
    EXPECT_TRUE(a.has("frame 114 t=1.450 dump World/Gate activeSelf = false"));
    EXPECT_TRUE(a.has("frame 124 t=1.583 dump store SavedScene = int 2"));
    EXPECT_TRUE(a.has("frame 130 t=1.683 info Application quit requested."));
    // The spaces matter: they match the level word of a line such as "frame 1 t=0.017 error ...",
    // not the same letters inside a longer word.
    EXPECT_EQ(a.out.find(" error "), std::string::npos) << a.out;

    // Copying the options keeps the same store path, which is the one link between the two runs.
    // With a fresh store the values expected below would have nowhere to come from.
    RunOptions second = first;
    second.script = kDemo / "scripts/continue.txt";
    Output b = run(second);
    ASSERT_EQ(b.status, 0) << b.err;
    // Written by the first run, whose last dump of SavedScene, at frame 124, was also 2.
    EXPECT_TRUE(b.has("frame 2 t=0.033 dump store SavedScene = int 2"));
    EXPECT_TRUE(b.has("frame 7 t=0.117 dump scene = 2 \"Scene 2\"")) << b.out;
    // The gate's state crosses over as well: the first run stored GameObjectActive_Gate as 0, and
    // here the gate is inactive in a newly started game.
    EXPECT_TRUE(b.has("frame 7 t=0.117 dump World/Gate activeSelf = false"));
    EXPECT_TRUE(b.has("frame 16 t=0.233 dump scene = 2 \"Scene 2\""));
    EXPECT_TRUE(b.has("frame 22 t=0.300 info Application quit requested."));
}

// Both runs share every option but the store file. Only out is compared, since the summary on err
// holds the wall time, which differs from run to run.
TEST(HeadlessRun, SameInputsPrintTheSameLines) {
    test::TempFolder dir;
    // The store name is the parameter because a run writes to its store: a second run on the same
    // file would start from the saved progress of the first and print other lines.
    auto once = [&](const std::string& name) {
        RunOptions o{kDemo, kDemo / "scripts/walkthrough.txt", {}, 1.0 / 60.0, 7, dir.path() / name};
        return run(o).out;
    };
    EXPECT_EQ(once("a.db"), once("b.db"));
}

// The first script line is valid and the second is not. That out stays empty shows that the whole
// script is read before the first frame, so a bad line stops the good ones ahead of it too.
TEST(HeadlessRun, ScriptProblemsGoToStandardErrorWithTheLine) {
    test::TempFolder dir;
    RunOptions o{
        kDemo, dir.write("bad.txt", "at 1 dump scene\nat 2 jump\n"), {}, 1.0 / 60.0, 0, dir.path() / "s.db"};
    Output r = run(o);
    EXPECT_EQ(r.status, 2);
    // Only the end of the path is matched, as the folder in front of it is temporary.
    EXPECT_NE(r.err.find("bad.txt:2: unknown command 'jump'"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
}

// What only the running game can tell (a missing object, a value that does not fit a field) is an
// error line at the frame of the line, which acts at that frame's game time; the run goes on.
TEST(HeadlessRun, RuntimeScriptErrorsAreLoggedAndTheRunGoesOn) {
    test::TempFolder dir;
    const std::filesystem::path script = dir.write("s.txt", "at 1 click Nowhere\n"
                                                            "at 3 set Menu UrlOpener.Url 5\n"
                                                            "at 4 set Menu UrlOpener.Url \"https://x.org\"\n"
                                                            "at 4 dump Menu UrlOpener.Url\n");
    Output r = run({kDemo, script, {}, 1.0 / 60.0, 0, dir.path() / "s.db"});
    // Logged errors leave the status at 0 because strict is not set; SummaryLineAndStrictStatus
    // covers the other case.
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string file = (dir.path() / "s.txt").string();
    // These errors are on out among the run's timed lines, not on err. The time is the frame's
    // own: 1/60 = 0.017 here, 3/60 = 0.050 and 4/60 = 0.067 below.
    EXPECT_TRUE(r.has("frame 1 t=0.017 error " + file + ":1: no object 'Nowhere'")) << r.out;
    EXPECT_TRUE(r.has("frame 3 t=0.050 error " + file + ":2: UrlOpener.Url: expected string, got integer"))
        << r.out;
    EXPECT_TRUE(r.has("frame 4 t=0.067 dump Menu UrlOpener.Url = \"https://x.org\"")) << r.out;
}

// Names the project can tell apart before the run are checked then: a misspelt key, button or
// axis, an unknown operation or field, an operation given too few or too many arguments or one of
// the wrong kind, and what a dump reads. Each is an error naming its line, and nothing runs.
TEST(HeadlessRun, ScriptNamesAreCheckedBeforeTheRunStarts) {
    test::TempFolder dir;
    const std::filesystem::path script =
        dir.write("s.txt", "at 1 tap Escpe\n"
                           "at 1 press Grabb\n"
                           "at 1 press key:Grab\n"
                           "at 1 axis Horizontl 1\n"
                           "at 1 call Menu MainMenu.Fly\n"
                           "at 1 call Menu MainMenu.NewGame now\n"
                           "at 1 call List Dropdown.SetValue\n"
                           "at 1 call List Dropdown.SetValue 1.5\n"
                           "at 1 call List Dropdwn.SetValue 1\n"
                           "at 1 set Menu UrlOpener.Adress \"x\"\n"
                           "at 1 set Menu PinCodeUI.currentInput \"1\"\n"
                           "at 1 enable Menu Urlopener false\n"
                           "at 1 call Pad SwipeToMouseInput.GetAxis\n"
                           "at 1 dump Menu posision\n"
                           "at 1 dump Menu Rigidbody.velocty\n"
                           "at 1 dump Menu Rigidbdy.velocity\n"
                           "at 1 dump timescale now\n"
                           "at 1 dump store\n"
                           "at 1 dump axis Horizontl\n"
                           "at 1 tap Escape\n"
                           "at 1 press button:Grab\n"
                           "at 1 axis Horizontal 1\n"
                           "at 1 call List Dropdown.SetValue 2\n"
                           "at 1 call Pad SwipeToMouseInput.GetAxis \"Mouse X\"\n"
                           "at 1 dump Menu localPosition\n"
                           "at 1 dump Menu Rigidbody.velocity\n"
                           "at 1 dump axis Horizontal\n"
                           "at 1 dump cursor\n");
    Output r = run({kDemo, script, {}, 1.0 / 60.0, 0, dir.path() / "s.db"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    const std::string file = (dir.path() / "s.txt").string();
    // One entry for each faulty line, in script order, without the "error: " and the path that the
    // loop below puts in front.
    const std::string expected[] = {
        ":1: unknown key or button 'Escpe': neither a key nor a button of the project's input settings",
        ":2: unknown key or button 'Grabb': neither a key nor a button of the project's input settings",
        ":3: unknown key 'Grab'",
        ":4: unknown axis 'Horizontl': the project's input settings have none of that name",
        ":5: 'MainMenu' has no operation 'Fly'",
        ":6: MainMenu.NewGame takes no argument, got 'now'",
        ":7: Dropdown.SetValue takes an int, got no argument",
        ":8: Dropdown.SetValue takes an int, got '1.5'",
        ":9: unknown component type 'Dropdwn'",
        ":10: 'UrlOpener' has no field 'Adress'",
        ":11: 'currentInput' is run-time state of PinCodeUI, which only the behaviour sets; set refused",
        ":12: unknown component type 'Urlopener'",
        ":13: SwipeToMouseInput.GetAxis takes a string, got no argument",
        ":14: unknown reading 'posision': neither a reading of an object nor a component type; did you "
        "mean 'position'?",
        ":15: Rigidbody has no field or state 'velocty'; did you mean 'velocity'?",
        ":16: unknown reading 'Rigidbdy.velocity': neither a reading of an object nor a component type; "
        "did you mean 'Rigidbody'?",
        ":17: 'dump timescale' takes no reading, got 'now'",
        ":18: 'dump store' needs a key",
        ":19: unknown axis 'Horizontl': the project's input settings have none of that name",
    };
    std::string want;
    for (const auto& line : expected)
        want += "error: " + file + line + "\n";
    // Comparing the whole text, not searching it, also fails on an extra message, a changed order
    // or a summary line after the errors.
    EXPECT_EQ(r.err, want);
}

// The two store lines have no time and must be in place before frame 1, when the click on Load
// Game depends on them. Scene 3 at frame 2 can only come from the SavedScene value given here, as
// the store file is new.
TEST(HeadlessRun, StoreLinesAreWrittenBeforeTheGameStarts) {
    test::TempFolder dir;
    const std::filesystem::path script =
        dir.write("s.txt", "store int SavedScene 3\nstore int LoadSaved 1\n"
                           "at 1 click \"Canvas/Load Game\"\nat 2 dump scene\n");
    Output r = run({kDemo, script, {}, 1.0 / 60.0, 0, dir.path() / "s.db"});
    EXPECT_TRUE(r.has("frame 2 t=0.033 dump scene = 3 \"Scene 3\"")) << r.out;
}

// An empty script path means a run without a script, which the frame limit of 5 then ends.
TEST(HeadlessRun, FramesLimitAndBadProject) {
    test::TempFolder dir;
    Output r = run({kDemo, {}, 5, 1.0 / 60.0, 0, dir.path() / "s.db"});
    EXPECT_EQ(r.status, 0);
    // The space after the 6 keeps the search to frame 6 itself; without it "frame 60" would match
    // too.
    EXPECT_EQ(r.out.find("frame 6 "), std::string::npos);

    // A project folder that does not exist is reported by status 2 and a message on err, the same
    // status as for a faulty script.
    Output missing = run({dir.path() / "nothing-here", {}, 5, 1.0 / 60.0, 0, dir.path() / "s.db"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_FALSE(missing.err.empty());
}

// Status 0 alone would let warnings through, as the next test shows, so the summary text is
// matched to hold the demo to none.
TEST(HeadlessRun, CheckPassesOnTheDemo) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(checkProject(kDemo, out, err), 0) << out.str() << err.str();
    EXPECT_NE(out.str().find("Lantern Demo: 5 scenes, 0 errors, 0 warnings"), std::string::npos) << out.str();
}

// Each asset file that cannot be used is one warning naming the asset and its path, whatever the
// kind and whatever is wrong with it; the project still passes, as the game runs on stand-ins.
TEST(HeadlessRun, CheckNamesEveryAssetFileThatCannotBeUsed) {
    test::TempFolder dir;
    dir.write("P/project.json", R"({"name": "P", "scenes": ["S"], "assets": {
        "textures": {"gone": "t/gone.png", "folder": "t/folder.png", "bmp": "t/a.bmp", "big": "t/big.png",
                     "locked": "t/locked.png", "fine": "t/fine.png"},
        "meshes": {"gone": "m/gone.glb", "obj": "m/a.obj", "big": "m/big.glb"},
        "clips": {"gone": "s/gone.ogg", "mp3": "s/a.mp3", "big": "s/big.wav"},
        "fonts": {"gone": "f/gone.ttf", "big": "f/big.ttf"}}})");
    dir.write("P/scenes/S.json", R"({"objects": []})");
    const std::filesystem::path assets = dir.path() / "P/assets";
    // The control: a usable picture, which must not appear among the warnings.
    dir.write("P/assets/t/fine.png", test::fixtureBytes("textures/corners.png"));
    // A folder with a picture's name, so the extension is right and only the kind of file is
    // wrong.
    std::filesystem::create_directories(assets / "t/folder.png");
    dir.write("P/assets/t/a.bmp", "BM");
    dir.write("P/assets/t/locked.png", test::fixtureBytes("textures/corners.png"));
    // The bytes are those of the good picture, so the missing permission is the only reason to
    // refuse it. It is taken away last, since the file has to be written first.
    std::filesystem::permissions(assets / "t/locked.png", std::filesystem::perms::none);
    dir.write("P/assets/m/a.obj", "v 0 0 0\n");
    dir.write("P/assets/s/a.mp3", "ID3");
    // Sparse files: over their kind's cap, taking no room on the disk.
    for (const auto& [file, bytes] :
         std::vector<std::pair<std::string, std::uintmax_t>>{{"t/big.png", 40u << 20},
                                                             {"m/big.glb", 65u << 20},
                                                             {"s/big.wav", 129u << 20},
                                                             {"f/big.ttf", 65u << 20}}) {
        // resize_file needs a file that exists, so one byte is written and then stretched. The
        // sizes are in MiB by shift: 40u << 20 is 41943040 bytes, over the 32 MiB allowed for a
        // texture.
        dir.write("P/assets/" + file, "x");
        std::filesystem::resize_file(assets / file, bytes);
    }
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(checkProject(dir.path() / "P", out, err), 0) << out.str() << err.str();

    // The line and column of the file's path in the manifest.
    const auto at = [](std::string_view position) {
        // at("2:30") gives "warning: project.json:2:30: assets.", to which each entry adds the
        // rest of the key and the message.
        return fmt::format("warning: project.json:{}: assets.", position);
    };
    // In manifest order: textures, meshes, clips, fonts, and within each kind as written. The
    // vectors are compared element by element, so order counts. The locked texture goes in at
    // index 4, after the four textures listed here and before the first mesh.
    std::vector<std::string> expected = {
        at("2:30") + "textures.gone.file: 'assets/t/gone.png' is not found; it is drawn as a checker pattern",
        at("2:54") +
            "textures.folder.file: 'assets/t/folder.png' is not a regular file; it is drawn as a checker "
            "pattern",
        at("2:77") +
            "textures.bmp.file: 'assets/t/a.bmp' is not supported: textures and sprites are PNG or JPEG "
            "files "
            "(.png, .jpg or .jpeg); it is drawn as a checker pattern",
        at("2:95") +
            "textures.big.file: 'assets/t/big.png' is 40.0 MiB, over the limit of 32.0 MiB; it is drawn as a "
            "checker pattern",
        at("4:28") + "meshes.gone.file: 'assets/m/gone.glb' is not found; a cube is drawn in its place",
        at("4:49") +
            "meshes.obj.file: 'assets/m/a.obj' is not supported: meshes are glTF 2.0 files (.gltf or .glb); "
            "a cube is drawn in its place",
        at("4:67") +
            "meshes.big.file: 'assets/m/big.glb' is 65.0 MiB, over the limit of 64.0 MiB; a cube is drawn "
            "in its "
            "place",
        at("5:27") + "clips.gone.file: 'assets/s/gone.ogg' is not found; it stays silent",
        at("5:48") +
            "clips.mp3.file: 'assets/s/a.mp3' is neither a WAV nor an Ogg Vorbis file; it stays silent",
        at("5:66") +
            "clips.big.file: 'assets/s/big.wav' is 129.0 MiB, over the limit of 128.0 MiB; it stays silent",
        at("6:27") +
            "fonts.gone.file: 'assets/f/gone.ttf' is not found; the default font is used in its place",
        at("6:48") +
            "fonts.big.file: 'assets/f/big.ttf' is 65.0 MiB, over the limit of 64.0 MiB; the default font is "
            "used in its place",
    };
    // A file without read permission is unreadable to all but the superuser.
    if (::geteuid() != 0)
        expected.insert(expected.begin() + 4,
                        at("3:32") + "textures.locked.file: 'assets/t/locked.png' cannot be read "
                                     "(Permission denied); it is drawn as a checker pattern");
    std::istringstream lines(out.str());
    std::vector<std::string> warnings;
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("warning: "))
            warnings.push_back(line);
    EXPECT_EQ(warnings, expected);
    // The count is 13, or 12 for the superuser. It must equal the list's length, so a warning that
    // was counted but not printed is caught as well.
    EXPECT_NE(out.str().find("P: 1 scenes, 0 errors, " + std::to_string(expected.size()) + " warnings"),
              std::string::npos)
        << out.str();
}

// Every run ends with one summary line on standard error. A line "end" ends the run once the last
// timed line has run, even with more frames asked for. Under --strict a run that logged an error
// (a script line that could not act, a scene that could not be read) exits 3, a clean one 0.
TEST(HeadlessRun, SummaryLineAndStrictStatus) {
    test::TempFolder dir;
    // The limit of 100 frames is far beyond the last timed line at frame 3, so a stop there is due
    // to the "end" line. Frame 3 ends at 3/60 = 0.050 s.
    RunOptions o{kDemo, dir.write("s.txt", "at 2 click Nowhere\nat 3 log x\nend\n"),
                 100,   1.0 / 60.0,
                 0,     dir.path() / "s.db"};
    Output r = run(o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.find("frame 4 "), std::string::npos) << r.out;
    // The wall time changes with every run, so the summary is checked in two pieces, before and
    // after that number.
    EXPECT_TRUE(r.err.starts_with("run: 3 frames, game time 0.050 s, wall time ")) << r.err;
    EXPECT_TRUE(r.err.ends_with(" s, 0 warnings, 1 errors\n")) << r.err;
    // One line break means that err holds the summary alone; the failed click itself is logged on
    // out.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    // Same script, same single error: only the flag turns status 0 into 3.
    o.strict = true;
    EXPECT_EQ(run(o).status, 3);
    o.script = dir.write("clean.txt", "at 3 log x\nend\n");
    EXPECT_EQ(run(o).status, 0);

    // The other source of errors: no script at all, but a scene with a component type that does
    // not exist. Two frames are enough, as the error comes from reading the scene.
    test::TempFolder broken;
    broken.write("project.json", R"({"name": "B", "scenes": ["S"]})");
    broken.write("scenes/S.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    RunOptions b{broken.path(), {}, 2, 1.0 / 60.0, 0, broken.path() / "s.db"};
    b.strict = true;
    Output failed = run(b);
    EXPECT_EQ(failed.status, 3) << failed.out;
    EXPECT_TRUE(failed.err.ends_with(" s, 0 warnings, 1 errors\n")) << failed.err;
}
