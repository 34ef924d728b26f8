#include "game/events/CameraShakeEffect.h"
#include "game/events/ShakeTrigger.h"

#include "engine/core/Random.h"

#include "tests/game/events/ZoneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

namespace lantern {
namespace {

// A camera rig whose holder (at local (1, 2, 3) under the rig) carries the jitter, a ShakeTrigger
// of size 2 at the origin with its defaults, and two bodies tagged "Player" waiting outside.
class CameraShakeEffectTest : public testing::Test {
protected:
    CameraShakeEffectTest() {
        GameObject* rig = f.object("Rig", Vec3(50.0f, 0.0f, 0.0f));
        holder = f.object("Holder", rest, rig);
        effect = holder->addComponent<CameraShakeEffect>();
        f.zone<ShakeTrigger>("Quake");
        player = f.body("Player", away, "Player");
        second = f.body("Second", away + Vec3(0.0f, 0.0f, 5.0f), "Player");
        f.steps(2);
    }
    Vec3 position() const { return holder->transform().localPosition(); }
    // A jitter of at most the default 0.2 around centre in X and Y, Z untouched.
    static bool jitterAround(const Vec3& p, const Vec3& centre) {
        return std::abs(p.x - centre.x) <= 0.2f + 1e-6f && std::abs(p.y - centre.y) <= 0.2f + 1e-6f &&
               p.z == centre.z;
    }

    static constexpr Vec3 rest{1.0f, 2.0f, 3.0f};
    static constexpr Vec3 away{-10.0f, 0.0f, 0.0f};

    test::ZoneFixture f;
    GameObject* holder = nullptr;
    CameraShakeEffect* effect = nullptr;
    GameObject* player = nullptr;
    GameObject* second = nullptr;
};

TEST_F(CameraShakeEffectTest, APlayerEntryJittersForHalfASecondOfGameTimeThenRestoresExactly) {
    ASSERT_EQ(CameraShakeEffect::Instance.get(), effect);

    // A body that is not tagged "Player" starts nothing.
    GameObject* crate = f.body("Crate", away + Vec3(0.0f, 5.0f, 0.0f));
    f.steps(1);
    f.moveTo(*crate, Vec3(0.0f, 0.5f, 0.0f), 5);
    EXPECT_EQ(position(), rest);

    // The jitter starts inside the entry's physics step and moves the holder every frame.
    f.moveTo(*player, Vec3(0.0f));
    int jittered = 1;
    Vec3 previous = position();
    EXPECT_TRUE(jitterAround(previous, rest));
    EXPECT_NE(previous, rest);
    while (position() != rest && jittered < 100) {
        f.steps(1);
        if (position() == rest)
            break;
        ++jittered;
        EXPECT_TRUE(jitterAround(position(), rest));
        EXPECT_NE(position(), previous) << "a new offset every frame";
        previous = position();
    }
    // 25 frames of 0.02 s; the summed frame times may fall a hair short of 0.5 and take one more.
    EXPECT_GE(jittered, 25);
    EXPECT_LE(jittered, 26);

    // Staying inside is no new entry.
    f.steps(30);
    EXPECT_EQ(position(), rest);
    EXPECT_EQ(f.problems(), 0);
}

TEST_F(CameraShakeEffectTest, ASecondEntryRecordsTheDisplacedPositionAndBothEndThere) {
    f.moveTo(*player, Vec3(0.0f));
    f.steps(9);
    // The second player enters in the next frame, before the routines of that frame run: it
    // records the offset the first jitter has left.
    const Vec3 displaced = position();
    ASSERT_NE(displaced, rest);
    f.moveTo(*second, Vec3(0.0f, 0.0f, 0.3f));
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(jitterAround(position(), displaced)) << "frame " << i;
        f.steps(1);
    }
    // The first one ended 0.2 s before the second; both put the holder where the second began.
    f.steps(20);
    EXPECT_EQ(position(), displaced);
    EXPECT_TRUE(jitterAround(displaced, rest));
}

TEST_F(CameraShakeEffectTest, ANoLengthJitterOnlyRestoresAndAPausedOneJittersWithoutEnding) {
    effect->StartShake(0.0f, 1.0f);
    EXPECT_EQ(position(), rest);
    effect->StartShake(-1.0f, 1.0f);
    EXPECT_EQ(position(), rest);

    f.moveTo(*player, Vec3(0.0f));
    f.engine.time().setTimeScale(0.0f);
    Vec3 previous = position();
    for (int i = 0; i < 100; ++i) {
        f.steps(1);
        EXPECT_NE(position(), previous) << "frame " << i;
        EXPECT_TRUE(jitterAround(position(), rest));
        previous = position();
    }
    f.engine.time().setTimeScale(1.0f);
    f.steps(27);
    EXPECT_EQ(position(), rest);

    // A strength that is no finite number would leave the camera nowhere: jitters by 0, once told.
    effect->StartShake(1.0f, NAN);
    effect->StartShake(1.0f, INFINITY);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(position(), rest);
        f.steps(1);
    }
    EXPECT_EQ(f.logged(LogLevel::Warning, "CameraShakeEffect on 'Rig/Holder': shake strength"), 1);
}

TEST_F(CameraShakeEffectTest, EachFrameDrawsXThenYFromTheSharedGeneratorInMinusOneToOne) {
    f.engine.random().seed(99);
    Random expected(99);
    effect->StartShake(1.0f, 0.5f);
    for (int frame = 0; frame < 5; ++frame) {
        const float rx = expected.range(-1.0f, 1.0f);
        const float ry = expected.range(-1.0f, 1.0f);
        EXPECT_EQ(position(), Vec3(rest.x + rx * 0.5f, rest.y + ry * 0.5f, rest.z)) << "frame " << frame;
        f.steps(1);
    }
}

// A plain pointer would dangle once the instance is destroyed; the Ref reads empty instead.
static_assert(std::is_same_v<decltype(CameraShakeEffect::Instance), Ref<CameraShakeEffect>>);

TEST_F(CameraShakeEffectTest, TheSharedInstanceIsTheFirstCreatedUntilItIsDestroyed) {
    GameObject* other = f.object("OtherHolder", rest);
    auto* later = other->addComponent<CameraShakeEffect>();
    EXPECT_EQ(CameraShakeEffect::Instance.get(), effect) << "a later one does not replace it";

    f.world().destroyNow(*holder);
    EXPECT_FALSE(CameraShakeEffect::Instance);
    // With no instance an entry shakes nothing, not even the other one.
    f.moveTo(*player, Vec3(0.0f), 3);
    EXPECT_EQ(other->transform().localPosition(), rest);

    // The next one created takes the place; the one that already existed does not.
    auto* newest = f.object("NewHolder", rest)->addComponent<CameraShakeEffect>();
    EXPECT_EQ(CameraShakeEffect::Instance.get(), newest);
    EXPECT_NE(CameraShakeEffect::Instance.get(), later);
    f.moveTo(*second, Vec3(0.0f));
    EXPECT_NE(newest->transform().localPosition(), rest);
    EXPECT_EQ(other->transform().localPosition(), rest);
    EXPECT_EQ(f.problems(), 0);
}

} // namespace
} // namespace lantern
