// Replays saved fuzz findings and the committed seeds through the fuzz targets' own entry
// functions, so the normal suite (and its sanitizer run) runs exactly the code the fuzzers run.
#include "fuzz/AssetFuzz.h"
#include "fuzz/LanguageFuzz.h"
#include "fuzz/ManifestFuzz.h"
#include "fuzz/SceneFuzz.h"
#include "fuzz/ScriptFuzz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lantern {
namespace {

namespace fs = std::filesystem;

using Entry = int (*)(const std::uint8_t*, std::size_t);

struct Target {
    const char* name; // folder name under tests/fuzz-regressions/ and fuzz/seeds/
    Entry entry;
};

const Target kTargets[] = {
    {"scene", &fuzz::runSceneInput},   {"manifest", &fuzz::runManifestInput},
    {"script", &fuzz::runScriptInput}, {"language", &fuzz::runLanguageInput},
    {"asset", &fuzz::runAssetInput},
};

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs one input in a child process: a crash or a sanitizer report fails this input alone, with
// the child's output in the failure message.
void expectRunsCleanly(const Target& target, const std::string& bytes, const std::string& label) {
    SCOPED_TRACE(std::string(target.name) + ": " + label);
    EXPECT_EXIT(
        {
            target.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            std::exit(0); // runs the static clean-up: the targets' scratch folders go
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(FuzzRegressionTest, SavedFindingsRunCleanly) {
    const fs::path root = fs::path(LANTERN_SOURCE_DIR) / "tests" / "fuzz-regressions";
    for (const Target& target : kTargets)
        for (const fs::path& file : filesIn(root / target.name))
            expectRunsCleanly(target, readBytes(file), file.filename().string());
}

TEST(FuzzRegressionTest, SeedsRunCleanly) {
    const fs::path root = fs::path(LANTERN_SOURCE_DIR);
    const std::string line(1 << 20, 'x'); // the 1 MB line that tools/fuzz.sh generates as a seed
    for (const Target& target : kTargets) {
        int count = 0;
        for (const fs::path& file : filesIn(root / "fuzz" / "seeds" / target.name)) {
            expectRunsCleanly(target, readBytes(file), file.filename().string());
            ++count;
        }
        EXPECT_GT(count, 0) << "no seeds for " << target.name;
    }
    expectRunsCleanly(kTargets[0], "{\"objects\": [{\"name\": \"" + line + "\"}]}", "1 MB line");
    expectRunsCleanly(kTargets[1], "{\"name\": \"" + line + "\", \"scenes\": [\"Main Menu\"]}", "1 MB line");
    expectRunsCleanly(kTargets[2], "at 1 log " + line + "\n", "1 MB line");
    expectRunsCleanly(kTargets[3], "TITLE=" + line + "\r\n", "1 MB line");
}

} // namespace
} // namespace lantern
