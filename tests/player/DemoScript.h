#pragma once

#include "player/HeadlessRun.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace lantern::test {

// Plays one of the demo's scripts headless at 60 frames per second, on the settings store
// "store.db" in `dir` (so that a second script continues on it), and returns what it printed.
inline std::string playDemoScript(const TempFolder& dir, const std::string& script) {
    const std::filesystem::path demo = std::filesystem::path(LANTERN_SOURCE_DIR) / "demo";
    std::ostringstream out;
    std::ostringstream err;
    RunOptions options{demo, demo / "scripts" / script, {}, 1.0 / 60.0, 0, dir.path() / "store.db"};
    EXPECT_EQ(runHeadless(options, out, err), 0) << script << ": " << err.str();
    return out.str();
}

// A test of the output: whether it holds the fragment anywhere.
inline auto finder(const std::string& text) {
    return [&text](const std::string& fragment) { return text.find(fragment) != std::string::npos; };
}

} // namespace lantern::test
