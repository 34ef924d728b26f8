/*
 * Reads a project's manifest into Project::Data and hands the result to an engine. open parses the
 * manifest and reports problems through a sink as it goes; apply then configures the engine and
 * installs callbacks that read scene and resource files only when they are asked for. Those
 * callbacks carry copies of what they need and share the scene cache, so they do not depend on the
 * Project staying alive. checkScenes puts the same configuration into a temporary engine and
 * checks the scene files against it.
 */
#include "engine/files/Project.h"

#include "engine/ads/SimulatedAdSdk.h"
#include "engine/app/QualitySettings.h"
#include "engine/app/Resources.h"
#include "engine/app/Screen.h"
#include "engine/assets/Assets.h"
#include "engine/core/FilePaths.h"
#include "engine/core/Log.h"
#include "engine/core/MessageText.h"
#include "engine/core/Time.h"
#include "engine/files/Json.h"
#include "engine/files/internal/AdSettingsReader.h"
#include "engine/files/internal/AssetsReader.h"
#include "engine/files/internal/DisplayAndQualityReader.h"
#include "engine/files/internal/MaterialsReader.h"
#include "engine/files/internal/NavigationSettingsReader.h"
#include "engine/files/internal/PhysicsSettingsReader.h"
#include "engine/files/internal/SceneCheck.h"
#include "engine/files/internal/SceneDocument.h"
#include "engine/files/internal/SceneListReader.h"
#include "engine/files/internal/TagsAndLayersReader.h"
#include "engine/input/Input.h"
#include "engine/input/InputSettings.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TagsAndLayers.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"

#include <fmt/format.h>

#include <map>

namespace lantern {

namespace fs = std::filesystem;

namespace {

// Every scene document built so far, by file. A document stays while anything may point at its
// templates (objects kept across loads, too); re-reading an unchanged file reuses its document,
// which takes the scene's objects from the text again.
struct SceneCache {
    // Holds one document per distinct text of a file: loading text A, then an edited B, then A
    // again leaves two documents, and the third load reuses the first.
    std::map<std::string, std::vector<std::shared_ptr<SceneDocument>>> byFile;

    // Returns null when the text does not parse or a known document cannot take its objects again.
    // A failed parse is not stored, so the next load parses the file anew and reports its problems
    // again.
    std::shared_ptr<SceneDocument> get(const std::string& file, std::string_view text,
                                       std::size_t maxListLength, const ProblemSink& report) {
        auto& documents = byFile[file];
        for (const auto& document : documents)
            if (document->sameText(text))
                return document->takeObjects(text, report) ? document : nullptr;
        auto document = SceneDocument::parse(file, text, report, maxListLength);
        if (document)
            documents.push_back(document);
        return document;
    }
};

constexpr const char* kResourcesFolder = "resources";

// A text resource under the project's resources/ folder, by the rule of every file that project data
// names (the folder too must lie inside the project); nullopt when missing, refused or over the
// size cap, the last two said on `log` when one is given. Shared by Project::readResource and the
// engine's Resources loader, which outlives no project data but the folder it copies.
std::optional<std::string> readResourceIn(const fs::path& folder, std::string_view path,
                                          std::uintmax_t maxBytes, Log* log) {
    // Callers name a resource without its extension: "levels/intro" reads
    // resources/levels/intro.txt.
    const std::string file = std::string(path) + ".txt";
    FileRead read = readProjectFile(folder, kResourcesFolder, file, maxBytes);
    // The bytes are a member of a local, which a return would copy without the explicit move.
    if (read.status == FileRead::Status::Read)
        return std::move(read.bytes);
    if (log && read.status == FileRead::Status::Refused)
        log->error("{}/{}: the file is refused: {}", kResourcesFolder, printable(file), read.problem);
    else if (log && read.status == FileRead::Status::TooLarge)
        log->error("{}/{}: {}", kResourcesFolder, printable(file), read.problem);
    return std::nullopt;
}

// Builds a scene of the list from its file, read at every load so that edits to the file show on
// the next load; problems go to the engine log.
bool buildListedScene(const SceneListEntry& entry, const fs::path& folder, const FileLimits& limits,
                      SceneCache& cache, World& world, Scene& scene) {
    // The same sink serves reading, parsing and building, so a failure at any of the three stages
    // reaches the world's log and the function returns false.
    const ProblemSink sink = logSink(world.log());
    std::optional<std::string> text = readSceneFile(entry, folder, limits.maxFileBytes, sink);
    if (!text)
        return false;
    std::shared_ptr<SceneDocument> document = cache.get(entry.file, *text, limits.maxListLength, sink);
    text.reset(); // the build reads the parsed data: the text (10 MB at 100,000 objects) goes first
    return document && document->buildScene(world, scene, sink);
}

} // namespace

// What the manifest said, held apart from any engine so that it can be applied more than once. An
// empty optional means the manifest gave no usable value, and configure then leaves the engine's
// own setting alone. The input settings are not optional: they start as the defaults and are
// handed over in either case.
struct Project::Data {
    fs::path folder;
    FileLimits limits;
    std::string name;
    std::vector<SceneListEntry> scenes;
    std::vector<std::string> sceneNames;
    std::vector<std::string> tags;
    std::vector<std::pair<int, std::string>> layers;
    std::optional<float> fixedTimestep;
    InputSettings input = InputSettings::defaults();
    std::vector<AssetInfo> assets;
    std::vector<MaterialDescription> materials;
    std::vector<DataAssetInfo> dataAssets;
    std::optional<PhysicsManifest> physics;
    std::optional<NavigationSettings> navigation;
    std::optional<SimulatedAdSettings> ads;
    std::optional<DisplayModes> display;
    std::optional<QualityLevels> quality;
    Value settings;
    // Shared with the build callbacks that apply creates, so the documents live as long as either
    // the Project or one of those callbacks does.
    std::shared_ptr<SceneCache> cache = std::make_shared<SceneCache>();

