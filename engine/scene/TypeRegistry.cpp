/*
 * Looks up component types, their fields and operations by name, converts field values between
 * parsed data and C++ types, and reads and fires event hooks. Readers report problems through a
 * FieldContext, which tracks the path and text position of the value being read, and most return
 * false on failure. Hook entries are resolved to type, operation and target object when read, so
 * firing a hook needs no name lookup.
 */
#include "engine/scene/TypeRegistry.h"

#include "engine/core/Log.h"
#include "engine/core/MessageText.h"
#include "engine/core/NearestName.h"
#include "engine/scene/EventHook.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace lantern {

std::string_view argKindName(ArgKind kind) {
    switch (kind) {
    case ArgKind::None:
        return "none";
    case ArgKind::String:
        return "string";
    case ArgKind::Int:
        return "int";
    case ArgKind::Float:
        return "float";
    case ArgKind::Bool:
        return "bool";
    }
    return "none";
}

ArgKind argKindOf(const OpArg& arg) {
    // The variant's index is taken as the enum value, so the alternatives of OpArg must stand in
    // the order of ArgKind.
    return static_cast<ArgKind>(arg.index());
}

void FieldContext::push(std::string name, const Value& value, bool elsewhere) {
    // Inside data from another file, every message points where this file names that data.
    const bool inside = elsewhere || elsewhere_ > 0;
    // A part inside another file's data takes the position current before the push, which is where
    // this file named that data; deeper parts copy it in turn.
    path_.push_back(Part{std::move(name), inside ? position() : value.position(), inside});
    elsewhere_ += inside ? 1 : 0;
}

void FieldContext::pop() {
    // The flag is read before the part is dropped. Each pop must match one push, as back() needs a
    // part to be there.
    elsewhere_ -= path_.back().elsewhere ? 1 : 0;
    path_.pop_back();
}

std::string FieldContext::path() const {
    std::string out;
    for (const auto& part : path_)
        out += part.name;
    return out;
}

void FieldContext::errorAt(TextPosition at, std::string message) {
    // The pin holds for this one message; the outer pin is put back so that nested uses do not
    // disturb each other.
    const TextPosition outer = pinned_;
    pinned_ = at;
    error(std::move(message));
    pinned_ = outer;
}

TextPosition FieldContext::position() const {
    // A pin is ignored inside data from another file, since its line numbers would be read against
    // the wrong text.
    if (elsewhere_ == 0 && pinned_.known())
        return pinned_;
    return path_.empty() ? reading_ : path_.back().at;
}

