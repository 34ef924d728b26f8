#pragma once

#include "engine/core/Value.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

namespace lantern {

class Assets;
class GameObject;
class Material;
class Prefab;
class TypeRegistry;
struct RecordInfo;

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

    // Nested field names ("profiles[1].grabDistance") for messages, each with the value it names.
    // A value kept from another file (a data asset's record, from the manifest) is pushed with
    // `elsewhere`: positions inside it are not in the file being read, so messages about it
    // point at the value that names it.
    void push(std::string name, const Value& value, bool elsewhere = false);
    void pop();
    std::string path() const;

    // Reports `message` about a part of the value being read that has its own place in the file
    // (an element of a vector, a record's unknown key).
    void errorAt(TextPosition at, std::string message);
    // Where the value a message is about starts in its file: the errorAt position, else the
    // innermost pushed value's, else the field's (`readingAt`); unknown for data from no file.
    TextPosition position() const;
    void readingAt(TextPosition at) { reading_ = at; }

private:
    struct Part {
        std::string name;
        TextPosition at;
        bool elsewhere;
    };
    std::vector<Part> path_;
    TextPosition reading_;
    TextPosition pinned_;
    int elsewhere_ = 0;
};

// How a field type is read from scene data and written for dumps. Specialise for new types.
template <class T, class Enable = void> struct FieldCodec;

// What the text of a field names, so that a check can hold it to the project's names.
enum class FieldNames : std::uint8_t { Free, Tag, Layer };

// One field of a component or record: a scene-set field (read from data, formatted for dumps),
// or, among a type's `state`, run-time state that dumps show and nothing sets (read is empty).
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::string description;
    std::function<bool(void* owner, const Value& value, FieldContext& ctx)> read;
    std::function<std::string(const void* owner)> format;
    FieldNames names = FieldNames::Free;
    std::optional<ArgKind> hookPasses;  // set for event hooks: what the hook passes its entries
    const RecordInfo* record = nullptr; // the record a record field (or list of them) holds
    // The tags and layers the field's value names (in records it holds too), for checks; empty
    // for fields that name none.
    std::function<void(const void* owner, std::vector<std::pair<FieldNames, std::string>>& out)> namedValues;
};

// One public operation, callable by event hooks, named messages, delayed calls and scripts.
// `call` gives what the operation returns in the dump form, or an empty text when it returns
// nothing.
struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::string returns; // the type name of the result; empty for none
    std::string description;
    std::function<std::string(Component& target, const OpArg& arg)> call;
};

// What a behaviour needs around it to do anything: tags and layers the project must define,
// components on its own object, and for a trigger a body that could enter it.
struct TypeNeeds {
    std::vector<std::string> tags;
    std::vector<std::string> layers;
    std::vector<std::string> components;
    // The enterer must carry the first of `tags` (when there is one) and have a body.
    bool enteringBody = false;
};

struct TypeInfo {
    std::string name;
    std::string description;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create; // empty for types that scenes cannot add
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<FieldInfo> state; // run-time state and read-only properties, class-wide ones too
    std::vector<OperationInfo> operations;
    TypeNeeds needs;
    std::uint32_t callbacks = 0;
    bool runsInEditMode = false; // T::runsInEditMode

    const FieldInfo* field(std::string_view name) const;
    const FieldInfo* stateField(std::string_view name) const;
    const OperationInfo* operation(std::string_view name) const;
    // For messages about an unknown name: the problem, the nearest valid name and, when few, the
    // valid ones ("unknown field 'sped'; did you mean 'speed'?"). A name of the type's state is
    // refused as such: scenes and scripts cannot set it.
    std::string unknownField(std::string_view name) const;
    std::string unknownOperation(std::string_view name) const;
};

// The declared fields of a plain record type (a struct a behaviour owns).
struct RecordInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<std::string> defaults; // each field's value in a default record, in the dump form
    const FieldInfo* field(std::string_view name) const;
    std::string unknownField(std::string_view name) const; // as TypeInfo's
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

template <class R> class RecordBuilder;
template <class T> class TypeBuilder;

template <class T>
concept Reflected = requires(TypeBuilder<T>& b) {
    T::reflect(b);
};

template <class R>
concept ReflectedRecord = requires(RecordBuilder<R>& b) {
    R::reflect(b);
};

template <class R> const RecordInfo& recordInfo(std::string_view name);

namespace detail {
template <class F> struct ListItem { using type = void; };
template <class I> struct ListItem<std::vector<I>> { using type = I; };
} // namespace detail

