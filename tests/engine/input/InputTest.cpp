/*
 * Drives `Input` from both sides: device calls queue changes, `frame` takes them into a new
 * snapshot through `beginFrame`, and the getters read that snapshot. A queued change is not
 * visible before the next frame, so the tests push, call `frame` and then check. A second change
 * to the same key, button or finger may need a further frame, so that short taps keep both of
 * their edges. Bad device values have to be refused or clamped, and the fixture's log counts the
 * warnings for them.
 */
#include "engine/input/Input.h"

#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lantern {
namespace {

// NaN makes every ordered comparison false, so a plain range check can let it through. The tests
// feed it and infinity in to see them refused.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

class InputTest : public testing::Test {
protected:
    // The default step is one frame at 60 Hz. Tests of key axes pass their own `dt`, because those
    // axes move by a rate times the time.
    void frame(float dt = 1.0f / 60.0f) { input.beginFrame(dt); }

    // Down, held, up of a key in the current snapshot, as a three-letter code ("dh-", "-h-", "--u").
    std::string keyState(Key key) const {
        // Reading all three getters at once checks an edge together with the held state. On the
        // frame of a release the key already reads as not held, hence "--u" and not "-hu".
        return std::string{input.getKeyDown(key) ? 'd' : '-', input.getKey(key) ? 'h' : '-',
                           input.getKeyUp(key) ? 'u' : '-'};
    }
    std::string buttonState(std::string_view name) const {
        return std::string{input.getButtonDown(name) ? 'd' : '-', input.getButton(name) ? 'h' : '-',
                           input.getButtonUp(name) ? 'u' : '-'};
    }
    std::size_t warnings() const { return log.count(LogLevel::Warning); }

    // The given entries replace all the defaults. Settings apply at a frame, so one is run here,
    // with a `dt` of 0 so that no time passes on the axes before the test's first step.
    void useSettings(std::vector<InputEntry> entries) {
        input.setSettings(InputSettings{std::move(entries)});
        frame(0.0f);
    }

    // Declared before `input`, so the log is built before the Input that is given it and destroyed
    // after it.
    Log log;
    Input input{log};
};

TEST_F(InputTest, KeyGoesDownHeldUpAcrossFrames) {
    input.pressKey(Key::Space);
    EXPECT_EQ(keyState(Key::Space), "---"); // queued until the next frame
    frame();
    EXPECT_EQ(keyState(Key::Space), "dh-");
    EXPECT_TRUE(input.anyKeyDown());
    input.pressKey(Key::Space); // key repeat changes nothing
    frame();
    EXPECT_EQ(keyState(Key::Space), "-h-");
    EXPECT_FALSE(input.anyKeyDown());
    input.releaseKey(Key::Space);
    frame();
    EXPECT_EQ(keyState(Key::Space), "--u");
    frame();
    EXPECT_EQ(keyState(Key::Space), "---");
    // Key::None fills the unused slots of an entry, so it must not read as held.
    EXPECT_FALSE(input.getKey(Key::None));
}

TEST_F(InputTest, TwoChangesBeforeOneFrameAreSeenInTwoFrames) {
    // A tap shorter than a frame is still a press, then a release.
    input.pressKey(Key::E);
    // Taking both changes into one frame would leave the key up with no edge to see, and the tap
    // would be lost. The release waits for the second frame instead.
    input.releaseKey(Key::E);
    frame();
    EXPECT_EQ(keyState(Key::E), "dh-");
    frame();
    EXPECT_EQ(keyState(Key::E), "--u");
    frame();
    EXPECT_EQ(keyState(Key::E), "---");

    // A release and a new press of a held key: both edges survive.
    input.pressKey(Key::F);
    frame();
    input.releaseKey(Key::F);
    input.pressKey(Key::F);
    frame();
    // The key reads as up for this frame although it has already been pressed again; the new press
    // follows one frame later.
    EXPECT_EQ(keyState(Key::F), "--u");
    frame();
    EXPECT_EQ(keyState(Key::F), "dh-");
}

// JoystickButton4 stands for button 4 of any pad. It is held while at least one pad holds it, so
// its edges come only from the first press and the last release.
TEST_F(InputTest, NumberedGamepadButtonAlsoHoldsTheAnyGamepadButton) {
    input.pressKey(Key::Joystick1Button4);
    frame();
    EXPECT_EQ(keyState(Key::Joystick1Button4), "dh-");
    EXPECT_EQ(keyState(Key::JoystickButton4), "dh-");
    EXPECT_EQ(keyState(Key::Joystick2Button4), "---");

    // A second pad on the same button, then the first lets go: still held, no second press.
    input.pressKey(Key::Joystick2Button4);
    frame();
    input.releaseKey(Key::Joystick1Button4);
    frame();
    EXPECT_EQ(keyState(Key::JoystickButton4), "-h-");
    input.releaseKey(Key::Joystick2Button4);
    frame();
    EXPECT_EQ(keyState(Key::JoystickButton4), "--u");
}

TEST_F(InputTest, GamepadSlotsKeepTheirPlaces) {
    EXPECT_THAT(input.gamepadNames(), testing::IsEmpty());
    input.connectGamepad(1, "Pad B");
    EXPECT_THAT(input.gamepadNames(), testing::IsEmpty()); // queued
    frame();
    // The list is indexed by slot, so the unconnected slot 0 shows as an empty name. In the same
    // way a pad that leaves keeps its place, and the others do not move up.
    EXPECT_THAT(input.gamepadNames(), testing::ElementsAre("", "Pad B"));
    input.connectGamepad(0, "Pad A");
    frame();
    EXPECT_THAT(input.gamepadNames(), testing::ElementsAre("Pad A", "Pad B"));

    // Pulling pad 2 out with a button down and the stick pushed releases and centres it.
    input.pressKey(Key::Joystick2Button0);
    // Slots count from 0 but pads from 1: the pad connected in slot 1 is number 2 here and in
    // Joystick2Button0.
    input.setGamepadAxis(2, 1, 0.9f);
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0.9f);
    input.disconnectGamepad(1);
    frame();
    EXPECT_THAT(input.gamepadNames(), testing::ElementsAre("Pad A", ""));
    EXPECT_EQ(keyState(Key::Joystick2Button0), "--u");
    EXPECT_EQ(input.getAxis("Horizontal"), 0.0f);

