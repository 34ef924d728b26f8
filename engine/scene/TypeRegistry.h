#pragma once

#include "engine/core/Value.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

namespace lantern {

class Assets;
class GameObject;
class Material;
class Prefab;
class TypeRegistry;

// The argument of a public operation: none, or one string, int, float or bool.
enum class ArgKind : std::uint8_t { None, String, Int, Float, Bool };
using OpArg = std::variant<std::monostate, std::string, int, float, bool>;
std::string_view argKindName(ArgKind kind);
ArgKind argKindOf(const OpArg& arg);

// What a field reader may need from whoever is loading: references to other objects and
// components, prefabs, and a place to report problems. The loader prefixes each message with
// the file, the object path and the field.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // A null Value resolves to nullptr without complaint; a dangling reference reports an error.
    virtual GameObject* resolveObject(const Value& ref) = 0;
    // type == nullptr: any component of that object named by the reference's "component".
    virtual Component* resolveComponent(const Value& ref, const std::function<bool(Component&)>& accepts,
                                        std::string_view wanted) = 0;
    virtual const Prefab* resolvePrefab(const Value& ref) = 0;
    virtual void error(std::string message) = 0;
    virtual const TypeRegistry& types() const = 0;
    // The asset table that asset fields name their assets in; null where there is none.
    virtual const Assets* assets() const { return nullptr; }
    // The project's material of that name (shared by every field naming it); null where there
    // is none.
    virtual std::shared_ptr<Material> material(std::string_view /*name*/) const { return nullptr; }

    // Nested field names ("profiles[1].grabDistance") for messages.
    void push(std::string name) { path_.push_back(std::move(name)); }
    void pop() { path_.pop_back(); }
    std::string path() const;

private:
    std::vector<std::string> path_;
};

// How a field type is read from scene data and written for dumps. Specialise for new types.
template <class T, class Enable = void> struct FieldCodec;

// One scene-set field of a component or record: read from data, formatted for dumps.
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<bool(void* owner, const Value& value, FieldContext& ctx)> read;
    std::function<std::string(const void* owner)> format;
};

// One public operation, callable by event hooks, named messages, delayed calls and scripts.
struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component& target, const OpArg& arg)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create; // empty for types that scenes cannot add
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::uint32_t callbacks = 0;
    bool runsInEditMode = false; // T::runsInEditMode

    const FieldInfo* field(std::string_view name) const;
    const OperationInfo* operation(std::string_view name) const;
};

// The declared fields of a plain record type (a struct a behaviour owns).
struct RecordInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    const FieldInfo* field(std::string_view name) const;
};

template <class T> constexpr std::uint32_t callbackMaskOf() {
    std::uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::onFirstFrame), decltype(&Component::onFirstFrame)>)
        mask |= kFirstFrameCallback;
    if constexpr (!std::is_same_v<decltype(&T::onFrame), decltype(&Component::onFrame)>)
        mask |= kFrameCallback;
    if constexpr (!std::is_same_v<decltype(&T::onAfterFrame), decltype(&Component::onAfterFrame)>)
        mask |= kAfterFrameCallback;
    if constexpr (!std::is_same_v<decltype(&T::onPhysicsStep), decltype(&Component::onPhysicsStep)>)
        mask |= kPhysicsStepCallback;
    if constexpr (!std::is_same_v<decltype(&T::onOverlay), decltype(&Component::onOverlay)>)
        mask |= kOverlayCallback;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), decltype(&Component::onTriggerEnter)> ||
                  !std::is_same_v<decltype(&T::onTriggerStay), decltype(&Component::onTriggerStay)> ||
                  !std::is_same_v<decltype(&T::onTriggerExit), decltype(&Component::onTriggerExit)>)
        mask |= kTriggerCallback;
    if constexpr (!std::is_same_v<decltype(&T::onPointerDown), decltype(&Component::onPointerDown)> ||
                  !std::is_same_v<decltype(&T::onPointerUp), decltype(&Component::onPointerUp)> ||
                  !std::is_same_v<decltype(&T::onPointerClick), decltype(&Component::onPointerClick)> ||
                  !std::is_same_v<decltype(&T::onDrag), decltype(&Component::onDrag)>)
        mask |= kPointerCallback;
    if constexpr (!std::is_same_v<decltype(&T::onWillRenderObject), decltype(&Component::onWillRenderObject)>)
        mask |= kRenderObjectCallback;
    return mask;
}

namespace detail {
template <class Owner, class F> FieldInfo makeField(std::string name, F Owner::*member) {
    FieldInfo info;
    info.name = std::move(name);
    info.typeName = std::string(FieldCodec<F>::name());
    info.read = [member](void* owner, const Value& value, FieldContext& ctx) {
        return FieldCodec<F>::read(static_cast<Owner*>(owner)->*member, value, ctx);
    };
    info.format = [member](const void* owner) {
        return FieldCodec<F>::format(static_cast<const Owner*>(owner)->*member);
    };
    return info;
}
} // namespace detail