namespace detail {
template <class F> void describeField(FieldInfo& info, std::string name, std::string description) {
    info.name = std::move(name);
    info.typeName = std::string(FieldCodec<F>::name());
    info.description = std::move(description);
    if constexpr (requires { FieldCodec<F>::passes(); })
        info.hookPasses = FieldCodec<F>::passes();
    if constexpr (ReflectedRecord<F>)
        info.record = &recordInfo<F>(F::kRecordName);
    else if constexpr (ReflectedRecord<typename ListItem<F>::type>)
        info.record = &recordInfo<typename ListItem<F>::type>(ListItem<F>::type::kRecordName);
}

template <class Owner, class F>
FieldInfo makeField(std::string name, F Owner::*member, std::string description, FieldNames names) {
    FieldInfo info;
    describeField<F>(info, std::move(name), std::move(description));
    info.names = names;
    info.read = [member](void* owner, const Value& value, FieldContext& ctx) {
        return FieldCodec<F>::read(static_cast<Owner*>(owner)->*member, value, ctx);
    };
    using Item = typename ListItem<F>::type;
    if constexpr (std::is_same_v<F, std::string>) {
        if (names != FieldNames::Free)
            info.namedValues = [member, names](const void* owner, auto& out) {
                out.emplace_back(names, static_cast<const Owner*>(owner)->*member);
            };
    } else if constexpr (std::is_same_v<Item, std::string>) {
        if (names != FieldNames::Free)
            info.namedValues = [member, names](const void* owner, auto& out) {
                for (const std::string& name : static_cast<const Owner*>(owner)->*member)
                    out.emplace_back(names, name);
            };
    } else if constexpr (ReflectedRecord<F>) {
        info.namedValues = [member](const void* owner, auto& out) {
            for (const FieldInfo& f : recordInfo<F>(F::kRecordName).fields)
                if (f.namedValues)
                    f.namedValues(&(static_cast<const Owner*>(owner)->*member), out);
        };
    } else if constexpr (ReflectedRecord<Item>) {
        info.namedValues = [member](const void* owner, auto& out) {
            for (const Item& item : static_cast<const Owner*>(owner)->*member)
                for (const FieldInfo& f : recordInfo<Item>(Item::kRecordName).fields)
                    if (f.namedValues)
                        f.namedValues(&item, out);
        };
    }
    info.format = [member](const void* owner) {
        return FieldCodec<F>::format(static_cast<const Owner*>(owner)->*member);
    };
    return info;
}

// The dump form of an operation's result; empty for none.
template <class R, class Call> std::string formatResult(Call&& call) {
    if constexpr (std::is_void_v<R>) {
        call();
        return {};
    } else {
        return FieldCodec<std::remove_cvref_t<R>>::format(call());
    }
}

template <class R> std::string resultName() {
    if constexpr (std::is_void_v<R>)
        return {};
    else
        return std::string(FieldCodec<std::remove_cvref_t<R>>::name());
}

// The argument kind of an operation's parameter type.
template <class A> constexpr ArgKind argKindFor() {
    using P = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>)
        return ArgKind::String;
    else if constexpr (std::is_same_v<P, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<P, float>)
        return ArgKind::Float;
    else {
        static_assert(std::is_same_v<P, bool>, "an operation takes none or one string, int, float or bool");
        return ArgKind::Bool;
    }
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

    // One line on what the type does, for the component reference.
    TypeBuilder& describe(std::string description) {
        info_->description = std::move(description);
        return *this;
    }
    // A tag the project must define for the type to work (first: the tag an enterer carries).
    TypeBuilder& needsTag(std::string tag) {
        info_->needs.tags.push_back(std::move(tag));
        return *this;
    }
    TypeBuilder& needsLayer(std::string layer) {
        info_->needs.layers.push_back(std::move(layer));
        return *this;
    }
    // A component type that must be on the same object.
    TypeBuilder& needsComponent(std::string type) {
        info_->needs.components.push_back(std::move(type));
        return *this;
    }
    // A trigger: it reacts only to a body entering it (tagged with the first needed tag).
    TypeBuilder& needsEnteringBody() {
        info_->needs.enteringBody = true;
        return *this;
    }

    // What the fields registered after this call run once a scene, a script or a tool has set
    // one of them, so that the component can tell what mirrors its fields (the physics world).
    template <class Owner> TypeBuilder& afterSet(void (Owner::*changed)()) {
        static_assert(std::is_base_of_v<Owner, T>);
        afterSet_ = static_cast<void (T::*)()>(changed);
        return *this;
    }

    template <class F, class Owner>
    TypeBuilder& field(std::string name, F Owner::*member, std::string description = {},
                       FieldNames names = FieldNames::Free) {
        static_assert(std::is_base_of_v<Owner, T>);
        auto info = detail::makeField<Owner>(std::move(name), member, std::move(description), names);
        auto read = info.read;
        auto format = info.format;
        if (auto named = info.namedValues)
            info.namedValues = [named](const void* owner,
                                       std::vector<std::pair<FieldNames, std::string>>& out) {
                named(static_cast<const Owner*>(static_cast<const T*>(static_cast<const Component*>(owner))),
                      out);
            };
        // Components are passed as Component*; cast through T so multiple bases stay correct.
        info.read = [read, after = afterSet_](void* owner, const Value& value, FieldContext& ctx) {
            T* self = static_cast<T*>(static_cast<Component*>(owner));
            const bool ok = read(static_cast<Owner*>(self), value, ctx);
            if (after)
                (self->*after)(); // whatever the reader wrote, taken or not
            return ok;
        };
        info.format = [format](const void* owner) {
            return format(
                static_cast<const Owner*>(static_cast<const T*>(static_cast<const Component*>(owner))));
        };
        info_->fields.push_back(std::move(info));
        return *this;
    }

