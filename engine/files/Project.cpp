#include "engine/files/Project.h"

#include "engine/ads/SimulatedAdSdk.h"
#include "engine/app/QualitySettings.h"
#include "engine/app/Resources.h"
#include "engine/app/Screen.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/MessageText.h"
#include "engine/core/Time.h"
#include "engine/files/Json.h"
#include "engine/files/internal/AdSettingsReader.h"
#include "engine/files/internal/FilePaths.h"
#include "engine/files/internal/MaterialsReader.h"
#include "engine/files/internal/NavigationSettingsReader.h"
#include "engine/files/internal/SceneDocument.h"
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

#include <algorithm>
#include <cmath>
#include <map>

namespace lantern {

namespace fs = std::filesystem;

namespace {

constexpr const char* kManifest = "project.json";
// Physics steps shorter than a millisecond would run a thousand steps per second of game time.
constexpr double kMinFixedStep = 0.001;
constexpr double kMaxFixedStep = 1.0;

// Every scene document built so far, by file. A document stays while anything may point at its
// templates (objects kept across loads, too); re-reading an unchanged file reuses its document.
struct SceneCache {
    std::map<std::string, std::vector<std::shared_ptr<SceneDocument>>> byFile;

    std::shared_ptr<SceneDocument> get(const std::string& file, std::string text, const ProblemSink& report) {
        auto& documents = byFile[file];
        for (const auto& document : documents)
            if (document->text() == text)
                return document;
        auto document = SceneDocument::parse(file, std::move(text), report);
        if (document)
            documents.push_back(document);
        return document;
    }
};

// A text resource under the project's resources/ folder; nullopt when missing or when the path would
// leave that folder. Shared by Project::readResource and the engine's Resources loader, which
// outlives no project data but the folder it copies.
std::optional<std::string> readResourceIn(const fs::path& folder, std::string_view path) {
    if (relativePathProblem(path))
        return std::nullopt;
    const fs::path resources = folder / "resources";
    const fs::path file = resources / (std::string(path) + ".txt");
    if (!resolvesInside(resources, file))
        return std::nullopt;
    return readFileBytes(file);
}

// A number shown in a message, or the kind of what was there instead.
std::string numberOrKind(const Value& v) {
    return v.isNumber() ? v.toText() : std::string(v.kindName());
}

ProblemSink logSink(Log& log) {
    return [&log](const Problem& problem) {
        if (problem.severity == Problem::Severity::Error)
            log.error(problem.text);
        else
            log.warning(problem.text);
    };
}

} // namespace

struct Project::Data {
    struct SceneItem {
        std::string name;
        std::string file;     // relative to the project folder, '/'-separated
        std::string where;    // "scenes[2]", for messages
        bool refused = false; // the file path is unusable: the scene always starts empty
        bool foundAtOpen = false;
        std::string problem; // why it was refused
    };

    fs::path folder;
    std::string name;
    std::vector<SceneItem> scenes;
    std::vector<std::string> sceneNames;
    std::vector<std::string> tags;
    std::vector<std::pair<int, std::string>> layers;
    std::optional<float> fixedTimestep;
    InputSettings input = InputSettings::defaults();
    std::vector<AssetInfo> assets;
    std::vector<MaterialDescription> materials;
    std::vector<DataAssetInfo> dataAssets;
    std::optional<PhysicsSettings> physics;
    std::optional<NavigationSettings> navigation;
    std::optional<SimulatedAdSettings> ads;
    struct Display {
        ScreenMode current;
        std::vector<ScreenMode> modes;
    };
    std::optional<Display> display;
    struct Quality {
        std::optional<std::vector<std::string>> levels; // the engine's own names when absent
        std::optional<int> startLevel;                  // the highest level when absent
    };
    std::optional<Quality> quality;
    struct LayerPair {
        std::string names[2];
        std::string where; // "physics.ignoreLayerCollisions[1]"
    };
    std::vector<LayerPair> ignoredLayerPairs; // named in the manifest, resolved once it is read
    Value settings;
    std::shared_ptr<SceneCache> cache = std::make_shared<SceneCache>();

    std::vector<Problem>* problems = nullptr; // while reading the manifest

