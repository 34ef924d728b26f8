#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace lantern::fuzz {

// A folder of its own under the system's temp folder for the life of the process: fuzz targets make
// it once and rewrite files in it for every input. Removed at a normal exit (a crash leaves it, with
// the input that caused it saved elsewhere by the fuzzer).
class FuzzScratchFolder {
public:
    explicit FuzzScratchFolder(std::string_view name) {
        path_ = std::filesystem::temp_directory_path() /
                ("lantern-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()));
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        std::filesystem::create_directories(path_);
    }
    ~FuzzScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    FuzzScratchFolder(const FuzzScratchFolder&) = delete;
    FuzzScratchFolder& operator=(const FuzzScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes (replaces) a file below the folder, making its folders.
    void write(const std::string& relative, std::string_view bytes) const {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path path_;
};

} // namespace lantern::fuzz