    // Run-time state: a member the behaviour keeps (private ones too), shown by dumps only. A
    // codec whose value means something only to its owner (a routine's handle) formats with it.
    template <class F, class Owner>
    TypeBuilder& state(std::string name, F Owner::*member, std::string description) {
        static_assert(std::is_base_of_v<Owner, T>);
        return addState<F>(std::move(name), std::move(description), [member](const void* owner) {
            if constexpr (requires(const Component& c, const F& v) { FieldCodec<F>::formatOf(c, v); })
                return FieldCodec<F>::formatOf(component(owner), component(owner).*member);
            else
                return FieldCodec<F>::format(component(owner).*member);
        });
    }
    // Class-wide state: a static member, shared by every instance.
    template <class F> TypeBuilder& state(std::string name, F* value, std::string description) {
        return addState<std::remove_cv_t<F>>(std::move(name), std::move(description), [value](const void*) {
            return FieldCodec<std::remove_cv_t<F>>::format(*value);
        });
    }
    // A read-only property: what a const getter returns.
    template <class R, class Owner>
    TypeBuilder& state(std::string name, R (Owner::*getter)() const, std::string description) {
        using F = std::remove_cvref_t<R>;
        return addState<F>(std::move(name), std::move(description), [getter](const void* owner) {
            return FieldCodec<F>::format((component(owner).*getter)());
        });
    }

    // An operation taking nothing or one string, int, float or bool, and returning nothing or
    // a value with a codec (which `call` prints).
    template <class R, class Owner, class... A>
    TypeBuilder& operation(std::string name, R (Owner::*method)(A...), std::string description = {}) {
        return addOperation<R, A...>(
            std::move(name), std::move(description),
            [method](Component& c, auto&&... a) -> R { return (static_cast<T&>(c).*method)(a...); });
    }
    template <class R, class Owner, class... A>
    TypeBuilder& operation(std::string name, R (Owner::*method)(A...) const, std::string description = {}) {
        return addOperation<R, A...>(
            std::move(name), std::move(description),
            [method](Component& c, auto&&... a) -> R { return (static_cast<const T&>(c).*method)(a...); });
    }
    // A class-wide operation (a static member function), called through any instance.
    template <class R, class... A>
    TypeBuilder& operation(std::string name, R (*function)(A...), std::string description = {}) {
        return addOperation<R, A...>(std::move(name), std::move(description),
                                     [function](Component&, auto&&... a) -> R { return function(a...); });
    }

private:
    static const T& component(const void* owner) {
        return *static_cast<const T*>(static_cast<const Component*>(owner));
    }

    template <class F, class Format>
    TypeBuilder& addState(std::string name, std::string description, Format format) {
        FieldInfo info;
        detail::describeField<F>(info, std::move(name), std::move(description));
        info.format = std::move(format);
        info_->state.push_back(std::move(info));
        return *this;
    }

    template <class R, class... A, class Invoke>
    TypeBuilder& addOperation(std::string name, std::string description, Invoke invoke) {
        static_assert(sizeof...(A) <= 1, "an operation takes at most one argument");
        OperationInfo op;
        op.name = std::move(name);
        op.description = std::move(description);
        op.returns = detail::resultName<R>();
        if constexpr (sizeof...(A) == 0) {
            op.call = [invoke](Component& c, const OpArg&) {
                return detail::formatResult<R>([&]() -> R { return invoke(c); });
            };
        } else {
            using P = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
            op.arg = detail::argKindFor<P>();
            // A string_view parameter views the argument's string, which outlives the call.
            using Held = std::conditional_t<std::is_same_v<P, std::string_view>, std::string, P>;
            op.call = [invoke](Component& c, const OpArg& a) {
                return detail::formatResult<R>([&]() -> R { return invoke(c, std::get<Held>(a)); });
            };
        }
        info_->operations.push_back(std::move(op));
        return *this;
    }
    TypeInfo* info_;
    void (T::*afterSet_)() = nullptr;
};

// The fields of a record type, declared once in its reflect():
//     static void reflect(RecordBuilder<GrabProfile>& r) { r.field("distance", &GrabProfile::distance); }
template <class R> class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& info) : info_(&info) {}
    template <class F>
    RecordBuilder& field(std::string name, F R::*member, std::string description = {},
                         FieldNames names = FieldNames::Free) {
        info_->fields.push_back(detail::makeField<R>(std::move(name), member, std::move(description), names));
        return *this;
    }

private:
    RecordInfo* info_;
};

template <class R> const RecordInfo& recordInfo(std::string_view name) {
    static const RecordInfo info = [&] {
        RecordInfo r;
        r.name = std::string(name);
        RecordBuilder<R> builder(r);
        R::reflect(builder);
        const R sample{};
        for (const FieldInfo& field : r.fields)
            r.defaults.push_back(field.format(&sample));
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
    // "unknown component type 'X'" with the nearest name a scene can add.
    std::string unknownType(std::string_view name) const;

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
