/*
 * Checks how Screen derives its size, first from the display's current mode and then from
 * resolution requests. setDisplay() resets the size to that mode, whereas setResolution() changes
 * size and full-screen state but not the mode.
 */
#include "engine/app/Screen.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

TEST(ScreenTest, SetDisplayTakesTheCurrentModesSize) {
    Screen screen;
    // Only a difference in the version is checked, not a particular step.
    const unsigned before = screen.version();
    const ScreenMode laptop{1280, 800, 60};
    const std::vector<ScreenMode> modes{{800, 600, 60}, laptop, {1280, 800, 120}};
    screen.setDisplay(laptop, modes);
    EXPECT_EQ(screen.currentMode(), laptop);
    EXPECT_EQ(screen.supportedModes(), modes);
    EXPECT_EQ(screen.width(), 1280);
    EXPECT_EQ(screen.height(), 800);
    EXPECT_NE(screen.version(), before) << "canvases must notice the new size";

    // A display always lists at least the mode it is in.
    screen.setDisplay({640, 480, 75}, {});
    // An empty mode list is replaced by one holding just the current mode.
    EXPECT_EQ(screen.supportedModes(), (std::vector<ScreenMode>{{640, 480, 75}}));
    EXPECT_EQ(screen.width(), 640);
}

TEST(ScreenTest, HeadlessResolutionRequestsTakeEffectAtOnce) {
    Screen screen;
    screen.setDisplay({1920, 1080, 60}, {});
    screen.setResolution(1024, 768, false);
    EXPECT_EQ(screen.width(), 1024);
    EXPECT_EQ(screen.height(), 768);
    EXPECT_FALSE(screen.fullScreen());
    EXPECT_EQ(screen.currentMode(), (ScreenMode{1920, 1080, 60})) << "the display's own mode stays";

    // Width and height are raised to at least 1, so 0 and -5 both become 1, and the request still
    // switches to full screen.
    screen.setResolution(0, -5, true);
    EXPECT_EQ(screen.width(), 1);
    EXPECT_EQ(screen.height(), 1);
    EXPECT_TRUE(screen.fullScreen());
}

} // namespace
} // namespace lantern