    // Both slots are out of range. Each costs one warning, and the list of names does not grow.
    input.connectGamepad(8, "Too many");
    input.connectGamepad(-1, "Nowhere");
    frame();
    EXPECT_EQ(input.gamepadNames().size(), 2u);
    EXPECT_EQ(warnings(), 2u);
}

TEST_F(InputTest, VirtualButtonsFromKeysAndDirectPresses) {
    // Default "Fire3": LeftShift, Mouse2, JoystickButton2 (so any pad's button 2).
    for (Key key : {Key::LeftShift, Key::Mouse2, Key::Joystick3Button2}) {
        input.pressKey(key);
        frame();
        EXPECT_EQ(buttonState("Fire3"), "dh-") << keyName(key);
        input.releaseKey(key);
        frame();
        EXPECT_EQ(buttonState("Fire3"), "--u") << keyName(key);
    }

    // A direct press and a key overlap: one press, one release.
    input.pressButton("Fire3");
    frame();
    EXPECT_EQ(buttonState("Fire3"), "dh-");
    // The key takes over in the very frame in which the direct press ends. The button is held
    // before and after, so neither edge may show.
    input.pressKey(Key::LeftShift);
    input.releaseButton("Fire3");
    frame();
    EXPECT_EQ(buttonState("Fire3"), "-h-");
    input.releaseKey(Key::LeftShift);
    frame();
    EXPECT_EQ(buttonState("Fire3"), "--u");

    // A name only ever pushed directly is a button too, and a quick tap is not lost.
    EXPECT_FALSE(input.hasButton("Sprint"));
    // Direct presses follow the same rule as keys: press and release are seen in two frames. The
    // name becomes known at the first of them.
    input.pressButton("Sprint");
    input.releaseButton("Sprint");
    frame();
    EXPECT_TRUE(input.hasButton("Sprint"));
    EXPECT_EQ(buttonState("Sprint"), "dh-");
    frame();
    EXPECT_EQ(buttonState("Sprint"), "--u");
    // Asking hasButton about the unknown "Sprint" gave no warning, and by the time the getters
    // read it the name was defined.
    EXPECT_EQ(warnings(), 0u);
}

// A key axis also answers as a button, but only through its positive keys: once D is up, the A
// still held does not count.
TEST_F(InputTest, NegativeKeysDoNotHoldAButton) {
    input.pressKey(Key::A); // the negative key of "Horizontal"
    input.pressKey(Key::D);
    frame();
    EXPECT_TRUE(input.getButton("Horizontal"));
    input.releaseKey(Key::D);
    frame();
    EXPECT_FALSE(input.getButton("Horizontal"));
}

