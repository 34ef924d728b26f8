/*
 * Reads asset fields from scene values through FieldCodec and checks the resulting handle, its
 * formatted text and the error lines. The fixture fills one asset table and hands it to the stub
 * context, where a read looks a name up by the kind that belongs to the field's type. Errors
 * gather in ctx.errors, so a test that compares the list exactly clears it before the read.
 */
#include "engine/scene/FieldCodec.h"

#include "tests/support/FieldContextStub.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

class AssetFieldCodec : public testing::Test {
protected:
    AssetFieldCodec() {
        // The two assets share a name but carry different data, a width of 32 and a length of 0.8,
        // so a lookup that ignored the kind would show.
        assets.addSized(AssetKind::Sprite, "battery-full", 32, 16);
        assets.addSized(AssetKind::Clip, "battery-full", 0, 0, 0.8f); // same name, another kind
        ctx.assetTable = &assets;
    }
    test::TestEngine t;
    Assets assets;
    // Declared after the engine because its initialiser takes that engine's type registry, and
    // members are built in declaration order.
    test::FieldContextStub ctx{t.engine.types()};
};

TEST_F(AssetFieldCodec, ReadsNamesOfItsOwnKindAndNull) {
    Sprite sprite;
    ASSERT_TRUE(FieldCodec<Sprite>::read(sprite, Value("battery-full"), ctx));
    EXPECT_EQ(sprite.name(), "battery-full");
    EXPECT_EQ(sprite.width(), 32);
    EXPECT_EQ(FieldCodec<Sprite>::format(sprite), "\"battery-full\"");

    // Null is a valid value: it empties a sprite that already held an asset and adds no error.
    ASSERT_TRUE(FieldCodec<Sprite>::read(sprite, Value(nullptr), ctx));
    EXPECT_TRUE(sprite.empty());
    EXPECT_EQ(FieldCodec<Sprite>::format(sprite), "null");
    EXPECT_TRUE(ctx.errors.empty());

    AudioClip clip;
    ASSERT_TRUE(FieldCodec<AudioClip>::read(clip, Value("battery-full"), ctx));
    EXPECT_FLOAT_EQ(clip.length(), 0.8f);
    EXPECT_EQ(FieldCodec<AudioClip>::name(), "audio clip");
}

TEST_F(AssetFieldCodec, UnknownNamesAndOtherValuesAreErrorsAndLeaveTheFieldEmpty) {
    struct Case {
        Value value;
        const char* error;
    };
    const Case cases[] = {
        {Value("battery-ful"), "unknown texture 'battery-ful'"},
        {Value("battery-full"), "unknown texture 'battery-full'"}, // a sprite, not a texture
        {Value(3), "expected a texture name or null, got integer"},
        {Value(Value::Object{{"name", Value("x")}}), "expected a texture name or null, got object"},
    };
    for (const auto& c : cases) {
        ctx.errors.clear();
        Texture texture;
        EXPECT_FALSE(FieldCodec<Texture>::read(texture, c.value, ctx));
        EXPECT_TRUE(texture.empty());
        EXPECT_EQ(ctx.errors, std::vector<std::string>{c.error});
    }
    // A context without an asset table finds nothing.
    ctx.assetTable = nullptr;
    ctx.errors.clear();
    Sprite sprite;
    EXPECT_FALSE(FieldCodec<Sprite>::read(sprite, Value("battery-full"), ctx));
    EXPECT_EQ(ctx.errors, std::vector<std::string>{"unknown sprite 'battery-full'"});
}

} // namespace
} // namespace lantern
