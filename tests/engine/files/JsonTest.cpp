#include "engine/files/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace lantern {
namespace {

TEST(JsonParse, KeepsMemberOrderAndNumberKinds) {
    std::string error;
    auto v = parseJson(R"({"z": 1, "a": [true, null, 2.5, -7, 1e2, 18446744073709551615], "m": {"k": "v"}})",
                       error);
    ASSERT_TRUE(v) << error;
    const auto& members = v->asObject();
    // The members come as a list in the order written, z before a, and not sorted by key.
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].first, "z");
    EXPECT_EQ(members[1].first, "a");
    EXPECT_EQ(members[2].first, "m");
    const auto& a = v->find("a")->asArray();
    EXPECT_TRUE(a[0].asBool());
    EXPECT_TRUE(a[1].isNull());
    EXPECT_FALSE(a[2].isInt());
    EXPECT_DOUBLE_EQ(a[2].asNumber(), 2.5);
    // Only numbers written as whole and fitting int64 count as integers. 1e2 is whole in value but
    // not in form, and 18446744073709551615 is above the int64 maximum of 9223372036854775807.
    EXPECT_TRUE(a[3].isInt());
    EXPECT_EQ(a[3].asInt(), -7);
    EXPECT_FALSE(a[4].isInt()) << "a number written with an exponent is not an integer";
    EXPECT_FALSE(a[5].isInt()) << "too large for int64: kept as a double";
    EXPECT_EQ(v->find("m")->find("k")->asString(), "v");
}

TEST(JsonParse, CommentsAreAllowed) {
    std::string error;
    // The line break after the last comment ends it; without it the closing brace would belong to
    // the comment.
    auto v = parseJson("// a scene\n{ /* the list */ \"a\": 1 // one\n}", error);
    ASSERT_TRUE(v) << error;
    EXPECT_EQ(v->find("a")->asInt(), 1);
}

TEST(JsonParse, ErrorsGiveLineAndColumn) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Lines and columns count from 1. Input that ends too soon is reported one past its last
    // character, so the five characters of "[1, 2" give column 6. A duplicate key is reported
    // where the second one starts.
    const Case cases[] = {
        {"{,}", "1:2: syntax error while parsing object key - unexpected ','; expected string literal"},
        {"{\n  \"a\": 1,\n  \"b\" 2}",
         "3:7: syntax error while parsing object separator - unexpected number literal; expected ':'"},
        {"",
         "1:1: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {"[1, 2", "1:6: syntax error while parsing array - unexpected end of input; expected ']'"},
        {"{\"a\": 1}\n\n  }",
         "3:3: syntax error while parsing value - unexpected '}'; expected end of input"},
        // Columns count characters: the two-byte 'é' is one column.
        {"[\"é\", x]", "1:7: syntax error while parsing value - invalid literal; last read: '\"é\", x'"},
        {"{\"a\": 1,\n \"a\": 2}", "2:2: duplicate key \"a\""},
        // A long token is shortened in the message.
        {"[\"" + std::string(100, 'x'),
         "1:103: syntax error while parsing value - invalid string: missing closing quote; "
         "last read: '\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseJson(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

std::string shownAt(TextPosition at) {
    return std::to_string(at.line) + ":" + std::to_string(at.column);
}

// Where each value starts, and each member's key: past comments, escaped quotes and two-byte
// characters (one column each), with a key on the line above its value, after a byte order mark.
TEST(JsonParse, ValuesAndKeysKeepWhereTheyStart) {
    std::string error;
    auto v = parseJson("\xEF\xBB\xBF{ /* \"x\": [ */ \"s\": \"a\\\"b}\",  // \"y\": 1\n"
                       "  \"\xC3\xA9t\xC3\xA9\": [-1.5e3, {\"k\": null}],\n"
                       "  \"far\":\n\n    true}",
                       error);
    ASSERT_TRUE(v) << error;
    const Value& s = *v->find("s");
    const Value& list = *v->find("\xC3\xA9t\xC3\xA9");
    const Value& inner = list.asArray()[1];
    const Value& far = *v->find("far");
    const std::pair<TextPosition, std::string> cases[] = {
        {v->position(), "1:2"}, // after the mark, which counts as a character, as in syntax errors
        {s.keyPosition(), "1:17"},
        {s.position(), "1:22"},
        {list.keyPosition(), "2:3"},
        {list.position(), "2:10"},
        {list.asArray()[0].position(), "2:11"},
        {inner.position(), "2:19"},
        {inner.find("k")->keyPosition(), "2:20"},
        {inner.find("k")->position(), "2:25"},
        {far.keyPosition(), "3:3"},
        {far.position(), "5:5"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(shownAt(cases[i].first), cases[i].second) << "case " << i;
    // A value made in code has no position; an element's key position is its own.
    EXPECT_FALSE(Value(3).position().known());
    EXPECT_EQ(shownAt(list.asArray()[0].keyPosition()), "2:11");
}

TEST(JsonParse, NestingIsBounded) {
    std::string error;
    const std::string ok = std::string(256, '[') + std::string(256, ']');
    EXPECT_TRUE(parseJson(ok, error)) << error;

    const std::string deep = "{\"a\":\n" + std::string(300, '[') + std::string(300, ']') + "}";
    EXPECT_FALSE(parseJson(deep, error));
    EXPECT_EQ(error, "2:256: nested deeper than 256 levels");

    // Far deeper than any stack would take if anything here recursed.
    const std::string huge(1'000'000, '[');
    // None of the brackets is closed, but the depth error comes first: parsing stops at bracket
    // 257.
    EXPECT_FALSE(parseJson(huge, error));
    EXPECT_EQ(error, "1:257: nested deeper than 256 levels");
}

// A list or object longer than the cap stops the parse where it opens, named by its path.
TEST(JsonParse, ListsAndObjectsLongerThanTheCapAreRefusedByTheirPath) {
    struct Case {
        std::string text;
        std::string error; // empty: it parses
    };
    const Case cases[] = {
        {"[1, 2, 3]", ""},
        {R"({"a": 1, "b": 2, "c": 3})", ""},
        {"[1, 2, 3, 4]", "1:1: the top-level list holds more than 3 elements, the cap for one list"},
        {R"({"a": 1, "b": 2, "c": 3, "d": 4})",
         "1:1: the top-level object holds more than 3 members, the cap for one object"},
        {"{\"objects\": [{\"name\": \"A\", \"children\": [\n  [], [], [], [[1, 2]]]}]}",
         "1:40: objects[0].children: the list holds more than 3 elements, the cap for one list"},
        {R"({"a": [0, {"b": {"w": 1, "x": 2, "y": 3, "z": 4}}]})",
         "1:17: a[1].b: the object holds more than 3 members, the cap for one object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(parseJson(c.text, error, 3).has_value(), c.error.empty());
        EXPECT_EQ(error, c.error);
    }
}

// The default cap is a million: met by no hand-made file, it refuses a file that is one huge list.
TEST(JsonParse, ByDefaultAListOfMoreThanAMillionElementsIsRefused) {
    std::string list = "[0";
    for (int i = 1; i < 1'000'000; ++i)
        list += ",0";
    std::string error;
    EXPECT_TRUE(parseJson(list + "]", error)) << error;
    EXPECT_FALSE(parseJson(list + ",0]", error));
    EXPECT_EQ(error, "1:1: the top-level list holds more than 1000000 elements, the cap for one list");
}

} // namespace
} // namespace lantern
