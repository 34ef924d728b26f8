#pragma once

#include "engine/files/FileLimits.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace lantern {

class Engine;

struct StillOptions {
    std::filesystem::path project;
    std::string scene;
    std::vector<std::string> sets;    // "OBJECTPATH:Type.field=JSON", applied in order
    std::int64_t frames = 1;          // edit frames to run before describing
    std::filesystem::path screenshot; // when set, the still is also drawn into this PNG
    FileLimits files{};               // caps on the project's files
};

// `lantern still`: opens the project in edit mode (nothing plays; only edit-mode types run),
// loads one scene, sets the given fields as tooling does (then their onValidate), runs the edit
// frames and prints what the last one shows: each camera's render (the renderers it drew, manual
// renders nested inside it), the scene lighting and the set fields' values. Engine log lines go
// to `out` as "log LEVEL TEXT" as they come. Bad arguments (a malformed --set, an unknown scene,
// object, component or field, a value that does not fit) give "error: ..." lines on `err` and
// exit status 2. With a screenshot file the still is drawn offscreen as the window would show it;
// a file that cannot be written gives an error line and exit status 1.
int runStill(const StillOptions& options, std::ostream& out, std::ostream& err);

// What the last frame showed, one line each:
//   render "Main Camera" to screen: 2 renderers (Floor, Crate)
//     render "Mirror Camera" to "mirror" (manual): 1 renderer (Crate), inverted culling
//   lighting ambient (0.2, 0.2, 0.2, 1.0)
//   lighting fog off (0.5, 0.5, 0.5, 1.0)
//   lighting sun "Sun" color (1.0, 1.0, 1.0, 1.0) intensity 1.0 rotation (50.0, 330.0, 0.0)
// A manual render made while a camera of the pass renders is indented under it.
void describeStill(Engine& engine, std::ostream& out);

} // namespace lantern