TEST_F(InputTest, KeyAxisMovesAtSensitivityAndFallsBackAtGravity) {
    InputEntry steer = InputEntry::keyAxis("Steer", Key::A, Key::D);
    // With snap on, pressing A at 0.4 would jump to 0 first, and the steady travel through 0 could
    // not be checked.
    steer.snap = false;
    steer.sensitivity = 4.0f; // units per second toward the held direction
    steer.gravity = 2.0f;     // units per second back to 0
    useSettings({steer});

    struct Step {
        const char* action; // "D+", "D-", "A+", "A-" or ""
        float dt;
        float value;
    };
    // Each step goes on from the value before it, so the order matters. Held, the axis moves 4 x
    // 0.1 = 0.4 a step and stops at 1. Released, it falls by 2 x 0.1 = 0.2 to 0.8, then by 0.4 to
    // 0.4. A takes it to 0 and, in 0.05 s, to -0.2. The last release could travel 2 x 0.5 = 1 but
    // stops at 0.
    const Step steps[] = {
        {"D+", 0.1f, 0.4f}, {"", 0.1f, 0.8f},   {"", 0.1f, 1.0f},   {"", 0.1f, 1.0f}, // toward 1, capped
        {"D-", 0.1f, 0.8f}, {"", 0.2f, 0.4f},   {"", 0.0f, 0.4f},                     // gravity; dt 0 holds
        {"A+", 0.1f, 0.0f}, {"", 0.05f, -0.2f}, {"A-", 0.5f, 0.0f}, {"", 0.1f, 0.0f}, // through 0 and back
    };
    for (const auto& s : steps) {
        std::string a = s.action;
        if (!a.empty()) {
            // The first letter picks the key and the sign presses or releases it. An empty action
            // leaves the keys alone, so time by itself moves the axis.
            Key key = a[0] == 'D' ? Key::D : Key::A;
            a[1] == '+' ? input.pressKey(key) : input.releaseKey(key);
        }
        frame(s.dt);
        EXPECT_NEAR(input.getAxis("Steer"), s.value, 1e-5f) << s.action << " dt " << s.dt;
    }
}

