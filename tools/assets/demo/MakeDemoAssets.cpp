// Writes the demo's own assets into demo/assets/ (textures, HUD and menu pictures, models,
// sounds and the font), the same bytes on every run; with --check, compares the committed files
// with what it would write and fails on any difference or on a file it does not write, so the
// committed assets and this generator stay in step.
//
//   lantern_demo_assets OUT_FOLDER
//   lantern_demo_assets --check ASSET_FOLDER

#include "tools/assets/demo/DemoAssets.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int check(const fs::path& folder, const lantern::tools::Files& files) {
    int differ = 0;
    for (const auto& [name, bytes] : files)
        if (readFile(folder / name) != bytes) {
            std::fprintf(stderr, "%s differs from what tools/assets/demo writes; run it again\n",
                         (folder / name).c_str());
            ++differ;
        }
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && !files.count(fs::relative(entry.path(), folder).generic_string())) {
            std::fprintf(stderr, "%s is not made by tools/assets/demo\n", entry.path().c_str());
            ++differ;
        }
    if (differ == 0)
        std::printf("demo assets: all %zu files match the generator\n", files.size());
    return differ == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const bool checking = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !checking) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER | --check ASSET_FOLDER\n", argv[0]);
        return 2;
    }
    lantern::tools::Files files;
    lantern::tools::addTextures(files);
    lantern::tools::addSprites(files);
    lantern::tools::addModels(files);
    lantern::tools::addSounds(files);
    lantern::tools::addFont(files);
    const fs::path folder = argv[argc - 1];
    if (checking)
        return check(folder, files);
    std::uintmax_t total = 0;
    for (const auto& [name, bytes] : files) {
        const fs::path path = folder / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        total += bytes.size();
    }
    std::printf("demo assets: %zu files, %ju bytes\n", files.size(), total);
    return 0;
}
