#pragma once

// Field codecs: how each field type is read from scene data and formatted for dumps.
// Numbers format in their shortest exact form; floats always show a decimal point ("95.0").

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"
#include "engine/core/MessageText.h"
#include "engine/core/NearestName.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"
#include "engine/scene/TypeRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace lantern {

class GameObject;
std::string formatFloat(double value);
std::string formatObjectRef(const GameObject* object);
std::string formatComponentRef(const Component* component);
bool readNumber(double& out, const Value& value, FieldContext& ctx, std::string_view wanted);
// A number within the 32-bit float range (past it, it would become infinite).
bool readFloat(float& out, const Value& value, FieldContext& ctx, std::string_view wanted);
bool readVector(float* out, int count, const Value& value, FieldContext& ctx, std::string_view wanted);
std::string_view assetKindName(AssetKind kind);
// The asset named by a string in the context's asset table; null for a null value and, reported,
// for an unknown name or a value of another kind.
std::shared_ptr<const AssetInfo> readAsset(AssetKind kind, const Value& value, FieldContext& ctx);

template <> struct FieldCodec<bool> {
    static std::string_view name() { return "bool"; }
    // A value of another kind is refused rather than converted, and out keeps what it held. The
    // other scalar codecs here likewise assign only after their checks pass.
    static bool read(bool& out, const Value& v, FieldContext& ctx) {
        if (!v.isBool()) {
            ctx.error(fmt::format("expected bool, got {}", v.kindName()));
            return false;
        }
        out = v.asBool();
        return true;
    }
    static std::string format(bool b) { return b ? "true" : "false"; }
};

template <> struct FieldCodec<int> {
    static std::string_view name() { return "int"; }
    static bool read(int& out, const Value& v, FieldContext& ctx) {
        if (!v.isInt()) {
            ctx.error(fmt::format("expected int, got {}", v.kindName()));
            return false;
        }
        const auto i = v.asInt();
        // The range is tested on the wide integer before narrowing. For example 3000000000 exceeds
        // 2147483647 and is reported, where a bare cast would store a different number.
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
            ctx.error(fmt::format("int out of range: {}", i));
            return false;
        }
        out = static_cast<int>(i);
        return true;
    }
    static std::string format(int i) { return std::to_string(i); }
};

// 32-bit masks (layer masks: bit b stands for layer b), given as a whole number 0..4294967295.
template <> struct FieldCodec<std::uint32_t> {
    static std::string_view name() { return "bit mask"; }
    static bool read(std::uint32_t& out, const Value& v, FieldContext& ctx) {
        // The kind test comes first, so asInt is only called on an integer. UINT32_MAX is widened
        // to a signed 64-bit value to keep the comparison signed: 4294967295 passes, while
        // 4294967296 and -1 are refused.
        if (!v.isInt() || v.asInt() < 0 || v.asInt() > static_cast<std::int64_t>(UINT32_MAX)) {
            ctx.error(fmt::format("expected a bit mask (a whole number 0..4294967295), got {}", v.toText()));
            return false;
        }
        out = static_cast<std::uint32_t>(v.asInt());
        return true;
    }
    static std::string format(std::uint32_t mask) { return std::to_string(mask); }
};

template <> struct FieldCodec<float> {
    static std::string_view name() { return "float"; }
    static bool read(float& out, const Value& v, FieldContext& ctx) {
        return readFloat(out, v, ctx, "float");
    }
    static std::string format(float f) { return formatFloat(f); }
};

// Game-time stamps and other values kept in double precision.
template <> struct FieldCodec<double> {
    static std::string_view name() { return "double"; }
    static bool read(double& out, const Value& v, FieldContext& ctx) {
        return readNumber(out, v, ctx, "number");
    }
    static std::string format(double d) { return formatFloat(d); }
};

template <> struct FieldCodec<std::string> {
    static std::string_view name() { return "string"; }
    static bool read(std::string& out, const Value& v, FieldContext& ctx) {
        if (!v.isString()) {
            ctx.error(fmt::format("expected string, got {}", v.kindName()));
            return false;
        }
        out = v.asString();
        return true;
    }
    static std::string format(const std::string& s) { return Value(s).toText(); }
};

// Fixed texts of a behaviour (store keys, trigger names): shown by dumps, never read.
template <> struct FieldCodec<std::string_view> {
    static std::string_view name() { return "string"; }
    static std::string format(std::string_view s) { return Value(std::string(s)).toText(); }
};

