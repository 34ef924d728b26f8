#pragma once

// Key codes as scene-set fields: data names the key ("F", "joystick button 2") or gives its
// number; dumps print the name.

#include "engine/input/Key.h"
#include "engine/scene/TypeRegistry.h"

#include <fmt/format.h>

namespace lantern {

template <> struct FieldCodec<Key> {
    static std::string_view name() { return "key"; }
    static bool read(Key& out, const Value& v, FieldContext& ctx) {
        if (v.isString()) {
            if (auto key = keyFromName(v.asString())) {
                out = *key;
                return true;
            }
            ctx.error(unknownKey(v.asString()));
            return false;
        }
        if (v.isInt() && v.asInt() >= 0 && static_cast<std::size_t>(v.asInt()) < keyCount) {
            out = static_cast<Key>(v.asInt());
            return true;
        }
        ctx.error(fmt::format("expected a key name, got {}", v.toText()));
        return false;
    }
    static std::string format(Key key) { return std::string(keyName(key)); }
};

} // namespace lantern
