/*
 * Keeps one scene file parsed so that its scene and its templates can be built from it, more than
 * once if needed. parse records the layout: where the objects are, the templates, the ids, and
 * which scene objects the templates' references may name. buildScene hands the objects to a
 * SceneLoader, keeps the built objects that templates may name and frees the objects' data, so
 * takeObjects has to run before the next scene build. Template data stays, so buildTemplate needs
 * no such step. Templates, ids and objects_ are pointers into root_, so its values must stay where
 * they are while those are in use.
 */
#include "engine/files/internal/SceneDocument.h"

#include "engine/files/Json.h"
#include "engine/files/internal/NavigationSettingsReader.h"
#include "engine/files/internal/SceneLoader.h"
#include "engine/files/internal/ScenePrefab.h"
#include "engine/scene/GameObject.h"

#include <fmt/format.h>

#include <functional>

namespace lantern {

namespace {

// std::hash promises equal results only within one run of the program, so this value is good for
// comparing texts in memory but not for saving.
std::size_t hashOf(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

} // namespace

SceneDocument::SceneDocument(std::string file, std::string_view text, std::size_t maxListLength)
    : file_(std::move(file)), textSize_(text.size()), textHash_(hashOf(text)), maxListLength_(maxListLength) {
}

SceneDocument::~SceneDocument() = default;

std::shared_ptr<SceneDocument> SceneDocument::parse(std::string file, std::string_view text,
                                                    const ProblemSink& report, std::size_t maxListLength) {
    std::string error;
    std::optional<Value> root = parseJson(text, error, maxListLength);
    if (!root) {
        report(Problem{Problem::Severity::Error, fmt::format("{}:{}", file, error)});
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not call it. The tree is moved into
    // the document before readLayout runs, because readLayout stores pointers to values inside
    // root_.
    std::shared_ptr<SceneDocument> document(new SceneDocument(std::move(file), text, maxListLength));
    document->root_ = std::move(*root);
    document->readLayout();
    return document;
}

bool SceneDocument::sameText(std::string_view text) const {
    // The length is compared first, so a text of another size is turned down without being hashed.
    return text.size() == textSize_ && hashOf(text) == textHash_;
}

bool SceneDocument::takeObjects(std::string_view text, const ProblemSink& report) {
    if (objectsMember_ == SIZE_MAX || objects_)
        return true; // no list of objects in this file, or still held
    std::string error;
    std::optional<Value> root = parseJson(text, error, maxListLength_);
    if (!root || !root->isObject()) {
        report(Problem{Problem::Severity::Error, fmt::format("{}:{}", file_, error)});
        return false;
    }
    // Only the value in this slot is replaced. The other members of the old tree stay where they
    // are, because the templates and their ids point into them; the rest of the newly parsed tree
    // is dropped on return.
    Value& slot = root_.asObject()[objectsMember_].second;
    for (auto& [key, value] : root->asObject())
        if (key == "objects")
            slot = std::move(value);
    if (!slot.isArray())
        return false;
    // The ids have to be collected again: releaseObjects removed those of the scene's objects, and
    // the new entries have new addresses, which is what ownsId compares.
    objects_ = &slot;
    // The repeats were reported by the first parse.
    for (const Value& object : slot.asArray())
        collectIds(object, "", false, "", false);
    return true;
}

void SceneDocument::layoutProblem(TextPosition at, std::string text) {
    // Stored rather than reported, so that buildScene can pass the same problems to the sink of
    // each build.
    layoutProblems_.push_back(
        Problem{Problem::Severity::Error, fmt::format("{}: {}", located(file_, at), text)});
}

// The file's top level, the templates' names and the ids: what every build relies on.
void SceneDocument::readLayout() {
    if (!root_.isObject()) {
        layoutProblem(
            root_.position(),
            fmt::format("expected an object with \"objects\" and \"templates\", got {}", root_.kindName()));
        return;
    }
    // Being an object is enough to be usable, and later problems do not take it back: a file whose
    // "templates" is a number still builds its objects, and {} builds an empty scene.
    usable_ = true;
    // In member order, so that of two objects with one id the first in the file keeps it.
    for (std::size_t member = 0; member < root_.asObject().size(); ++member) {
        const auto& [key, value] = root_.asObject()[member];
        if (key == "objects") {
            if (!value.isArray()) {
                layoutProblem(value.position(),
                              fmt::format("objects: expected a list, got {}", value.kindName()));
                continue;
            }
            objects_ = &value;
            // The index is kept beside the pointer because it outlives it: releaseObjects clears
            // objects_, and takeObjects uses the index to find the slot to fill again.
            objectsMember_ = member;
            for (const Value& object : value.asArray())
                collectIds(object, "", false, "", true);
        } else if (key == "templates") {
            if (!value.isArray()) {
                layoutProblem(value.position(),
                              fmt::format("templates: expected a list, got {}", value.kindName()));
                continue;
            }
            readTemplates(value);
        } else if (key == "navigation") {
            // This sink puts the reader's problems in the same list as the layout's, so they too
            // are repeated for each build.
            const ProblemSink keep = [this](const Problem& problem) { layoutProblems_.push_back(problem); };
            FileProblems problems(file_, keep);
            navigation_ = readNavigationSettings(value, problems);
        } else if (key == "lighting") {
            // Read when the scene has loaded (Graphics::applySceneLighting): the sun is one of
            // the scene's objects.
            lighting_ = value;
        } else {
            layoutProblem(value.keyPosition(), fmt::format("{}: unknown member", key));
        }
    }
}

void SceneDocument::readTemplates(const Value& list) {
    for (std::size_t i = 0; i < list.asArray().size(); ++i) {
        const Value& entry = list.asArray()[i];
        if (!entry.isObject()) {
            layoutProblem(entry.position(),
                          fmt::format("templates[{}]: expected an object, got {}", i, entry.kindName()));
            continue;
        }
        const Value* name = entry.find("name");
        if (!name || !name->isString() || name->asString().empty()) {
            layoutProblem(
                name ? name->position() : entry.position(),
                fmt::format("templates[{}]: name: {}; the template is left out", i,
                            name ? fmt::format("expected a non-empty string, got {}", name->kindName())
                                 : std::string("missing")));
            continue;
        }
        // Only templates accepted so far are searched, so the first of a name wins. The repeat is
        // left out before its ids and references are collected.
        if (findTemplate(name->asString())) {
            layoutProblem(
                name->position(),
                fmt::format("templates[{}]: name: template '{}' is defined twice; the first one counts", i,
                            name->asString()));
            continue;
        }
        // The entry goes in before its prefab is made, so size() - 1 is its own index, the one
        // buildTemplate takes. Left-out entries get no index: if templates[0] is refused,
        // templates[1] becomes index 0. The prefab is held by pointer, so its address stays the
        // same when the vector grows.
        templates_.push_back(Template{name->asString(), &entry, nullptr});
        templates_.back().prefab =
            std::make_unique<ScenePrefab>(name->asString(), *this, templates_.size() - 1);
        collectIds(entry, "", true, name->asString(), true);
        collectTargets(entry);
    }
}

// Every "ref" path and "id" in a template's data: the scene objects its references may name
// (more than it names is harmless; fewer would break a reference).
void SceneDocument::collectTargets(const Value& value) {
    if (value.isArray()) {
        for (const Value& item : value.asArray())
            collectTargets(item);
        return;
    }
    if (!value.isObject())
        return;
    // The key alone decides, at any depth and whatever the member belongs to. A matched member is
    // still walked further, so nothing nested is missed.
    for (const auto& [key, member] : value.asObject()) {
        if (key == "ref" && member.isString()) {
            const std::string& path = member.asString();
            // Inside a template "./Lid" is "Lid", as the loader reads it.
            targetPaths_.insert(path.size() > 2 && path.starts_with("./") ? path.substr(2) : path);
        } else if (key == "id" && member.isInt()) {
            targetIds_.insert(member.asInt());
        }
        collectTargets(member);
    }
}

// Walks an object entry and its children the way the loader names them, so a repeated id names
// both objects.
void SceneDocument::collectIds(const Value& object, const std::string& path, bool inTemplate,
                               const std::string& templateName, bool reportRepeats) {
    const Value* name = object.find("name");
    if (!name || !name->isString() || name->asString().empty())
        return; // left out by the loader, which says so
    // In the scene, "Lid" under "Box" is "Box/Lid". In a template the root is "." and its name is
    // left out of the paths below it: the child is "Lid" and the grandchild "Lid/Hinge".
    std::string own;
    if (inTemplate)
        own = path.empty() ? "." : (path == "." ? name->asString() : path + "/" + name->asString());
    else
        own = path.empty() ? name->asString() : path + "/" + name->asString();
    const std::string label =
        inTemplate ? (own == "." ? "template " + templateName : "template " + templateName + "/" + own) : own;

    if (const Value* id = object.find("id"); id && id->isInt()) {
        // emplace leaves an existing entry alone, which is what keeps a repeated id with its first
        // object. Scene objects and templates share this one map, so an id used in both counts as
        // a repeat.
        auto [it, fresh] = ids_.emplace(id->asInt(), IdOwner{&object, label, inTemplate});
        if (!fresh && reportRepeats)
            layoutProblem(
                id->position(),
                fmt::format("{}: id: duplicate id {} (already on '{}'); this object goes without it", label,
                            id->asInt(), it->second.label));
    }
    if (const Value* children = object.find("children"); children && children->isArray())
        for (const Value& child : children->asArray())
            collectIds(child, own, inTemplate, templateName, reportRepeats);
}

bool SceneDocument::buildScene(World& world, Scene& scene, const ProblemSink& report,
                               std::vector<NamingField>* namingFields) {
    // Done before the usable_ test, so a file that cannot be built still says why.
    for (const Problem& problem : layoutProblems_)
        report(problem);
    if (!usable_)
        return false;
    scene.navigation = navigation_;
    scene.lighting = lighting_;
    scene.file = file_;
    SceneLoader loader(world, scene, *this, report);
    loader.keepNamingFields(namingFields);
    // Null when the file has no list of objects, or when an earlier build released it and
    // takeObjects was not called; the scene then gets its settings but no objects.
    if (objects_)
        loader.buildObjects(*objects_);
    // The order matters: the loader reads the objects' data while building, so the data may go
    // only after the table of built objects has been taken.
    keepBuiltTargets(loader.objectTable());
    releaseObjects();
    return true;
}

// Starts from nothing at each build, so references from templates reach only objects of the latest
// one.
void SceneDocument::keepBuiltTargets(std::vector<SceneObject> table) {
    lastBuild_.clear();
    builtByPath_.clear();
    builtById_.clear();
    for (SceneObject& built : table) {
        const bool named = targetPaths_.contains(built.path) || (built.id && targetIds_.contains(*built.id));
        if (!named)
            continue;
        const std::size_t index = lastBuild_.size();
        // The maps hold indices because lastBuild_ may move its elements as it grows. With two
        // objects on one path, emplace keeps the first.
        builtByPath_.emplace(built.path, index);
        if (built.id)
            builtById_.emplace(*built.id, index);
        lastBuild_.push_back(std::move(built));
    }
}

void SceneDocument::releaseObjects() {
    if (!objects_)
        return;
    // The member stays in place with an empty value, so objectsMember_ and the templates' pointers
    // still hold.
    root_.asObject()[objectsMember_].second = Value();
    objects_ = nullptr;
    // These entries point at the objects just freed, so they must go too. Those of templates stay,
    // since their data is still in root_.
    std::erase_if(ids_, [](const auto& entry) { return !entry.second.inTemplate; });
    ids_.rehash(0); // its buckets too, sized for the whole scene
}

// The result points into lastBuild_, so it is good only until the next buildScene.
const SceneDocument::SceneObject* SceneDocument::findBuilt(const std::string& path) const {
    auto it = builtByPath_.find(path);
    return it == builtByPath_.end() ? nullptr : &lastBuild_[it->second];
}

const SceneDocument::SceneObject* SceneDocument::findBuilt(std::int64_t id) const {
    auto it = builtById_.find(id);
    return it == builtById_.end() ? nullptr : &lastBuild_[it->second];
}

GameObject* SceneDocument::buildTemplate(std::size_t index, World& world, Scene& scene, GameObject* parent,
                                         const ProblemSink& report) const {
    if (index >= templates_.size())
        return nullptr;
    SceneLoader loader(world, scene, *this, report);
    return loader.buildTemplate(templates_[index].name, *templates_[index].data, parent);
}

const Prefab* SceneDocument::findTemplate(std::string_view name) const {
    for (const Template& t : templates_)
        if (t.name == name)
            return t.prefab.get();
    return nullptr;
}

// An index out of range throws std::out_of_range here, where buildTemplate returns nullptr.
const Prefab& SceneDocument::templateAt(std::size_t index) const {
    return *templates_.at(index).prefab;
}

// Compares addresses, not contents, so `object` must be the entry inside this document's tree; a
// copy of it owns no id.
bool SceneDocument::ownsId(const Value& object, std::int64_t id) const {
    auto it = ids_.find(id);
    return it != ids_.end() && it->second.object == &object;
}

} // namespace lantern
