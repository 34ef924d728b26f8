#pragma once

#include "engine/core/Object.h"
#include "engine/core/Problem.h"
#include "engine/core/Value.h"
#include "engine/files/Json.h"
#include "engine/scene/NavigationSettings.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace lantern {

class Component;
class GameObject;
class Prefab;
struct FieldInfo;
class ScenePrefab;
class World;
struct Scene;

// One parsed scene file: its objects and its templates. It owns the templates, so it must stay
// alive for as long as any field may point at one of them (the project keeps every document it
// has built a scene from). Between builds it keeps only what templates need (their data, their
// ids, the scene objects they name): the scene's own objects are let go once built and taken
// from the file's text again for the next build, so a session does not hold every scene's
// parsed tree (about 800 bytes per object).
class SceneDocument {
public:
    // The object of the scene's latest build, by its path in the file, for references from
    // templates out to the scene.
    struct SceneObject {
        std::string path;
        std::optional<std::int64_t> id;
        Ref<GameObject> object;
    };
    // Where a field that names tags or layers is written, for the check's lines about those names.
    struct NamingField {
        const Component* component;
        const FieldInfo* field;
        TextPosition at;
    };

    // `file` names the file in messages ("scenes/Scene 1.json"). A syntax error (or a list longer
    // than `maxListLength`) is reported as "<file>:LINE:COLUMN: ..." and gives nullptr; problems
    // of the file's layout are reported by every build.
    static std::shared_ptr<SceneDocument> parse(std::string file, std::string_view text,
                                                const ProblemSink& report,
                                                std::size_t maxListLength = kDefaultMaxListLength);
    ~SceneDocument();
    SceneDocument(const SceneDocument&) = delete;
    SceneDocument& operator=(const SceneDocument&) = delete;

    const std::string& file() const { return file_; }
    // Whether `text` is the text this document was parsed from (its length and a 64-bit hash:
    // the text itself is not kept).
    bool sameText(std::string_view text) const;
    // Takes the scene's objects again from `text`, the same text (sameText), for the next build.
    // False, with the parse error reported, when it does not parse.
    bool takeObjects(std::string_view text, const ProblemSink& report);

    // Creates the scene's objects and components and sets their fields; nothing is brought up.
    // Returns false when the file holds no usable scene at all. The objects' data is let go
    // after: building again needs takeObjects first. `namingFields`, when given, receives where
    // the fields naming tags or layers are written.
    bool buildScene(World& world, Scene& scene, const ProblemSink& report,
                    std::vector<NamingField>* namingFields = nullptr);
    // Builds template `index` (file order) the way instantiating it does, without bringing it
    // up. Returns the root, or nullptr.
    GameObject* buildTemplate(std::size_t index, World& world, Scene& scene, GameObject* parent,
                              const ProblemSink& report) const;

    std::size_t templateCount() const { return templates_.size(); }
    const Prefab* findTemplate(std::string_view name) const;
    const Prefab& templateAt(std::size_t index) const;

    // Whether the object entry `object` is the one that carries `id` (ids are unique within the
    // file; a repeated id stays with its first object).
    bool ownsId(const Value& object, std::int64_t id) const;
    // The object of the latest scene build with this path (the first in file order) or id.
    const SceneObject* findBuilt(const std::string& path) const;
    const SceneObject* findBuilt(std::int64_t id) const;

private:
    struct Template {
        std::string name;
        const Value* data;
        std::unique_ptr<ScenePrefab> prefab;
    };
    struct IdOwner {
        const Value* object;
        std::string label;
        bool inTemplate;
    };

    SceneDocument(std::string file, std::string_view text, std::size_t maxListLength);
    void readLayout();
    void readTemplates(const Value& list);
    void collectIds(const Value& object, const std::string& path, bool inTemplate,
                    const std::string& templateName, bool reportRepeats);
    void collectTargets(const Value& value);
    void keepBuiltTargets(std::vector<SceneObject> table);
    void releaseObjects();
    void layoutProblem(TextPosition at, std::string text);

    std::string file_;
    std::size_t textSize_;
    std::size_t textHash_;
    std::size_t maxListLength_;
    Value root_;
    bool usable_ = false;
    std::size_t objectsMember_ = SIZE_MAX;         // where "objects" is in root_, while it is a list
    const Value* objects_ = nullptr;               // its data, from a parse or takeObjects to the build
    std::optional<NavigationSettings> navigation_; // the file's own, for the scene's bake
    Value lighting_;                               // the "lighting" member, null when absent
    std::vector<Template> templates_;
    std::unordered_map<std::int64_t, IdOwner> ids_;
    std::vector<Problem> layoutProblems_;
    // The paths and ids that templates' references name, and of the latest build's objects
    // only those, for references from templates out to the scene.
    std::unordered_set<std::string> targetPaths_;
    std::unordered_set<std::int64_t> targetIds_;
    std::vector<SceneObject> lastBuild_;
    std::unordered_map<std::string, std::size_t> builtByPath_;
    std::unordered_map<std::int64_t, std::size_t> builtById_;
};

} // namespace lantern
