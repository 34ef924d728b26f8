#include "engine/files/internal/SceneDocument.h"

#include "engine/files/Json.h"
#include "engine/files/internal/NavigationSettingsReader.h"
#include "engine/files/internal/SceneLoader.h"
#include "engine/files/internal/ScenePrefab.h"
#include "engine/scene/GameObject.h"

#include <fmt/format.h>

namespace lantern {

SceneDocument::SceneDocument(std::string file, std::string text)
    : file_(std::move(file)), text_(std::move(text)) {}

SceneDocument::~SceneDocument() = default;

std::shared_ptr<SceneDocument> SceneDocument::parse(std::string file, std::string text,
                                                    const ProblemSink& report) {
    std::string error;
    std::optional<Value> root = parseJson(text, error);
    if (!root) {
        report(Problem{Problem::Severity::Error, fmt::format("{}:{}", file, error)});
        return nullptr;
    }
    std::shared_ptr<SceneDocument> document(new SceneDocument(std::move(file), std::move(text)));
    document->root_ = std::move(*root);
    document->readLayout();
    return document;
}

void SceneDocument::layoutProblem(std::string text) {
    layoutProblems_.push_back(Problem{Problem::Severity::Error, fmt::format("{}: {}", file_, text)});
}

// The file's top level, the templates' names and the ids: what every build relies on.
void SceneDocument::readLayout() {
    if (!root_.isObject()) {
        layoutProblem(
            fmt::format("expected an object with \"objects\" and \"templates\", got {}", root_.kindName()));
        return;
    }
    usable_ = true;
    // In member order, so that of two objects with one id the first in the file keeps it.
    for (const auto& [key, value] : root_.asObject()) {
        if (key == "objects") {
            if (!value.isArray()) {
                layoutProblem(fmt::format("objects: expected a list, got {}", value.kindName()));
                continue;
            }
            objects_ = &value;
            for (const Value& object : value.asArray())
                collectIds(object, "", false, "");
        } else if (key == "templates") {
            if (!value.isArray()) {
                layoutProblem(fmt::format("templates: expected a list, got {}", value.kindName()));
                continue;
            }
            readTemplates(value);
        } else if (key == "navigation") {
            const ProblemSink keep = [this](const Problem& problem) { layoutProblems_.push_back(problem); };
            FileProblems problems(file_, keep);
            navigation_ = readNavigationSettings(value, problems);
        } else if (key == "lighting") {
            // Read when the scene has loaded (Graphics::applySceneLighting): the sun is one of
            // the scene's objects.
            lighting_ = value;
        } else {
            layoutProblem(fmt::format("{}: unknown member", key));
        }
    }
}

void SceneDocument::readTemplates(const Value& list) {
    for (std::size_t i = 0; i < list.asArray().size(); ++i) {
        const Value& entry = list.asArray()[i];
        if (!entry.isObject()) {
            layoutProblem(fmt::format("templates[{}]: expected an object, got {}", i, entry.kindName()));
            continue;
        }
        const Value* name = entry.find("name");
        if (!name || !name->isString() || name->asString().empty()) {
            layoutProblem(
                fmt::format("templates[{}]: name: {}; the template is left out", i,
                            name ? fmt::format("expected a non-empty string, got {}", name->kindName())
                                 : std::string("missing")));
            continue;
        }
        if (findTemplate(name->asString())) {
            layoutProblem(
                fmt::format("templates[{}]: name: template '{}' is defined twice; the first one counts", i,
                            name->asString()));
            continue;
        }
        templates_.push_back(Template{name->asString(), &entry, nullptr});
        templates_.back().prefab =
            std::make_unique<ScenePrefab>(name->asString(), *this, templates_.size() - 1);
        collectIds(entry, "", true, name->asString());
    }
}

// Walks an object entry and its children the way the loader names them, so a repeated id names
// both objects.
void SceneDocument::collectIds(const Value& object, const std::string& path, bool inTemplate,
                               const std::string& templateName) {
    const Value* name = object.find("name");
    if (!name || !name->isString() || name->asString().empty())
        return; // left out by the loader, which says so
    std::string own;
    if (inTemplate)
        own = path.empty() ? "." : (path == "." ? name->asString() : path + "/" + name->asString());
    else
        own = path.empty() ? name->asString() : path + "/" + name->asString();
    const std::string label =
        inTemplate ? (own == "." ? "template " + templateName : "template " + templateName + "/" + own) : own;

    if (const Value* id = object.find("id"); id && id->isInt()) {
        auto [it, fresh] = ids_.emplace(id->asInt(), IdOwner{&object, label});
        if (!fresh)
            layoutProblem(
                fmt::format("{}: id: duplicate id {} (already on '{}'); this object goes without it", label,
                            id->asInt(), it->second.label));
    }
    if (const Value* children = object.find("children"); children && children->isArray())
        for (const Value& child : children->asArray())
            collectIds(child, own, inTemplate, templateName);
}

bool SceneDocument::buildScene(World& world, Scene& scene, const ProblemSink& report) {
    for (const Problem& problem : layoutProblems_)
        report(problem);
    if (!usable_)
        return false;
    scene.navigation = navigation_;
    scene.lighting = lighting_;
    scene.file = file_;
    SceneLoader loader(world, scene, *this, report);
    if (objects_)
        loader.buildObjects(*objects_);
    lastBuild_ = loader.objectTable();
    builtByPath_.clear();
    builtById_.clear();
    for (std::size_t i = 0; i < lastBuild_.size(); ++i) {
        builtByPath_.emplace(lastBuild_[i].path, i);
        if (lastBuild_[i].id)
            builtById_.emplace(*lastBuild_[i].id, i);
    }
    return true;
}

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

const Prefab& SceneDocument::templateAt(std::size_t index) const {
    return *templates_.at(index).prefab;
}

bool SceneDocument::ownsId(const Value& object, std::int64_t id) const {
    auto it = ids_.find(id);
    return it != ids_.end() && it->second.object == &object;
}

} // namespace lantern
