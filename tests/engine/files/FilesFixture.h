#pragma once

#include "engine/core/Problem.h"
#include "engine/files/Project.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace lantern::test {

inline std::vector<std::string> texts(const std::vector<Problem>& problems) {
    std::vector<std::string> out;
    for (const auto& p : problems)
        out.push_back(p.text);
    return out;
}

// The project in `folder`, opened without a single problem; nullptr, and a failure naming the
// problems, otherwise.
inline std::unique_ptr<Project> openCleanly(const std::filesystem::path& folder) {
    std::vector<Problem> problems;
    auto project = Project::open(folder, problems);
    EXPECT_TRUE(project) << "the project in " << folder << " does not open";
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(texts(problems));
    return problems.empty() ? std::move(project) : nullptr;
}

// The same, applied to `t`'s engine with its first scene (build index 0) loaded. Register the
// types its scenes name on the engine before.
inline std::unique_ptr<Project> loadFirstScene(const std::filesystem::path& folder, TestEngine& t) {
    auto project = openCleanly(folder);
    if (!project)
        return nullptr;
    project->apply(t.engine);
    const bool loaded = t.engine.scenes().loadNow(0);
    EXPECT_TRUE(loaded) << "the first scene of " << folder << " does not load";
    return loaded ? std::move(project) : nullptr;
}

} // namespace lantern::test