template <> struct FieldCodec<Vec2> {
    static std::string_view name() { return "vector2"; }
    static bool read(Vec2& out, const Value& v, FieldContext& ctx) {
        // Passes the address of x as the start of an array of floats, so the vector's members must
        // stay adjacent floats in x, y order. The wider vectors below depend on the same layout
        // with counts of 3 and 4.
        return readVector(&out.x, 2, v, ctx, name());
    }
    static std::string format(const Vec2& p) {
        return fmt::format("({}, {})", formatFloat(p.x), formatFloat(p.y));
    }
};

template <> struct FieldCodec<Vec3> {
    static std::string_view name() { return "vector3"; }
    static bool read(Vec3& out, const Value& v, FieldContext& ctx) {
        return readVector(&out.x, 3, v, ctx, name());
    }
    static std::string format(const Vec3& p) {
        return fmt::format("({}, {}, {})", formatFloat(p.x), formatFloat(p.y), formatFloat(p.z));
    }
};

template <> struct FieldCodec<Vec4> {
    static std::string_view name() { return "vector4"; }
    static bool read(Vec4& out, const Value& v, FieldContext& ctx) {
        return readVector(&out.x, 4, v, ctx, name());
    }
    static std::string format(const Vec4& p) {
        return fmt::format("({}, {}, {}, {})", formatFloat(p.x), formatFloat(p.y), formatFloat(p.z),
                           formatFloat(p.w));
    }
};

// A rotation in data: [pitch, yaw, roll] in degrees, or a quaternion [x, y, z, w].
template <> struct FieldCodec<Quat> {
    static std::string_view name() { return "rotation"; }
    static bool read(Quat& out, const Value& v, FieldContext& ctx);
    // Dumps show three Euler angles even when the data gave a quaternion, so the text need not
    // match the form that was read.
    static std::string format(const Quat& q) { return FieldCodec<Vec3>::format(rotationToEuler(q)); }
};

template <> struct FieldCodec<Ref<GameObject>> {
    static std::string_view name() { return "object"; }
    static bool read(Ref<GameObject>& out, const Value& v, FieldContext& ctx);
    static std::string format(const Ref<GameObject>& r);
};

// Chosen only for classes derived from Component; scene object references have their own
// specialisation above. C must be a complete type wherever this codec is used, since both the base
// class test and dynamic_cast need its definition.
template <class C> struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static std::string_view name() { return "component"; }
    static bool read(Ref<C>& out, const Value& v, FieldContext& ctx) {
        // The context searches for the component while this predicate decides whether a candidate
        // fits, so a class derived from C is accepted too.
        Component* c = ctx.resolveComponent(
            v, [](Component& candidate) { return dynamic_cast<C*>(&candidate) != nullptr; }, "component");
        // A failed lookup gives null, and the cast of null stays null, so unlike the scalar codecs
        // this one clears the old reference on failure.
        out = Ref<C>(dynamic_cast<C*>(c));
        // Null in the data is a valid way to say "none", so a null result counts as a failure only
        // when the value asked for something. The template and asset codecs below follow the same
        // rule.
        return c != nullptr || v.isNull();
    }
    static std::string format(const Ref<C>& r) { return formatComponentRef(r.get()); }
};

template <> struct FieldCodec<const Prefab*> {
    static std::string_view name() { return "template"; }
    static bool read(const Prefab*& out, const Value& v, FieldContext& ctx) {
        out = ctx.resolvePrefab(v);
        return out != nullptr || v.isNull();
    }
    static std::string format(const Prefab* p);
};

// An asset in data: its name as the manifest lists it, or null for none.
template <AssetKind K> struct FieldCodec<AssetRef<K>> {
    static std::string_view name() { return assetKindName(K); }
    static bool read(AssetRef<K>& out, const Value& v, FieldContext& ctx) {
        auto info = readAsset(K, v, ctx);
        out = AssetRef<K>(info);
        return info != nullptr || v.isNull();
    }
    static std::string format(const AssetRef<K>& r) { return r ? Value(r.name()).toText() : "null"; }
};

template <class T, class Items> std::string formatList(const Items& items) {
    std::string out = "[";
    for (const auto& item : items) {
        if (out.size() > 1)
            out += ", ";
        out += FieldCodec<T>::format(item);
    }
    return out + "]";
}

template <class T> struct FieldCodec<std::vector<T>> {
    static std::string name() { return fmt::format("list of {}", FieldCodec<T>::name()); }
    static bool read(std::vector<T>& out, const Value& v, FieldContext& ctx) {
        if (!v.isArray()) {
            ctx.error(fmt::format("expected a list, got {}", v.kindName()));
            return false;
        }
        std::vector<T> items;
        items.reserve(v.asArray().size());
        bool ok = true;
        for (std::size_t i = 0; i < v.asArray().size(); ++i) {
            ctx.push(fmt::format("[{}]", i), v.asArray()[i]);
            T item{};
            // A bad element is reported and left at its default, so list positions hold.
            ok = FieldCodec<T>::read(item, v.asArray()[i], ctx) && ok;
            items.push_back(std::move(item));
            ctx.pop();
        }
        out = std::move(items);
        return ok;
    }
    static std::string format(const std::vector<T>& items) { return formatList<T>(items); }
};

