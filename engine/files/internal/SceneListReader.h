#pragma once

#include "engine/core/Problem.h"
#include "engine/core/Value.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lantern {

// The manifest, in the project folder; its problems are named after it.
inline constexpr const char* kManifestFile = "project.json";

// One entry of the manifest's scene list, as read. Its place in the list is its build index, so
// an unusable entry keeps its place (with no name) and its scene starts empty.
struct SceneListEntry {
    std::string name;
    std::string file;     // relative to the project folder, '/'-separated
    std::string where;    // "scenes[2]", for messages
    TextPosition at;      // where the entry (or its "file", when given) is in the manifest
    bool refused = false; // the file path is unusable: the scene always starts empty
    bool foundAtOpen = false;
    std::string problem; // why it was refused, for the load: "scenes[2]: scene file ... is refused: ..."
};

// Reads the manifest's "scenes" member: a list of scene names (the file is
// scenes/<name>.json) or {"name": ..., "file": ...}. A file path that would leave `folder` is
// refused; a file missing now is reported, and looked for again at every load.
std::vector<SceneListEntry> readSceneList(const Value& v, const std::filesystem::path& folder,
                                          FileProblems& problems);

// "scenes[2]: scene file 'scenes/Cave.json' not found"
std::string sceneFileNotFound(const SceneListEntry& entry);

// The text of the entry's scene file, read at every load (so that edits show), with the
// containment rule checked on the file opened and the size cap applied. Nullopt when it cannot be
// used, with one error to `sink`: in the manifest's name when the entry is refused or its file not
// found, in the file's when it is over the cap.
std::optional<std::string> readSceneFile(const SceneListEntry& entry, const std::filesystem::path& folder,
                                         std::uintmax_t maxBytes, const ProblemSink& sink);

} // namespace lantern