TEST_F(InputTest, SnapJumpsToZeroWhenTheDirectionReverses) {
    InputEntry smooth = InputEntry::keyAxis("Smooth", Key::A, Key::D);
    smooth.snap = false;
    // keyAxis turns snap on by itself, so this entry needs no change.
    InputEntry snap = InputEntry::keyAxis("Snap", Key::A, Key::D);
    InputEntry instant = InputEntry::keyAxis("Instant", Key::A, Key::D);
    // Rates of 0 mean at once rather than no movement: the axis jumps to the held direction and
    // back to 0 within one frame.
    instant.sensitivity = 0.0f;
    instant.gravity = 0.0f;
    useSettings({smooth, snap, instant});

    input.pressKey(Key::D);
    frame(0.1f);
    EXPECT_FLOAT_EQ(input.getAxis("Instant"), 1.0f);
    frame(1.0f);
    ASSERT_FLOAT_EQ(input.getAxis("Smooth"), 1.0f);
    ASSERT_FLOAT_EQ(input.getAxis("Snap"), 1.0f);

    input.releaseKey(Key::D);
    input.pressKey(Key::A);
    // Smooth goes from 1 to 1 - 0.3 = 0.7. Snap is set to 0 first and then moves 0.3 toward A,
    // which gives -0.3.
    frame(0.1f); // sensitivity 3: 0.3 units in this frame
    EXPECT_NEAR(input.getAxis("Smooth"), 0.7f, 1e-5f);
    EXPECT_NEAR(input.getAxis("Snap"), -0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(input.getAxis("Instant"), -1.0f);
    input.releaseKey(Key::A);
    frame(0.1f);
    EXPECT_EQ(input.getAxis("Instant"), 0.0f);
}

TEST_F(InputTest, RawAxisAndTheLargestEntryWins) {
    // This entry listens to axis 3 of pad 2 alone. The next one reads the same axis with pad 0,
    // which stands for any pad, and flips the sign.
    InputEntry pad2 = InputEntry::gamepadAxisInput("Pad2Only", 3, 2);
    InputEntry inverted = InputEntry::gamepadAxisInput("Inverted", 3, 0, true);
    useSettings({InputEntry::keyAxis("Move", Key::A, Key::D), InputEntry::gamepadAxisInput("Move", 1), pad2,
                 inverted});

    input.pressKey(Key::D);
    frame(0.1f);
    // The raw value is the held direction itself, while the smoothed one has only moved 3 x 0.1 =
    // 0.3 toward it.
    EXPECT_EQ(input.getAxisRaw("Move"), 1.0f);
    EXPECT_NEAR(input.getAxis("Move"), 0.3f, 1e-5f);
    input.pressKey(Key::A);
    frame(0.1f);
    EXPECT_EQ(input.getAxisRaw("Move"), 0.0f); // both directions cancel

    input.releaseKey(Key::A);
    input.releaseKey(Key::D);
    // Axis values count without connectGamepad having been called. The long frame after this lets
    // the keys' smoothed value fall back to 0, so that only the stick is left.
    input.setGamepadAxis(1, 1, -0.5f);
    frame(1.0f);
    EXPECT_FLOAT_EQ(input.getAxisRaw("Move"), -0.5f); // the stick outweighs the keys at rest
    EXPECT_FLOAT_EQ(input.getAxis("Move"), -0.5f);
    input.pressKey(Key::D);
    frame(0.1f);
    // Each getter compares its own kind of value. Raw, the keys' 1 beats the stick's 0.5;
    // smoothed, the stick's 0.5 beats the keys' 0.3. In one frame the two can therefore answer
    // from different entries, even with opposite signs.
    EXPECT_EQ(input.getAxisRaw("Move"), 1.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Move"), -0.5f); // the keys' 0.3 is still the smaller

    input.setGamepadAxis(1, 1, 0.19f); // inside the dead zone
    input.setGamepadAxis(1, 3, 0.6f);
    input.setGamepadAxis(3, 3, -0.8f);
    input.releaseKey(Key::D);
    frame(1.0f);
    EXPECT_EQ(input.getAxisRaw("Move"), 0.0f);
    // Only pads 1 and 3 have moved axis 3, so the entry bound to pad 2 stays at 0.
    EXPECT_EQ(input.getAxis("Pad2Only"), 0.0f);
    // Pad 1 gives 0.6 and pad 3 gives -0.8. The larger size wins, and the inverted entry turns it
    // into 0.8.
    EXPECT_FLOAT_EQ(input.getAxis("Inverted"), 0.8f); // any pad: the one pushed furthest
    input.setGamepadAxis(2, 3, 2.0f);                 // clamped to 1
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Pad2Only"), 1.0f);
}

// Pushing the stick up arrives as -1. "Vertical" flips it so that up is positive, while
// "LeftAnalogVertical" passes the device's sign on.
TEST_F(InputTest, DefaultVerticalStickIsInverted) {
    input.setGamepadAxis(1, 2, -1.0f); // stick pushed up
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(input.getAxis("LeftAnalogVertical"), -1.0f);
}

TEST_F(InputTest, MouseDeltaDrivesTheMouseAxes) {
    input.setMousePosition({100.0f, 100.0f});
    frame();
    EXPECT_EQ(input.mouseDelta(), glm::vec2(0.0f)); // the first position is not a movement
    input.setMousePosition({105.0f, 90.0f});
    // Only the last position of a frame counts: the delta is (110 - 100, 95 - 100) = (10, -5), and
    // (105, 90) leaves no trace. Scroll steps add up instead, 1 + 0.5 = 1.5.
    input.setMousePosition({110.0f, 95.0f});
    input.addMouseScroll(1.0f);
    input.addMouseScroll(0.5f);
    frame();
    EXPECT_EQ(input.mousePosition(), glm::vec2(110.0f, 95.0f));
    EXPECT_EQ(input.mouseDelta(), glm::vec2(10.0f, -5.0f));
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 1.0f); // 10 pixels x 0.1
    EXPECT_FLOAT_EQ(input.getAxisRaw("Mouse Y"), -0.5f);
    EXPECT_FLOAT_EQ(input.mouseScroll(), 1.5f);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse ScrollWheel"), 1.5f);
    // A frame without mouse events has to bring delta and scroll back to 0, or the last movement
    // would go on for ever.
    frame();
    EXPECT_EQ(input.mouseDelta(), glm::vec2(0.0f));
    EXPECT_EQ(input.getAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input.mouseScroll(), 0.0f);
}

TEST_F(InputTest, APlacedMouseMovesThePointerButNotTheMouseAxes) {
    input.setMousePosition({100.0f, 100.0f});
    frame();
    // Moved 10 right, placed 30 further (a finger's travel), moved 5 up: only the moves count.
    input.setMousePosition({110.0f, 100.0f});
    // Placing shifts the point that later moves are measured from. The delta is then (10, 0) + (0,
    // 5) = (10, 5), where subtracting the frame's first position from its last would give (40, 5).
    input.placeMouse({140.0f, 100.0f});
    input.setMousePosition({140.0f, 105.0f});
    frame();
    EXPECT_EQ(input.mousePosition(), glm::vec2(140.0f, 105.0f));
    EXPECT_EQ(input.mouseDelta(), glm::vec2(10.0f, 5.0f));
    input.setMousePosition({150.0f, 105.0f}); // from where it was placed, not from before
    frame();
    EXPECT_EQ(input.mouseDelta(), glm::vec2(10.0f, 0.0f));
}

TEST_F(InputTest, AxisOverrideHoldsUntilCleared) {
    input.setAxis("Horizontal", 0.25f);
    input.setAxis("Steer", -1.0f); // any name can be pushed
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0.25f);
    EXPECT_FLOAT_EQ(input.getAxisRaw("Steer"), -1.0f);
    input.pressKey(Key::D);
    // A refused value leaves the earlier override of 0.25 in place. The override also hides the D
    // key, which is held from here on.
    input.setAxis("Horizontal", nan);
    input.setAxis("Horizontal", inf);
    frame(1.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0.25f);
    EXPECT_EQ(warnings(), 2u);
    EXPECT_TRUE(log.contains("Input: value nan for axis 'Horizontal' refused, it is not finite."));
    input.clearAxis("Horizontal");
    frame(1.0f);
    // With the override gone the held D counts again, and a full second is enough to reach 1.
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 1.0f);
}

