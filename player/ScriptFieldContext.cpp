/*
 * Turns the references a script writes into live objects and components of the engine's world.
 * Component lookup goes through object lookup, and both report failure through error(), which
 * fills a string the caller owns. Null with no error recorded means the script wrote null itself.
 */
#include "player/ScriptFieldContext.h"

#include "engine/assets/Assets.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <fmt/format.h>

namespace lantern {

GameObject* ScriptFieldContext::resolveObject(const Value& ref) {
    if (ref.isNull())
        return nullptr;
    const Value* path = ref.find("ref");
    GameObject* o = path && path->isString() ? engine_.world().findByPath(path->asString(), true) : nullptr;
    if (!o)
        error(fmt::format("dangling reference {}", ref.toText()));
    return o;
}

Component* ScriptFieldContext::resolveComponent(const Value& ref,
                                                const std::function<bool(Component&)>& accepts,
                                                std::string_view wanted) {
    GameObject* o = resolveObject(ref);
    if (!o)
        return nullptr;
    // Without a string under "component", the first live component that accepts() takes is
    // returned; with one, its type name must match too.
    const Value* type = ref.find("component");
    for (const auto& c : o->components())
        if (!c->destroyed() && accepts(*c) &&
            (!type || !type->isString() || c->type().name == type->asString()))
            return c.get();
    error(fmt::format("'{}' has no {}", o->path(), wanted));
    return nullptr;
}

const Prefab* ScriptFieldContext::resolvePrefab(const Value& ref) {
    if (!ref.isNull())
        error("templates cannot be set from a script");
    return nullptr;
}

void ScriptFieldContext::error(std::string message) {
    // Later messages are dropped, so the caller sees the first cause and not what followed from
    // it.
    if (error_.empty())
        error_ = path().empty() ? message : path() + ": " + message;
}

const TypeRegistry& ScriptFieldContext::types() const {
    return engine_.types();
}

const Assets* ScriptFieldContext::assets() const {
    return &engine_.assets();
}

} // namespace lantern
