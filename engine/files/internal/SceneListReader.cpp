/*
 * Reads the manifest's list of scenes and later loads the text of the file an entry names.
 * readSceneList gives one entry per list element, usable or not, and stores in it what is wrong
 * and where the manifest says so. readSceneFile relies on that: it repeats the stored problem of a
 * refused entry without opening a file, and reads the file of any other entry afresh.
 */
#include "engine/files/internal/SceneListReader.h"

#include "engine/core/FilePaths.h"
#include "engine/core/MessageText.h"

#include <fmt/format.h>

#include <system_error>
#include <unordered_set>

namespace lantern {

namespace fs = std::filesystem;

namespace {

// "scenes[2]: scene file '../x.json' is refused: the path must not hold a '..' component"
std::string refusal(const SceneListEntry& entry, std::string_view why) {
    return fmt::format("{}: scene file '{}' is refused: {}", entry.where, printable(entry.file), why);
}

SceneListEntry readEntry(const Value& v, std::size_t index, std::unordered_set<std::string>& namesSoFar,
                         const fs::path& folder, FileProblems& problems) {
    SceneListEntry entry;
    entry.where = fmt::format("scenes[{}]", index);
    entry.at = v.position();
    // A plain string is short for an object with only a name, so the value itself is taken as the
    // name until it proves to be an object.
    const Value* sceneName = &v;
    const Value* file = nullptr;
    if (v.isObject()) {
        sceneName = v.find("name");
        for (const auto& [key, member] : v.asObject())
            if (key == "file")
                file = &member;
            else if (key != "name")
                problems.error(member.keyPosition(), fmt::format("{}.{}: unknown member", entry.where, key));
    }
    if (!sceneName || !sceneName->isString() || sceneName->asString().empty()) {
        // The entry keeps its place, so the build indices of the scenes after it hold.
        std::string got = !sceneName ? "no \"name\"" : std::string(sceneName->kindName());
        if (sceneName && sceneName->isString())
            got = "an empty name";
        problems.error(
            sceneName ? sceneName->position() : v.position(),
            fmt::format(
                "{}: expected a scene name or {{\"name\": ..., \"file\": ...}}, got {}; the scene starts "
                "empty",
                entry.where, got));
        // The problem is kept with the entry as well as reported, because readSceneFile gives it
        // again at each attempt to load the scene.
        entry.refused = true;
        entry.problem = fmt::format("{}: the scene entry is unusable", entry.where);
        return entry;
    }
    entry.name = sceneName->asString();
    // A repeated name is reported but not refused: the entry goes on and keeps its own file.
    if (!namesSoFar.insert(entry.name).second)
        problems.error(
            sceneName->position(),
            fmt::format("{}: scene name '{}' is listed twice; loading it by name reaches the first",
                        entry.where, printable(entry.name)));
    if (file && !file->isString()) {
        problems.error(file->position(),
                       fmt::format("{}.file: expected a path string, got {}", entry.where, file->kindName()));
        // A "file" that is not a string is treated as absent after the message, so the scene falls
        // back to the path made from its name: "Cave" gives "scenes/Cave.json".
        file = nullptr;
    }
    entry.file = file ? file->asString() : "scenes/" + entry.name + ".json";
    // From here on the problems are about the path, so they point at it when the manifest spells
    // it out, and at the entry when the path was derived.
    if (file)
        entry.at = file->position();

    // Checked here to report it when the project opens; each load checks the file it opens again.
    if (auto why = relativePathProblem(entry.file)) {
        entry.refused = true;
        entry.problem = refusal(entry, *why);
    } else if (!resolvesInside(folder, folder / entry.file)) {
        // The first test looks at the path's text alone; this one catches a path that passes it
        // and still leads out of the folder.
        entry.refused = true;
        entry.problem = refusal(entry, "it resolves outside the project folder");
    }
    if (entry.refused) {
        problems.error(entry.at, entry.problem);
    } else {
        // With an error code the file test does not throw, and a test that fails counts as not
        // found. That does not refuse the entry, so a file added after the project was opened can
        // still be loaded.
        std::error_code ec;
        entry.foundAtOpen = fs::is_regular_file(folder / entry.file, ec);
        if (!entry.foundAtOpen)
            problems.error(entry.at, sceneFileNotFound(entry));
    }
    return entry;
}

} // namespace

std::vector<SceneListEntry> readSceneList(const Value& v, const fs::path& folder, FileProblems& problems) {
    std::vector<SceneListEntry> scenes;
    if (!v.isArray()) {
        problems.error(v.position(), fmt::format("scenes: expected a list, got {}", v.kindName()));
        return scenes;
    }
    // Shared by all the entries of one list, which is how a later one sees that its name is taken.
    std::unordered_set<std::string> names;
    for (std::size_t i = 0; i < v.asArray().size(); ++i)
        scenes.push_back(readEntry(v.asArray()[i], i, names, folder, problems));
    // True only for a list without elements, since a bad element still yields an entry.
    if (scenes.empty())
        problems.error(v.position(), "scenes: the list is empty; the project needs at least one scene");
    return scenes;
}

std::string sceneFileNotFound(const SceneListEntry& entry) {
    return fmt::format("{}: scene file '{}' not found", entry.where, printable(entry.file));
}

std::optional<std::string> readSceneFile(const SceneListEntry& entry, const fs::path& folder,
                                         std::uintmax_t maxBytes, const ProblemSink& sink) {
    // Problems with the entry or its path are reported against the manifest, where they can be put
    // right. Only a file that is too large is reported under its own name.
    FileProblems manifest(kManifestFile, sink);
    if (entry.refused) {
        manifest.error(entry.at, entry.problem);
        return std::nullopt;
    }
    // foundAtOpen is not consulted: what counts is the file as it is now, which may have appeared
    // or gone since the list was read.
    FileRead read = readProjectFile(folder, {}, entry.file, maxBytes);
    switch (read.status) {
    case FileRead::Status::Read:
        return std::move(read.bytes);
    case FileRead::Status::Missing:
        manifest.error(entry.at, sceneFileNotFound(entry));
        break;
    case FileRead::Status::Refused:
        manifest.error(entry.at, refusal(entry, read.problem));
        break;
    case FileRead::Status::TooLarge:
        FileProblems(entry.file, sink).error(read.problem);
        break;
    }
    return std::nullopt;
}

} // namespace lantern
