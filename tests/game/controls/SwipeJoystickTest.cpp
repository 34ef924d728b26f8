/*
 * Feeds the two left stick axes into the engine and compares the text that SwipeJoystick logs,
 * frame by frame, with the expected direction. The stick is reported as a unit vector, or as zero
 * when its deflection is tiny.
 */
#include "game/controls/SwipeJoystick.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/GameTypes.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace lantern {
namespace {

TEST(SwipeJoystick, LogsTheNormalisedLeftStickEveryFrame) {
    struct Case {
        float x, y;
        const char* line;
    };
    // For example, (0.3, 0.4) has length 0.5, so dividing by it gives (0.60, 0.80). The last two
    // rows bracket the cutoff between lengths 0.000005 and 0.00002.
    const Case cases[] = {
        {0.0f, 0.0f, "Left Analog Stick Input: (0.00, 0.00)"},
        {0.3f, 0.4f, "Left Analog Stick Input: (0.60, 0.80)"},
        {-1.0f, 0.0f, "Left Analog Stick Input: (-1.00, 0.00)"},
        {0.000005f, 0.0f, "Left Analog Stick Input: (0.00, 0.00)"}, // too short to have a direction
        {0.00002f, 0.0f, "Left Analog Stick Input: (1.00, 0.00)"},
    };
    for (const Case& c : cases) {
        test::TestEngine t;
        registerGameTypes(t.engine.types());
        t.world().createObject("Diagnostics")->addComponent<SwipeJoystick>();
        t.engine.input().setAxis("LeftAnalogHorizontal", c.x);
        t.engine.input().setAxis("LeftAnalogVertical", c.y);
        t.run(3);
        const auto lines = t.log.texts(LogLevel::Info);
        // Three frames must give three lines; without this check an empty log would pass the loop
        // below.
        ASSERT_EQ(lines.size(), 3u) << c.line;
        for (const std::string& line : lines)
            EXPECT_EQ(line, c.line);
    }
}

} // namespace
} // namespace lantern
