#pragma once

// The command line the asset generators share: write the generated files into a folder, or,
// with --check, compare a folder with them and fail on any file that differs, is missing or is
// not generated, so committed files and their generator stay in step.
//
//   GENERATOR OUT_FOLDER
//   GENERATOR --check FOLDER

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace lantern::tools {

using Files = std::map<std::string, std::string>; // path in the folder, with '/' -> bytes

inline std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline int checkFiles(const std::filesystem::path& folder, const Files& files, const char* generator) {
    namespace fs = std::filesystem;
    int differ = 0;
    for (const auto& [name, bytes] : files)
        if (readWholeFile(folder / name) != bytes) {
            std::fprintf(stderr, "%s differs from what %s writes; run it again\n", (folder / name).c_str(),
                         generator);
            ++differ;
        }
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && !files.count(fs::relative(entry.path(), folder).generic_string())) {
            std::fprintf(stderr, "%s is not made by %s\n", entry.path().c_str(), generator);
            ++differ;
        }
    if (differ == 0)
        std::printf("%s: all %zu files match the generator\n", folder.c_str(), files.size());
    return differ == 0 ? 0 : 1;
}

// Runs the command line above over `files`; `generator` names the tool in its messages.
inline int writeOrCheck(int argc, char** argv, const Files& files, const char* generator) {
    const bool checking = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !checking) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER | --check FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[argc - 1];
    if (checking)
        return checkFiles(folder, files, generator);
    std::uintmax_t total = 0;
    for (const auto& [name, bytes] : files) {
        const std::filesystem::path path = folder / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        total += bytes.size();
    }
    std::printf("%s: %zu files, %ju bytes\n", folder.c_str(), files.size(), total);
    return 0;
}

} // namespace lantern::tools
