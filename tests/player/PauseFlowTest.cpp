#include "player/HeadlessRun.h"
#include "tests/player/RunOutput.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace lantern;

// Leaving a scene from its pause panel never hands a frozen game to the next scene: each pause
// panel carries the pause-on-active behaviour, which sets the game running again as the panel
// goes with its scene. Every way out of a pause panel is followed by a running game, and every
// Escape after it shows a panel.
TEST(PauseFlow, NoSceneIsLeftFrozenWithoutAPanel) {
    test::TempFolder dir;
    RunOptions o{test::kDemo,
                 dir.write("pause.txt", "at 10 click \"Canvas/New Game\"\n"
                                        // Through Scenes 1 to 3 by Next Scene.
                                        "at 20 tap Escape\n"
                                        "at 21 dump timescale\n"
                                        "at 22 click \"Canvas/Pause Panel/Next Scene\"\n"
                                        "at 25 dump scene\n"
                                        "at 25 dump timescale\n"
                                        "at 30 tap Escape\n"
                                        "at 32 click \"Canvas/Pause Panel/Next Scene\"\n"
                                        "at 35 dump scene\n"
                                        "at 35 dump timescale\n"
                                        "at 40 tap Escape\n"
                                        "at 42 click \"Canvas/Pause Panel/Next Scene\"\n"
                                        "at 45 dump scene\n"
                                        "at 45 dump timescale\n"
                                        // Back to the main menu from a pause panel.
                                        "at 50 tap Escape\n"
                                        "at 52 click \"Canvas/Pause Panel/Main Menu\"\n"
                                        "at 55 dump scene\n"
                                        "at 55 dump timescale\n"),
                 60,
                 1.0 / 60.0,
                 0,
                 dir.path() / "store.db"};
    test::RunOutput r =
        test::capture([&](std::ostream& out, std::ostream& err) { return runHeadless(o, out, err); });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.has(21, "dump timescale = 0.0")) << r.out;
    const std::pair<int, const char*> arrivals[] = {{25, "dump scene = 2 \"Scene 2\""},
                                                    {35, "dump scene = 3 \"Scene 3\""},
                                                    {45, "dump scene = 4 \"Scene 4\""},
                                                    {55, "dump scene = 0 \"Main Menu\""}};
    for (const auto& [frame, scene] : arrivals) {
        EXPECT_TRUE(r.has(frame, scene)) << frame << "\n" << r.out;
        EXPECT_TRUE(r.has(frame, "dump timescale = 1.0")) << frame << "\n" << r.out;
    }
}
