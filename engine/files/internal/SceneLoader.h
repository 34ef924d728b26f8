#pragma once

#include "engine/files/internal/SceneDocument.h"
#include "engine/scene/TypeRegistry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace lantern {

class Component;
class GameObject;
class World;
struct Scene;

// Builds object trees from scene data in two passes: first every object and component in file
// order (parents before children) with its name, tag, layer, active flag, transform and enabled
// flag; then every field value, so that references may point anywhere in the tree, forward or
// back. It is the field context of the second pass: it resolves references and prefixes every
// problem with the file, the object path and the field.
class SceneLoader final : public FieldContext {
public:
    SceneLoader(World& world, Scene& scene, const SceneDocument& document, const ProblemSink& report);

    // The scene's root objects, from the file's "objects" list.
    void buildObjects(const Value& list);
    // One template's tree under `parent` (or as a root of the scene); returns its root.
    GameObject* buildTemplate(const std::string& name, const Value& data, GameObject* parent);
    // What the last build made, for references from templates into the scene.
    std::vector<SceneDocument::SceneObject> objectTable() const;
    // Where to note the fields naming tags or layers that the build sets; none by default.
    void keepNamingFields(std::vector<SceneDocument::NamingField>* out) { namingFields_ = out; }

    GameObject* resolveObject(const Value& ref) override;
    Component* resolveComponent(const Value& ref, const std::function<bool(Component&)>& accepts,
                                std::string_view wanted) override;
    const Prefab* resolvePrefab(const Value& ref) override;
    void error(std::string message) override;
    const TypeRegistry& types() const override;
    const Assets* assets() const override;
    std::shared_ptr<Material> material(std::string_view name) const override;

private:
    struct PendingFields {
        Component* component;
        const TypeInfo* type;
        const Value* fields;
    };
    struct Node {
        GameObject* object = nullptr;
        std::string path;  // names from the root ("Canvas/PausePanel"); in a template, "." is its root
        std::string label; // the path as messages show it
        std::optional<std::int64_t> id;
        std::vector<PendingFields> components;
    };
    struct Target {
        std::optional<std::string> path;
        std::optional<std::int64_t> id;
        const Value* component = nullptr;
        std::string shown; // "'Canvas/Door'" or "id 7", for messages
    };

    void create(const Value& data, GameObject* parent, int parentNode, const std::string& where);
    void readMember(Node& node, const Value& data, const std::string& key, const Value& value);
    void readComponents(std::size_t nodeIndex, const Value& list);
    void setFields();
    std::string labelOf(const std::string& path) const;
    std::optional<Target> readTarget(const Value& ref, bool allowComponent);
    GameObject* find(const Target& target) const;
    // "FILE:LINE:COLUMN: label: what: message", the position where it is known.
    void problem(TextPosition at, const std::string& label, const std::string& what, std::string message,
                 Problem::Severity severity = Problem::Severity::Error);
    template <class T>
    bool readValue(T& out, const Value& value, const std::string& label, const std::string& what);

    World* world_;
    Scene* scene_;
    const SceneDocument* document_;
    const ProblemSink* report_;
    std::optional<std::string> template_; // the template's name while building one
    std::vector<Node> nodes_;
    // First node of each path and the node of each id, for references.
    std::unordered_map<std::string, std::size_t> byPath_;
    std::unordered_map<std::int64_t, std::size_t> byId_;
    std::vector<SceneDocument::NamingField>* namingFields_ = nullptr;
    std::string label_; // where problems reported through FieldContext::error apply
    std::string what_;
    std::size_t errors_ = 0;
};

} // namespace lantern
