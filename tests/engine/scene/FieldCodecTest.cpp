/*
 * Reads loose scene values into typed fields through FieldCodec and checks the formatted result or
 * the exact error text. The table tests go through readFormat, which turns a read into one string,
 * either the formatted value or the errors, so good and bad input are compared alike. An enum, a
 * record and a component declared here show how a type of one's own joins in: by naming its
 * enumerators or reflecting its fields. The later tests read and format through a component's
 * TypeInfo and resolve references and prefabs by the names held in the stub context.
 */
#include "engine/scene/FieldCodec.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/support/CodePrefab.h"
#include "tests/support/FieldContextStub.h"
#include "tests/support/TestEngine.h"

#include <array>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lantern {
namespace {

enum class Gait { Walk, Run, Crawl };

} // namespace

// The unnamed namespace is closed around this because a specialisation has to be declared in a
// namespace that encloses the primary template. It must also come before the first use of
// FieldCodec with Gait.
template <> struct EnumNames<Gait> {
    static constexpr std::string_view typeName = "gait";
    // A name's position is the enumerator's value: 2 reads as Crawl, and 3, one past the end, is
    // an error. A new enumerator needs its name at the matching place.
    static constexpr std::array<std::string_view, 3> names{"Walk", "Run", "Crawl"};
};

namespace {

struct Profile {
    // The name that errors and field type names show, as in "expected Profile" and "list of
    // Profile".
    static constexpr const char* kRecordName = "Profile";
    // Members missing from the data keep these defaults, so reading only a count of 2 gives a
    // distance of 1.0 and the gait Walk.
    float distance = 1.0f;
    int count = 0;
    Gait gait = Gait::Walk;
    // The order here decides both the order of the formatted members and that of the "one of" list
    // in errors.
    static void reflect(RecordBuilder<Profile>& r) {
        r.field("distance", &Profile::distance).field("count", &Profile::count).field("gait", &Profile::gait);
    }
};

using testing::ElementsAre;
using testing::IsEmpty;

class Holder : public Component {
public:
    float speed = 2.0f;
    Ref<GameObject> friendObject;
    Ref<Holder> other;
    std::vector<Profile> profiles;
    static void reflect(TypeBuilder<Holder>& t) {
        t.field("speed", &Holder::speed)
            .field("friend", &Holder::friendObject)
            .field("other", &Holder::other)
            .field("profiles", &Holder::profiles);
    }
};

class FieldCodecTest : public testing::Test {
protected:
    // The context takes the engine's type registry, so the engine is declared first and outlives
    // it.
    FieldCodecTest() : ctx(t.engine.types()) {}

    // Reads a value into a default T and formats the result, or gives the errors.
    template <class T> std::string readFormat(const Value& v) {
        // The rows of a table share one context. Clearing here keeps the errors of one row out of
        // the next.
        ctx.errors.clear();
        T out{};
        const bool ok = FieldCodec<T>::read(out, v, ctx);
        // A read that succeeds and still reports something is marked "ok but", a text that no row
        // expects, so such a mismatch between result and errors fails the comparison.
        if (!ok || !ctx.errors.empty()) {
            std::string text = ok ? "ok but " : "error: ";
            for (const auto& e : ctx.errors)
                text += e + ";";
            return text;
        }
        return FieldCodec<T>::format(out);
    }