TEST_F(InputTest, TouchPhasesFollowTheFrames) {
    using P = TouchPhase;
    auto phases = [&] {
        std::vector<std::pair<P, glm::vec2>> out;
        for (const Touch& t : input.touches())
            out.emplace_back(t.phase, t.deltaPosition);
        return out;
    };
    using List = std::vector<std::pair<P, glm::vec2>>;

    input.beginTouch(7, {10.0f, 10.0f});
    input.moveTouch(7, {12.0f, 10.0f}); // folded into the begin
    frame();
    EXPECT_EQ(phases(), (List{{P::Began, {0.0f, 0.0f}}}));
    // The position already includes the queued move, yet the delta stays 0 because the touch has
    // no earlier frame to be measured from.
    EXPECT_EQ(input.touches()[0].position, glm::vec2(12.0f, 10.0f));
    frame();
    EXPECT_EQ(phases(), (List{{P::Stationary, {0.0f, 0.0f}}}));
    input.moveTouch(7, {20.0f, 15.0f});
    input.moveTouch(7, {22.0f, 16.0f});
    input.beginTouch(8, {50.0f, 50.0f});
    frame();
    // The delta spans the whole frame, from (12, 10) to (22, 16), not just the last move.
    EXPECT_EQ(phases(), (List{{P::Moved, {10.0f, 6.0f}}, {P::Began, {0.0f, 0.0f}}}));
    input.moveTouch(7, {22.0f, 16.0f}); // no movement
    input.endTouch(7);
    input.cancelTouch(8);
    frame();
    EXPECT_EQ(phases(), (List{{P::Ended, {0.0f, 0.0f}}, {P::Cancelled, {0.0f, 0.0f}}}));
    // Touches that have ended or been cancelled stay in the list for one frame so that their last
    // phase can be read, and are gone in the next.
    EXPECT_EQ(input.touchCount(), 2);
    frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, TouchBeginAndEndBeforeOneFrameStillShowBothPhases) {
    input.beginTouch(1, {5.0f, 5.0f});
    input.endTouch(1);
    // The four events take four frames, one phase each. The second begin waits until the end of
    // the first touch has been shown, so the two never appear together.
    input.beginTouch(1, {9.0f, 9.0f}); // the same finger again: a new touch
    input.endTouch(1);
    std::vector<TouchPhase> seen;
    for (int i = 0; i < 5; ++i) {
        frame();
        ASSERT_LE(input.touchCount(), 1);
        // Stationary stands for an empty list here, which is what the fifth frame must give.
        seen.push_back(input.touchCount() ? input.touches()[0].phase : TouchPhase::Stationary);
        if (i == 2) {
            EXPECT_EQ(input.touches()[0].position, glm::vec2(9.0f, 9.0f));
        }
    }
    using P = TouchPhase;
    EXPECT_THAT(seen, testing::ElementsAre(P::Began, P::Ended, P::Began, P::Ended, P::Stationary));
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, HostileTouchesAreRefusedOrClamped) {
    input.beginTouch(1, {nan, 0.0f});
    // One infinite coordinate refuses the whole touch, although the other is finite. Finite but
    // huge ones, as for finger 3, are clamped to a million either way.
    input.beginTouch(2, {3.0e9f, -inf});
    input.beginTouch(3, {3.0e9f, -4.0e7f});
    input.moveTouch(99, {1.0f, 1.0f}); // never began
    input.endTouch(98);
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].fingerId, 3);
    EXPECT_EQ(input.touches()[0].position, glm::vec2(1.0e6f, -1.0e6f));
    // Only fingers 1 and 2 warn. The move and the end for fingers that never began are dropped
    // silently.
    EXPECT_EQ(warnings(), 2u);
    EXPECT_TRUE(log.contains("Input: touch 1 position (nan, 0) refused, it is not finite."));
}

