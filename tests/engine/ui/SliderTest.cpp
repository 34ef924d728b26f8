/*
 * Drives a slider from code and from simulated touches, and checks the value it keeps, the changes
 * it reports and the warnings it logs. The fixture fills in the fields of an inactive object,
 * attaches a recording listener and only then activates the object, so the value settles during
 * activation with the listener already in place. The pointer test builds a canvas scene instead,
 * because a touch needs a rectangle on a screen to land on.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestEngine.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace lantern;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct SliderFixture : test::TestEngine {
    Slider* slider = nullptr;
    std::vector<float> raised;

    explicit SliderFixture(float minValue = 0.0f, float maxValue = 10.0f, float value = 5.0f) {
        GameObject* o = world().createObject("Volume");
        o->setActive(false); // fields set as a scene file gives them, before creation
        slider = o->addComponent<Slider>();
        slider->minValue = minValue;
        slider->maxValue = maxValue;
        slider->value = value;
        // Attached before activation, so a notification raised while the slider is created would
        // show up in raised. The listener holds this, so the fixture must stay where it was
        // constructed.
        slider->onValueChanged.addListener([this](float v) { raised.push_back(v); });
        o->setActive(true);
    }
};

} // namespace

TEST(Slider, CodeChangesAreClampedAndRaiseTheHookOnlyWhenTheValueChanges) {
    SliderFixture f; // 0..10, at 5
    struct Case {
        float set;
        float expected;
        bool raises;
    };
    // The rows share one slider and depend on their order, since each starts from the value the
    // row before left. 12 moves 3 to 10 and raises; 15 is then clamped to the same 10 and stays
    // silent.
    const Case cases[] = {
        {3.0f, 3.0f, true},  {3.0f, 3.0f, false},  {12.0f, 10.0f, true}, {15.0f, 10.0f, false},
        {-kInf, 0.0f, true}, {-1.0f, 0.0f, false}, {kInf, 10.0f, true},  {10.0f, 10.0f, false},
    };
    for (const Case& c : cases) {
        f.raised.clear();
        f.slider->setValue(c.set);
        EXPECT_FLOAT_EQ(f.slider->value, c.expected) << c.set;
        // Comparing the whole list checks both that at most one notification came and that it
        // carried the clamped value, not the requested one.
        EXPECT_EQ(f.raised, c.raises ? std::vector<float>{c.expected} : std::vector<float>{}) << c.set;
    }
    // Out-of-range and infinite values are clamped without a message; of the inputs tried here,
    // NaN alone warns.
    EXPECT_TRUE(f.log.texts().empty());
}

TEST(Slider, NaNIsRefusedWithAWarning) {
    SliderFixture f;
    // NaN has no order relative to the bounds, so it cannot be clamped to either end, and the old
    // value is kept.
    f.slider->setValue(kNaN);
    EXPECT_FLOAT_EQ(f.slider->value, 5.0f);
    EXPECT_TRUE(f.raised.empty());
    EXPECT_EQ(f.log.texts(LogLevel::Warning),
              std::vector<std::string>{"Slider on 'Volume': value NaN refused; it stays 5.0."});
}

TEST(Slider, ASceneValueIsBroughtIntoTheRangeWhenCreated) {
    struct Case {
        float minValue, maxValue, value;
        float expected;
        std::size_t warnings;
    };
    // The NaN row has a minimum of 2, so the expected 2 shows a fall back to minValue and not to
    // zero.
    const Case cases[] = {
        {0.0f, 10.0f, 20.0f, 10.0f, 0}, // silently, as the slider would show it
        {0.0f, 10.0f, -3.0f, 0.0f, 0},
        {2.0f, 10.0f, kNaN, 2.0f, 1},
    };
    for (const Case& c : cases) {
        SliderFixture f(c.minValue, c.maxValue, c.value);
        EXPECT_FLOAT_EQ(f.slider->value, c.expected) << c.value;
        EXPECT_EQ(f.log.count(LogLevel::Warning), c.warnings) << c.value;
        EXPECT_TRUE(f.raised.empty()) << "creation is not a change: " << c.value;
    }
}

TEST(Slider, AnUpsideDownRangeStillBoundsTheValue) {
    SliderFixture f(10.0f, 0.0f, 20.0f);
    EXPECT_FLOAT_EQ(f.slider->value, 10.0f);
    f.slider->setValue(-5.0f);
    EXPECT_FLOAT_EQ(f.slider->value, 0.0f);
    f.slider->setValue(2.5f);
    EXPECT_FLOAT_EQ(f.slider->value, 2.5f);
    // (2.5 - 10) / (0 - 10) = 0.75. Measuring from the smaller bound would give 0.25.
    EXPECT_FLOAT_EQ(f.slider->normalizedValue(), 0.75f) << "measured from minValue toward maxValue";
    // The move from 20 to 10 during creation is absent from the list; the two setValue calls alone
    // are reported.
    EXPECT_EQ(f.raised, (std::vector<float>{0.0f, 2.5f}));
}

// A 200-pixel slider from x 300 to 500 on an 800 x 600 screen, 0..10: a press sets the value under
// the finger and runs onPress once; the drag moves the value (clamped at the ends) and presses no
// more; not interactable or not taking rays, nothing happens and the press falls through.
TEST(Slider, APointerPressClicksOnceAndTheValueFollowsTheDrag) {
    test::UiScene ui;
    RectTransform* rect =
        ui.element(*ui.canvas("Canvas"), "Volume", {{0.5f, 0.5f}, {0.5f, 0.5f}, {200, 40}}, false);
    auto* slider = rect->gameObject().addComponent<Slider>();
    slider->maxValue = 10.0f;
    int presses = 0;
    Connection pressed = slider->onPress.addListener([&] { ++presses; });
    Input& input = ui.engine.input();
    // The first x puts finger 0 down and the rest move it. A frame runs after each step, so the
    // value read back already reflects that step.
    const auto drag = [&](std::initializer_list<float> xs) {
        std::vector<float> values;
        bool first = true;
        for (float x : xs) {
            first ? input.beginTouch(0, {x, 300}) : input.moveTouch(0, {x, 300});
            first = false;
            ui.run(1);
            values.push_back(slider->value);
        }
        input.endTouch(0);
        ui.run(2);
        return values;
    };

    // The track gives 10 units over 200 pixels, so x = 350 is 50 / 200 * 10 = 2.5. The points 900
    // and 100 lie off the slider, yet the held touch still drives it to its ends.
    EXPECT_EQ(drag({350, 450, 900, 100}), (std::vector<float>{2.5f, 7.5f, 10.0f, 0.0f}));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(ui.engine.ui().selected(), &rect->gameObject());

    slider->interactable = false;
    // The value stays at the 0 the first drag ended on; a live slider would have read 7.5 at x =
    // 450.
    EXPECT_EQ(drag({450, 480}), (std::vector<float>{0.0f, 0.0f}));
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(ui.engine.events().raycastAll({400, 300}).empty()) << "nothing to press";
    slider->interactable = true;
    // Interactable is restored first, so the empty ray result below can come from raycastTarget
    // alone.
    slider->raycastTarget = false; // a bar that only shows a value
    EXPECT_TRUE(ui.engine.events().raycastAll({400, 300}).empty());
    slider->raycastTarget = true;
    EXPECT_EQ(ui.engine.events().raycastAll({400, 300}).size(), 1u) << "taking rays again";
}
