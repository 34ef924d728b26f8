/*
 * Presses a skill button in a small world, runs whole frames and checks the gauge's fill and the
 * button's interactable flag. A press goes through click(), whose hook entry leads to the skill,
 * or straight to OnClickBtn to get round a locked button. The tests run a frame before the first
 * press, because the press counts the time of the latest frame at once. The expected fill is the
 * summed scaled time over coolTime.
 */
#include "game/combat/SkillBtn.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/EventHook.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GameTypes.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace lantern {
namespace {

// A skill button as a scene wires it: the button's click hook calls SkillBtn.OnClickBtn, and the
// gauge is an image on another object. Frames of 0.25 s keep the sums exact.
struct SkillFixture : test::TestEngine {
    static constexpr double frameTime = 0.25;

    GameObject* object = nullptr;
    Button* button = nullptr;
    SkillBtn* skill = nullptr;
    Image* gauge = nullptr;

    SkillFixture() {
        // Must come before the find("SkillBtn") below, whose result is dereferenced without a
        // check.
        registerGameTypes(engine.types());
        gauge = world().createObject("Gauge")->addComponent<Image>();
        gauge->fillAmount = 0.0f;
        object = world().createObject("SkillButton");
        button = object->addComponent<Button>();
        skill = object->addComponent<SkillBtn>();
        skill->coolTime = 3.0f;
        skill->cdImg = Ref<Image>(gauge);
        const TypeInfo& type = *engine.types().find("SkillBtn");
        button->onClick.entries().push_back(
            HookEntry{Ref<GameObject>(object), &type, type.operation("OnClickBtn"), {}, false});
    }
    void frame() { run(1, frameTime); }
};

TEST(SkillBtn, CoolsDownOverTheSummedFrameTimesCountingThePressFrame) {
    SkillFixture f;
    f.frame();
    ASSERT_TRUE(f.button->click());
    EXPECT_FALSE(f.button->interactable);
    EXPECT_FLOAT_EQ(f.gauge->fillAmount, 0.25f / 3.0f) << "the press frame counts";

    // The press already counted 0.25 s, so after loop frame n the sum is 0.25 * (n + 1): frame 1
    // gives 0.5 s, and frame 10 gives 2.75 s, a fill of about 0.917 and still locked.
    for (int frame = 1; frame <= 10; ++frame) { // 2.75 s by the tenth
        f.frame();
        EXPECT_FALSE(f.button->click()) << frame;
        f.skill->OnClickBtn(); // a press that gets past the button changes nothing either
        EXPECT_FLOAT_EQ(f.gauge->fillAmount, 0.25f * static_cast<float>(frame + 1) / 3.0f) << frame;
    }
    f.frame(); // 3 s
    EXPECT_TRUE(f.button->interactable);
    EXPECT_FLOAT_EQ(f.gauge->fillAmount, 1.0f);
    f.run(5, SkillFixture::frameTime);
    EXPECT_FLOAT_EQ(f.gauge->fillAmount, 1.0f) << "stays full after the cooldown";

    EXPECT_TRUE(f.button->click()); // a new cooldown starts from empty
    EXPECT_FALSE(f.button->interactable);
    EXPECT_FLOAT_EQ(f.gauge->fillAmount, 0.25f / 3.0f);
}

TEST(SkillBtn, PauseHoldsTheCooldownAndDeactivationLocksTheButton) {
    SkillFixture f;
    f.frame();
    f.button->click();
    f.frame(); // 0.5 s
    f.engine.time().setTimeScale(0.0f);
    // Twenty frames are 5 s unscaled, enough to finish the cooldown if paused time counted.
    f.run(20, SkillFixture::frameTime);
    EXPECT_FLOAT_EQ(f.gauge->fillAmount, 0.5f / 3.0f) << "no time passes while paused";
    f.engine.time().setTimeScale(1.0f);
    f.frame(); // 0.75 s
    EXPECT_FLOAT_EQ(f.gauge->fillAmount, 0.75f / 3.0f);

    f.object->setActive(false); // the routine stops with the object
    f.run(4, SkillFixture::frameTime);
    f.object->setActive(true);
    // 2.25 s were left, so a routine that survived the deactivation would finish within these 5 s
    // and unlock the button.
    f.run(20, SkillFixture::frameTime);
    EXPECT_FALSE(f.button->interactable);
    f.skill->OnClickBtn();
    f.run(20, SkillFixture::frameTime);
    EXPECT_FLOAT_EQ(f.gauge->fillAmount, 0.75f / 3.0f) << "still cooling: no new cooldown starts";
    EXPECT_FALSE(f.button->interactable);
}

TEST(SkillBtn, ACooldownNoLongerThanThePressFrameEndsAtOnceUnlocked) {
    struct Case {
        float coolTime;
        std::size_t warnings;
    };
    // Each case ends inside click(), with no further frame: 0.1 s is less than the 0.25 s the
    // press counts, zero needs no time, and NaN also ends at once but logs one warning.
    const Case cases[] = {{0.1f, 0}, {0.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 1}};
    for (const Case& c : cases) {
        // A fresh fixture per case starts the log counts from zero.
        SkillFixture f;
        f.skill->coolTime = c.coolTime;
        f.frame();
        EXPECT_TRUE(f.button->click());
        EXPECT_TRUE(f.button->interactable) << c.coolTime;
        EXPECT_FLOAT_EQ(f.gauge->fillAmount, 1.0f) << c.coolTime;
        EXPECT_EQ(f.log.count(LogLevel::Warning), c.warnings) << c.coolTime;
        EXPECT_EQ(f.log.count(LogLevel::Error), 0u) << c.coolTime;
    }
}

} // namespace
} // namespace lantern
