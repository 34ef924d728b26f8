#include "engine/ui/Text.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <limits>

using namespace lantern;

namespace {

class TextFade : public testing::Test {
protected:
    TextFade() {
        object = t.world().createObject("Message");
        text = object->addComponent<Text>();
    }
    test::TestEngine t;
    GameObject* object = nullptr;
    Text* text = nullptr;
};

TEST_F(TextFade, MovesLinearlyOverGameTimeAndStandsStillAtTimeScaleZero) {
    text->crossFadeAlpha(0.0f, 1.0f);
    EXPECT_FLOAT_EQ(text->fadeAlpha(), 1.0f);
    t.run(1, 0.25);
    EXPECT_NEAR(text->fadeAlpha(), 0.75f, 1e-5f);

    t.engine.time().setTimeScale(0.0f);
    t.run(30, 0.25);
    EXPECT_NEAR(text->fadeAlpha(), 0.75f, 1e-5f);

    t.engine.time().setTimeScale(2.0f); // game time runs at twice the frame time
    t.run(1, 0.25);
    EXPECT_NEAR(text->fadeAlpha(), 0.25f, 1e-5f);
    t.run(1, 0.25);
    EXPECT_FLOAT_EQ(text->fadeAlpha(), 0.0f);
    t.run(3, 0.25);
    EXPECT_FLOAT_EQ(text->fadeAlpha(), 0.0f);
    EXPECT_TRUE(t.log.texts(LogLevel::Warning).empty());
}

TEST_F(TextFade, SetColorCancelsTheFadeAndShowsTheTextAgain) {
    text->crossFadeAlpha(0.0f, 1.0f);
    t.run(2, 0.25);
    const Color red{1.0f, 0.0f, 0.0f, 0.8f};
    text->setColor(red);
    EXPECT_EQ(text->color(), red);
    EXPECT_FLOAT_EQ(text->fadeAlpha(), 1.0f);
    t.run(4, 0.25);
    EXPECT_FLOAT_EQ(text->fadeAlpha(), 1.0f);
}

TEST_F(TextFade, ANewFadeReplacesTheRunningOneFromWhereItIs) {
    text->crossFadeAlpha(0.0f, 1.0f);
    t.run(2, 0.25); // 0.5
    text->crossFadeAlpha(1.0f, 0.5f);
    t.run(1, 0.25);
    EXPECT_NEAR(text->fadeAlpha(), 0.75f, 1e-5f);
    t.run(1, 0.25);
    EXPECT_FLOAT_EQ(text->fadeAlpha(), 1.0f);
}

TEST_F(TextFade, ImmediateCasesAndRefusals) {
    text->crossFadeAlpha(0.3f, 0.0f);
    EXPECT_FLOAT_EQ(text->fadeAlpha(), 0.3f);
    text->crossFadeAlpha(0.6f, -2.0f);
    EXPECT_FLOAT_EQ(text->fadeAlpha(), 0.6f);
    text->crossFadeAlpha(5.0f, 0.0f); // alpha is 0..1
    EXPECT_FLOAT_EQ(text->fadeAlpha(), 1.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    text->crossFadeAlpha(0.0f, 1.0f);
    text->crossFadeAlpha(nan, 1.0f);
    text->crossFadeAlpha(0.5f, nan);
    t.run(2, 0.25); // the refusals left the running fade alone
    EXPECT_NEAR(text->fadeAlpha(), 0.5f, 1e-5f);
    EXPECT_EQ(
        t.log.texts(LogLevel::Warning),
        (std::vector<std::string>{
            "Text on 'Message': crossFadeAlpha(NaN, 1.0) refused; alpha and duration must be numbers.",
            "Text on 'Message': crossFadeAlpha(0.5, NaN) refused; alpha and duration must be numbers."}));

    // On an inactive object no routine can run: the end value applies at once, without a warning.
    object->setActive(false);
    text->crossFadeAlpha(0.2f, 1.0f);
    EXPECT_FLOAT_EQ(text->fadeAlpha(), 0.2f);
    EXPECT_EQ(t.log.texts(LogLevel::Warning).size(), 2u);
}

} // namespace
