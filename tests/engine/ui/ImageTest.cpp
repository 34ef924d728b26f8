/*
 * Checks that an image's fill amount stays within 0..1, whether it is set by a call or written
 * straight into the field as loaded data.
 */
#include "engine/ui/Image.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <limits>

using namespace lantern;

TEST(Image, FillAmountIsClampedAndNaNRefused) {
    test::TestEngine t;
    auto* image = t.world().createObject("Canvas")->addComponent<Image>();
    struct Case {
        float set;
        float expected;
    };
    // Infinity is clamped like any number beyond the range; NaN has no nearest end and is handled
    // apart below.
    const Case cases[] = {{0.25f, 0.25f}, {-0.5f, 0.0f},
                          {3.0f, 1.0f},   {-std::numeric_limits<float>::infinity(), 0.0f},
                          {0.0f, 0.0f},   {1.0f, 1.0f}};
    for (const auto& c : cases) {
        image->setFillAmount(c.set);
        EXPECT_FLOAT_EQ(image->fillAmount, c.expected) << c.set;
    }
    image->setFillAmount(0.5f);
    image->setFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(image->fillAmount, 0.5f);
    // Comparing the whole list also shows that the clamped values above gave no warning.
    EXPECT_EQ(t.log.texts(LogLevel::Warning),
              std::vector<std::string>{"Image on 'Canvas': fill amount NaN refused; it stays 0.5."});
}

TEST(Image, ADataValueOutsideTheRangeIsClampedWhenCreated) {
    test::TestEngine t;
    GameObject* o = t.world().createObject("Bar");
    // Inactive while the field is written, so the check made on activation sees 1.5.
    o->setActive(false);
    auto* image = o->addComponent<Image>();
    image->fillAmount = 1.5f; // as a scene file may give it
    o->setActive(true);
    EXPECT_FLOAT_EQ(image->fillAmount, 1.0f);
    EXPECT_EQ(t.log.texts(LogLevel::Warning),
              std::vector<std::string>{"Image on 'Bar': fillAmount 1.5 is outside 0..1; using 1.0."});
}