// The registration list of one component type, written once in the type's reflect():
//
//     static void reflect(TypeBuilder<Door>& t) {
//         t.field("openAngle", &Door::openAngle).operation("Open", &Door::open);
//     }
//
// Defaults come from the member initialisers; nothing is repeated here.
template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(&info) {}

    template <class F, class Owner> TypeBuilder& field(std::string name, F Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        auto info = detail::makeField<Owner>(std::move(name), member);
        auto read = info.read;
        auto format = info.format;
        // Components are passed as Component*; cast through T so multiple bases stay correct.
        info.read = [read](void* owner, const Value& value, FieldContext& ctx) {
            return read(static_cast<Owner*>(static_cast<T*>(static_cast<Component*>(owner))), value, ctx);
        };
        info.format = [format](const void* owner) {
            return format(
                static_cast<const Owner*>(static_cast<const T*>(static_cast<const Component*>(owner))));
        };
        info_->fields.push_back(std::move(info));
        return *this;
    }

    template <class Owner> TypeBuilder& operation(std::string name, void (Owner::*method)()) {
        return add(std::move(name), ArgKind::None,
                   [method](Component& c, const OpArg&) { (static_cast<T&>(c).*method)(); });
    }
    template <class Owner>
    TypeBuilder& operation(std::string name, void (Owner::*method)(const std::string&)) {
        return add(std::move(name), ArgKind::String, [method](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*method)(std::get<std::string>(a));
        });
    }
    template <class Owner> TypeBuilder& operation(std::string name, void (Owner::*method)(std::string)) {
        return add(std::move(name), ArgKind::String, [method](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*method)(std::get<std::string>(a));
        });
    }
    template <class Owner> TypeBuilder& operation(std::string name, void (Owner::*method)(int)) {
        return add(std::move(name), ArgKind::Int, [method](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*method)(std::get<int>(a));
        });
    }
    template <class Owner> TypeBuilder& operation(std::string name, void (Owner::*method)(float)) {
        return add(std::move(name), ArgKind::Float, [method](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*method)(std::get<float>(a));
        });
    }
    template <class Owner> TypeBuilder& operation(std::string name, void (Owner::*method)(bool)) {
        return add(std::move(name), ArgKind::Bool, [method](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*method)(std::get<bool>(a));
        });
    }

private:
    TypeBuilder& add(std::string name, ArgKind kind, std::function<void(Component&, const OpArg&)> call) {
        info_->operations.push_back(OperationInfo{std::move(name), kind, std::move(call)});
        return *this;
    }
    TypeInfo* info_;
};

// The fields of a record type, declared once in its reflect():
//     static void reflect(RecordBuilder<GrabProfile>& r) { r.field("distance", &GrabProfile::distance); }
template <class R> class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& info) : info_(&info) {}
    template <class F> RecordBuilder& field(std::string name, F R::*member) {
        info_->fields.push_back(detail::makeField<R>(std::move(name), member));
        return *this;
    }

private:
    RecordInfo* info_;
};

template <class T>
concept Reflected = requires(TypeBuilder<T>& b) {
    T::reflect(b);
};

template <class R>
concept ReflectedRecord = requires(RecordBuilder<R>& b) {
    R::reflect(b);
};

template <class R> const RecordInfo& recordInfo(std::string_view name) {
    static const RecordInfo info = [&] {
        RecordInfo r;
        r.name = std::string(name);
        RecordBuilder<R> builder(r);
        R::reflect(builder);
        return r;
    }();
    return info;
}

// Every component type the engine and the game know, by name and by C++ type.
class TypeRegistry {
public:
    // Registers T under name; scenes can add it when it is default-constructible.
    template <class T> TypeInfo& add(std::string name);
    // The registered info for T, or a nameless one made on first use (for types added only by
    // code, such as test probes).
    template <class T> const TypeInfo& ensure();

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    const std::vector<std::unique_ptr<TypeInfo>>& all() const { return types_; }

private:
    TypeInfo& insert(std::unique_ptr<TypeInfo> info);
    std::vector<std::unique_ptr<TypeInfo>> types_;
};

template <class T> TypeInfo& TypeRegistry::add(std::string name) {
    if (const TypeInfo* existing = find(std::type_index(typeid(T)))) {
        // Made nameless by an earlier ensure<T>(): the registered name wins, so scenes find it.
        auto& info = const_cast<TypeInfo&>(*existing);
        info.name = std::move(name);
        return info;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    info->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    info->callbacks = callbackMaskOf<T>();
    info->runsInEditMode = T::runsInEditMode;
    if constexpr (Reflected<T>) {
        TypeBuilder<T> builder(*info);
        T::reflect(builder);
    }
    return insert(std::move(info));
}

template <class T> const TypeInfo& TypeRegistry::ensure() {
    if (const TypeInfo* existing = find(std::type_index(typeid(T))))
        return *existing;
    return add<T>(typeid(T).name());
}

} // namespace lantern

#include "engine/scene/FieldCodec.h"
