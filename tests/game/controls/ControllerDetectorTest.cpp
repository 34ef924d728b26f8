/*
 * Plugs and unplugs simulated gamepads between frames and checks which events and log lines the
 * detector raises. The fixture's listeners append to one list, so both the number and the order of
 * events are compared. Events mark a change between no gamepad and some gamepad, not each device.
 */
#include "game/controls/ControllerDetector.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lantern {
namespace {

// Members are destroyed in reverse order, so the connections end before the list their listeners
// write to and before the engine that holds the detector. The listeners capture this, so a
// Detector must stay where it was built.
struct Detector {
    Detector() {
        detector = t.world().createObject("Detector")->addComponent<ControllerDetector>();
        connected = detector->OnControllerConnected.addListener([this] { events.push_back("connected"); });
        disconnected =
            detector->OnControllerDisconnected.addListener([this] { events.push_back("disconnected"); });
    }
    std::vector<std::string> infoLines() const {
        std::vector<std::string> out;
        for (const LogLine& line : t.log.lines())
            if (line.level == LogLevel::Info)
                out.push_back(line.text);
        return out;
    }

    test::TestEngine t;
    ControllerDetector* detector = nullptr;
    std::vector<std::string> events;
    ScopedConnection connected;
    ScopedConnection disconnected;
};

using Lines = std::vector<std::string>;

TEST(ControllerDetector, GamepadPresentAtStartConnectsOnTheFirstFrameThenUnplugDisconnects) {
    Detector d;
    d.t.engine.input().connectGamepad(0, "Pad");
    d.t.run(1);
    EXPECT_EQ(d.events, Lines{"connected"});
    // Ten more frames with the gamepad still present must add no second event.
    d.t.run(10);
    EXPECT_EQ(d.events, Lines{"connected"});

    d.t.engine.input().disconnectGamepad(0);
    d.t.run(10);
    EXPECT_EQ(d.events, (Lines{"connected", "disconnected"}));
    EXPECT_EQ(d.infoLines(), (Lines{"Controller Connected: Pad", "Controller Disconnected"}));
}

TEST(ControllerDetector, NoGamepadRaisesNothing) {
    Detector d;
    d.t.run(10);
    EXPECT_TRUE(d.events.empty());
    EXPECT_TRUE(d.infoLines().empty());
}

// The name reported is slot 0's, empty here: the line ends in the colon and a blank.
TEST(ControllerDetector, GamepadInALaterSlotIsReportedWithSlotZerosEmptyName) {
    Detector d;
    d.t.engine.input().connectGamepad(1, "Second");
    d.t.run(1);
    EXPECT_EQ(d.events, Lines{"connected"});
    EXPECT_EQ(d.infoLines(), Lines{"Controller Connected: "});
}

// Both changes fall between two frames, so the detector finds a gamepad present before and after:
// slot 0 is empty, but slot 1 is taken.
TEST(ControllerDetector, SwappingGamepadsWithinAFrameRaisesNothing) {
    Detector d;
    d.t.engine.input().connectGamepad(0, "Old");
    d.t.run(1);
    d.t.engine.input().disconnectGamepad(0);
    d.t.engine.input().connectGamepad(1, "New");
    d.t.run(5);
    EXPECT_EQ(d.events, Lines{"connected"});
    ASSERT_EQ(d.t.engine.input().gamepadNames().at(1), "New");
}

} // namespace
} // namespace lantern