    void error(std::string text) {
        problems->push_back(
            Problem{Problem::Severity::Error, fmt::format("{}: {}", kManifest, std::move(text))});
    }
    void warning(std::string text) {
        problems->push_back(
            Problem{Problem::Severity::Warning, fmt::format("{}: {}", kManifest, std::move(text))});
    }

    void readName(const Value& v);
    void readScenes(const Value& v);
    void readScene(const Value& v, std::size_t index);
    void readTags(const Value& v);
    void readLayers(const Value& v);
    void readFixedTimestep(const Value& v);
    void readAssets(const Value& v);
    void readAssetKind(const Value& v, AssetKind kind, const std::string& where);
    void readPhysics(const Value& v);
    void readGravity(const Value& v, PhysicsSettings& out);
    void readIgnoredLayerPairs(const Value& v);
    void resolveIgnoredLayerPairs();
    void readDisplay(const Value& v);
    void readQuality(const Value& v);
    std::string notFound(const SceneItem& item) const {
        return fmt::format("{}: {}: scene file '{}' not found", kManifest, item.where, printable(item.file));
    }
    void configure(Engine& engine) const;
};

void Project::Data::readName(const Value& v) {
    if (v.isString() && !v.asString().empty())
        name = v.asString();
    else
        error(fmt::format("name: expected a non-empty string, got {}; using the folder name '{}'",
                          v.kindName(), name));
}

void Project::Data::readScenes(const Value& v) {
    if (!v.isArray()) {
        error(fmt::format("scenes: expected a list, got {}", v.kindName()));
        return;
    }
    for (std::size_t i = 0; i < v.asArray().size(); ++i)
        readScene(v.asArray()[i], i);
    if (scenes.empty())
        error("scenes: the list is empty; the project needs at least one scene");
}

void Project::Data::readScene(const Value& v, std::size_t index) {
    SceneItem item;
    item.where = fmt::format("scenes[{}]", index);
    const Value* sceneName = &v;
    const Value* file = nullptr;
    if (v.isObject()) {
        sceneName = v.find("name");
        for (const auto& [key, member] : v.asObject())
            if (key == "file")
                file = &member;
            else if (key != "name")
                error(fmt::format("{}.{}: unknown member", item.where, key));
    }
    if (!sceneName || !sceneName->isString() || sceneName->asString().empty()) {
        // The entry keeps its place, so the build indices of the scenes after it hold.
        std::string got = !sceneName ? "no \"name\"" : std::string(sceneName->kindName());
        if (sceneName && sceneName->isString())
            got = "an empty name";
        error(fmt::format(
            "{}: expected a scene name or {{\"name\": ..., \"file\": ...}}, got {}; the scene starts "
            "empty",
            item.where, got));
        item.refused = true;
        item.problem = fmt::format("{}: {}: the scene entry is unusable", kManifest, item.where);
        scenes.push_back(std::move(item));
        sceneNames.emplace_back();
        return;
    }
    item.name = sceneName->asString();
    for (const auto& other : scenes)
        if (other.name == item.name)
            error(fmt::format("{}: scene name '{}' is listed twice; loading it by name reaches the first",
                              item.where, printable(item.name)));
    if (file && !file->isString()) {
        error(fmt::format("{}.file: expected a path string, got {}", item.where, file->kindName()));
        file = nullptr;
    }
    item.file = file ? file->asString() : "scenes/" + item.name + ".json";

    if (auto why = relativePathProblem(item.file)) {
        item.refused = true;
        item.problem = fmt::format("{}: {}: scene file '{}' is refused: {}", kManifest, item.where,
                                   printable(item.file), *why);
    } else if (!resolvesInside(folder, folder / item.file)) {
        item.refused = true;
        item.problem =
            fmt::format("{}: {}: scene file '{}' is refused: it resolves outside the project folder",
                        kManifest, item.where, printable(item.file));
    }
    if (item.refused) {
        problems->push_back(Problem{Problem::Severity::Error, item.problem});
    } else {
        std::error_code ec;
        item.foundAtOpen = fs::is_regular_file(folder / item.file, ec);
        if (!item.foundAtOpen)
            problems->push_back(Problem{Problem::Severity::Error, notFound(item)});
    }
    sceneNames.push_back(item.name);
    scenes.push_back(std::move(item));
}

void Project::Data::readTags(const Value& v) {
    if (!v.isArray()) {
        error(fmt::format("tags: expected a list of tag names, got {}", v.kindName()));
        return;
    }
    for (std::size_t i = 0; i < v.asArray().size(); ++i) {
        const Value& tag = v.asArray()[i];
        if (!tag.isString() || tag.asString().empty()) {
            error(fmt::format("tags[{}]: expected a non-empty string, got {}", i, tag.kindName()));
            continue;
        }
        if (std::find(tags.begin(), tags.end(), tag.asString()) != tags.end()) {
            warning(fmt::format("tags[{}]: tag '{}' is listed twice", i, printable(tag.asString())));
            continue;
        }
        tags.push_back(tag.asString());
    }
}

void Project::Data::readLayers(const Value& v) {
    if (!v.isObject()) {
        error(fmt::format("layers: expected an object of index: name, got {}", v.kindName()));
        return;
    }
    const TagsAndLayers builtIn;
    for (const auto& [key, member] : v.asObject()) {
        const std::string where = "layers." + printable(key);
        const bool digits =
            !key.empty() && key.size() <= 4 && key.find_first_not_of("0123456789") == std::string::npos;
        if (!digits) {
            error(fmt::format("{}: expected a layer index 0..31 as the key", where));
            continue;
        }
        const int index = std::stoi(key);
        if (index >= TagsAndLayers::kLayerCount) {
            error(fmt::format("{}: layer index out of range 0..31", where));
            continue;
        }
        if (!member.isString() || member.asString().empty()) {
            error(fmt::format("{}: expected a non-empty layer name, got {}", where, member.kindName()));
            continue;
        }
        const std::string& fixed = builtIn.layerName(index);
        if (!fixed.empty() && fixed != member.asString()) {
            error(fmt::format("{}: layer {} is built in as '{}' and cannot be renamed", where, index, fixed));
            continue;
        }
        const int taken = builtIn.layer(member.asString());
        auto same = std::find_if(layers.begin(), layers.end(),
                                 [&name = member.asString()](const auto& l) { return l.second == name; });
        if ((taken >= 0 && taken != index) || same != layers.end()) {
            error(fmt::format("{}: layer name '{}' is already layer {}", where, printable(member.asString()),
                              taken >= 0 ? taken : same->first));
            continue;
        }
        layers.emplace_back(index, member.asString());
    }
}

void Project::Data::readFixedTimestep(const Value& v) {
    if (!v.isNumber() || !std::isfinite(v.asNumber()) || v.asNumber() < kMinFixedStep ||
        v.asNumber() > kMaxFixedStep) {
        error(fmt::format("fixedTimestep: expected seconds in {}..{}, got {}", kMinFixedStep, kMaxFixedStep,
                          v.isNumber() ? v.toText() : std::string(v.kindName())));
        return;
    }
    fixedTimestep = static_cast<float>(v.asNumber());
}

void Project::Data::readAssets(const Value& v) {
    if (!v.isObject()) {
        error(fmt::format("assets: expected an object, got {}", v.kindName()));
        return;
    }
    for (const auto& [key, member] : v.asObject()) {
        if (key == "textures")
            readAssetKind(member, AssetKind::Texture, "assets.textures");
        else if (key == "sprites")
            readAssetKind(member, AssetKind::Sprite, "assets.sprites");
        else if (key == "clips")
            readAssetKind(member, AssetKind::Clip, "assets.clips");
        else
            error(fmt::format("assets.{}: unknown member (the kinds are textures, sprites and clips)",
                              printable(key)));
    }
}

void Project::Data::readAssetKind(const Value& v, AssetKind kind, const std::string& where) {
    if (!v.isObject()) {
        error(fmt::format("{}: expected an object of name: description, got {}", where, v.kindName()));
        return;
    }
    for (const auto& [assetName, description] : v.asObject()) {
        const std::string at = where + "." + printable(assetName);
        if (!description.isObject()) {
            error(fmt::format("{}: expected an object, got {}", at, description.kindName()));
            continue;
        }
        AssetInfo info;
        info.kind = kind;
        info.name = assetName;
        auto size = [&, &entry = description](const char* member, int& out) {
            const Value* value = entry.find(member);
            if (!value)
                error(fmt::format("{}.{}: missing", at, member));
            else if (!value->isInt() || value->asInt() <= 0 || value->asInt() > 65536)
                error(fmt::format("{}.{}: expected a size in pixels 1..65536, got {}", at, member,
                                  value->isNumber() ? value->toText() : std::string(value->kindName())));
            else
                out = static_cast<int>(value->asInt());
        };
        if (kind == AssetKind::Clip) {
            const Value* length = description.find("length");
            if (!length)
                error(fmt::format("{}.length: missing", at));
            else if (!length->isNumber() || !std::isfinite(length->asNumber()) || length->asNumber() < 0)
                error(fmt::format("{}.length: expected seconds >= 0, got {}", at,
                                  length->isNumber() ? length->toText() : std::string(length->kindName())));
            else
                info.length = static_cast<float>(length->asNumber());
        } else {
            size("width", info.width);
            size("height", info.height);
        }
        for (const auto& [key, member] : description.asObject()) {
            (void)member;
            const bool known =
                kind == AssetKind::Clip ? key == "length" : (key == "width" || key == "height");
            if (!known)
                error(fmt::format("{}.{}: unknown member", at, printable(key)));
        }
        assets.push_back(std::move(info));
    }
}

void Project::Data::readPhysics(const Value& v) {
    if (!v.isObject()) {
        error(fmt::format("physics: expected an object, got {}", v.kindName()));
        return;
    }
    PhysicsSettings read;
    for (const auto& [key, member] : v.asObject()) {
        if (key == "gravity") {
            readGravity(member, read);
        } else if (key == "queriesHitTriggers") {
            if (member.isBool())
                read.queriesHitTriggers = member.asBool();
            else
                error(fmt::format("physics.queriesHitTriggers: expected true or false, got {}",
                                  member.kindName()));
        } else if (key == "ignoreLayerCollisions") {
            readIgnoredLayerPairs(member);
        } else {
            error(fmt::format("physics.{}: unknown member", printable(key)));
        }
    }
    physics = read;
}

void Project::Data::readGravity(const Value& v, PhysicsSettings& out) {
    if (!v.isArray() || v.asArray().size() != 3) {
        error(fmt::format("physics.gravity: expected a list of 3 numbers [x, y, z], got {}",
                          v.isArray() ? fmt::format("a list of {}", v.asArray().size())
                                      : std::string(v.kindName())));
        return;
    }
    Vec3 gravity{0.0f};
    bool ok = true;
    for (std::size_t i = 0; i < 3; ++i) {
        const Value& n = v.asArray()[i];
        if (!n.isNumber() || !std::isfinite(static_cast<float>(n.asNumber()))) {
            error(fmt::format("physics.gravity[{}]: expected a finite number, got {}", i,
                              n.isNumber() ? n.toText() : std::string(n.kindName())));
            ok = false;
            continue;
        }
        gravity[static_cast<int>(i)] = static_cast<float>(n.asNumber());
    }
    if (ok)
        out.gravity = gravity;
}

void Project::Data::readIgnoredLayerPairs(const Value& v) {
    if (!v.isArray()) {
        error(fmt::format("physics.ignoreLayerCollisions: expected a list of [layer, layer] pairs, got {}",
                          v.kindName()));
        return;
    }
    for (std::size_t i = 0; i < v.asArray().size(); ++i) {
        const Value& pair = v.asArray()[i];
        LayerPair entry;
        entry.where = fmt::format("physics.ignoreLayerCollisions[{}]", i);
        if (!pair.isArray() || pair.asArray().size() != 2) {
            error(fmt::format("{}: expected a pair of layer names, got {}", entry.where,
                              pair.isArray() ? fmt::format("a list of {}", pair.asArray().size())
                                             : std::string(pair.kindName())));
            continue;
        }
        bool ok = true;
        for (std::size_t side = 0; side < 2; ++side) {
            const Value& name = pair.asArray()[side];
            if (!name.isString() || name.asString().empty()) {
                error(fmt::format("{}[{}]: expected a layer name, got {}", entry.where, side,
                                  name.isString() ? "an empty string" : std::string(name.kindName())));
                ok = false;
                continue;
            }
            entry.names[side] = name.asString();
        }
        if (ok)
            ignoredLayerPairs.push_back(std::move(entry));
    }
}

void Project::Data::resolveIgnoredLayerPairs() {
    if (!physics)
        return;
    TagsAndLayers known;
    for (const auto& [index, layerName] : layers)
        known.setLayerName(index, layerName);
    for (const LayerPair& pair : ignoredLayerPairs) {
        int index[2] = {-1, -1};
        for (std::size_t side = 0; side < 2; ++side) {
            index[side] = known.layer(pair.names[side]);
            if (index[side] < 0)
                error(fmt::format("{}[{}]: layer '{}' is not defined by the project", pair.where, side,
                                  printable(pair.names[side])));
        }
        if (index[0] >= 0 && index[1] >= 0)
            physics->setLayersCollide(index[0], index[1], false);
    }
}

void Project::Data::readDisplay(const Value& v) {
    if (!v.isObject()) {
        error(fmt::format("display: expected an object, got {}", v.kindName()));
        return;
    }
    for (const auto& [key, member] : v.asObject()) {
        (void)member;
        if (key != "modes" && key != "current")
            error(fmt::format("display.{}: unknown member", printable(key)));
    }
    const Value* modes = v.find("modes");
    if (!modes) {
        error("display.modes: missing; the display keeps its own modes");
        return;
    }
    if (!modes->isArray() || modes->asArray().empty()) {
        error(fmt::format("display.modes: expected a non-empty list of [width, height, refresh rate], got {}",
                          modes->isArray() ? "an empty list" : std::string(modes->kindName())));
        return;
    }
    // Kept by place in the file, so that "current" counts the entries as written.
    std::vector<std::optional<ScreenMode>> listed;
    for (std::size_t i = 0; i < modes->asArray().size(); ++i) {
        const Value& entry = modes->asArray()[i];
        const auto positive = [](const Value& n) { return n.isInt() && n.asInt() > 0 && n.asInt() <= 65536; };
        if (!entry.isArray() || entry.asArray().size() != 3 ||
            !std::all_of(entry.asArray().begin(), entry.asArray().end(), positive)) {
            error(fmt::format(
                "display.modes[{}]: expected [width, height, refresh rate] with positive integers", i));
            listed.emplace_back();
            continue;
        }
        const auto& n = entry.asArray();
        listed.push_back(ScreenMode{static_cast<int>(n[0].asInt()), static_cast<int>(n[1].asInt()),
                                    static_cast<int>(n[2].asInt())});
    }
    Display read;
    for (const auto& mode : listed)
        if (mode)
            read.modes.push_back(*mode);
    if (read.modes.empty())
        return; // every entry was reported
    read.current = read.modes.front();
    if (const Value* current = v.find("current")) {
        if (!current->isInt() || current->asInt() < 0 ||
            current->asInt() >= static_cast<std::int64_t>(listed.size()))
            error(
                fmt::format("display.current: expected an index 0..{} into display.modes, got {}; using the "
                            "first mode",
                            listed.size() - 1, numberOrKind(*current)));
        else if (listed[static_cast<std::size_t>(current->asInt())])
            read.current = *listed[static_cast<std::size_t>(current->asInt())];
    }
    display = std::move(read);
}

void Project::Data::readQuality(const Value& v) {
    if (!v.isObject()) {
        error(fmt::format("quality: expected an object, got {}", v.kindName()));
        return;
    }
    for (const auto& [key, member] : v.asObject()) {
        (void)member;
        if (key != "levels" && key != "default")
            error(fmt::format("quality.{}: unknown member", printable(key)));
    }
    Quality read;
    Log unused;
    std::size_t levelCount = QualitySettings(unused).names().size(); // the engine's own levels
    if (const Value* levels = v.find("levels")) {
        if (!levels->isArray() || levels->asArray().empty()) {
            error(fmt::format("quality.levels: expected a non-empty list of level names, got {}",
                              levels->isArray() ? "an empty list" : std::string(levels->kindName())));
            return;
        }
        std::vector<std::string> names;
        for (std::size_t i = 0; i < levels->asArray().size(); ++i) {
            const Value& name = levels->asArray()[i];
            if (!name.isString() || name.asString().empty()) {
                // The entry keeps its place, so the level numbers after it hold.
                error(fmt::format("quality.levels[{}]: expected a non-empty level name, got {}", i,
                                  name.isString() ? "an empty string" : std::string(name.kindName())));
                names.push_back(fmt::format("Level {}", i));
                continue;
            }
            names.push_back(name.asString());
        }
        levelCount = names.size();
        read.levels = std::move(names);
    }
    if (const Value* start = v.find("default")) {
        if (!start->isInt() || start->asInt() < 0 || start->asInt() >= static_cast<std::int64_t>(levelCount))
            error(
                fmt::format("quality.default: expected a level index 0..{}, got {}; using the highest level",
                            levelCount - 1, numberOrKind(*start)));
        else
            read.startLevel = static_cast<int>(start->asInt());
    }
    quality = std::move(read);
}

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
    for (const auto& material : materials)
        engine.graphics().addMaterial(makeMaterial(material, engine.assets()));
    if (physics)
        engine.physics().setSettings(*physics);
    if (navigation)
        engine.navigation().setSettings(*navigation);
    if (ads)
        engine.simulatedAds().configure(*ads);
    if (display)
        engine.screen().setDisplay(display->current, display->modes);
    if (quality) {
        std::vector<std::string> names = quality->levels ? *quality->levels : engine.quality().names();
        const int highest = static_cast<int>(names.size()) - 1;
        engine.quality().configure(std::move(names), quality->startLevel.value_or(highest));
    }
}