// A queue of values a behaviour keeps (a window of frame times): shown as a list, never read.
template <class T> struct FieldCodec<std::deque<T>> {
    static std::string name() { return fmt::format("list of {}", FieldCodec<T>::name()); }
    static std::string format(const std::deque<T>& items) { return formatList<T>(items); }
};

// A value that may be absent: null until there is one.
template <class T> struct FieldCodec<std::optional<T>> {
    static std::string name() { return fmt::format("{} or null", FieldCodec<T>::name()); }
    static std::string format(const std::optional<T>& v) { return v ? FieldCodec<T>::format(*v) : "null"; }
};

// A table by text key (hashed or not), shown with its keys in byte order so that dumps are stable.
template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_same_v<typename M::key_type, std::string> &&
                                      !std::is_same_v<M, std::string>>> {
    using V = typename M::mapped_type;
    static std::string name() { return fmt::format("table of {}", FieldCodec<V>::name()); }
    static std::string format(const M& table) {
        std::vector<const typename M::value_type*> entries;
        for (const auto& entry : table)
            entries.push_back(&entry);
        std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
        std::string out = "{";
        for (const auto* entry : entries) {
            if (out.size() > 1)
                out += ", ";
            out += Value(entry->first).toText() + ": " + FieldCodec<V>::format(entry->second);
        }
        return out + "}";
    }
};

// A routine's handle: the name it was started with while it runs, null once it has ended (as a
// reference to a destroyed object reads).
template <> struct FieldCodec<RoutineHandle> {
    static std::string_view name() { return "routine"; }
    static std::string formatOf(const Component& owner, RoutineHandle handle) {
        const std::string* running = owner.runningRoutine(handle);
        return running ? Value(*running).toText() : "null";
    }
};

// Records: a JSON object whose members are the record's declared fields.
template <class R> struct FieldCodec<R, std::enable_if_t<ReflectedRecord<R>>> {
    static std::string_view name() { return R::kRecordName; }
    static const RecordInfo& info() { return recordInfo<R>(R::kRecordName); }
    static bool read(R& out, const Value& v, FieldContext& ctx) {
        if (!v.isObject()) {
            ctx.error(fmt::format("expected {} (an object), got {}", name(), v.kindName()));
            return false;
        }
        bool ok = true;
        for (const auto& [key, member] : v.asObject()) {
            const FieldInfo* field = info().field(key);
            if (!field) {
                ctx.errorAt(member.keyPosition(), info().unknownField(key));
                ok = false;
                continue;
            }
            ctx.push("." + key, member);
            ok = field->read(&out, member, ctx) && ok;
            ctx.pop();
        }
        return ok;
    }
    static std::string format(const R& r) {
        std::string out = "{";
        bool first = true;
        for (const auto& field : info().fields) {
            if (!first)
                out += ", ";
            first = false;
            out += field.name + ": " + field.format(&r);
        }
        return out + "}";
    }
};

// Enumerations: declare `template <> struct EnumNames<E> { static constexpr std::array names{...}; };`
// with the names in enumerator order. Data may give the name or the number.
template <class E> struct EnumNames;

template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string_view name() { return EnumNames<E>::typeName; }
    static bool read(E& out, const Value& v, FieldContext& ctx) {
        const auto& names = EnumNames<E>::names;
        if (v.isString()) {
            for (std::size_t i = 0; i < names.size(); ++i)
                if (v.asString() == names[i]) {
                    out = static_cast<E>(i);
                    return true;
                }
            ctx.error(fmt::format("unknown {} '{}'{}", name(), clipped(v.asString()),
                                  NearestName::hint(v.asString(), {names.begin(), names.end()})));
            return false;
        }
        if (v.isInt() && v.asInt() >= 0 && static_cast<std::size_t>(v.asInt()) < names.size()) {
            out = static_cast<E>(v.asInt());
            return true;
        }
        ctx.error(fmt::format("expected a {} name, got {}", name(), v.toText()));
        return false;
    }
    static std::string format(E e) {
        const auto i = static_cast<std::size_t>(e);
        return i < EnumNames<E>::names.size() ? std::string(EnumNames<E>::names[i]) : std::to_string(i);
    }
};

} // namespace lantern
