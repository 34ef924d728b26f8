/*
 * Walks a built scene and warns where a component's needs are not met by the scene or the project:
 * undefined tags and layers, missing companion components, and triggers that nothing could enter.
 * The needs come from each component's TypeInfo, and the names held by its fields are read from
 * the live component. The naming fields noted during loading only supply file positions for the
 * messages. The scene is not changed; findings are appended to the caller's list as warnings.
 */
#include "engine/files/internal/SceneNeedsCheck.h"

#include "engine/core/MessageText.h"
#include "engine/core/NearestName.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TagsAndLayers.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

#include <fmt/format.h>

#include <functional>

namespace lantern {

namespace {

// Visits each object before its children, inactive ones included, as no flag is looked at. The
// walk is a std::function so that the lambda can call itself by name. There is no early stop: a
// visitor that is done must ignore the remaining calls.
void forEachIn(const Scene& scene, const std::function<void(const GameObject&)>& visit) {
    std::function<void(const GameObject&)> walk = [&](const GameObject& object) {
        visit(object);
        for (const auto& child : object.children())
            walk(*child);
    };
    for (const auto& root : scene.roots)
        walk(*root);
}

// A collider that moves into triggers: one under a Rigidbody, or a character controller.
bool hasMovingCollider(const GameObject& object) {
    // A controller counts without a Rigidbody. A plain collider needs one on its own object or
    // above it: a collider on Car/Door counts when Car has the body, but one on Car gains nothing
    // from a body on Door.
    if (object.getComponent<CharacterController>())
        return true;
    if (!object.getComponent<Collider>())
        return false;
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->getComponent<Rigidbody>())
            return true;
    return false;
}

// Stores references only, so it must not outlive the arguments it was made with.
class Checker {
public:
    Checker(const World& world, const std::string& file,
            const std::vector<SceneDocument::NamingField>& namingFields, std::vector<Problem>& problems)
        : world_(world), file_(file), namingFields_(namingFields), problems_(problems) {}

    void check(const Scene& scene, const GameObject& object, const Component& c) {
        const TypeInfo& type = c.type();
        std::vector<std::pair<FieldNames, std::string>> named;
        for (const FieldInfo& field : type.fields) {
            // One buffer serves all fields, so it is emptied each time; otherwise a field without
            // namedValues would be checked against the names of the one before.
            named.clear();
            if (field.namedValues)
                field.namedValues(&c, named);
            for (const auto& [kind, name] : named)
                checkName(object, type, field, c, kind, name);
        }
        for (const std::string& tag : type.needs.tags)
            if (!world_.tags().tagId(tag))
                warn(object, type, fmt::format("needs the tag '{}', which the project does not define", tag));
        for (const std::string& layer : type.needs.layers)
            if (world_.tags().layer(layer) < 0)
                warn(object, type,
                     fmt::format("needs the layer '{}', which the project does not define", layer));
        for (const std::string& needed : type.needs.components)
            if (!hasComponent(object, needed))
                warn(object, type,
                     fmt::format("needs a {} on its object; there is none, so it does nothing", needed));
        if (type.needs.enteringBody)
            checkEnterer(scene, object, type);
    }

private:
    // Adds the closing full stop itself, so `text` comes without one. `at` is left out for needs
    // of the type as a whole, which belong to no single value in the file.
    void warn(const GameObject& object, const TypeInfo& type, const std::string& text, TextPosition at = {}) {
        problems_.push_back(
            Problem{Problem::Severity::Warning, fmt::format("{}: {} on '{}': {}.", located(file_, at),
                                                            type.name, clipped(object.path()), text)});
    }

    // Matches by address, so `field` must be the very FieldInfo the loader noted, not a copy. A
    // field the file did not set has no entry and gets an empty position.
    TextPosition positionOf(const Component& c, const FieldInfo& field) const {
        for (const SceneDocument::NamingField& written : namingFields_)
            if (written.component == &c && written.field == &field)
                return written.at;
        return {};
    }

    void checkName(const GameObject& object, const TypeInfo& type, const FieldInfo& info, const Component& c,
                   FieldNames kind, const std::string& name) {
        const std::string& field = info.name;
        const TextPosition at = positionOf(c, info);
        if (name.empty())
            return; // an empty name is each field's own "none"
        const TagsAndLayers& tags = world_.tags();
        if (kind == FieldNames::Tag && !tags.tagId(name))
            warn(object, type,
                 fmt::format("field '{}' names the tag '{}', which the project does not define{}", field,
                             clipped(name), NearestName::hint(name, tags.tagNames())),
                 at);
        if (kind == FieldNames::Layer && tags.layer(name) < 0)
            warn(object, type,
                 fmt::format("field '{}' names the layer '{}', which the project does not define{}", field,
                             clipped(name), NearestName::hint(name, tags.layerNames())),
                 at);
    }

    bool hasComponent(const GameObject& object, const std::string& typeName) const {
        const TypeInfo* needed = world_.types().find(typeName);
        if (!needed)
            return true; // a need on a type this build does not have is not the scene's fault
        for (const auto& c : object.components())
            if (needed->isInstance(*c))
                return true;
        return false;
    }

    // Some collider of the scene, tagged as the type wants, could raise its trigger: it moves
    // (a body or a character controller), or the trigger's own object has a body.
    void checkEnterer(const Scene& scene, const GameObject& trigger, const TypeInfo& type) {
        // Only the first needed tag decides who may enter; without one, any other object
        // qualifies.
        const std::string* tag = type.needs.tags.empty() ? nullptr : &type.needs.tags.front();
        const bool triggerMoves = hasMovingCollider(trigger);
        bool found = false;
        // One side has to move. A moving trigger is satisfied by a still collider, such as a wall,
        // while a fixed one needs an object that hasMovingCollider() accepts. The trigger's own
        // object is passed over, but its children are not.
        forEachIn(scene, [&](const GameObject& o) {
            if (found || &o == &trigger || (tag && o.tag() != *tag))
                return;
            found = triggerMoves ? (o.getComponent<Collider>() || o.getComponent<CharacterController>())
                                 : hasMovingCollider(o);
        });
        if (!found)
            warn(trigger, type,
                 tag ? fmt::format(
                           "no \"{}\"-tagged body in the scene could enter its trigger (a collider under a "
                           "Rigidbody, or a CharacterController), so it never reacts",
                           *tag)
                     : std::string(
                           "no body in the scene could enter its trigger (a collider under a Rigidbody, "
                           "or a CharacterController), so it never reacts"));
    }

    const World& world_;
    const std::string& file_;
    const std::vector<SceneDocument::NamingField>& namingFields_;
    std::vector<Problem>& problems_;
};

} // namespace

void SceneNeedsCheck::check(const Scene& scene, const World& world, const std::string& file,
                            const std::vector<SceneDocument::NamingField>& namingFields,
                            std::vector<Problem>& problems) {
    Checker checker(world, file, namingFields, problems);
    // Each component that wants an entering body starts another walk over the scene from in here,
    // so the cost grows with such components times objects.
    forEachIn(scene, [&](const GameObject& object) {
        for (const auto& c : object.components())
            if (!c->destroyed())
                checker.check(scene, object, *c);
    });
}

} // namespace lantern