// ---- Project ----

Project::Project(std::unique_ptr<Data> data) : data_(std::move(data)) {}

Project::~Project() = default;

std::unique_ptr<Project> Project::open(const fs::path& folder, std::vector<Problem>& problems) {
    auto data = std::make_unique<Data>();
    data->folder = folder;
    data->problems = &problems;
    data->name = fs::absolute(folder).lexically_normal().filename().string();
    if (data->name.empty())
        data->name = fs::absolute(folder).lexically_normal().parent_path().filename().string();

    std::optional<std::string> text = readFileBytes(folder / kManifest);
    if (!text) {
        data->error(fmt::format("cannot read '{}'", (folder / kManifest).string()));
        return nullptr;
    }
    std::string syntax;
    std::optional<Value> root = parseJson(*text, syntax);
    if (!root) {
        problems.push_back(Problem{Problem::Severity::Error, fmt::format("{}:{}", kManifest, syntax)});
        return nullptr;
    }
    if (!root->isObject()) {
        data->error(fmt::format("expected an object, got {}", root->kindName()));
        return nullptr;
    }

    bool sawName = false;
    bool sawScenes = false;
    const Value* materials = nullptr; // read once the textures it may name are known
    for (const auto& [key, value] : root->asObject()) {
        if (key == "name") {
            sawName = true;
            data->readName(value);
        } else if (key == "scenes") {
            sawScenes = true;
            data->readScenes(value);
        } else if (key == "tags") {
            data->readTags(value);
        } else if (key == "layers") {
            data->readLayers(value);
        } else if (key == "fixedTimestep") {
            data->readFixedTimestep(value);
        } else if (key == "input") {
            std::vector<std::string> errors;
            data->input = parseInputSettings(value, errors);
            for (auto& e : errors)
                data->error(std::move(e));
        } else if (key == "assets") {
            data->readAssets(value);
        } else if (key == "materials") {
            materials = &value;
        } else if (key == "dataAssets") {
            std::vector<std::string> errors;
            data->dataAssets = readDataAssets(value, errors);
            for (auto& e : errors)
                data->error(std::move(e));
        } else if (key == "physics") {
            data->readPhysics(value);
        } else if (key == "navigation") {
            std::vector<std::string> errors;
            data->navigation = readNavigationSettings(value, errors);
            for (auto& e : errors)
                data->error(std::move(e));
        } else if (key == "ads") {
            std::vector<std::string> errors;
            data->ads = readAdSettings(value, errors);
            for (auto& e : errors)
                data->error(std::move(e));
        } else if (key == "display") {
            data->readDisplay(value);
        } else if (key == "quality") {
            data->readQuality(value);
        } else if (key == "settings") {
            if (value.isObject())
                data->settings = value;
            else
                data->error(fmt::format("settings: expected an object, got {}", value.kindName()));
        } else {
            data->error(fmt::format("{}: unknown member", printable(key)));
        }
    }
    if (!sawName)
        data->warning(fmt::format("name: missing; using the folder name '{}'", data->name));
    if (!sawScenes)
        data->error("scenes: missing; the project needs at least one scene");
    data->resolveIgnoredLayerPairs(); // layer names may be defined after the physics member
    if (materials) {
        std::vector<std::string> errors;
        data->materials = readMaterials(*materials, data->assets, errors);
        for (auto& e : errors)
            data->error(std::move(e));
    }
    data->problems = nullptr;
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

const Value& Project::setting(std::string_view name) const {
    static const Value none;
    const Value* value = data_->settings.find(name);
    return value ? *value : none;
}

void Project::apply(Engine& engine) const {
    data_->configure(engine);
    engine.setProjectSettings(data_->settings);
    std::vector<SceneEntry> entries;
    for (const auto& item : data_->scenes) {
        SceneEntry entry;
        entry.name = item.name;
        entry.build = [item, folder = data_->folder, cache = data_->cache](World& world, Scene& scene) {
            Log& log = world.log();
            if (item.refused) {
                log.error(item.problem);
                return false;
            }
            // Read at every load, so edits to the file show on the next load.
            std::optional<std::string> text = readFileBytes(folder / item.file);
            if (!text) {
                log.error(fmt::format("{}: {}: scene file '{}' not found", kManifest, item.where,
                                      printable(item.file)));
                return false;
            }
            const ProblemSink sink = logSink(log);
            std::shared_ptr<SceneDocument> document = cache->get(item.file, std::move(*text), sink);
            return document && document->buildScene(world, scene, sink);
        };
        entries.push_back(std::move(entry));
    }
    engine.scenes().setSceneList(std::move(entries));
    engine.resources().setLoader(
        [folder = data_->folder](std::string_view path) { return readResourceIn(folder, path); });
}

std::optional<std::string> Project::readResource(std::string_view path) const {
    return readResourceIn(data_->folder, path);
}

std::vector<Problem> Project::checkScenes() const {
    return checkScenes({});
}

std::vector<Problem> Project::checkScenes(const std::function<void(TypeRegistry&)>& registerTypes) const {
    std::vector<Problem> problems;
    const ProblemSink collect = [&](const Problem& p) { problems.push_back(p); };

    Log log;
    SettingsStore store(":memory:", log);
    Engine engine(log, store);
    if (registerTypes)
        registerTypes(engine.types());
    data_->configure(engine);
    World& world = engine.world();

    for (std::size_t i = 0; i < data_->scenes.size(); ++i) {
        const Data::SceneItem& item = data_->scenes[i];
        if (item.refused || !item.foundAtOpen)
            continue; // reported when the manifest was read
        std::optional<std::string> text = readFileBytes(data_->folder / item.file);
        if (!text) {
            problems.push_back(Problem{Problem::Severity::Error, data_->notFound(item)});
            continue;
        }
        // A document of its own: the check must not leave its scratch objects in the shared one.
        std::shared_ptr<SceneDocument> document = SceneDocument::parse(item.file, std::move(*text), collect);
        if (!document)
            continue;
        log.clear();
        Scene& scene = world.createScene(item.name, static_cast<int>(i));
        world.setActiveScene(&scene);
        document->buildScene(world, scene, collect);
        engine.graphics().applySceneLighting(scene); // its problems name the file themselves
        for (std::size_t t = 0; t < document->templateCount(); ++t)
            document->buildTemplate(t, world, scene, nullptr, collect);
        world.unloadScene(scene);
        world.endOfFrame();
        // Anything the engine itself complained of while building belongs to this file, too.
        const std::string prefix = item.file + ": ";
        for (const LogLine& line : log.lines())
            if (line.level != LogLevel::Info)
                problems.push_back(Problem{line.level == LogLevel::Error ? Problem::Severity::Error
                                                                         : Problem::Severity::Warning,
                                           line.text.starts_with(prefix) ? line.text : prefix + line.text});
    }
    return problems;
}

} // namespace lantern
