/*
 * Writes data values into the fields of a component in a loaded world. For each name, setFields
 * looks up the field in the component's type and lets that field's reader convert the value,
 * handing it a LiveFieldContext that resolves references and logs problems. The context also
 * counts errors, which is how setFields tells whether a failed read has already been explained.
 * One bad field does not stop the ones after it.
 */
#include "engine/runtime/FieldEditor.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/MessageText.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

#include <fmt/format.h>

namespace lantern {

namespace {

// Reads values into a live component: references name objects of the loaded scenes by path, as
// a scene file does ({"ref": "Root/Child"}, optionally with "component"). Every problem goes to
// the engine log with the object, the type and the field.
class LiveFieldContext final : public FieldContext {
public:
    explicit LiveFieldContext(Component& component)
        : component_(&component), world_(&component.gameObject().world()) {}

    // Has to be called before each read, since error() prints this name and would otherwise blame
    // the previous field.
    void setField(std::string field) { field_ = std::move(field); }
    std::size_t errors() const { return errors_; }

    // Null is a valid value here and raises no error; a failed lookup also returns null but has
    // been counted by error().
    GameObject* resolveObject(const Value& ref) override {
        return ref.isNull() ? nullptr : target(ref, false);
    }

    Component* resolveComponent(const Value& ref, const std::function<bool(Component&)>& accepts,
                                std::string_view /*wanted*/) override {
        if (ref.isNull())
            return nullptr;
        GameObject* object = target(ref, true);
        if (!object)
            return nullptr;
        const TypeInfo* named = nullptr;
        if (const Value* type = ref.find("component")) {
            // A "component" that is not a string is treated like an unknown name. Going on with
            // named still null would let the search below accept a component of another type.
            named = type->isString() ? world_->types().find(type->asString()) : nullptr;
            if (!named) {
                error(fmt::format("unknown component type {}", shown(*type)));
                return nullptr;
            }
        }
        // The first match in the object's own order wins: with "component": "Light", a Button
        // ahead of the Light is skipped, while without that member the accepts test alone decides.
        for (const auto& c : object->components())
            if (!c->destroyed() && (!named || named->isInstance(*c)) && accepts(*c))
                return c.get();
        error(fmt::format("no {}component on '{}' fits this field", named ? named->name + " " : "",
                          object->path()));
        return nullptr;
    }

    const Prefab* resolvePrefab(const Value& ref) override {
        if (!ref.isNull())
            error("templates belong to their scene file and cannot be set on a loaded scene");
        return nullptr;
    }

    void error(std::string message) override {
        ++errors_;
        world_->log().error("'{}': {}.{}{}: {}", component_->gameObject().path(), component_->type().name,
                            field_, path(), message);
    }

    const TypeRegistry& types() const override { return world_->types(); }
    const Assets* assets() const override { return &world_->engine().assets(); }
    std::shared_ptr<Material> material(std::string_view name) const override {
        return world_->engine().graphics().findMaterial(name);
    }

private:
    // The object a reference names by path; ids are a scene file's own and mean nothing here.
    GameObject* target(const Value& ref, bool allowComponent) {
        const Value* path = ref.isObject() ? ref.find("ref") : nullptr;
        const std::size_t members = ref.isObject() ? ref.asObject().size() : 0;
        // Comparing member counts rejects stray keys. {"ref": "A", "component": "Light"} has 2
        // members: a component field expects 2 and takes it, an object field expects 1 and refuses
        // it.
        const std::size_t expected = 1 + (allowComponent && ref.find("component") ? 1 : 0);
        if (!path || !path->isString() || path->asString().empty() || members != expected) {
            error(fmt::format("expected a reference ({{\"ref\": \"Root/Child\"}}) or null, got {}",
                              shown(ref)));
            return nullptr;
        }
        GameObject* object = world_->findByPath(path->asString(), true);
        if (!object)
            error(fmt::format("no object at '{}'", path->asString()));
        return object;
    }

    Component* component_;
    World* world_;
    std::string field_;
    std::size_t errors_ = 0;
};

} // namespace

bool setFields(Component& component, const std::vector<std::pair<std::string, Value>>& values) {
    Log& log = component.gameObject().world().log();
    // Leaves before any field is read, so onValidate does not run either.
    if (component.destroyed()) {
        log.warning("'{}': fields of a destroyed {} cannot be set.", component.gameObject().path(),
                    component.type().name);
        return false;
    }
    LiveFieldContext ctx(component);
    bool all = true;
    for (const auto& [name, value] : values) {
        ctx.setField(name);
        const FieldInfo* field = component.type().field(name);
        if (!field) {
            ctx.error(component.type().unknownField(name));
            all = false;
            continue;
        }
        // If the count goes from 2 to 3 during the read, the reader has given its own reason; if
        // it stays at 2, the general message below is the only one logged.
        const std::size_t before = ctx.errors();
        if (!field->read(static_cast<void*>(&component), value, ctx)) {
            if (ctx.errors() == before)
                ctx.error(fmt::format("{} does not fit a {} field", shown(value), field->typeName));
            all = false;
        }
    }
    // Edit-mode types validate while not playing too; the others only in play.
    if (component.gameObject().world().calls(component))
        component.onValidate();
    return all;
}

} // namespace lantern
