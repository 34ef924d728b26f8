/*
 * Turns parsed scene or template data into live objects and components, and answers the references
 * found in their field values. create() walks an entry and its children and adds a Node for each
 * object it accepts; these Nodes, indexed by path and by id, are what the second pass and the
 * reference lookups share. setFields() then hands the field values to their readers, which call
 * back into the resolve methods and error(), so it must run after the whole tree exists. Bad data
 * is reported to the sink and skipped, and the build goes on with the rest.
 */
#include "engine/files/internal/SceneLoader.h"

#include "engine/assets/Assets.h"
#include "engine/core/MessageText.h"
#include "engine/core/NearestName.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/TagsAndLayers.h"
#include "engine/scene/World.h"

#include <fmt/format.h>

namespace lantern {

// Keeps only pointers to its arguments, so the world, scene, document and sink must all outlive
// the loader. A sink made on the spot in the constructor call would be gone by the first report.
SceneLoader::SceneLoader(World& world, Scene& scene, const SceneDocument& document, const ProblemSink& report)
    : world_(&world), scene_(&scene), document_(&document), report_(&report) {}

// ---- pass 1: objects and components ----

void SceneLoader::buildObjects(const Value& list) {
    // The index counts refused entries too, so objects[2] in a message is the third entry of the
    // list even when the first was left out. A parent node of -1 marks a root.
    for (std::size_t i = 0; i < list.asArray().size(); ++i)
        create(list.asArray()[i], nullptr, -1, fmt::format("objects[{}]", i));
    setFields();
}

// Setting template_ first switches paths, labels and lookups to the template rules. create() adds
// a node before those of its children, so the front node is the template's root; this needs a
// loader that has built nothing before, as nodes_ is not cleared. Returns null when the root entry
// was refused, with the reason already reported.
GameObject* SceneLoader::buildTemplate(const std::string& name, const Value& data, GameObject* parent) {
    template_ = name;
    create(data, parent, -1, "template " + name);
    if (nodes_.empty())
        return nullptr;
    setFields();
    return nodes_.front().object;
}

// For a template Chest, the root path "." shows as "template Chest" and "Lid/Hinge" as "template
// Chest/Lid/Hinge"; scene paths show unchanged.
std::string SceneLoader::labelOf(const std::string& path) const {
    if (!template_)
        return path;
    return path == "." ? "template " + *template_ : "template " + *template_ + "/" + path;
}

// Makes one object and, by recursion, its subtree. An entry without a usable name is left out
// together with its children, since the return comes before they are read. `where` names the entry
// only until its path is known; later messages use the node's label.
void SceneLoader::create(const Value& data, GameObject* parent, int parentNode, const std::string& where) {
    if (!data.isObject()) {
        problem(data.position(), where, "",
                fmt::format("expected an object, got {}; it is left out", shown(data)));
        return;
    }
    const Value* name = data.find("name");
    if (!name) {
        problem(data.position(), where, "name", "missing; the object is left out");
        return;
    }
    if (!name->isString() || name->asString().empty()) {
        problem(name->position(), where, "name",
                fmt::format("expected a non-empty string, got {}; the object is left out", shown(*name)));
        return;
    }

    // A template's root gets ".", a scene root or a direct child of a template's root gets its
    // bare name, and deeper objects get the parent's path in front. In a template Chest with a Lid
    // that has a Hinge, the paths are ".", "Lid" and "Lid/Hinge".
    Node node;
    const std::string parentPath = parentNode >= 0 ? nodes_[static_cast<std::size_t>(parentNode)].path : "";
    if (template_ && parentNode < 0)
        node.path = ".";
    else if (parentNode < 0 || parentPath == ".")
        node.path = name->asString();
    else
        node.path = parentPath + "/" + name->asString();
    node.label = labelOf(node.path);
    node.object = world_->createObject(name->asString(), parent ? nullptr : scene_, parent, /*awake*/ false);
    if (name->asString().find('/') != std::string::npos)
        problem(name->position(), node.label, "name",
                "a name holding '/' cannot be reached by a path reference", Problem::Severity::Warning);

    // The node is reached by index from here on: the recursion below grows nodes_, which may move
    // its elements and leave a reference dangling. When two siblings share a name, emplace() keeps
    // the first, so the path reaches the earlier one and the later one needs an id.
    const std::size_t index = nodes_.size();
    byPath_.emplace(node.path, index);
    nodes_.push_back(std::move(node));
    for (const auto& [key, value] : data.asObject())
        if (key != "name" && key != "components" && key != "children")
            readMember(nodes_[index], data, key, value);
    if (nodes_[index].id)
        byId_.emplace(*nodes_[index].id, index);
    if (const Value* components = data.find("components"))
        readComponents(index, *components);

    if (const Value* children = data.find("children")) {
        // A bad list costs only the children: the object and its components stay.
        if (!children->isArray()) {
            problem(children->position(), nodes_[index].label, "children",
                    fmt::format("expected a list, got {}", shown(*children)));
            return;
        }
        GameObject* self = nodes_[index].object;
        // Until a child's name is read, messages call it by its place, such as Canvas/children[0].
        for (std::size_t i = 0; i < children->asArray().size(); ++i)
            create(children->asArray()[i], self, static_cast<int>(index),
                   fmt::format("{}/children[{}]", nodes_[index].label, i));
    }
}

template <class T>
bool SceneLoader::readValue(T& out, const Value& value, const std::string& label, const std::string& what) {
    // The codec reports through error(), which takes its prefix from label_ and what_, so these
    // and the position must be set before the read.
    label_ = label;
    what_ = what;
    readingAt(value.position());
    return FieldCodec<T>::read(out, value, *this);
}

// Applies one plain member during the first pass. A refused value is reported and leaves that
// property as it was, so one bad member does not cost the others.
void SceneLoader::readMember(Node& node, const Value& data, const std::string& key, const Value& value) {
    GameObject& object = *node.object;
    if (key == "id") {
        // When the document does not grant this object the id, node.id stays empty and create()
        // makes no byId_ entry, so references by that id do not lead here.
        if (!value.isInt())
            problem(value.position(), node.label, key,
                    fmt::format("expected an integer, got {}", shown(value)));
        else if (document_->ownsId(data, value.asInt()))
            node.id = value.asInt();
        // A repeated id was reported when the file was read.
    } else if (key == "tag") {
        if (!value.isString()) {
            problem(value.position(), node.label, key,
                    fmt::format("expected a tag name, got {}", shown(value)));
        } else if (!world_->tags().tagId(value.asString())) {
            problem(value.position(), node.label, key,
                    fmt::format("tag '{}' is not defined by the project{}; the object keeps 'Untagged'",
                                clipped(value.asString()),
                                NearestName::hint(value.asString(), world_->tags().tagNames())));
        } else {
            object.setTag(value.asString());
        }
    } else if (key == "layer") {
        if (value.isString()) {
            const int layer = world_->tags().layer(value.asString());
            if (layer < 0)
                problem(value.position(), node.label, key,
                        fmt::format("unknown layer '{}'{}; the object stays on layer 0 (Default)",
                                    clipped(value.asString()),
                                    NearestName::hint(value.asString(), world_->tags().layerNames())));
            else
                object.setLayer(layer);
        } else if (value.isInt()) {
            // The range is checked before the cast to int, so a number too large for an int cannot
            // wrap round into a valid layer.
            if (value.asInt() < 0 || value.asInt() >= TagsAndLayers::kLayerCount)
                problem(value.position(), node.label, key,
                        fmt::format("layer {} is out of range 0..31; the object stays on layer 0",
                                    value.asInt()));
            else
                object.setLayer(static_cast<int>(value.asInt()));
        } else {
            problem(value.position(), node.label, key,
                    fmt::format("expected a layer name or a number 0..31, got {}", shown(value)));
        }
    } else if (key == "active") {
        if (value.isBool())
            object.setActive(value.asBool());
        else
            problem(value.position(), node.label, key,
                    fmt::format("expected true or false, got {}", shown(value)));
    } else if (key == "position") {
        // Read into a local, so that a read failing half way leaves the transform untouched.
        Vec3 p;
        if (readValue(p, value, node.label, key))
            object.transform().setLocalPosition(p);
    } else if (key == "rotation") {
        Quat q;
        if (readValue(q, value, node.label, key))
            object.transform().setLocalRotation(q);
    } else if (key == "scale") {
        Vec3 s;
        if (readValue(s, value, node.label, key))
            object.transform().setLocalScale(s);
    } else {
        // The hint also offers name, components and children, which create() never passes on,
        // because a misspelling of them does arrive here.
        problem(value.keyPosition(), node.label, key,
                "unknown member" + NearestName::hint(key, {"id", "name", "tag", "layer", "active", "position",
                                                           "rotation", "scale", "components", "children"}));
    }
}

// Adds the components in list order and puts their field values aside for setFields(). An unusable
// entry is skipped alone; those after it are still read.
void SceneLoader::readComponents(std::size_t nodeIndex, const Value& list) {
    const std::string label = nodes_[nodeIndex].label;
    if (!list.isArray()) {
        problem(list.position(), label, "components", fmt::format("expected a list, got {}", shown(list)));
        return;
    }
    for (std::size_t i = 0; i < list.asArray().size(); ++i) {
        const Value& entry = list.asArray()[i];
        const std::string where = fmt::format("components[{}]", i);
        if (!entry.isObject()) {
            problem(entry.position(), label, where,
                    fmt::format("expected a component (an object), got {}", shown(entry)));
            continue;
        }
        // Looked up before the loop over the members, so "type" may stand anywhere in the entry.
        const Value* typeName = entry.find("type");
        if (!typeName || !typeName->isString()) {
            problem(typeName ? typeName->position() : entry.position(), label, where,
                    typeName ? fmt::format("type: expected a component type name, got {}", shown(*typeName))
                             : std::string("type: missing; the component is left out"));
            continue;
        }
        const TypeInfo* type = world_->types().find(typeName->asString());
        if (!type) {
            problem(typeName->position(), label, where, world_->types().unknownType(typeName->asString()));
            continue;
        }
        if (!type->create) {
            problem(typeName->position(), label, where,
                    fmt::format("component type '{}' cannot be added by scene data", type->name));
            continue;
        }
        Component* component = nodes_[nodeIndex].object->addComponent(type->create(), *type);
        if (!component)
            continue;
        // Only the address is kept, and PendingFields carries it on, so the parsed data must stay
        // in place until setFields() has run.
        const Value* fields = nullptr;
        for (const auto& [key, value] : entry.asObject()) {
            if (key == "type")
                continue;
            if (key == "fields") {
                fields = &value;
            } else if (key == "enabled") {
                if (!value.isBool())
                    problem(value.position(), label, type->name + ".enabled",
                            fmt::format("expected true or false, got {}", shown(value)));
                else if (!value.asBool())
                    component->setEnabled(false);
            } else {
                problem(value.keyPosition(), label, type->name + "." + key,
                        "unknown member of a component entry" +
                            NearestName::hint(key, {"type", "enabled", "fields"}));
            }
        }
        if (fields)
            nodes_[nodeIndex].components.push_back(PendingFields{component, type, fields});
    }
}

// ---- pass 2: field values ----

void SceneLoader::setFields() {
    for (const Node& node : nodes_)
        for (const PendingFields& pending : node.components) {
            const TypeInfo& type = *pending.type;
            if (!pending.fields->isObject()) {
                problem(pending.fields->position(), node.label, type.name + ".fields",
                        fmt::format("expected an object, got {}", shown(*pending.fields)));
                continue;
            }
            for (const auto& [key, value] : pending.fields->asObject()) {
                const FieldInfo* field = type.field(key);
                if (!field) {
                    problem(value.keyPosition(), node.label, type.name + "." + key, type.unknownField(key));
                    continue;
                }
                // The resolve methods are not told which field is being read; these lines give
                // their errors a place and a name.
                label_ = node.label;
                what_ = type.name + "." + key;
                readingAt(value.position());
                // Noted before the read, so the position is on record whether or not the value is
                // accepted.
                if (namingFields_ && field->namedValues)
                    namingFields_->push_back({pending.component, field, value.position()});
                // A reader may return false with or without having called error(), and the count
                // tells the two apart. If it was 4 and still is, nothing was said and the general
                // message is added; if it is now 5, the reader has already explained the failure.
                const std::size_t before = errors_;
                if (!field->read(static_cast<void*>(pending.component), value, *this) && errors_ == before)
                    error(fmt::format("{} does not fit a {} field", shown(value), field->typeName));
            }
        }
}

// Holds each object as a Ref instead of a bare pointer, since find() may ask for it in a later
// template build, when the object may be gone.
std::vector<SceneDocument::SceneObject> SceneLoader::objectTable() const {
    std::vector<SceneDocument::SceneObject> table;
    table.reserve(nodes_.size());
    for (const Node& node : nodes_)
        table.push_back(SceneDocument::SceneObject{node.path, node.id, Ref<GameObject>(node.object)});
    return table;
}

// ---- references ----

std::optional<SceneLoader::Target> SceneLoader::readTarget(const Value& ref, bool allowComponent) {
    // Contains literal braces, so it is passed to fmt::format() as an argument; used as the format
    // string, its braces would be taken for placeholders.
    static constexpr const char* kShape =
        "expected a reference ({\"ref\": \"Root/Child\"} or {\"id\": N}) or null";
    if (!ref.isObject()) {
        error(fmt::format("{}, got {}", kShape, shown(ref)));
        return std::nullopt;
    }
    Target target;
    // Members may come in any order. "component" is accepted only when a component is wanted; in a
    // plain object reference it is refused as an unknown member.
    for (const auto& [key, value] : ref.asObject()) {
        if (key == "ref") {
            if (!value.isString() || value.asString().empty()) {
                errorAt(value.position(),
                        fmt::format("\"ref\" takes a path such as \"Root/Child\", got {}", shown(value)));
                return std::nullopt;
            }
            target.path = value.asString();
        } else if (key == "id") {
            if (!value.isInt()) {
                errorAt(value.position(), fmt::format("\"id\" takes an integer, got {}", shown(value)));
                return std::nullopt;
            }
            target.id = value.asInt();
        } else if (key == "component" && allowComponent) {
            target.component = &value;
        } else {
            errorAt(value.keyPosition(), fmt::format("unknown member '{}' in a reference", clipped(key)));
            return std::nullopt;
        }
    }
    // After these two tests exactly one of path and id is set, which lets find() read *target.id
    // whenever there is no path. A reference holding only "component" fails the second test.
    if (target.path && target.id) {
        error("a reference takes \"ref\" or \"id\", not both");
        return std::nullopt;
    }
    if (!target.path && !target.id) {
        error(fmt::format("{}, got {}", kShape, clipped(ref.toText())));
        return std::nullopt;
    }
    target.shown =
        target.path ? fmt::format("'{}'", clipped(*target.path)) : fmt::format("id {}", *target.id);
    return target;
}

// Searches the tree being built first, so a template's own objects hide scene objects with the
// same path or id. A scene build stops there. All nodes exist by the time fields are read, so an
// object later in the file is found as well.
GameObject* SceneLoader::find(const Target& target) const {
    std::string path = target.path.value_or("");
    // Inside a template, "./Lid" is the same as "Lid".
    if (template_ && path.size() > 2 && path.starts_with("./"))
        path = path.substr(2);
    if (target.path) {
        if (auto it = byPath_.find(path); it != byPath_.end())
            return nodes_[it->second].object;
    } else if (auto it = byId_.find(*target.id); it != byId_.end()) {
        return nodes_[it->second].object;
    }
    if (!template_)
        return nullptr;
    // Then the scene the template comes from, as it was last built (objects still alive and in
    // this world only).
    const SceneDocument::SceneObject* built =
        target.path ? document_->findBuilt(path) : document_->findBuilt(*target.id);
    GameObject* object = built ? built->object.get() : nullptr;
    return object && &object->world() == world_ ? object : nullptr;
}

// Null comes back in two cases: for a null reference, which is a valid "none" and raises no error,
// and for a failed one, whose error is already reported. setFields() relies on that report to hold
// back its general message.
GameObject* SceneLoader::resolveObject(const Value& ref) {
    if (ref.isNull())
        return nullptr;
    auto target = readTarget(ref, false);
    if (!target)
        return nullptr;
    GameObject* object = find(*target);
    if (!object)
        errorAt(ref.position(), fmt::format("dangling reference {}", target->shown));
    return object;
}

// Returns the first component, in the object's order, that is not destroyed, is of the named type
// if one is given, and is accepted by the field. If two components would fit, the earlier one
// wins, and naming their shared type does not change that.
Component* SceneLoader::resolveComponent(const Value& ref, const std::function<bool(Component&)>& accepts,
                                         std::string_view /*wanted*/) {
    if (ref.isNull())
        return nullptr;
    auto target = readTarget(ref, true);
    if (!target)
        return nullptr;
    GameObject* object = find(*target);
    if (!object) {
        errorAt(ref.position(), fmt::format("dangling reference {}", target->shown));
        return nullptr;
    }
    const TypeInfo* named = nullptr;
    if (target->component) {
        if (!target->component->isString()) {
            errorAt(
                target->component->position(),
                fmt::format("\"component\" takes a component type name, got {}", shown(*target->component)));
            return nullptr;
        }
        named = world_->types().find(target->component->asString());
        if (!named) {
            errorAt(target->component->position(),
                    world_->types().unknownType(target->component->asString()));
            return nullptr;
        }
    }
    // Separates two failures when a type is named: the object has such a component but the field
    // refuses it, or it has none.
    bool sawNamed = false;
    for (const auto& component : object->components()) {
        if (component->destroyed() || (named && !named->isInstance(*component)))
            continue;
        sawNamed = true;
        if (accepts(*component))
            return component.get();
    }
    if (!named)
        errorAt(ref.position(), fmt::format("no component on {} fits this field", target->shown));
    else if (sawNamed)
        errorAt(ref.position(),
                fmt::format("the {} on {} does not fit this field", named->name, target->shown));
    else
        errorAt(ref.position(), fmt::format("no {} component on {}", named->name, target->shown));
    return nullptr;
}

const Prefab* SceneLoader::resolvePrefab(const Value& ref) {
    if (ref.isNull())
        return nullptr;
    const Value* name = ref.find("template");
    // The size test refuses extra members, so {"template": "Chest", "id": 3} fails although its
    // name is usable. In the message below, the doubled braces print as single ones.
    if (!name || !name->isString() || ref.asObject().size() != 1) {
        error(fmt::format("expected a template reference ({{\"template\": \"Name\"}}) or null, got {}",
                          shown(ref)));
        return nullptr;
    }
    const Prefab* prefab = document_->findTemplate(name->asString());
    if (!prefab)
        error(fmt::format("unknown template '{}'", clipped(name->asString())));
    return prefab;
}

// ---- problems ----

void SceneLoader::error(std::string message) {
    problem(position(), label_, what_ + path(), std::move(message));
}

const TypeRegistry& SceneLoader::types() const {
    return world_->types();
}

const Assets* SceneLoader::assets() const {
    return &world_->engine().assets();
}

std::shared_ptr<Material> SceneLoader::material(std::string_view name) const {
    return world_->engine().graphics().findMaterial(name);
}

// The loader's messages all pass through here. Only errors raise errors_, so a warning given
// during a read does not count as the explanation of its failure. An empty `what`, used when a
// whole entry is wrong, drops out of the text together with its colon.
void SceneLoader::problem(TextPosition at, const std::string& label, const std::string& what,
                          std::string message, Problem::Severity severity) {
    if (severity == Problem::Severity::Error)
        ++errors_;
    const std::string where = located(document_->file(), at);
    std::string text = what.empty() ? fmt::format("{}: {}: {}", where, label, message)
                                    : fmt::format("{}: {}: {}: {}", where, label, what, message);
    (*report_)(Problem{severity, std::move(text)});
}

} // namespace lantern
