/*
 * Finds members in a Value tree and turns its positions, kinds and contents into what a message
 * can print. A key's position is kept relative to its value's line, so setPosition has to run
 * before setKeyPosition. toText calls itself for nested lists and objects, so its stack use grows
 * with their depth.
 */
#include "engine/core/Value.h"

#include <fmt/format.h>

namespace lantern {

// A linear scan in member order, so the first match wins. The pointer leads into the object's
// vector, and adding members can invalidate it.
const Value* Value::find(std::string_view key) const {
    if (!isObject())
        return nullptr;
    for (const auto& [name, value] : asObject())
        if (name == key)
            return &value;
    return nullptr;
}

TextPosition Value::keyPosition() const {
    if (keyColumn_ == 0)
        return position();
    return {line_ - keyLinesAbove_, keyColumn_};
}

void Value::setKeyPosition(TextPosition at) {
    if (!at.known() || at.line > line_) {
        keyColumn_ = 0;
        return;
    }
    const std::uint32_t above = line_ - at.line;
    const bool near = above <= UINT16_MAX;
    keyLinesAbove_ = near ? static_cast<std::uint16_t>(above) : 0;
    keyColumn_ = near ? at.column : column_;
}

std::string_view Value::kindName() const {
    if (isNull())
        return "null";
    if (isBool())
        return "bool";
    // Must come before isNumber, which is true for integers too.
    if (isInt())
        return "integer";
    if (isNumber())
        return "number";
    if (isString())
        return "string";
    if (isArray())
        return "array";
    return "object";
}

namespace {
void appendQuoted(std::string& out, const std::string& s) {
    out += '"';
    // Control characters are escaped so that a value never splits a log line.
    for (char c : s) {
        // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up would be negative
        // and pass the control character test below.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20) {
            out += fmt::format("\\u{:04x}", byte);
        } else {
            out += c;
        }
    }
    out += '"';
}
} // namespace

std::string Value::toText() const {
    if (isNull())
        return "null";
    if (isBool())
        return asBool() ? "true" : "false";
    if (isInt())
        return fmt::format("{}", asInt());
    if (isNumber())
        return fmt::format("{}", asNumber());
    if (isString()) {
        std::string out;
        appendQuoted(out, asString());
        return out;
    }
    std::string out;
    if (isArray()) {
        out += '[';
        bool first = true;
        for (const auto& v : asArray()) {
            if (!first)
                out += ", ";
            first = false;
            out += v.toText();
        }
        out += ']';
        return out;
    }
    out += '{';
    bool first = true;
    for (const auto& [k, v] : asObject()) {
        if (!first)
            out += ", ";
        first = false;
        appendQuoted(out, k);
        out += ": ";
        out += v.toText();
    }
    out += '}';
    return out;
}

} // namespace lantern
