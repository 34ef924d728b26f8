#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace lantern {

// Where a piece of a JSON text starts, for messages: 1-based line and column (columns count
// characters, not bytes). Line 0 for a value that was not read from a text.
struct TextPosition {
    std::uint32_t line = 0;
    std::uint32_t column = 0;

    bool known() const { return line != 0; }
};

// A plain data tree (the shape of a JSON document) that the file loaders hand to the rest of the
// engine, so that only the loaders depend on the JSON library. Object members keep file order.
class Value {
public:
    using Array = std::vector<Value>;
    using Member = std::pair<std::string, Value>;
    using Object = std::vector<Member>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    Value(int i) : data_(static_cast<std::int64_t>(i)) {}
    Value(std::int64_t i) : data_(i) {}
    Value(double d) : data_(d) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(Array a) : data_(std::move(a)) {}
    Value(Object o) : data_(std::move(o)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(data_); }
    bool isBool() const { return std::holds_alternative<bool>(data_); }
    bool isInt() const { return std::holds_alternative<std::int64_t>(data_); }
    bool isNumber() const { return isInt() || std::holds_alternative<double>(data_); }
    bool isString() const { return std::holds_alternative<std::string>(data_); }
    bool isArray() const { return std::holds_alternative<Array>(data_); }
    bool isObject() const { return std::holds_alternative<Object>(data_); }

    bool asBool() const { return std::get<bool>(data_); }
    std::int64_t asInt() const { return std::get<std::int64_t>(data_); }
    double asNumber() const { return isInt() ? static_cast<double>(asInt()) : std::get<double>(data_); }
    const std::string& asString() const { return std::get<std::string>(data_); }
    const Array& asArray() const { return std::get<Array>(data_); }
    const Object& asObject() const { return std::get<Object>(data_); }
    Array& asArray() { return std::get<Array>(data_); }
    Object& asObject() { return std::get<Object>(data_); }

    // Member lookup on an object; nullptr when this is no object or the member is missing.
    const Value* find(std::string_view key) const;
    // A short name of the kind of value, for error messages: "null", "bool", "integer", ...
    std::string_view kindName() const;
    // Compact JSON-like text, for messages and dumps.
    std::string toText() const;

    TextPosition position() const { return {line_, column_}; }
    // Where the key of this member starts; the value's own position for anything else.
    TextPosition keyPosition() const;
    void setPosition(TextPosition at) {
        line_ = at.line;
        column_ = at.column;
    }
    void setKeyPosition(TextPosition at);

private:
    // The positions sit in the variant's tail padding (no_unique_address), so a value takes 48
    // bytes where the variant alone takes 40. A key on the line of its value is the common case;
    // one more than 65,535 lines above it is shown at its value's line.
    [[no_unique_address]] std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object>
        data_;
    std::uint16_t keyLinesAbove_ = 0;
    std::uint32_t line_ = 0;
    std::uint32_t column_ = 0;
    std::uint32_t keyColumn_ = 0; // 0: no key position
};

} // namespace lantern
