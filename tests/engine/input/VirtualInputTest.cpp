/*
 * Checks that axis values and button presses pushed in through VirtualInput come out of Input's
 * ordinary getters, side by side with real keys. The fixture holds a log, an Input built on it and
 * that Input's registry. Tests write to the registry or press keys, call frame() to begin a new
 * frame, then read Input and the warning count. Axis values can be read at once; button presses
 * are read after the next beginFrame.
 */
#include "engine/input/VirtualInput.h"
#include "engine/input/Input.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace lantern {
namespace {

class VirtualInputTest : public testing::Test {
protected:
    // Long enough for a key axis (sensitivity 3 per second) to reach full deflection.
    void frame(float dt = 0.5f) { input.beginFrame(dt); }
    std::size_t warnings() const { return log.count(LogLevel::Warning); }

    // The order of these members matters: log must exist before input is built with it, and input
    // before pad binds to its registry. Destruction runs the other way, so the log outlives the
    // input.
    Log log;
    Input input{log};
    VirtualInput& pad = input.virtualInput();
};

TEST_F(VirtualInputTest, RegisteringANameTwiceGivesTheSameAxis) {
    EXPECT_FALSE(pad.axisExists("Stick"));
    EXPECT_EQ(pad.axis("Stick"), nullptr);
    VirtualInput::Axis& stick = pad.registerAxis("Stick");
    stick.update(0.25f);
    EXPECT_TRUE(pad.axisExists("Stick"));
    EXPECT_EQ(pad.axis("Stick"), &stick);
    // A stick in a reloaded scene registers again and finds the value where it was.
    VirtualInput::Axis& again = pad.registerAxis("Stick");
    EXPECT_EQ(&again, &stick);
    EXPECT_EQ(again.name(), "Stick");
    EXPECT_FLOAT_EQ(again.value(), 0.25f);
    EXPECT_FALSE(pad.axisExists("stick")); // names are exact
}

TEST_F(VirtualInputTest, ValuesAreClampedAndNaNReadsZero) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float in;
        float out;
    };
    VirtualInput::Axis& axis = pad.registerAxis("Stick");
    // One axis takes the values in turn, so the order counts: 0.75 comes right before NaN, and the
    // expected 0 therefore shows that NaN resets the axis instead of leaving the old value.
    for (Case c :
         {Case{0.5f, 0.5f}, Case{-1.0f, -1.0f}, Case{1.5f, 1.0f}, Case{-7.0f, -1.0f}, Case{inf, 1.0f},
          Case{-inf, -1.0f}, Case{0.75f, 0.75f}, Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        axis.update(c.in);
        EXPECT_EQ(axis.value(), c.out) << "update(" << c.in << ")";
    }
}

TEST_F(VirtualInputTest, APushedStickWinsOverTheKeysAndAtRestTheKeysCount) {
    VirtualInput::Axis& stick = pad.registerAxis("Horizontal");
    input.pressKey(Key::D);
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 1.0f); // the stick is at rest
    EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 1.0f);

    // D is still held, so the key axis stands at 1. Reading -0.4 shows that the stick replaces the
    // keys; a sum would give 0.6.
    stick.update(-0.4f);
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), -0.4f); // read at once, not at the next frame
    EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), -0.4f);
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), -0.4f);

    // A stick at 0 hands the axis back to the keys. No frame passes before the read, so the key
    // value must have stayed at 1 while the stick was pushed.
    stick.update(0.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 1.0f);
    input.releaseKey(Key::D);
    frame(1.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0.0f);
    EXPECT_EQ(warnings(), 0u);
}

TEST_F(VirtualInputTest, ANameOnlyRegisteredIsAKnownAxis) {
    // This puts one warning in the log on purpose. The count of 1 at the end then shows that
    // reading "Camera X" added none.
    input.getAxis("Nowhere"); // the warning path is still there for names nobody knows
    ASSERT_EQ(warnings(), 1u);

    EXPECT_FALSE(input.hasAxis("Camera X"));
    VirtualInput::Axis& cameraX = pad.registerAxis("Camera X");
    EXPECT_TRUE(input.hasAxis("Camera X"));
    EXPECT_EQ(input.getAxis("Camera X"), 0.0f);
    EXPECT_EQ(input.getAxisRaw("Camera X"), 0.0f);
    cameraX.update(0.3f);
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Camera X"), 0.3f);
    EXPECT_FLOAT_EQ(input.getAxisRaw("Camera X"), 0.3f);
    EXPECT_EQ(warnings(), 1u);
}

TEST_F(VirtualInputTest, ARegistryButtonGoesDownForExactlyOneFrame) {
    // Packs three queries into one string: 'd' for went down this frame, 'h' for held, 'u' for
    // released this frame, and '-' where the answer is no. In the frame of a release the button no
    // longer counts as held, hence "--u".
    auto state = [&](std::string_view name) {
        return std::string{input.getButtonDown(name) ? 'd' : '-', input.getButton(name) ? 'h' : '-',
                           input.getButtonUp(name) ? 'u' : '-'};
    };
    frame();
    pad.pressButton("Jump"); // a settings button
    pad.pressButton("Dash"); // a name the settings do not have
    frame();
    EXPECT_EQ(state("Jump"), "dh-");
    EXPECT_EQ(state("Dash"), "dh-");
    frame();
    EXPECT_EQ(state("Jump"), "-h-");
    EXPECT_EQ(state("Dash"), "-h-");
    pad.releaseButton("Jump");
    pad.releaseButton("Dash");
    frame();
    EXPECT_EQ(state("Jump"), "--u");
    EXPECT_EQ(state("Dash"), "--u");
    frame();
    EXPECT_EQ(state("Jump"), "---");
    EXPECT_EQ(warnings(), 0u);
}

} // namespace
} // namespace lantern