// Returns a pointer into the fields vector, or null; it holds only while that vector is not
// changed.
const FieldInfo* TypeInfo::field(std::string_view name) const {
    for (const auto& f : fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

const FieldInfo* TypeInfo::stateField(std::string_view name) const {
    for (const auto& f : state)
        if (f.name == name)
            return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view name) const {
    for (const auto& op : operations)
        if (op.name == name)
            return &op;
    return nullptr;
}

const FieldInfo* RecordInfo::field(std::string_view name) const {
    for (const auto& f : fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

namespace {
std::vector<std::string> namesOf(const std::vector<FieldInfo>& fields) {
    std::vector<std::string> names;
    for (const auto& f : fields)
        names.push_back(f.name);
    return names;
}
} // namespace

std::string TypeInfo::unknownField(std::string_view name) const {
    // A state field does exist, so it gets its own message instead of a suggestion of some similar
    // name.
    if (stateField(name))
        return fmt::format("'{}' is run-time state of {}, which only the behaviour sets", clipped(name),
                           this->name);
    return fmt::format("unknown field '{}'{}", clipped(name), NearestName::hint(name, namesOf(fields)));
}

std::string TypeInfo::unknownOperation(std::string_view name) const {
    std::vector<std::string> names;
    for (const auto& op : operations)
        names.push_back(op.name);
    return fmt::format("{} has no operation '{}'{}", this->name, clipped(name),
                       NearestName::hint(name, names));
}

std::string RecordInfo::unknownField(std::string_view name) const {
    return fmt::format("unknown field '{}' of {}{}", clipped(name), this->name,
                       NearestName::hint(name, namesOf(fields)));
}

std::string TypeRegistry::unknownType(std::string_view name) const {
    std::vector<std::string> names;
    for (const auto& t : types_)
        if (t->create)
            names.push_back(t->name);
    return fmt::format("unknown component type '{}'{}", clipped(name), NearestName::hint(name, names));
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    for (const auto& t : types_)
        if (t->name == name)
            return t.get();
    return nullptr;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    // Matches the exact type only; a registered base class is not found for a derived one.
    for (const auto& t : types_)
        if (t->type == type)
            return t.get();
    return nullptr;
}

TypeInfo& TypeRegistry::insert(std::unique_ptr<TypeInfo> info) {
    // Types are held by pointer, so the reference returned here, and those find() gives out,
    // survive the vector growing.
    types_.push_back(std::move(info));
    return *types_.back();
}

// ---- codecs ----

std::string formatFloat(double value) {
    // Handled apart, as the steps below would add ".0" to the text of a NaN or an infinity.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // Narrowed to float first so that the shortest text for a float is printed: 0.1, not
    // 0.10000000149011612.
    std::string text = fmt::format("{}", static_cast<float>(value));
    // Whole numbers get a fraction to show that they are floats: 3 becomes "3.0", while 1e+20
    // already has its exponent and stays.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

std::string formatObjectRef(const GameObject* object) {
    return object ? object->path() : "null";
}

std::string formatComponentRef(const Component* component) {
    if (!component)
        return "null";
    return fmt::format("{} ({})", component->gameObject().path(), component->type().name);
}

std::string FieldCodec<const Prefab*>::format(const Prefab* p) {
    return p ? p->name() : "null";
}

bool readNumber(double& out, const Value& value, FieldContext& ctx, std::string_view wanted) {
    if (!value.isNumber()) {
        ctx.errorAt(value.position(), fmt::format("expected {}, got {}", wanted, value.kindName()));
        return false;
    }
    // Written before the finite test, so out is meaningful only when the result is true.
    out = value.asNumber();
    if (!std::isfinite(out)) {
        ctx.errorAt(value.position(), fmt::format("expected a finite {}", wanted));
        return false;
    }
    return true;
}

bool readFloat(float& out, const Value& value, FieldContext& ctx, std::string_view wanted) {
    double d = 0.0;
    if (!readNumber(d, value, ctx, wanted))
        return false;
    // Tested as a double, because converting a value beyond the float range is undefined: 1e39 is
    // refused, as the largest float is about 3.4e38.
    if (std::abs(d) > std::numeric_limits<float>::max()) {
        ctx.errorAt(value.position(), fmt::format("float out of range: {}", d));
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool readVector(float* out, int count, const Value& value, FieldContext& ctx, std::string_view wanted) {
    static constexpr const char* kNames[] = {"x", "y", "z", "w"};
    // Parts are gathered here and copied out at the end, so a failure halfway leaves the caller's
    // value untouched. The arrays hold four, so count must be 1 to 4.
    float parts[4] = {0, 0, 0, 0};
    // Each part as a float field reads it, so one past the float range is refused.
    if (value.isArray() && static_cast<int>(value.asArray().size()) == count) {
        for (int i = 0; i < count; ++i)
            if (!readFloat(parts[i], value.asArray()[static_cast<std::size_t>(i)], ctx, wanted))
                return false;
    } else if (value.isObject()) {
        for (int i = 0; i < count; ++i) {
            // A member left out keeps its 0: {"y": 2} read as three numbers gives (0, 2, 0).
            const Value* part = value.find(kNames[i]);
            if (part && !readFloat(parts[i], *part, ctx, wanted))
                return false;
        }
    } else {
        // A list of the wrong length ends up here too, which is why the message shows the whole
        // value.
        ctx.error(fmt::format("expected {} (a list of {} numbers), got {}", wanted, count, value.toText()));
        return false;
    }
    for (int i = 0; i < count; ++i)
        out[i] = parts[i];
    return true;
}

std::string_view assetKindName(AssetKind kind) {
    switch (kind) {
    case AssetKind::Texture:
        return "texture";
    case AssetKind::Sprite:
        return "sprite";
    case AssetKind::Clip:
        return "audio clip";
    case AssetKind::Mesh:
        return "mesh";
    case AssetKind::Font:
        return "font";
    }
    return "asset";
}

std::shared_ptr<const AssetInfo> readAsset(AssetKind kind, const Value& value, FieldContext& ctx) {
    // A null result stands both for "no asset" and for a failure; only the failure puts an error
    // in ctx.
    if (value.isNull())
        return nullptr;
    if (!value.isString()) {
        ctx.error(fmt::format("expected a {} name or null, got {}", assetKindName(kind), value.kindName()));
        return nullptr;
    }
    const Assets* assets = ctx.assets();
    // Without an asset table, any name is reported as unknown.
    auto info = assets ? assets->findShared(kind, value.asString()) : nullptr;
    if (!info)
        ctx.error(fmt::format("unknown {} '{}'", assetKindName(kind), value.asString()));
    return info;
}

bool FieldCodec<Quat>::read(Quat& out, const Value& v, FieldContext& ctx) {
    // Only a list of four is a quaternion, in x, y, z, w order. Anything else is read as three
    // Euler angles in degrees, as a list or as an object with x, y and z.
    if (v.isArray() && v.asArray().size() == 4) {
        Vec4 q;
        // Filled through a pointer to x, which relies on the components lying next to each other.
        if (!readVector(&q.x, 4, v, ctx, "quaternion"))
            return false;
        const float length = glm::length(q);
        // Guards the division below.
        if (length < 1e-6f) {
            ctx.error("a rotation quaternion cannot be zero");
            return false;
        }
        // Any nonzero length is accepted: [0, 0, 0, 2] becomes (0, 0, 0, 1), no rotation.
        q /= length;
        // The Quat constructor takes w first.
        out = Quat(q.w, q.x, q.y, q.z);
        return true;
    }
    Vec3 euler;
    if (!readVector(&euler.x, 3, v, ctx, "rotation"))
        return false;
    out = eulerToRotation(euler);
    return true;
}

bool FieldCodec<Ref<GameObject>>::read(Ref<GameObject>& out, const Value& v, FieldContext& ctx) {
    GameObject* o = ctx.resolveObject(v);
    out = Ref<GameObject>(o);
    // An empty reference is a success only when the data says null; otherwise the object could not
    // be resolved.
    return o != nullptr || v.isNull();
}

std::string FieldCodec<Ref<GameObject>>::format(const Ref<GameObject>& r) {
    return formatObjectRef(r.get());
}

// ---- event hooks ----

void Connection::disconnect() {
    // The state is held weakly, so disconnecting after the signal is gone does nothing.
    if (auto state = state_.lock())
        disconnect_(state.get(), id_);
    // Makes a second disconnect() do nothing and connected() false.
    state_.reset();
}

bool Connection::connected() const {
    return !state_.expired();
}

namespace {
constexpr const char* kObjectTarget = "GameObject";

// "Type.Operation" of an entry, for messages and dumps.
std::string entryName(const HookEntry& entry) {
    if (entry.objectOperation)
        return fmt::format("{}.{}", kObjectTarget, entry.objectOperation->name);
    return fmt::format("{}.{}", entry.type ? entry.type->name : "?",
                       entry.operation ? entry.operation->name : "?");
}
} // namespace

bool EventHookBase::enter() const {
    // A true result has raised depth_ by one, which has to be lowered again once the calls are
    // done, or the hook would run out of levels.
    if (depth_ < kMaxDepth) {
        ++depth_;
        return true;
    }
    // The message names the first entry whose target still exists; with none, the call is dropped
    // without a message.
    for (const auto& entry : entries_)
        if (GameObject* target = entry.target.get()) {
            target->world().log().error("An event hook calling {} on '{}' invoked itself {} times over; the "
                                        "nested call is dropped.",
                                        entryName(entry), target->path(), kMaxDepth);
            break;
        }
    return false;
}

const ObjectOperationInfo* findObjectOperation(std::string_view name) {
    // Static, because hook entries keep pointers into this table. std::get throws when the
    // argument holds another kind, so readHookEntries has to match the kinds beforehand.
    static const ObjectOperationInfo operations[] = {
        {"SetActive", ArgKind::Bool,
         [](GameObject& target, const OpArg& arg) { target.setActive(std::get<bool>(arg)); }},
        {"SendMessage", ArgKind::String,
         [](GameObject& target, const OpArg& arg) { target.sendMessage(std::get<std::string>(arg)); }},
    };
    for (const auto& op : operations)
        if (op.name == name)
            return &op;
    return nullptr;
}

void EventHookBase::invokeEntries(const OpArg& dynamicArg) const {
    // By index, on a copy of nothing: entries come from scene data and code does not edit them.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const HookEntry& entry = entries_[i];
        GameObject* target = entry.target.get();
        // Operations on the object itself carry no component type, so they are handled before the
        // test for one.
        if (target && entry.objectOperation) {
            if (!target->destroying())
                entry.objectOperation->call(*target, entry.dynamic ? dynamicArg : entry.constant);
            continue;
        }
        if (!target || !entry.type || !entry.operation)
            continue; // the target is gone: nothing to call
        for (const auto& c : target->components())
            if (!c->destroyed() && entry.type->isInstance(*c)) {
                entry.operation->call(*c, entry.dynamic ? dynamicArg : entry.constant);
                break;
            }
    }
}

namespace {
bool readConstant(OpArg& out, ArgKind kind, const Value& v, FieldContext& ctx) {
    // Each case returns on a fit and breaks out to the shared error otherwise.
    switch (kind) {
    case ArgKind::None:
        out = std::monostate{};
        return true;
    case ArgKind::String:
        if (v.isString()) {
            out = v.asString();
            return true;
        }
        break;
    case ArgKind::Int:
        // Checked against the 32-bit range before narrowing: 3000000000 is refused instead of
        // wrapping.
        if (v.isInt() && v.asInt() >= INT32_MIN && v.asInt() <= INT32_MAX) {
            out = static_cast<int>(v.asInt());
            return true;
        }
        break;
    case ArgKind::Float:
        if (v.isNumber()) {
            out = static_cast<float>(v.asNumber());
            return true;
        }
        break;
    case ArgKind::Bool:
        if (v.isBool()) {
            out = v.asBool();
            return true;
        }
        break;
    }
    ctx.error(fmt::format("argument {} does not fit an operation taking {}", v.toText(), argKindName(kind)));
    return false;
}

OpArg defaultArg(ArgKind kind) {
    // Gives a value of the operation's own kind, so that an entry without "arg" still passes what
    // the operation expects: false, 0 or an empty string.
    switch (kind) {
    case ArgKind::String:
        return std::string();
    case ArgKind::Int:
        return 0;
    case ArgKind::Float:
        return 0.0f;
    case ArgKind::Bool:
        return false;
    case ArgKind::None:
        break;
    }
    return std::monostate{};
}
} // namespace

bool readHookEntries(EventHookBase& hook, ArgKind passes, const Value& v, FieldContext& ctx) {
    // Tested before the clear below, so a value that is not a list leaves the hook's entries as
    // they were.
    if (!v.isArray()) {
        ctx.error(fmt::format("expected a list of hook entries, got {}", v.kindName()));
        return false;
    }
    hook.entries().clear();
    // A bad entry is reported and skipped while the rest are still read, so one pass shows the
    // errors of all entries. The result is then false, but the good entries stay in the hook.
    bool ok = true;
    for (std::size_t i = 0; i < v.asArray().size(); ++i) {
        const Value& item = v.asArray()[i];
        ctx.push(fmt::format("[{}]", i), item);
        // Also pops the entry's path part, so each use must be followed at once by continue; a
        // second pop would drop the caller's part.
        auto fail = [&](std::string message) {
            ctx.error(std::move(message));
            ok = false;
            ctx.pop();
        };
        const Value* target = item.find("target");
        const Value* component = item.find("component");
        const Value* operation = item.find("operation");
        if (!target || !component || !component->isString() || !operation || !operation->isString()) {
            fail("a hook entry needs \"target\", \"component\" and \"operation\"");
            continue;
        }
        // The operation as a name and an argument kind, from a component type or the object.
        const bool onObject = component->asString() == kObjectTarget;
        // Null for the object's own operations. Past the next check, either type or onObject is
        // set, never both.
        const TypeInfo* type = onObject ? nullptr : ctx.types().find(component->asString());
        if (!onObject && !type) {
            fail(ctx.types().unknownType(component->asString()));
            continue;
        }
        const OperationInfo* componentOp = type ? type->operation(operation->asString()) : nullptr;
        const ObjectOperationInfo* objectOp = onObject ? findObjectOperation(operation->asString()) : nullptr;
        if (!componentOp && !objectOp) {
            fail(onObject ? fmt::format(
                                "{} has no operation '{}'{}", kObjectTarget, clipped(operation->asString()),
                                NearestName::hint(operation->asString(), {"SetActive", "SendMessage"}))
                          : type->unknownOperation(operation->asString()));
            continue;
        }
        // One view of the two kinds of operation, so that the checks below need not ask which it
        // is.
        const struct {
            std::string_view typeName;
            std::string_view name;
            ArgKind arg;
        } opInfo{onObject ? std::string_view(kObjectTarget) : std::string_view(type->name),
                 componentOp ? componentOp->name : objectOp->name,
                 componentOp ? componentOp->arg : objectOp->arg};
        const auto* op = &opInfo;
        static constexpr std::string_view kMembers[] = {"target", "component", "operation", "arg", "dynamic"};
        std::string unknown;
        // Catches a misspelled optional member, which would otherwise be ignored without a word;
        // the first one found is reported.
        for (const auto& [key, member] : item.asObject())
            if (std::find(std::begin(kMembers), std::end(kMembers), key) == std::end(kMembers) &&
                unknown.empty())
                unknown = key;
        if (!unknown.empty()) {
            fail(fmt::format("unknown member '{}' in a hook entry{}", clipped(unknown),
                             NearestName::hint(unknown, {std::begin(kMembers), std::end(kMembers)})));
            continue;
        }
        HookEntry entry;
        entry.type = type;
        entry.operation = componentOp;
        entry.objectOperation = objectOp;
        const Value* dynamic = item.find("dynamic");
        if (dynamic && !dynamic->isBool()) {
            fail("\"dynamic\" takes true or false");
            continue;
        }
        entry.dynamic = dynamic && dynamic->asBool();
        const Value* givenArg = item.find("arg");
        if (givenArg && entry.dynamic) {
            fail("an entry takes \"arg\" or \"dynamic\", not both");
            continue;
        }
        if (givenArg && op->arg == ArgKind::None) {
            fail(fmt::format("{}.{} takes no argument", op->typeName, op->name));
            continue;
        }
        // The hook's argument is handed on unconverted, so the kinds must be equal: a hook passing
        // an int cannot drive an operation taking a float.
        if (entry.dynamic && op->arg != passes) {
            fail(fmt::format("{}.{} takes {}, but this hook passes {}", op->typeName, op->name,
                             argKindName(op->arg), argKindName(passes)));
            continue;
        }
        entry.constant = defaultArg(op->arg);
        if (const Value* arg = item.find("arg"); arg && !entry.dynamic) {
            // readConstant has reported the error, so fail() is not used here, as it would report
            // a second one.
            if (!readConstant(entry.constant, op->arg, *arg, ctx)) {
                ok = false;
                ctx.pop();
                continue;
            }
        }
        // Resolved last, once the entry is known to be well formed. Unlike a reference field, a
        // hook entry does not accept a null target.
        GameObject* object = ctx.resolveObject(*target);
        if (!object) {
            ok = false; // resolveObject has reported it
            ctx.pop();
            continue;
        }
        entry.target = Ref<GameObject>(object);
        hook.entries().push_back(std::move(entry));
        ctx.pop();
    }
    return ok;
}

std::string formatHookEntries(const EventHookBase& hook) {
    std::string out = "[";
    bool first = true;
    for (const auto& entry : hook.entries()) {
        if (!first)
            out += ", ";
        first = false;
        // Gives text such as "[Panel GameObject.SetActive]"; a target that is gone shows as
        // "null", and arguments are not shown.
        out += fmt::format("{} {}", formatObjectRef(entry.target.get()), entryName(entry));
    }
    return out + "]";
}

} // namespace lantern