    // Reads one member of the manifest's top level; false for an unknown one.
    bool readMember(const std::string& key, const Value& value, FileProblems& problems);
    void configure(Engine& engine) const;
};

// The result tells only whether the key is known: a known member with a bad value is reported
// through problems and still returns true. "materials" is not handled here, so open has to pick it
// out before calling this, or it would be reported as unknown.
bool Project::Data::readMember(const std::string& key, const Value& value, FileProblems& problems) {
    if (key == "name") {
        // name already holds the folder name at this point, so a bad value leaves the fallback in
        // place and the message can quote it.
        if (value.isString() && !value.asString().empty())
            name = value.asString();
        else
            problems.error(
                value.position(),
                fmt::format("name: expected a non-empty string, got {}; using the folder name '{}'",
                            value.kindName(), name));
    } else if (key == "scenes") {
        // sceneNames is only appended to. It stays in step with scenes because parseJson refuses
        // duplicate keys, so this branch runs at most once for a manifest.
        scenes = readSceneList(value, folder, problems);
        for (const SceneListEntry& entry : scenes)
            sceneNames.push_back(entry.name);
    } else if (key == "tags") {
        tags = readTags(value, problems);
    } else if (key == "layers") {
        layers = readLayers(value, problems);
    } else if (key == "fixedTimestep") {
        fixedTimestep = readFixedTimestep(value, problems);
    } else if (key == "input") {
        input = parseInputSettings(value, problems);
    } else if (key == "assets") {
        assets = readAssets(value, folder, problems);
    } else if (key == "dataAssets") {
        dataAssets = readDataAssets(value, problems);
    } else if (key == "physics") {
        physics = readPhysics(value, problems);
    } else if (key == "navigation") {
        navigation = readNavigationSettings(value, problems);
    } else if (key == "ads") {
        ads = readAdSettings(value, problems);
    } else if (key == "display") {
        display = readDisplay(value, problems);
    } else if (key == "quality") {
        quality = readQuality(value, problems);
    } else if (key == "settings") {
        // Anything but an object is dropped, leaving settings null; Project::setting then finds
        // nothing and gives null for every name. The value is copied because the parsed tree is
        // gone once open returns.
        if (value.isObject())
            settings = value;
        else
            problems.error(value.position(),
                           fmt::format("settings: expected an object, got {}", value.kindName()));
    } else {
        return false;
    }
    return true;
}

// Used by both apply and checkScenes, so a setting added here also holds while scenes are checked.
// Assets and materials are cleared before they are filled, so applying a project replaces those of
// an earlier one.
void Project::Data::configure(Engine& engine) const {
    for (const auto& tag : tags)
        engine.tags().addTag(tag);
    for (const auto& [index, layerName] : layers)
        engine.tags().setLayerName(index, layerName);
    if (fixedTimestep)
        engine.time().setFixedDeltaTime(*fixedTimestep);
    engine.input().setSettings(input);
    engine.assets().clear();
    for (const auto& asset : assets)
        engine.assets().add(asset);
    for (const auto& data : dataAssets)
        engine.assets().addData(data);
    engine.graphics().clearMaterials();
    // Materials are made from the engine's assets, so the assets have to be in place first.
    for (const auto& material : materials)
        engine.graphics().addMaterial(makeMaterial(material, engine.assets()));
    if (physics)
        engine.physics().setSettings(physics->settings);
    if (navigation)
        engine.navigation().setSettings(*navigation);
    if (ads)
        engine.simulatedAds().configure(*ads);
    if (display)
        engine.screen().setDisplay(display->current, display->modes);
    if (quality) {
        // A manifest may give a start level without naming levels; the engine's present names are
        // then kept.
        std::vector<std::string> names = quality->levels ? *quality->levels : engine.quality().names();
        // Without a start level the last one is chosen: three names give index 2. The size has to
        // be taken here, before names is moved from.
        const int highest = static_cast<int>(names.size()) - 1;
        engine.quality().configure(std::move(names), quality->startLevel.value_or(highest));
    }
}

// ---- Project ----

Project::Project(std::unique_ptr<Data> data) : data_(std::move(data)) {}

// Defined here, where Data is a complete type, as unique_ptr needs that to delete it.
Project::~Project() = default;

// Problems are appended, so whatever the vector already holds stays in it.
std::unique_ptr<Project> Project::open(const fs::path& folder, std::vector<Problem>& problems,
                                       const FileLimits& limits) {
    return open(
        folder, [&problems](const Problem& problem) { problems.push_back(problem); }, limits);
}

// Returns null only when the manifest cannot be read, is too large, is not valid JSON or is not an
// object at its top level. Other problems, even errors such as missing scenes, go to the sink and
// a Project still comes back, so a caller has to look at the reported problems as well as the
// pointer.
std::unique_ptr<Project> Project::open(const fs::path& folder, const ProblemSink& sink,
                                       const FileLimits& limits) {
    auto data = std::make_unique<Data>();
    data->folder = folder;
    data->limits = limits;
    // The path is made absolute first so that "." yields a real name. A path ending in a
    // separator, such as "games/demo/", has an empty filename; the parent_path step below drops
    // the separator and gives "demo".
    data->name = fs::absolute(folder).lexically_normal().filename().string();
    if (data->name.empty())
        data->name = fs::absolute(folder).lexically_normal().parent_path().filename().string();

    FileProblems problems(kManifestFile, sink);
    const FileRead text = readFileUpTo(folder / kManifestFile, limits.maxFileBytes);
    if (text.status != FileRead::Status::Read) {
        problems.error(text.status == FileRead::Status::TooLarge
                           ? text.problem
                           : fmt::format("cannot read '{}'", (folder / kManifestFile).string()));
        return nullptr;
    }
    std::string syntax;
    std::optional<Value> root = parseJson(text.bytes, syntax, limits.maxListLength);
    if (!root) {
        // parseJson has already put LINE:COLUMN in front of its text, so the message goes straight
        // to the sink with only the file name added, not through problems with a position.
        sink(Problem{Problem::Severity::Error, fmt::format("{}:{}", kManifestFile, syntax)});
        return nullptr;
    }
    if (!root->isObject()) {
        problems.error(root->position(), fmt::format("expected an object, got {}", root->kindName()));
        return nullptr;
    }

    const Value* materials = nullptr; // read once the textures it may name are known
    // Members are read in file order, and an unknown one is reported at its key without stopping
    // the rest. Whatever depends on another member waits until after this loop, so the order in
    // the manifest does not matter.
    for (const auto& [key, value] : root->asObject()) {
        if (key == "materials")
            materials = &value;
        else if (!data->readMember(key, value, problems))
            problems.error(value.keyPosition(), fmt::format("{}: unknown member", printable(key)));
    }
    if (!root->find("name"))
        problems.warning(root->position(),
                         fmt::format("name: missing; using the folder name '{}'", data->name));
    if (!root->find("scenes"))
        problems.error(root->position(), "scenes: missing; the project needs at least one scene");
    if (data->physics) // layer names may be defined after the physics member
        resolveIgnoredLayerPairs(*data->physics, data->layers, problems);
    // The pointer leads into root, which is still alive and has not been changed since the loop.
    if (materials)
        data->materials = readMaterials(*materials, data->assets, problems);
    // Refused as a scene file leading out of the project is: nothing would be read from it.
    std::error_code ec;
    // The error_code overload keeps a failing file system query from throwing. A project without
    // the folder is fine, and a refused folder is reported but does not stop the project from
    // opening.
    if (fs::exists(folder / kResourcesFolder, ec) && !resolvesInside(folder, folder / kResourcesFolder))
        sink(Problem{Problem::Severity::Error,
                     fmt::format("{}: the folder is refused: it resolves outside the project folder; no "
                                 "resource is read from it",
                                 kResourcesFolder)});
    return std::unique_ptr<Project>(new Project(std::move(data)));
}

const std::string& Project::name() const {
    return data_->name;
}

const fs::path& Project::folder() const {
    return data_->folder;
}

const std::vector<std::string>& Project::sceneNames() const {
    return data_->sceneNames;
}

// The static null value lets a missing setting be returned by reference too, so callers cannot
// tell it from a member that is null. A reference to a found setting is good only while the
// Project lives.
const Value& Project::setting(std::string_view name) const {
    static const Value none;
    const Value* value = data_->settings.find(name);
    return value ? *value : none;
}

// Beyond configure, a running engine also gets the project settings, the scene list and the
// resource loader; the temporary engine of checkScenes does without these three.
void Project::apply(Engine& engine) const {
    data_->configure(engine);
    engine.setProjectSettings(data_->settings);
    std::vector<SceneEntry> entries;
    for (const auto& item : data_->scenes) {
        SceneEntry entry;
        entry.name = item.name;
        // The entry, folder and limits are copied, but the cache is shared, so the scenes of this
        // list, and of later apply calls, reuse the same documents.
        entry.build = [item, folder = data_->folder, limits = data_->limits,
                       cache = data_->cache](World& world, Scene& scene) {
            return buildListedScene(item, folder, limits, *cache, world, scene);
        };
        entries.push_back(std::move(entry));
    }
    engine.scenes().setSceneList(std::move(entries));
    // The loader keeps a plain pointer to the engine's log, so that log must outlive it.
    engine.resources().setLoader(
        [folder = data_->folder, maxBytes = data_->limits.maxFileBytes,
         log = &engine.log()](std::string_view path) { return readResourceIn(folder, path, maxBytes, log); });
}

// Passes no log, so a missing, refused or oversized file all come back as nullopt without a
// message.
std::optional<std::string> Project::readResource(std::string_view path) const {
    return readResourceIn(data_->folder, path, data_->limits.maxFileBytes, nullptr);
}

std::vector<Problem> Project::checkScenes() const {
    // The empty braces become an empty function, which the overload below skips.
    return checkScenes({});
}

std::vector<Problem> Project::checkScenes(const std::function<void(TypeRegistry&)>& registerTypes) const {
    // Declared in this order so that the engine, which is built from the other two, is destroyed
    // before them.
    Log log;
    SettingsStore store(":memory:", log);
    Engine engine(log, store);
    // The caller's types have to be registered before the scene files are checked against this
    // engine.
    if (registerTypes)
        registerTypes(engine.types());
    data_->configure(engine);
    return checkSceneFiles(data_->folder, data_->scenes, data_->limits, engine, log);
}

} // namespace lantern