    test::TestEngine t;
    test::FieldContextStub ctx;
};

Value list(std::initializer_list<Value> items) {
    return Value(Value::Array(items));
}

TEST_F(FieldCodecTest, ValuesAreReadAndFormatted) {
    GameObject* root = t.world().createObject("Root");
    GameObject* door = t.world().createObject("Door", nullptr, root);
    // The key is what the data says, while the formatted reference gives the object's full path.
    // That is why "Door" comes back as "Root/Door".
    ctx.objects["Door"] = door;
    struct Case {
        std::string got, expected;
    };
    // A rotation takes three numbers as angles in degrees or four as a quaternion with w last.
    // With y and w both 0.7071068 the angle about y is twice the arctangent of 1, so 90 degrees;
    // (0, 0, 0, 2) is scaled to length 1 and turns nothing. A vector given as an object may omit a
    // member: without y it reads as (1.0, 0.0, -1.0). Whole floats are formatted with ".0", so 95
    // becomes "95.0".
    const Case cases[] = {
        {readFormat<bool>(true), "true"},
        {readFormat<int>(-42), "-42"},
        {readFormat<float>(95), "95.0"},
        {readFormat<float>(0.1), "0.1"},
        {readFormat<float>(-2.5), "-2.5"},
        {readFormat<float>(1e20), "1e+20"},
        {readFormat<std::string>("say \"hi\""), "\"say \\\"hi\\\"\""},
        {readFormat<Vec2>(list({1, 2.5})), "(1.0, 2.5)"},
        {readFormat<Vec3>(list({1, 2, 3})), "(1.0, 2.0, 3.0)"},
        {readFormat<Vec3>(Value(Value::Object{{"x", 1}, {"z", -1}})), "(1.0, 0.0, -1.0)"},
        {readFormat<Quat>(list({0, 90, 0})), "(0.0, 90.0, 0.0)"},
        {readFormat<Quat>(list({0, 0, 0})), "(0.0, 0.0, 0.0)"},
        {readFormat<Quat>(list({0, 0, 180})), "(0.0, 0.0, 180.0)"},
        {readFormat<Quat>(list({0, 0.7071068, 0, 0.7071068})), "(0.0, 90.0, 0.0)"},
        {readFormat<Quat>(list({0, 0, 0, 2})), "(0.0, 0.0, 0.0)"}, // normalised
        {readFormat<Ref<GameObject>>("Door"), "Root/Door"},
        {readFormat<Ref<GameObject>>(nullptr), "null"},
        {readFormat<std::vector<int>>(list({1, 2, 3})), "[1, 2, 3]"},
        {readFormat<std::vector<int>>(list({})), "[]"},
        {readFormat<std::vector<Vec3>>(list({list({1, 0, 0})})), "[(1.0, 0.0, 0.0)]"},
        {readFormat<Gait>("Run"), "Run"},
        {readFormat<Gait>(2), "Crawl"},
        {readFormat<Profile>(Value(Value::Object{{"distance", 3}, {"gait", "Crawl"}})),
         "{distance: 3.0, count: 0, gait: Crawl}"},
        {readFormat<std::vector<Profile>>(list({Value(Value::Object{{"count", 2}})})),
         "[{distance: 1.0, count: 2, gait: Walk}]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST_F(FieldCodecTest, WrongValuesAreReportedWithTheirPlace) {
    struct Case {
        std::string got, expected;
    };
    // Range is checked apart from type: 1 << 40 is 1099511627776, far above the int maximum of
    // 2147483647, and 1e300 is above the largest float, about 3.4e38. Infinity has a message of
    // its own. Errors inside lists and records begin with their place, and places join up, so a
    // bad distance in the second profile reads "[1].distance". A record goes on after an unknown
    // field, which is why one row expects two errors.
    const Case cases[] = {
        {readFormat<bool>(1), "error: expected bool, got integer;"},
        {readFormat<int>(1.5), "error: expected int, got number;"},
        {readFormat<int>(Value(std::int64_t{1} << 40)), "error: int out of range: 1099511627776;"},
        {readFormat<float>("fast"), "error: expected float, got string;"},
        {readFormat<float>(1e300), "error: float out of range: 1e+300;"},
        {readFormat<float>(std::numeric_limits<double>::infinity()), "error: expected a finite float;"},
        {readFormat<std::string>(nullptr), "error: expected string, got null;"},
        {readFormat<Vec3>(list({1, 2})), "error: expected vector3 (a list of 3 numbers), got [1, 2];"},
        {readFormat<Vec3>(list({1, "a", 3})), "error: expected vector3, got string;"},
        {readFormat<Quat>(list({0, 0, 0, 0})), "error: a rotation quaternion cannot be zero;"},
        {readFormat<Quat>(true), "error: expected rotation (a list of 3 numbers), got true;"},
        {readFormat<Ref<GameObject>>("Ghost"), "error: no object \"Ghost\";"},
        {readFormat<std::vector<int>>(list({1, "two", 3})), "error: [1]: expected int, got string;"},
        {readFormat<std::vector<int>>(3), "error: expected a list, got integer;"},
        {readFormat<Gait>("Fly"), "error: unknown gait 'Fly' (one of: Walk, Run, Crawl);"},
        {readFormat<Gait>(3), "error: expected a gait name, got 3;"},
        {readFormat<Profile>(list({})), "error: expected Profile (an object), got array;"},
        {readFormat<Profile>(Value(Value::Object{{"reach", 1}, {"count", "x"}})),
         "error: unknown field 'reach' of Profile (one of: distance, count, gait);.count: expected int, got "
         "string;"},
        {readFormat<std::vector<Profile>>(
             list({Value(Value::Object{}), Value(Value::Object{{"distance", false}})})),
         "error: [1].distance: expected float, got bool;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST_F(FieldCodecTest, ComponentFieldsAreReadThroughTheirTypeInfo) {
    // Registered by hand because the formatted component reference below ends in this name, "B
    // (Holder)".
    const TypeInfo& info = t.engine.types().add<Holder>("Holder");
    GameObject* a = t.world().createObject("A");
    GameObject* b = t.world().createObject("B");
    Holder* holder = a->addComponent<Holder>();
    Holder* target = b->addComponent<Holder>();
    // Both reference fields are given as the object name "B". The second one then takes the Holder
    // component found on that object.
    ctx.objects = {{"A", a}, {"B", b}};

    const Value data(Value::Object{{"speed", 4.5},
                                   {"friend", "B"},
                                   {"other", "B"},
                                   {"profiles", list({Value(Value::Object{{"gait", "Run"}})})}});
    // The fields are looked up by the names in the data and used without a null check, so each key
    // must be one that Holder reflects. The holder is passed as a plain pointer and has to be of
    // the type that info describes.
    for (const auto& [name, value] : data.asObject())
        EXPECT_TRUE(info.field(name)->read(holder, value, ctx)) << name;
    EXPECT_THAT(ctx.errors, IsEmpty());
    EXPECT_EQ(holder->speed, 4.5f);
    EXPECT_EQ(holder->friendObject.get(), b);
    EXPECT_EQ(holder->other.get(), target);
    ASSERT_EQ(holder->profiles.size(), 1u);
    EXPECT_EQ(holder->profiles[0].gait, Gait::Run);

    std::vector<std::string> formatted;
    // Goes through the fields in the order they were reflected, which the expected list relies on.
    for (const FieldInfo& field : info.fields)
        formatted.push_back(field.name + " (" + field.typeName + ") = " + field.format(holder));
    EXPECT_THAT(formatted,
                ElementsAre("speed (float) = 4.5", "friend (object) = B", "other (component) = B (Holder)",
                            "profiles (list of Profile) = [{distance: 1.0, count: 0, gait: Run}]"));

    // A destroyed target formats as missing.
    t.world().destroyNow(*b);
    EXPECT_EQ(info.field("friend")->format(holder), "null");
    EXPECT_EQ(info.field("other")->format(holder), "null");
}

TEST_F(FieldCodecTest, PrefabFieldResolvesByName) {
    // The context receives the address of this local, so the reads have to stay within this test.
    // The build function returns null because a prefab field only stores the pointer and formats
    // the name.
    test::CodePrefab crate("Crate", [](World&, Scene&, GameObject*) { return nullptr; });
    ctx.prefabs["Crate"] = &crate;
    EXPECT_EQ(readFormat<const Prefab*>("Crate"), "Crate");
    EXPECT_EQ(readFormat<const Prefab*>(nullptr), "null");
    EXPECT_EQ(readFormat<const Prefab*>("Barrel"), "error: no template \"Barrel\";");
}

} // namespace
} // namespace lantern
