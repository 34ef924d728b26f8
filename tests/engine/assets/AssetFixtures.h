#pragma once

#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

namespace lantern::test {

// The committed asset fixtures (tools/assets writes them).
inline std::filesystem::path assetFixture(const std::string& relative) {
    return std::filesystem::path(LANTERN_SOURCE_DIR) / "tests" / "fixtures" / "assets" / relative;
}

inline std::string fixtureBytes(const std::string& relative) {
    std::ifstream in(assetFixture(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies fixtures into the project folder `project`'s assets/ folder, keeping their paths
// ("ui/atlas.png" becomes assets/ui/atlas.png).
inline void copyFixtures(const std::filesystem::path& project, std::initializer_list<const char*> files) {
    for (const char* file : files) {
        const std::filesystem::path to = project / "assets" / file;
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(assetFixture(file), to, std::filesystem::copy_options::overwrite_existing);
    }
}

} // namespace lantern::test