// Six axis reads and nine button reads over three frames give just two warnings, so the memory of
// a name is shared by the getters and outlives a frame.
TEST_F(InputTest, UnknownNamesWarnOncePerName) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(input.getAxis("Horizonal"), 0.0f);
        EXPECT_EQ(input.getAxisRaw("Horizonal"), 0.0f);
        EXPECT_FALSE(input.getButton("Fire4"));
        EXPECT_FALSE(input.getButtonDown("Fire4"));
        EXPECT_FALSE(input.getButtonUp("Fire4"));
        frame();
    }
    EXPECT_FALSE(input.hasAxis("Horizonal")); // asking is not a use: no warning
    EXPECT_THAT(log.texts(LogLevel::Warning), testing::ElementsAre("Input axis 'Horizonal' is not defined.",
                                                                   "Input button 'Fire4' is not defined."));
}

TEST_F(InputTest, SettingsApplyAtTheNextFrame) {
    input.pressKey(Key::Q);
    frame();
    // Until the next frame the defaults still apply, which is why "Jump" exists on the following
    // line.
    input.setSettings(InputSettings{{InputEntry::keyButton("Dash", Key::Q)}});
    EXPECT_TRUE(input.hasButton("Jump"));
    frame();
    EXPECT_FALSE(input.hasButton("Jump"));
    EXPECT_EQ(buttonState("Dash"), "-h-"); // a key already down is held, not pressed again
}

TEST_F(InputTest, HostileDeviceValuesAreRefused) {
    input.pressKey(static_cast<Key>(5000));
    // Pad 0 means any pad in an entry, but it is refused as the source of a value, since devices
    // count from 1.
    input.setGamepadAxis(0, 1, 0.5f);
    input.setGamepadAxis(1, 9, 0.5f);
    input.setGamepadAxis(1, 1, nan);
    input.setMousePosition({inf, 0.0f});
    input.addMouseScroll(nan);
    frame(nan);
    // One warning for each bad call: the key, pad 0, axis 9, the NaN axis value, the infinite
    // position, the NaN scroll and the NaN frame time.
    EXPECT_EQ(warnings(), 7u);
    EXPECT_FALSE(input.getKey(static_cast<Key>(5000)));
    EXPECT_EQ(input.mousePosition(), glm::vec2(0.0f));

    // A flood between two frames is cut off with one warning, and the input still works after it.
    log.clear();
    for (int i = 0; i < 10000; ++i)
        input.pressKey(Key::Z);
    frame();
    EXPECT_EQ(warnings(), 1u);
    EXPECT_TRUE(input.getKeyDown(Key::Z));
    for (int i = 0; i < 10000; ++i)
        input.releaseKey(Key::Z);
    frame();
    // Unlike the warning for an unknown name, this one is not limited to once: the second flood
    // brings the count from 1 to 2.
    EXPECT_EQ(warnings(), 2u) << "a flood before a later frame is said again";
}

} // namespace
} // namespace lantern
