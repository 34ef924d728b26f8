#pragma once

#include "engine/files/FileLimits.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>

namespace lantern {

// The most frames a run may take (nearly ten days at 60 frames a second): a run with a script but
// no frame count stops here, so that a script waiting for game time that never passes (a paused
// game) cannot run forever; a larger `--frames` is refused.
inline constexpr std::int64_t kFrameCap = 50'000'000;

struct RunOptions {
    std::filesystem::path project;
    std::optional<std::filesystem::path> script;
    std::optional<std::int64_t> frames; // default: to the end of the script, or 600 without one
    double dt = 1.0 / 60.0;             // seconds per frame, real and unscaled
    std::uint32_t seed = 0;
    std::optional<std::filesystem::path> store;
    // A PNG of the frame drawn after frame `screenshotFrame` (default: the last frame run), at the
    // screen's size; `play` takes it from its window, `run` draws it offscreen.
    std::optional<std::filesystem::path> screenshot{};
    std::optional<std::int64_t> screenshotFrame{};
    // Exit with kStrictFailure (3) when the run logged an error, a scene that failed to load among them.
    bool strict = false;
    FileLimits files{}; // caps on the project's files
};

// `lantern run`: the project headless at a fixed frame time. Every engine log line and every
// dump goes to `out` as "frame N t=SECONDS LEVEL TEXT"; problems with the command line or the
// files go to `err`, and so does the summary line every run ends with. Returns the exit status:
// 1 also when a screenshot was asked for and not written (its frame never came, or the file could
// not be written); 3 under `strict` when the run logged an error.
int runHeadless(const RunOptions& options, std::ostream& out, std::ostream& err);

// `lantern check`: validates the manifest and every scene; prints every problem. Exit status
// 1 when there are errors.
int checkProject(const std::filesystem::path& project, std::ostream& out, std::ostream& err,
                 const FileLimits& files = {});

} // namespace lantern
