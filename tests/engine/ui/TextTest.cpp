/*
 * Checks how a text fades over game time and how its fields are read from a scene file. The fade
 * tests share a fixture with one text object: they start a fade with crossFadeAlpha, run frames of
 * 0.25 s and read fadeAlpha. The field test writes a small project to a temporary folder, opens
 * it, applies it to an engine and loads its scene before looking at the components.
 */
#include "engine/ui/Text.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/files/Project.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RichLabel.h"
#include "tests/support/TempFolder.h"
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
    // A quarter of the one-second fade has passed, so alpha is 1 - 0.25 = 0.75.
    t.run(1, 0.25);
    EXPECT_NEAR(text->fadeAlpha(), 0.75f, 1e-5f);

    t.engine.time().setTimeScale(0.0f);
    // These frames add up to 7.5 s of frame time, far more than the fade had left, so a fade
    // running on frame time would have finished.
    t.run(30, 0.25);
    EXPECT_NEAR(text->fadeAlpha(), 0.75f, 1e-5f);

    t.engine.time().setTimeScale(2.0f); // game time runs at twice the frame time
    // One frame now covers 0.5 s of game time, which takes alpha from 0.75 to 0.25.
    t.run(1, 0.25);
    EXPECT_NEAR(text->fadeAlpha(), 0.25f, 1e-5f);
    // Another 0.5 would overshoot to -0.25, so this frame also checks that the fade stops exactly
    // on its target.
    t.run(1, 0.25);
    EXPECT_FLOAT_EQ(text->fadeAlpha(), 0.0f);
    t.run(3, 0.25);
    EXPECT_FLOAT_EQ(text->fadeAlpha(), 0.0f);
    EXPECT_TRUE(t.log.texts(LogLevel::Warning).empty());
}

TEST_F(TextFade, SetColorCancelsTheFadeAndShowsTheTextAgain) {
    text->crossFadeAlpha(0.0f, 1.0f);
    t.run(2, 0.25);
    // The colour's own alpha of 0.8 is kept apart from the fade alpha: color() returns it
    // unchanged while fadeAlpha() goes back to 1.
    const Color red{1.0f, 0.0f, 0.0f, 0.8f};
    text->setColor(red);
    EXPECT_EQ(text->color(), red);
    EXPECT_FLOAT_EQ(text->fadeAlpha(), 1.0f);
    // The cancelled fade had half a second left, so a full second is enough to expose one that was
    // still running.
    t.run(4, 0.25);
    EXPECT_FLOAT_EQ(text->fadeAlpha(), 1.0f);
}

TEST_F(TextFade, ANewFadeReplacesTheRunningOneFromWhereItIs) {
    text->crossFadeAlpha(0.0f, 1.0f);
    t.run(2, 0.25); // 0.5
    // The new fade starts at 0.5 and covers 0.5 in half a second, so one frame later alpha is
    // 0.75. Starting from 1 would show 1 at once.
    text->crossFadeAlpha(1.0f, 0.5f);
    t.run(1, 0.25);
    EXPECT_NEAR(text->fadeAlpha(), 0.75f, 1e-5f);
    t.run(1, 0.25);
    EXPECT_FLOAT_EQ(text->fadeAlpha(), 1.0f);
}

TEST_F(TextFade, ImmediateCasesAndRefusals) {
    // With a zero or negative duration the end value applies inside the call, so no frame is run
    // before reading it.
    text->crossFadeAlpha(0.3f, 0.0f);
    EXPECT_FLOAT_EQ(text->fadeAlpha(), 0.3f);
    text->crossFadeAlpha(0.6f, -2.0f);
    EXPECT_FLOAT_EQ(text->fadeAlpha(), 0.6f);
    text->crossFadeAlpha(5.0f, 0.0f); // alpha is 0..1
    EXPECT_FLOAT_EQ(text->fadeAlpha(), 1.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Alpha is 1 here, so this fade should stand at 0.5 after the two frames below, provided
    // neither refused call restarts or stops it.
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
    // The count is still the two refusals from above.
    EXPECT_EQ(t.log.texts(LogLevel::Warning).size(), 2u);
}

// Alignment by one of its nine names, wrapping and the font from scene data; a name that is
// none of them is the field's error and leaves the default.
TEST(TextFields, AlignmentWrappingAndFontComeFromSceneData) {
    test::TempFolder folder;
    folder.write("project.json", R"({"scenes": ["Menu"]})");
    // Alignment may be a name or a number, and the scene mixes both with an object that gives no
    // fields and one that gives an unknown name.
    folder.write("scenes/Menu.json", R"({"objects": [
        {"name": "Title", "components": [{"type": "Text", "fields": {"alignment": "LowerRight", "wrap": false}}]},
        {"name": "Note", "components": [{"type": "RichLabel", "fields": {"alignment": 4, "font": null}}]},
        {"name": "Plain", "components": [{"type": "Text"}]},
        {"name": "Bad", "components": [{"type": "Text", "fields": {"alignment": "BottomRight"}}]}]})");
    std::vector<Problem> problems;
    auto project = Project::open(folder.path(), problems);
    // The project is dereferenced below, so the test has to stop here if opening failed.
    ASSERT_TRUE(project);
    test::TestEngine t;
    project->apply(t.engine);
    // Index 0 is the first entry of the project's scene list, Menu.
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    const Text* title = t.world().find("Title")->getComponent<Text>();
    EXPECT_EQ(title->alignment, TextAnchor::LowerRight);
    EXPECT_FALSE(title->wrap);
    EXPECT_EQ(t.world().find("Note")->getComponent<RichLabel>()->alignment, TextAnchor::MiddleCenter);
    const Text* plain = t.world().find("Plain")->getComponent<Text>();
    EXPECT_EQ(plain->alignment, TextAnchor::UpperLeft);
    EXPECT_TRUE(plain->wrap);
    EXPECT_TRUE(plain->font.empty()) << "the system font";
    // The bad field does not cost the object its component, which is still created with the
    // default alignment.
    EXPECT_EQ(t.world().find("Bad")->getComponent<Text>()->alignment, TextAnchor::UpperLeft);
    const std::vector<std::string> errors = t.log.texts(LogLevel::Error);
    // A single error also shows that the null font and the numeric alignment were accepted. The
    // check must stop the test on failure, since errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("alignment"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("unknown text alignment 'BottomRight'"), std::string::npos) << errors[0];
}

} // namespace
